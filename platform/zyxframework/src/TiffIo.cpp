#include "TiffIo.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

int onError(TIFF*, void* userData, const char* module, const char* format, va_list arguments)
{
    auto* messages = static_cast<TiffMessages*>(userData);
    if (messages->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        try {
            messages->error = module && *module ? std::string(module) + ": " + text : std::string(text);
        } catch (const std::bad_alloc&) {
            // No exception may cross libtiff; the caller still sees the failure itself.
        }
    }
    return 1;  // handled: libtiff's process-wide handlers are not called
}

int onWarning(TIFF*, void*, const char*, const char* format, va_list arguments)
{
    LogV("Tiff", kLogLevelInfo, format, arguments);
    return 1;
}

// Messages libtiff gives without a handle (few, from outside an open file) go to the log as well.
void globalMessage(const char*, const char* format, va_list arguments)
{
    LogV("Tiff", kLogLevelInfo, format, arguments);
}

TIFFOpenOptions* makeOptions(TiffMessages* messages)
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(globalMessage);
        TIFFSetWarningHandler(globalMessage);
    });
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, nullptr);
    return options;
}

tmsize_t readMemory(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* m = static_cast<TiffMemory*>(handle);
    const uint64_t available = m->out ? m->out->size() : m->size;
    if (size <= 0 || m->position >= available)
        return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(uint64_t(size), available - m->position));
    std::memcpy(buffer, (m->out ? m->out->data() : m->data) + m->position, n);
    m->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeMemory(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* m = static_cast<TiffMemory*>(handle);
    if (!m->out || size < 0)
        return -1;
    const uint64_t end = m->position + uint64_t(size);
    try {
        if (end > m->out->size()) {
            // Doubling keeps the many small strip writes from copying the file over and over.
            if (end > m->out->capacity())
                m->out->reserve(static_cast<size_t>(std::max<uint64_t>(end, 2 * uint64_t(m->out->capacity()))));
            m->out->resize(static_cast<size_t>(end));
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(m->out->data() + m->position, buffer, static_cast<size_t>(size));
    m->position = end;
    return size;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<TiffMemory*>(handle);
    const uint64_t size = m->out ? m->out->size() : m->size;
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = m->position;
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return static_cast<toff_t>(-1);
    const uint64_t target = base + offset;
    // Past the end is allowed only while writing (the gap is filled by the next write).
    if (target < base || (!m->out && target > size) || target > (uint64_t(1) << 32))
        return static_cast<toff_t>(-1);
    m->position = target;
    return target;
}

int closeMemory(thandle_t)
{
    return 0;
}

toff_t sizeMemory(thandle_t handle)
{
    auto* m = static_cast<TiffMemory*>(handle);
    return m->out ? m->out->size() : m->size;
}

int mapMemory(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapMemory(thandle_t, void*, toff_t) {}

} // namespace

namespace {

// A TIFF handle on the file at openPath, named name in libtiff's messages. Opened as the header checks
// open a file: never waiting (a path replaced by a pipe since), regular files only.
TIFF* openTiffPath(const std::string& openPath, const char* name, TiffMessages* messages)
{
    TIFFOpenOptions* options = makeOptions(messages);
    if (!options) {
        messages->error = "not enough memory for the TIFF reader";
        return nullptr;
    }
    const int fd = open(openPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        TIFFOpenOptionsFree(options);
        messages->error = "the file cannot be opened as TIFF";
        return nullptr;
    }
    // The handle's close closes the descriptor.
    TIFF* tif = TIFFFdOpenExt(fd, name, "rm", options);
    TIFFOpenOptionsFree(options);
    if (!tif) {
        close(fd);
        if (messages->error.empty())
            messages->error = "the file cannot be opened as TIFF";
    }
    return tif;
}

} // namespace

TIFF* OpenTiffFile(const std::string& path, TiffMessages* messages)
{
    return openTiffPath(path, path.c_str(), messages);
}

TIFF* ReopenTiffFile(TIFF* tif, TiffMessages* messages)
{
    // The descriptor's own file, opened anew: a duplicate would share its position.
    return openTiffPath("/proc/self/fd/" + std::to_string(TIFFFileno(tif)), TIFFFileName(tif), messages);
}

TIFF* OpenTiffMemory(TiffMemory* memory, const char* mode, TiffMessages* messages)
{
    TIFFOpenOptions* options = makeOptions(messages);
    if (!options) {
        messages->error = "not enough memory for the TIFF codec";
        return nullptr;
    }
    // "m": libtiff must not ask for a mapping; "w" writes in the machine's byte order.
    const std::string flags = std::string(mode) + "m";
    TIFF* tif = TIFFClientOpenExt("memory", flags.c_str(), memory, readMemory, writeMemory, seekMemory, closeMemory,
                                  sizeMemory, mapMemory, unmapMemory, options);
    TIFFOpenOptionsFree(options);
    if (!tif && messages->error.empty())
        messages->error = "the data cannot be opened as TIFF";
    return tif;
}

TIFF* OpenTiffDescriptorForWriting(int fd, TiffMessages* messages)
{
    TIFFOpenOptions* options = makeOptions(messages);
    if (!options) {
        messages->error = "not enough memory for the TIFF codec";
        return nullptr;
    }
    const int own = ::dup(fd);
    TIFF* tif = own < 0 ? nullptr : TIFFFdOpenExt(own, "file", "wl", options);
    TIFFOpenOptionsFree(options);
    if (!tif) {
        if (own >= 0)
            ::close(own);
        if (messages->error.empty())
            messages->error = "the file cannot be opened for writing as TIFF";
    }
    return tif;
}

} // namespace detail
} // namespace Zyx
