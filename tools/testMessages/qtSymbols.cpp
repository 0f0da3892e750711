/*
 * Looks up a function by its mangled name among the libraries loaded into the process and ends the
 * program when there is none, so callers need not test for null.
 */
#include "qtSymbols.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

namespace ZyxTest {

void* qtFunction(const char* symbol, const char* what, bool next)
{
    const char* hidden = std::getenv("ZYX_TEST_RAIL_HIDE");
    void* function = hidden && std::strcmp(hidden, symbol) == 0 ? nullptr
                                                                 : dlsym(next ? RTLD_NEXT : RTLD_DEFAULT, symbol);
    if (!function) {
        std::fprintf(stderr,
                     "The test rail cannot judge this program's messages: this Qt lacks %s (%s), without which "
                     "an undeclared warning would pass unseen.\n",
                     what, symbol);
        std::fflush(nullptr);
        // Runs no exit handlers and need not flush streams, hence the fflush before it.
        std::_Exit(2);
    }
    return function;
}

} // namespace ZyxTest
