// zyxMetadataCheck: reads a picture's metadata with the metadata library, as the framework is about to,
// under the limits the framework has set on this process, and says what the library holds. Standard
// input: one byte once the limits are set; descriptor 3: the bytes to read; standard output: "ready",
// then "held ..." (MetadataHoldings), "unreadable ..." or "memory". Nothing else is read or written.

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include <exiv2/exiv2.hpp>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MetadataHoldings.h"

namespace {

void say(const std::string& line)
{
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(1, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

} // namespace

int main()
{
    Exiv2::XmpParser::initialize();
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    say("ready");
    char go = 0;
    if (::read(0, &go, 1) != 1)
        return 2;
    struct stat st;
    if (::fstat(3, &st) != 0 || st.st_size < 0)
        return 2;
    const size_t size = size_t(st.st_size);
    static const Exiv2::byte kNothing = 0;
    const Exiv2::byte* data = &kNothing;
    if (size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, 3, 0);
        if (mapped == MAP_FAILED) {
            say("memory");
            return 3;
        }
        data = static_cast<const Exiv2::byte*>(mapped);
    }
    try {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, long(size));
#pragma GCC diagnostic pop
        image->readMetadata();
        // The framework parses a TIFF's packet once more when the library kept none of its properties.
        if (image->xmpData().empty()) {
            std::string packet = image->xmpPacket();
            const auto tag = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
            if (packet.empty() && tag != image->exifData().end() && tag->size() > 0) {
                packet.resize(size_t(tag->size()));
                tag->copy(reinterpret_cast<Exiv2::byte*>(&packet[0]), Exiv2::littleEndian);
            }
            Exiv2::XmpData parsed;
            if (!packet.empty())
                Exiv2::XmpParser::decode(parsed, packet);
        }
        say("held " + Zyx::detail::CountHoldings(*image).text());
    } catch (const std::bad_alloc&) {
        say("memory");
        return 3;
    } catch (const std::exception& e) {
        // The framework's own reading fails the same way, at the same cost.
        say(std::string("unreadable ") + e.what());
    }
    return 0;
}
