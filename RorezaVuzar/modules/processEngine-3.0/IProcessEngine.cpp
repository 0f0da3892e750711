#include "IProcessEngine.h"

#include <ZyxFramework/Image.h>

bool IProcessEngine::isFileSupported(const QString& path)
{
    static const char* const suffixes[] = {".jpg", ".jpeg", ".tif", ".tiff"};
    bool suffixKnown = false;
    for (const char* suffix : suffixes)
        suffixKnown = suffixKnown || path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    if (!suffixKnown)
        return false;
    Zyx::ImageStatus status;
    Zyx::Image* info = Zyx::LoadInfoImage(path.toUtf8().toStdString(), Zyx::kFileFormatUnknown, Zyx::Dictionary(), &status);
    if (!info)
        return false;
    // Grey and CMYK pictures cannot be corrected.
    const int pixelType = info->GetPixelFormat().GetPixelType();
    Zyx::Object::Release(info);
    return pixelType != Zyx::kPixelTypeGray && pixelType != Zyx::kPixelTypeCMYK;
}
