// Fuzz target: every load level of the image loaders on arbitrary bytes, from memory or from a file, then
// the pixel conversions and metadata reads on whatever loads. The first byte picks the level (bits 0-1:
// info, small, full, coarse), the options (bits 2-3) and whether the bytes are read from a file (bit 4:
// the reduced and coarse TIFF loads and the bounded JPEG read need a path). Bit 5, with a file: the bytes
// are split where the second byte says (in 256ths) into the picture and its XMP side file, and side files
// are read. A full JPEG load must give the pixels libjpeg itself decodes from the same bytes.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include "ZyxFramework/ZyxFramework.h"
#include "quietFramework.h"

namespace {

// The file the path loads read: one per process, written again for every input.
const std::string& inputPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_image_load." + std::to_string(getpid()) + ".bin";
    }();
    return path;
}

// The side file of the path loads' file, as the loaders look for it.
const std::string& sidePath()
{
    static const std::string path = inputPath().substr(0, inputPath().size() - 4) + ".xmp";
    return path;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

struct ReferenceError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg's own decode into RGB with its own memory manager; false where it fails or for CMYK files
// (whose conversion is the framework's own).
bool libjpegDecode(const uint8_t* data, size_t size, unsigned* width, unsigned* height, std::vector<uint8_t>* rgb)
{
    jpeg_decompress_struct cinfo;
    ReferenceError err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<ReferenceError*>(c->err)->jump, 1); };
    err.pub.emit_message = [](j_common_ptr, int) {};
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *width = cinfo.output_width;
    *height = cinfo.output_height;
    rgb->resize(size_t(*width) * *height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb->data() + size_t(cinfo.output_scanline) * *width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

void checkAgainstLibjpeg(const Zyx::Image& image, const uint8_t* data, size_t size)
{
    unsigned w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!libjpegDecode(data, size, &w, &h, &rgb))
        return;
    if (w != image.GetPixelWidth() || h != image.GetPixelHeight() || image.GetPixelFormat().GetSampleSize() != 8)
        __builtin_trap();  // the decoder read another frame than libjpeg does
    for (unsigned y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(image.GetPlane(0)) + image.GetRowBytes() * y;
        if (std::memcmp(row, rgb.data() + size_t(y) * w * 3, size_t(w) * 3) != 0)
            __builtin_trap();  // pixels that are not libjpeg's
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietFrameworkLog();
    if (size < 1)
        return 0;
    const int level = data[0] % 4;
    const bool fromFile = (data[0] & 16) != 0;
    const bool withSideFile = fromFile && (data[0] & 32) != 0 && size >= 2;
    Zyx::Dictionary options;
    if (data[0] & 4) {
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value((data[0] & 8) != 0));
        options.SetValueForKey(Zyx::kImageLoadOptionXMPSidecar, Zyx::Value(withSideFile));
    }
    const uint8_t* bytes = data + (withSideFile ? 2 : 1);
    size_t byteCount = size - (withSideFile ? 2 : 1);
    if (withSideFile) {
        const size_t pictureBytes = byteCount * data[1] / 256;
        if (!writeFile(sidePath(), bytes + pictureBytes, byteCount - pictureBytes))
            return 0;
        byteCount = pictureBytes;
    } else if (fromFile) {
        std::remove(sidePath().c_str());
    }
    Zyx::ImageStatus status;
    Zyx::Image* image = nullptr;
    if (fromFile) {
        if (!writeFile(inputPath(), bytes, byteCount))
            return 0;
        const std::string& path = inputPath();
        switch (level) {
        case 0: image = Zyx::LoadInfoImage(path, Zyx::kFileFormatUnknown, options, &status); break;
        case 1: image = Zyx::LoadSmallImage(path, Zyx::kFileFormatUnknown, options, &status); break;
        case 2: image = Zyx::LoadFullImage(path, Zyx::kFileFormatUnknown, options, &status); break;
        default: image = Zyx::LoadCoarseImage(path, Zyx::kFileFormatUnknown, options, &status); break;
        }
        Zyx::Exif exif;
        Zyx::ImageStatus exifStatus;
        exif.Load(path, Zyx::kFileFormatUnknown, options, &exifStatus);
    } else {
        image = Zyx::LoadImageFromMemory(bytes, byteCount, level, options, &status);
    }
    if (!image) {
        if (status.GetCode() == 0 || status.GetMessage().empty())
            __builtin_trap();  // a failure must always say why
        return 0;
    }
    if (level == 2 && image->GetFileFormat() == Zyx::kFileFormatJPEG)
        checkAgainstLibjpeg(*image, bytes, byteCount);
    const Zyx::Exif* exif = image->GetExif();
    exif->GetValues();
    exif->GetValue("0:258");
    exif->GetValue(Zyx::Exif::kMetaDataZyxLensInfoKey);
    exif->GetXMPPacket();
    Zyx::ColorSpace* icc = exif->GetICCProfileCopy();
    if (icc) {
        icc->IsValid();
        icc->GetDescription();
        // The preview's conversion to the display: a profile kept by the read converts within its bounds.
        uint8_t sample[4 * 3] = {0, 0, 0, 255, 255, 255, 255, 0, 0, 40, 120, 200};
        Zyx::TransformPixels(sample, 4, 1, sizeof sample, 8, icc, nullptr, nullptr);
        icc->Release();
    }
    float fov = 0;
    Zyx::CameraBody::GetFieldOfView(*exif, 6000, 4000, nullptr, &fov);
    Zyx::CameraBody::IsOriginalFromCamera(*exif);
    if (image->HasPixels()) {
        const unsigned w = image->GetPixelWidth(), h = image->GetPixelHeight();
        std::vector<uint8_t> rgb32(size_t(w) * h * 4);
        Zyx::TileImage* tile = new Zyx::TileImage(w, h, size_t(w) * 4,
                                                  Zyx::PixelFormat(Zyx::kPixelTypeRGB32, Zyx::kPixelSize8, true),
                                                  std::vector<void*>{rgb32.data()});
        if (!tile->Copy(*image))
            __builtin_trap();  // every decoded image converts
        tile->Release();
    }
    image->Release();
    return 0;
}
