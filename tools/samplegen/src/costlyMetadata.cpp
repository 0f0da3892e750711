#include "zyxsamplegen/costlyMetadata.h"

#include <algorithm>
#include <cstring>

namespace zyxsamplegen {

namespace {

// Little-endian numbers.
void put16(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    b.at(at) = static_cast<unsigned char>(v);
    b.at(at + 1) = static_cast<unsigned char>(v >> 8);
}

void put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<unsigned char>(v >> (8 * i));
}

std::string iptcBlock(uint32_t dataSets)
{
    std::string block;
    block.reserve(size_t(dataSets) * 5 + 64);
    // Keywords (2:25, which may repeat), then as many object names (2:05, which may not): a reader that
    // looks for an earlier object name among all the data sets before it reads the square of them.
    for (uint32_t k = 0; k < dataSets; ++k)
        block += k < dataSets / 2 ? std::string("\x1c\x02\x19\x00\x00", 5) : std::string("\x1c\x02\x05\x00\x00", 5);
    const std::string caption = "Harbour wall at low tide";
    block += std::string("\x1c\x02\x78", 3);
    block += char(caption.size() >> 8);
    block += char(caption.size() & 0xFF);
    block += caption;
    return block;
}

// jpeg with segments of marker inserted after its start-of-image, one for each body.
std::vector<unsigned char> withSegments(const std::vector<unsigned char>& jpeg, unsigned char marker,
                                        const std::vector<std::string>& bodies)
{
    std::vector<unsigned char> out(jpeg.begin(), jpeg.begin() + 2);
    for (const std::string& body : bodies) {
        const size_t length = body.size() + 2;
        out.push_back(0xFF);
        out.push_back(marker);
        out.push_back(static_cast<unsigned char>(length >> 8));
        out.push_back(static_cast<unsigned char>(length & 0xFF));
        out.insert(out.end(), body.begin(), body.end());
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

struct Entry {
    uint16_t tag;
    uint16_t type;
    std::string value;  // as many bytes as the type's count takes; 1-byte types here
};

// A 64 x 64 RGB TIFF in one strip, little-endian, Make "Zyx", with further entries in its first directory.
std::vector<unsigned char> tiffWith(const std::vector<Entry>& extra)
{
    const uint32_t side = 64, stripBytes = side * side * 3;
    const std::string make("Zyx\0", 4);
    const size_t entries = 11 + extra.size();
    const size_t ifd0 = 8;
    const size_t bitsAt = ifd0 + 2 + 12 * entries + 4;
    const size_t makeAt = bitsAt + 6;
    size_t at = makeAt + make.size();
    std::vector<size_t> valueAt;
    for (const Entry& e : extra) {
        at = (at + 1) & ~size_t(1);
        valueAt.push_back(at);
        at += e.value.size();
    }
    const size_t stripAt = (at + 1) & ~size_t(1);
    std::vector<unsigned char> b(stripAt + stripBytes, 0);
    std::memcpy(&b[0], "II*\0", 4);
    put32(b, 4, uint32_t(ifd0));
    put16(b, ifd0, uint32_t(entries));
    size_t i = 0;
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value, bool shortValue = false) {
        const size_t e = ifd0 + 2 + 12 * i++;
        put16(b, e, tag);
        put16(b, e + 2, type);
        put32(b, e + 4, count);
        if (shortValue)
            put16(b, e + 8, value);
        else
            put32(b, e + 8, value);
    };
    entry(256, 4, 1, side);
    entry(257, 4, 1, side);
    entry(258, 3, 3, uint32_t(bitsAt));
    entry(259, 3, 1, 1, true);
    entry(262, 3, 1, 2, true);
    entry(271, 2, uint32_t(make.size()), uint32_t(makeAt));
    entry(273, 4, 1, uint32_t(stripAt));
    entry(277, 3, 1, 3, true);
    entry(278, 4, 1, side);
    entry(279, 4, 1, stripBytes);
    entry(284, 3, 1, 1, true);
    for (size_t k = 0; k < extra.size(); ++k) {
        entry(extra[k].tag, extra[k].type, uint32_t(extra[k].value.size()), uint32_t(valueAt[k]));
        std::memcpy(&b[valueAt[k]], extra[k].value.data(), extra[k].value.size());
    }
    for (size_t k = 0; k < 3; ++k)
        put16(b, bitsAt + 2 * k, 8);
    std::memcpy(&b[makeAt], make.data(), make.size());
    for (uint32_t k = 0; k < stripBytes; ++k)
        b[stripAt + k] = static_cast<unsigned char>((k / 3) * 7 + k % 3 * 60);
    return b;
}

} // namespace

std::vector<unsigned char> jpegWithIptc(const std::vector<unsigned char>& jpeg, uint32_t dataSets)
{
    const std::string iptc = iptcBlock(dataSets);
    // One IPTC resource ("8BIM", 0x0404, an empty name, its size), then the data, padded to even.
    std::string resource("8BIM\x04\x04\0\0", 8);
    resource += char(iptc.size() >> 24);
    resource += char((iptc.size() >> 16) & 0xFF);
    resource += char((iptc.size() >> 8) & 0xFF);
    resource += char(iptc.size() & 0xFF);
    resource += iptc;
    if (resource.size() & 1)
        resource += '\0';
    static const std::string kPhotoshop("Photoshop 3.0\0", 14);
    std::vector<std::string> bodies;
    const size_t perSegment = 65000;
    for (size_t at = 0; at < resource.size(); at += perSegment)
        bodies.push_back(kPhotoshop + resource.substr(at, perSegment));
    return withSegments(jpeg, 0xED, bodies);
}

std::vector<unsigned char> tiffWithIptc(uint32_t dataSets)
{
    std::string iptc = iptcBlock(dataSets);
    while (iptc.size() % 4)
        iptc += '\0';
    return tiffWith({{0x83BB, 7, iptc}});
}

std::vector<unsigned char> jpegWithIccChunks(const std::vector<unsigned char>& jpeg, const std::string& profile,
                                             uint32_t chunks)
{
    chunks = std::max<uint32_t>(1, chunks);
    const size_t each = std::max<size_t>(1, profile.size() / chunks);
    std::vector<std::string> bodies;
    for (uint32_t k = 0; k < chunks; ++k) {
        const size_t from = k * each;
        const size_t size = k + 1 == chunks ? profile.size() - from : each;
        std::string body("ICC_PROFILE\0", 12);
        // Numbered 1 to chunks of chunks, as writers number them; past 255 chunks, which no number
        // counts, each says it is the first of two, so that a reader never sees the last.
        body += char(chunks > 255 ? 1 : k + 1);
        body += char(chunks > 255 ? 2 : chunks);
        body += profile.substr(from, size);
        bodies.push_back(body);
    }
    return withSegments(jpeg, 0xE2, bodies);
}

std::vector<unsigned char> tiffWithTwoXmpPackets(const std::string& first, const std::string& second)
{
    return tiffWith({{700, 1, first}, {700, 1, second}});
}

} // namespace zyxsamplegen
