// metadataLoadProbe <picture>: loads the picture's metadata as a program does, whatever descriptors it was
// started with. Exit status 0: the metadata was kept, 1: it was left out, 2: the picture did not load.

#include "ExifImpl.h"
#include "ZyxFramework/Exif.h"
#include "ZyxFramework/Image.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    Zyx::ImageStatus status;
    Zyx::Image* image = Zyx::LoadInfoImage(argv[1], -1, options, &status);
    if (!image)
        return 2;
    const Zyx::Exif::Impl& d = image->GetExif()->GetImpl();
    const bool kept = !d.iptc.empty();
    image->Release();
    return kept ? 0 : 1;
}
