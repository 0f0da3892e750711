#include "JpegErrors.h"

#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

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
