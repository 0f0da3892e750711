// exiv2Reading <file>: the metadata library's own reading of a picture or an XMP side file, alone in a
// process of its own, as the tests compare the framework's with. One line each: "exif <key>" for an
// EXIF entry, "xmp <key>\t<value>" for an XMP property (a line break in a value written as "\n"), and
// "ns <prefix>\t<URI>" for the namespace of each prefix the properties' keys begin with.
// Exit status 0 when the library read it, 1 when it threw, 2 on a wrong call.

#include <cstdio>
#include <exception>
#include <set>
#include <string>

#include <exiv2/exiv2.hpp>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    try {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(argv[1]);
#pragma GCC diagnostic pop
        image->readMetadata();
        for (const Exiv2::Exifdatum& d : image->exifData())
            std::printf("exif %s\n", d.key().c_str());
        std::set<std::string> prefixes;
        for (const Exiv2::Xmpdatum& x : image->xmpData()) {
            if (prefixes.insert(x.groupName()).second)
                std::printf("ns %s\t%s\n", x.groupName().c_str(), Exiv2::XmpProperties::ns(x.groupName()).c_str());
            std::string value = x.toString();
            for (size_t at = value.find('\n'); at != std::string::npos; at = value.find('\n', at + 2))
                value.replace(at, 1, "\\n");
            std::printf("xmp %s\t%s\n", x.key().c_str(), value.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
