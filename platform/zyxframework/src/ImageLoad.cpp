// The three load levels of JPEG and TIFF files: header and metadata only, reduced pixels, all pixels.

#include <algorithm>
#include <vector>
#include <new>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "ByteSource.h"
#include "ExifImpl.h"
#include "HeaderProbe.h"
#include "JpegDecoder.h"
#include "JpegMetadataSegments.h"
#include "StatusReport.h"
#include "TiffDecoder.h"
#include "ImageFactory.h"
#include "PixelMemory.h"
#include "ZyxFramework/Image.h"
#include "ZyxFramework/Orientation.h"
#include "ZyxFramework/Logging.h"
#include "ZyxFramework/ThreadGraph.h"

namespace Zyx {

namespace {

enum Level { kInfo = 0, kSmall = 1, kFull = 2, kCoarse = 3 };

// The longer side of a reduced decode stays at least this long.
constexpr unsigned kSmallImageMinimumSide = 1024;
// JPEG files are read whole before decoding; none of a workable size comes near this.
constexpr uint64_t kMaxJpegFileBytes = 1ull << 30;

using detail::setStatus;

// Where the bytes come from: a file (path) or a memory block.
struct Input {
    const std::string* path = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Metadata is a bonus: a file whose metadata exiv2 cannot read, or whose reading would cost past the
// ceiling, still loads, without it: the image's EXIF then says what was left out and why, for the program
// to tell before a save writes the picture without it. source is the file the load opened (or the bytes
// it read): it is not opened again. The check of the library's reading runs from begin on, beside the
// pixel decode; end waits for it and reads the metadata. Without the checking program (a damaged
// installation) no outside metadata is read: the picture opens without it, and the note says why.
class MetadataRead {
public:
    MetadataRead(const detail::ByteSource& source, const Input& in, FileFormat format, const Dictionary& options,
                 bool rawSize)
        : m_in(in), m_format(format), m_options(options)
    {
        if (!options.GetValueForKey(kImageLoadOptionEXIFData).AsBool() && !rawSize)
            return;
        try {
            m_started = m_read.begin(source, format, &m_notRead);
        } catch (const std::exception& e) {
            Log("ImageLoad", kLogLevelInfo, "Metadata unreadable: %s", e.what());
            m_notRead = std::string("the metadata library cannot read it (") + e.what() + ")";
        }
    }
    void end(Image* image, unsigned* rawWidth, unsigned* rawHeight)
    {
        Exif* exif = image->GetExif();
        exif->GetImpl().record.sourceFormat = m_format;
        if (!m_started) {
            if (!m_notRead.empty())
                detail::LeaveMetadataOut(exif, LeftOutReason::MetadataUnreadable, m_notRead);
            m_notRead.clear();
            return;
        }
        m_started = false;
        std::string reason;
        try {
            const std::string path = m_in.path ? *m_in.path : std::string();
            m_read.finish(m_options, path, m_format, exif, rawWidth, rawHeight, &reason);
        } catch (const std::exception& e) {
            // Whatever the library read before it gave up is not the file's metadata.
            Log("ImageLoad", kLogLevelInfo, "Metadata unreadable: %s", e.what());
            detail::LeaveMetadataOut(exif, LeftOutReason::MetadataUnreadable,
                                     std::string("the metadata library cannot read it (") + e.what() + ")");
        }
        exif->GetImpl().record.sourceFormat = m_format;
    }

private:
    const Input m_in;
    const FileFormat m_format;
    const Dictionary& m_options;
    detail::CheckedMetadataRead m_read;
    bool m_started = false;
    std::string m_notRead;  // why there was no metadata to read, when there was none
};

// Each row's pixels in the opposite order, as a mirrored EXIF orientation shows them (in place).
void mirrorRows(detail::DecodedPixels* pixels)
{
    cv::Mat rows(int(pixels->height), int(pixels->width), pixels->bitsPerSample == 16 ? CV_16UC3 : CV_8UC3,
                 pixels->data, pixels->rowBytes);
    cv::flip(rows, rows, 1);
}

// Reduced pixels scaled up to a larger size, in memory of the loaders' row layout.
bool scaleUp(detail::DecodedPixels* pixels, unsigned width, unsigned height)
{
    const unsigned bytes = pixels->bitsPerSample / 8;
    const int type = bytes == 2 ? CV_16UC3 : CV_8UC3;
    const size_t rowBytes = (size_t(width) * 3 * bytes + 15) & ~size_t(15);
    std::shared_ptr<uint8_t> storage = detail::AllocatePixelMemory(rowBytes * height);
    if (!storage)
        return false;
    const cv::Mat from(int(pixels->height), int(pixels->width), type, pixels->data, pixels->rowBytes);
    cv::Mat to(int(height), int(width), type, storage.get(), rowBytes);
    cv::resize(from, to, to.size(), 0, 0, cv::INTER_LINEAR);
    pixels->width = width;
    pixels->height = height;
    pixels->rowBytes = rowBytes;
    pixels->data = storage.get();
    pixels->storage = std::move(storage);
    return true;
}

unsigned reductionFor(unsigned width, unsigned height)
{
    const unsigned longest = std::max(width, height);
    unsigned level = 0;
    while (level < 3 && (longest >> (level + 1)) >= kSmallImageMinimumSide)
        ++level;
    return level;
}

Image* load(Input in, FileFormat requested, int level, const Dictionary& options, ImageStatus* status,
            Progress* progress)
{
    if (status)
        status->Clear();
    std::unique_ptr<detail::ByteSource> source;
    if (in.path) {
        if (in.path->empty()) {
            setStatus(status, kImageStatusInvalidArgument, "No file was given");
            return nullptr;
        }
        auto file = std::make_unique<detail::FileSource>(*in.path);
        if (!file->isOpen()) {
            file->describeFailure(*in.path, status);
            return nullptr;
        }
        source = std::move(file);
    } else {
        if (!in.data || in.size == 0) {
            setStatus(status, kImageStatusInvalidArgument, "No data was given");
            return nullptr;
        }
        source = std::make_unique<detail::MemorySource>(in.data, in.size);
    }

    FileFormat format = detail::SniffFormat(*source, in.path ? *in.path : std::string());
    if (format == kFileFormatUnknown) {
        setStatus(status, kImageStatusUnknownFormat,
                  requested == kFileFormatUnknown ? "The file is no JPEG or TIFF image"
                                                  : "The file content is not of the format asked for");
        return nullptr;
    }

    if (IsRawFileFormat(format)) {
        if (level != kInfo) {
            setStatus(status, kImageStatusUnsupported, "RAW files are not decoded");
            return nullptr;
        }
        // RAW files: the size and metadata exiv2 finds, so that callers can tell them and refuse them.
        Image* image = ImageFactory::create(0, 0, format, PixelFormat(kPixelTypeRGB, kPixelSize16, true));
        unsigned w = 0, h = 0;
        MetadataRead metadata(*source, in, format, options, true);
        metadata.end(image, &w, &h);
        if (w <= kMaxImageSide && h <= kMaxImageSide)
            ImageFactory::setSize(image, w, h);
        return image;
    }

    // A JPEG to decode is read once: the header checks, the metadata and the decoder share the bytes.
    // Metadata segments past their bounds are not read at all; a file whose segments cannot be walked is
    // read whole, and the decoder says what is wrong with it.
    std::unique_ptr<uint8_t[]> fileBytes;
    uint64_t commentBytesLeftOut = 0;  // read no more, told with the metadata read
    if (format == kFileFormatJPEG && level != kInfo && !in.data) {
        if (source->size() > kMaxJpegFileBytes) {
            setStatus(status, kImageStatusTooLarge, "The JPEG file is too large");
            return nullptr;
        }
        size_t size = 0;
        try {
            if (!detail::ReadBoundedJpeg(*source, &fileBytes, &size, &commentBytesLeftOut)) {
                size = static_cast<size_t>(source->size());
                fileBytes.reset(new uint8_t[size]);
                if (!source->read(0, fileBytes.get(), size)) {
                    setStatus(status, kImageStatusCannotRead, "The file " + *in.path + " cannot be read");
                    return nullptr;
                }
            }
        } catch (const std::bad_alloc&) {
            setStatus(status, kImageStatusOutOfMemory, "Not enough memory to read the file");
            return nullptr;
        }
        in.data = fileBytes.get();
        in.size = size;
        source = std::make_unique<detail::MemorySource>(in.data, in.size);
    }

    const bool coarseJpeg =
        level == kCoarse && format == kFileFormatJPEG && in.data && detail::IsProgressiveJpeg(in.data, in.size);
    if (level == kCoarse && !coarseJpeg && !(format == kFileFormatTIFF && in.path && !in.data)) {
        setStatus(status, kImageStatusUnsupported, "The file has no coarse picture to show first");
        return nullptr;
    }

    detail::HeaderInfo header;
    if (!detail::ProbeHeader(*source, format, level != kInfo, &header, status))
        return nullptr;
    const PixelFormat fileFormat(header.pixelType, header.bitsPerSample == 16 ? kPixelSize16 : kPixelSize8, true);

    Image* image = ImageFactory::create(header.width, header.height, format, fileFormat);
    MetadataRead metadata(*source, in, format, options, false);
    if (level == kInfo) {
        metadata.end(image, nullptr, nullptr);
        return image;
    }

    if (progress && progress->IsCancelled()) {
        image->Release();
        setStatus(status, kImageStatusCancelled, "The load was cancelled");
        return nullptr;
    }

    // JPEG: libjpeg straight into RGB; small loads use DCT scaling instead of decoding every pixel.
    // TIFF: libtiff into RGB of 8 or 16 bits; a small load of a striped file keeps every second, fourth
    // or eighth row and column, by the same rule as JPEG, and a file that cannot be read so is whole.
    // Coarse: a progressive JPEG's first scans at 1/8, or every eighth row and column of a TIFF, scaled
    // up below. A small load of a progressive JPEG to 1/4 is decoded at 1/8 and scaled up: at 1/4 libjpeg
    // holds every coefficient of the picture (twice its pixels without colour subsampling) for a result
    // of a sixteenth of them, at 1/8 little more than the DC coefficients.
    const bool jpeg = format == kFileFormatJPEG;
    unsigned reduction = level == kSmall ? reductionFor(header.width, header.height) : 0;  // of the result
    unsigned decodedReduction = level == kCoarse ? 3 : reduction;
    static_assert(detail::kTiffCoarseStep == 8, "coarse TIFF pixels are reduced as JPEG ones");
    detail::DecodedPixels decoded;
    std::string error;
    bool outOfMemory = false;
    bool cancelled = false;
    bool tooLarge = false;
    bool notAvailable = false;
    bool decodedOk = false;
    if (jpeg) {
        detail::JpegDecodeOptions jpegOptions;
        if (level == kSmall && reduction == 2 && detail::IsProgressiveJpeg(in.data, in.size))
            decodedReduction = 3;
        jpegOptions.scaleDenominator = 1u << decodedReduction;
        jpegOptions.fast = level == kSmall;
        jpegOptions.firstScansOnly = level == kCoarse;
        jpegOptions.progress = progress;
        jpegOptions.frameWidth = header.width;
        jpegOptions.frameHeight = header.height;
        detail::JpegDecodeFailure failure = detail::kJpegDecoded;
        decodedOk = detail::DecodeJpeg(in.data, in.size, jpegOptions, &decoded, &error, &failure);
        outOfMemory = failure == detail::kJpegOutOfMemory;
        cancelled = failure == detail::kJpegCancelled;
        tooLarge = failure == detail::kJpegTooLarge;
        notAvailable = failure == detail::kJpegNotProgressive;
    } else if (level == kCoarse) {
        decodedOk = detail::DecodeTiffFileCoarse(*in.path, &decoded, &error, &outOfMemory, &notAvailable);
    } else {
        bool whole = reduction == 0 || in.data;
        if (!whole)
            decodedOk = detail::DecodeTiffFileReduced(*in.path, 1u << reduction, &decoded, &error, &outOfMemory,
                                                      &whole);
        if (whole) {
            reduction = decodedReduction = 0;
            decodedOk = in.data ? detail::DecodeTiff(in.data, in.size, &decoded, &error, &outOfMemory)
                                : detail::DecodeTiffFile(*in.path, &decoded, &error, &outOfMemory);
        }
    }
    const std::string kind = jpeg ? "JPEG" : "TIFF";
    if (notAvailable) {
        image->Release();
        setStatus(status, kImageStatusUnsupported, "The file has no coarse picture to show first");
        return nullptr;
    }
    if (!decodedOk) {
        image->Release();
        if (cancelled)
            setStatus(status, kImageStatusCancelled, "The load was cancelled");
        else if (outOfMemory)
            setStatus(status, kImageStatusOutOfMemory, "Not enough memory for the image pixels");
        else if (tooLarge)
            setStatus(status, kImageStatusTooLarge, "The " + kind + " image size is not supported: " + error);
        else
            setStatus(status, kImageStatusCorrupt, "The " + kind + " data is broken: " + error);
        return nullptr;
    }
    auto reduced = [](unsigned side, unsigned by) { return (side + (1u << by) - 1) >> by; };
    if (decoded.width != reduced(header.width, decodedReduction)
        || decoded.height != reduced(header.height, decodedReduction)) {
        image->Release();
        setStatus(status, kImageStatusCorrupt, "The " + kind + " data does not match its header");
        return nullptr;
    }
    if (decodedReduction != reduction
        && !scaleUp(&decoded, reduced(header.width, reduction), reduced(header.height, reduction))) {
        image->Release();
        setStatus(status, kImageStatusOutOfMemory, "Not enough memory for the image pixels");
        return nullptr;
    }
    metadata.end(image, nullptr, nullptr);
    if (commentBytesLeftOut > 0 && options.GetValueForKey(kImageLoadOptionEXIFData).AsBool())
        detail::LeaveCommentsOut(commentBytesLeftOut, &image->GetExif()->GetImpl().record);
    if (decoded.transparencyDropped)
        image->GetExif()->GetImpl().record.leftOutNotes.push_back(
            {LeftOutReason::TransparencyDropped, "The " + kind + " file's transparency is left out: its alpha "
                                                 "channel makes some pixels less than opaque, and RGB has none."});
    if (options.GetValueForKey(kImageLoadOptionMirror).AsBool()
        || (options.GetValueForKey(kImageLoadOptionMirrorAsEXIF).AsBool()
            && ImageOrientation::IsMirrored(image->GetExif()->GetValue(Exif::kMetaDataOrientationKey).AsInt())))
        mirrorRows(&decoded);
    const PixelFormat pixelFormat(kPixelTypeRGB, decoded.bitsPerSample == 16 ? kPixelSize16 : kPixelSize8, true);
    ImageFactory::setPixels(image, decoded.width, decoded.height, pixelFormat, decoded.rowBytes, decoded.data,
                            std::move(decoded.storage), reduction);
    // Pixels at the picture's size (full, or coarse ones scaled up to it) are what the engine's previews reduce.
    if ((level == kFull || level == kCoarse) && reduction == 0
        && options.GetValueForKey(kImageLoadOptionPreviewReduction).AsBool())
        ImageFactory::startPreviewReduction(image, unsigned(LowScaleForSize(header.width, header.height)));
    if (progress)
        progress->SetFraction(1.0);
    return image;
}

} // namespace

Image* LoadInfoImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status)
{
    Input in;
    in.path = &path;
    return load(in, format, kInfo, options, status, nullptr);
}

Image* LoadSmallImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status,
                      Progress* progress)
{
    Input in;
    in.path = &path;
    return load(in, format, kSmall, options, status, progress);
}

Image* LoadFullImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status,
                     Progress* progress)
{
    Input in;
    in.path = &path;
    return load(in, format, kFull, options, status, progress);
}

Image* LoadCoarseImage(const std::string& path, FileFormat format, const Dictionary& options, ImageStatus* status,
                       Progress* progress)
{
    Input in;
    in.path = &path;
    return load(in, format, kCoarse, options, status, progress);
}

Image* LoadImageFromMemory(const void* data, size_t size, int level, const Dictionary& options, ImageStatus* status)
{
    Input in;
    in.data = static_cast<const uint8_t*>(data);
    in.size = size;
    return load(in, kFileFormatUnknown, std::clamp(level, 0, 3), options, status, nullptr);
}

} // namespace Zyx
