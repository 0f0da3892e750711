/*
 * Decides for each write whether it is to fail on purpose, reading the setting afresh at every
 * call; builds without the test hooks answer None.
 */
#include "WriteFault.h"

#ifdef ZYX_TEST_HOOKS
#include <atomic>
#include <cstdlib>

#include <fnmatch.h>
#endif

namespace Zyx {
namespace detail {

#ifdef ZYX_TEST_HOOKS
WriteFault pickWriteFault(const std::string& target)
{
    static std::atomic<int> counted{0};
    const char* value = std::getenv("ZOX2_TEST_WRITE_FAULT");
    if (!value)
        return WriteFault::None;
    const std::string setting(value);
    const size_t first = setting.find(':');
    // Only the first two colons split the setting, so the pattern may hold more.
    const size_t second = first == std::string::npos ? std::string::npos : setting.find(':', first + 1);
    if (second == std::string::npos)
        return WriteFault::None;
    const std::string kind = setting.substr(0, first);
    // Text that is no number reads as 0, which picks every matching write.
    const int nth = std::atoi(setting.substr(first + 1, second - first - 1).c_str());
    // Only matching paths advance the process-wide count: with N = 2 the first match gets 1 and
    // passes, the second fails, later ones pass.
    if (::fnmatch(setting.substr(second + 1).c_str(), target.c_str(), 0) != 0 || (nth != 0 && ++counted != nth))
        return WriteFault::None;
    return kind == "full" ? WriteFault::Full : kind == "limit" ? WriteFault::Limit : kind == "rename" ? WriteFault::Rename
                                                                                                      : WriteFault::None;
}
#else
WriteFault pickWriteFault(const std::string&)
{
    return WriteFault::None;
}
#endif

} // namespace detail
} // namespace Zyx
