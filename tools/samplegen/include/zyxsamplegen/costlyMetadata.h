#pragma once
// Pictures whose metadata costs a metadata reader far more than its bytes (data sets it searches one by
// one, a colour profile in thousands of chunks, an XMP packet a reader's bounds may not look at), each
// with its honest twin of the same layout.

#include <cstdint>
#include <string>
#include <vector>

namespace zyxsamplegen {

// jpeg with IPTC in its Photoshop segments (APP13, one IPTC resource over as many segments as it takes):
// dataSets empty data sets of 5 bytes, half of them keywords (2:25), then as many object names (2:05,
// which may not repeat), then a caption.
std::vector<unsigned char> jpegWithIptc(const std::vector<unsigned char>& jpeg, uint32_t dataSets);

// A 64 x 64 TIFF made by "Zyx" with the same IPTC as its IPTC tag (0x83BB).
std::vector<unsigned char> tiffWithIptc(uint32_t dataSets);

// jpeg with profile as its colour profile in that many chunks (APP2 "ICC_PROFILE"), the last taking what
// is left; a chunk holds at most 65,519 bytes. Past 255 chunks each says it is the first of two.
std::vector<unsigned char> jpegWithIccChunks(const std::vector<unsigned char>& jpeg, const std::string& profile,
                                             uint32_t chunks);

// A 64 x 64 TIFF made by "Zyx" with two XMP packets (tag 700 twice in its first directory): first, then second.
std::vector<unsigned char> tiffWithTwoXmpPackets(const std::string& first, const std::string& second);

} // namespace zyxsamplegen
