#pragma once
// IPTC values as the file wrote them. The metadata library reads some IPTC values into types of its own
// and writes them back in its own form: a time written without a zone ("154444") would come back with
// one ("154444+0000"), moving the photograph's time to UTC. Such values are kept as the file's bytes.

#include <exiv2/exiv2.hpp>

namespace Zyx {
namespace detail {

// image: a JPEG or TIFF whose metadata has been read; iptc: the IPTC read from it. Every value that the
// library would write back otherwise than the file has it is replaced by the file's own bytes.
void KeepIptcAsWritten(Exiv2::Image& image, Exiv2::IptcData* iptc);

} // namespace detail
} // namespace Zyx
