#include "XmpBounds.h"

#include <cstring>

namespace Zyx {
namespace detail {

namespace {

bool nameCharacter(char c)
{
    return c != '\0' && std::strchr(" \t\r\n/>=", c) == nullptr;
}

} // namespace

bool XmpWithinBounds(const std::string& packet, std::string* reason)
{
    if (packet.size() > kMaxXmpBytes) {
        *reason = "it holds " + std::to_string(packet.size()) + " bytes, more than " + std::to_string(kMaxXmpBytes);
        return false;
    }
    // Every element start and every attribute (a '=' inside a tag) is a node; all but the items of
    // arrays (rdf:li) are looked up among their siblings. Text, comments and markup declarations make none.
    size_t properties = 0;
    size_t nodes = 0;
    const char* p = packet.c_str();
    const char* const end = p + packet.size();
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        ++p;
        if (p >= end || *p == '/' || *p == '?' || *p == '!')
            continue;
        const char* name = p;
        while (p < end && nameCharacter(*p))
            ++p;
        const bool item = size_t(p - name) == 6 && std::memcmp(name, "rdf:li", 6) == 0;
        ++nodes;
        if (!item)
            ++properties;
        // The attributes up to the tag's end; a quoted value may hold any character but its quote.
        char quote = 0;
        for (; p < end && (quote || *p != '>'); ++p) {
            if (quote) {
                if (*p == quote)
                    quote = 0;
            } else if (*p == '"' || *p == '\'') {
                quote = *p;
            } else if (*p == '=') {
                ++nodes;
                ++properties;
            }
        }
    }
    if (properties > kMaxXmpProperties) {
        *reason = "it holds " + std::to_string(properties) + " properties, more than "
            + std::to_string(kMaxXmpProperties);
        return false;
    }
    if (nodes > kMaxXmpNodes) {
        *reason = "it holds " + std::to_string(nodes) + " items, more than " + std::to_string(kMaxXmpNodes);
        return false;
    }
    return true;
}

} // namespace detail
} // namespace Zyx
