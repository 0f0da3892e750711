#pragma once
// A call's status, reported only where its caller asked for one: a null pointer asks for none.

#include "ZyxFramework/Status.h"

#include <string>

namespace Zyx {
namespace detail {

inline void setStatus(ImageStatus* status, ImageStatusCode code, const std::string& message, int systemError = 0)
{
    if (status)
        status->Set(code, message, systemError);
}

} // namespace detail
} // namespace Zyx
