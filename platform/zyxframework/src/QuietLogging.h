#pragma once
// For the lifetime of this object the lines logged on this thread are dropped: work done again only to see
// its outcome (a save's metadata written in memory before the save asks) would otherwise say a second time
// what the real work says itself.

namespace Zyx {
namespace detail {

class QuietLogging
{
public:
    QuietLogging();
    ~QuietLogging();
    QuietLogging(const QuietLogging&) = delete;
    QuietLogging& operator=(const QuietLogging&) = delete;
};

} // namespace detail
} // namespace Zyx
