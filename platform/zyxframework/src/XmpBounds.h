#pragma once
// XMP packets bounded before the XMP toolkit parses them: it looks each property up among its siblings
// when it adds it, so a packet of many properties costs their count squared (30,000 of them hold a load
// for more than half a minute), while array items are only appended.

#include <cstddef>
#include <string>

namespace Zyx {
namespace detail {

// Named properties and attributes of a packet: a few hundred in any real one, a few thousand parse in
// well under a second.
constexpr size_t kMaxXmpProperties = 4000;
// Elements and attributes of a packet of any kind, array items included.
constexpr size_t kMaxXmpNodes = 30000;
// The bytes of one packet, as of all a JPEG's metadata segments together.
constexpr size_t kMaxXmpBytes = 16u << 20;

// True when packet is within the bounds above; else reason says which bound it passes, or that it is no
// well-formed XML. The count is an XML reader's, stopped at a bound, and counts no fewer nodes than the
// toolkit makes.
bool XmpWithinBounds(const std::string& packet, std::string* reason);

} // namespace detail
} // namespace Zyx
