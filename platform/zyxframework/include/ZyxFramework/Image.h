#pragma once
// Images, image files and their load / save calls.
//
// File formats (FileFormat, an int): -1 not recognised, 0 JPEG, 1 TIFF; camera RAW formats (recognised so
// that they can be refused, never decoded): 3 DNG, 5 CR2, 6 CRW, 7 NEF / NRW, 8 MRW, 9 ARW / SR2 / SRF,
// 10 RAF, 11 PEF, 12 ORF, 13 RW2, 14 CR3, 15 SRW, 16 other TIFF-based RAW (3FR, ERF, KDC, DCR, MOS, IIQ, RWL).
//
// Load levels: LoadInfoImage reads header and metadata only (no pixels, HasPixels() false);
// LoadSmallImage decodes a reduced image (JPEG: DCT scaling to 1/2, 1/4 or 1/8 so that the longer side
// stays at least 1024 pixels; a progressive JPEG to 1/4 is decoded at 1/8 and scaled up, since at 1/4
// libjpeg holds all its coefficients; a striped TIFF of 8- or 16-bit grey or RGB: every second, fourth or eighth
// row and column by the same rule; other TIFFs: full decode); LoadFullImage decodes every pixel; LoadCoarseImage
// gives the whole picture at its full pixel size from the least of the file's data (a progressive JPEG's
// first scans, up to its complete DC coefficients, scaled up), so that a first preview need not wait for
// the rest; a file without such a shortcut (a baseline JPEG, a TIFF) gives null with
// kImageStatusUnsupported, and its caller loads it in full.
// Width and height of every image are those of the file; GetPixelWidth/Height give the decoded size.
// Pixels are never rotated by the EXIF orientation: that is the caller's business.
// Files whose header promises a side of 0 or over 1048576 pixels (long panoramas are fine), more than
// 200000000 pixels, or more pixels than their data can hold, are refused before any pixel memory is
// allocated (status kImageStatusTooLarge or kImageStatusCorrupt).
//
// Every returned Image* carries one reference for the caller (Zyx::Object::Release) and always an Exif.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Exif.h"
#include "Object.h"
#include "PixelData.h"
#include "PixelFormat.h"
#include "Status.h"
#include "Value.h"

namespace Zyx {

class ColorSpace;
class Progress;

typedef int FileFormat;
constexpr FileFormat kFileFormatUnknown = -1;
constexpr FileFormat kFileFormatJPEG = 0;
constexpr FileFormat kFileFormatTIFF = 1;
constexpr FileFormat kFileFormatDNG = 3;
constexpr FileFormat kFileFormatCR2 = 5;
constexpr FileFormat kFileFormatCRW = 6;
constexpr FileFormat kFileFormatNEF = 7;
constexpr FileFormat kFileFormatMRW = 8;
constexpr FileFormat kFileFormatARW = 9;
constexpr FileFormat kFileFormatRAF = 10;
constexpr FileFormat kFileFormatPEF = 11;
constexpr FileFormat kFileFormatORF = 12;
constexpr FileFormat kFileFormatRW2 = 13;
constexpr FileFormat kFileFormatCR3 = 14;
constexpr FileFormat kFileFormatSRW = 15;
constexpr FileFormat kFileFormatOtherRaw = 16;
inline bool IsRawFileFormat(FileFormat format) { return format >= 2; }

// Load options (bool values; absent means false).
inline constexpr char kImageLoadOptionEXIFData[] = "LoadEXIFData";        // EXIF, XMP and ICC profile
inline constexpr char kImageLoadOptionEXIFMakerNote[] = "LoadEXIFMakerNote"; // keep the maker note
inline constexpr char kImageLoadOptionXMPSidecar[] = "LoadXMPSidecar";    // merge "<name>.xmp" beside the file
// A load of pixels at full size (full, or coarse ones scaled up) also reduces them to the low-resolution
// preview's scale (LowScaleForImage), on a thread of its own once the load has ended: see GetReducedPixels.
inline constexpr char kImageLoadOptionPreviewReduction[] = "PreviewReduction";
// Save options.
inline constexpr char kImageSaveOptionJPEGQuality[] = "JPEGQuality";      // int 1..100, default 90
inline constexpr char kImageSaveOptionTIFFCompression[] = "TIFFCompression"; // bool: LZW, default false

// Size limits of decodable images.
constexpr unsigned kMaxImageSide = 1u << 20;
constexpr uint64_t kMaxImagePixels = 200000000;

namespace detail {
class PreviewReduction;
}

class Image : public Object {
public:
    ~Image() override;

    // Size of the image in the file (also for information-only images).
    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }
    // False when the size is unknown (0).
    bool GetSize(unsigned* width, unsigned* height) const;
    const PixelFormat& GetPixelFormat() const { return m_pixelFormat; }

    // Decoded pixels. For a small image the decoded size is smaller than GetWidth/GetHeight.
    bool HasPixels() const { return m_planes[0] != nullptr; }
    unsigned GetPixelWidth() const { return m_pixelWidth; }
    unsigned GetPixelHeight() const { return m_pixelHeight; }
    size_t GetRowBytes() const { return m_rowBytes; }
    unsigned GetPlaneCount() const { return m_pixelFormat.GetPlaneCount(); }
    void* GetPlane(unsigned plane = 0) const { return plane < 4 ? m_planes[plane] : nullptr; }
    // Scale level of the decoded pixels (0 full, n: 1/2^n).
    unsigned GetScaleLevel() const { return m_scaleLevel; }

    // The pixels reduced level times by half (each side rounded up) by cv::resize's INTER_AREA, in the
    // pixels' format, when the load made them (kImageLoadOptionPreviewReduction); waits for the reduction
    // while it is still being made. False and nothing set when there is none.
    bool GetReducedPixels(unsigned* level, unsigned* width, unsigned* height, size_t* rowBytes,
                          const void** plane) const;

    // The image's EXIF (never null; owned by the image). SetExif retains the new one, releases the old.
    Exif* GetExif() const { return m_exif; }
    void SetExif(const Exif* exif);
    // Colour profile to write with the image; when none, the EXIF's embedded profile is written.
    ColorSpace* GetColorSpace() const { return m_colorSpace; }
    void SetColorSpace(ColorSpace* colorSpace);
    void SetICCProfile(ColorSpace* colorSpace) { SetColorSpace(colorSpace); }

    // File format the image was loaded from (-1 when made in memory).
    FileFormat GetFileFormat() const { return m_fileFormat; }

    // Writes the image as JPEG (format 0) or TIFF (format 1; -1: from the path's extension) with its EXIF,
    // XMP and ICC profile. The file is written beside the target under a temporary name and renamed over
    // the target only when complete, so a failure never harms an existing file.
    // 16-bit pixels are written as 16-bit TIFF, or as 8-bit JPEG.
    bool Save(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status) const;
    bool Save(const char* path, FileFormat format, const Dictionary& options, ImageStatus* status) const
    {
        return Save(std::string(path ? path : ""), format, options, status);
    }

protected:
    Image();
    void SetPixels(unsigned width, unsigned height, const PixelFormat& format, size_t rowBytes,
                   void* const* planes, std::shared_ptr<uint8_t> storage);

    unsigned m_width = 0;
    unsigned m_height = 0;
    unsigned m_pixelWidth = 0;
    unsigned m_pixelHeight = 0;
    unsigned m_scaleLevel = 0;
    std::shared_ptr<detail::PreviewReduction> m_reduced;
    PixelFormat m_pixelFormat;
    size_t m_rowBytes = 0;
    void* m_planes[4] = {nullptr, nullptr, nullptr, nullptr};
    std::shared_ptr<uint8_t> m_storage;
    Exif* m_exif = nullptr;
    ColorSpace* m_colorSpace = nullptr;
    FileFormat m_fileFormat = kFileFormatUnknown;

    friend struct ImageFactory;
};

// An image over caller-owned memory (planes are neither copied nor freed).
class TileImage : public Image {
public:
    TileImage(unsigned width, unsigned height, size_t rowBytes, const PixelFormat& format,
              const std::vector<void*>& planes);
    TileImage(unsigned width, unsigned height, size_t rowBytes, const PixelFormat& format,
              void* const* planes, unsigned planeCount);

    // Converts the pixels of source (any format, same size as this tile) into this tile's memory and format:
    // RGB / grey at 8 or 16 bits, planar or interleaved, to the same kinds or to RGB32 (alpha 0xFF).
    // 16-bit samples become 8-bit by dropping the low byte (rounded). False when sizes or formats do not fit.
    bool Copy(const Image& source);
};

// Format from the file's content (extension as a tie-breaker for TIFF-based RAW files); -1 when unknown.
FileFormat GetFileFormat(const std::string& path);
inline FileFormat GetFileFormat(const char* path) { return GetFileFormat(std::string(path ? path : "")); }
// Format from the extension only (.jpg/.jpeg/.jpe 0, .tif/.tiff 1, RAW extensions their codes, else -1).
FileFormat GetFileFormatFromPath(const std::string& path);
inline FileFormat GetFileFormatFromPath(const char* path) { return GetFileFormatFromPath(std::string(path ? path : "")); }

// Loaders: format -1 finds the format from the content. Null with the status filled on failure.
Image* LoadInfoImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status);
Image* LoadSmallImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status,
                      Progress* progress = nullptr);
Image* LoadFullImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status,
                     Progress* progress = nullptr);
Image* LoadCoarseImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status,
                       Progress* progress = nullptr);
inline Image* LoadInfoImage(const char* path, FileFormat format, const Dictionary& options, ImageStatus* status)
{
    return LoadInfoImage(std::string(path ? path : ""), format, options, status);
}
inline Image* LoadSmallImage(const char* path, FileFormat format, const Dictionary& options, ImageStatus* status,
                             Progress* progress = nullptr)
{
    return LoadSmallImage(std::string(path ? path : ""), format, options, status, progress);
}
inline Image* LoadFullImage(const char* path, FileFormat format, const Dictionary& options, ImageStatus* status,
                            Progress* progress = nullptr)
{
    return LoadFullImage(std::string(path ? path : ""), format, options, status, progress);
}

// Decoding from memory (used by the loaders and the fuzz targets). level: 0 info, 1 small, 2 full, 3 coarse.
Image* LoadImageFromMemory(const void* data, size_t size, int level, const Dictionary& options, ImageStatus* status);

// A new image over the pixel data's samples (RGB interleaved, 8 or 16 bits), with a new empty Exif.
// The image keeps the sample memory alive by itself (caller memory of CreateNoOwnership excepted).
Image* CreateImageFromPixelData(const PixelData* pixels);

// Scale level of the low-resolution preview: the smallest n >= 0 at which the longer side divided
// by 2^n is at most 2048 pixels. 0 for a null image.
int LowScaleForImage(const Image* image);
int LowScaleForSize(unsigned width, unsigned height);

} // namespace Zyx
