/*
 * Finds, opens, binds and closes one shared library; the path comes from an environment variable
 * unless that is unset or empty, and failures come back as text in the caller's error string.
 */
#include "qtSideLibrary.h"

#include "productFolders.h"

#include <cstdlib>
#include <dlfcn.h>

namespace QtSideLibrary {

std::string path()
{
    if (const char* other = std::getenv("ZYX_ORTHIX2_PLUGIN_LIBRARY"); other && *other)
        return other;
    return ProductFolders::data() + "libPhotoshopPlugin-qtzox2.so";
}

void* open(std::string& error)
{
    void* handle = dlopen(path().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, which a std::string cannot be assigned from.
        const char* reason = dlerror();
        error = reason ? reason : "";
    }
    return handle;
}

void close(void* handle)
{
    if (handle)
        dlclose(handle);
}

bool bind(void* handle, const char* name, void** slot, std::string& error)
{
    *slot = dlsym(handle, name);
    if (*slot)
        return true;
    error = std::string("Couldn't find function ") + name;
    return false;
}

} // namespace QtSideLibrary
