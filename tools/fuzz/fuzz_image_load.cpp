// Fuzz target: every load level of the image loaders on arbitrary bytes, then the pixel conversions and
// metadata reads on whatever loads. The first byte picks the level and the options.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZyxFramework/ZyxFramework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        Zyx::SetDefaultLoggerMinimumLevel(Zyx::kLogLevelError);
        Zyx::SetLoggingToUseCallback([](const char*, Zyx::LogLevel, const char*) {});
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    const int level = data[0] % 3;
    Zyx::Dictionary options;
    if (data[0] & 4) {
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
        options.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value((data[0] & 8) != 0));
    }
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadImageFromMemory(data + 1, size - 1, level, options, &status);
    if (!image) {
        if (status.GetCode() == 0 || status.GetMessage().empty())
            __builtin_trap();  // a failure must always say why
        return 0;
    }
    const Zyx::Exif* exif = image->GetExif();
    exif->GetValues();
    exif->GetValue("0:258");
    exif->GetValue(Zyx::Exif::kMetaDataZyxLensInfoKey);
    exif->GetXMPPacket();
    Zyx::ColorSpace* icc = exif->GetICCProfileCopy();
    if (icc) {
        icc->IsValid();
        icc->GetDescription();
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
