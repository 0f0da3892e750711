#pragma once
// libjpeg's error handling for our decoder and encoder: a fatal error leaves through longjmp to the
// caller's setjmp with the library's message kept; the first warnings of a picture go to the framework's log,
// traces nowhere.
// The setjmp itself has to stay in the function that calls libjpeg: a jump back into a frame that has
// returned is undefined.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Zyx {
namespace detail {

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Sets err up and returns what goes into the codec's err field.
jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager* err);

} // namespace detail
} // namespace Zyx
