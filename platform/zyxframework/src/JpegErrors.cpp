#include "JpegErrors.h"

#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

// A damaged picture can raise the same warning for every scan and every block: the log keeps the
// first ones and says that the rest are left out, so a flood cannot push its history away.
constexpr long kLoggedWarnings = 10;

void onError(j_common_ptr cinfo)
{
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)  // trace messages
        return;
    const long count = cinfo->err->num_warnings++;
    if (count > kLoggedWarnings)
        return;
    if (count == kLoggedWarnings) {
        Log("Jpeg", kLogLevelInfo, "further warnings of this picture are left out");
        return;
    }
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Log("Jpeg", kLogLevelInfo, "%s", text);
}

} // namespace

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager* err)
{
    jpeg_error_mgr* manager = jpeg_std_error(&err->pub);
    err->pub.error_exit = onError;
    err->pub.emit_message = onMessage;
    err->message[0] = '\0';
    return manager;
}

} // namespace detail
} // namespace Zyx
