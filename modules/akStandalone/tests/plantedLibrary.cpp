// A whole, valid shared library that is not the logger library: it has no logger entry, and loading it
// leaves a mark (the file that ZYX_TEST_PLANTED_MARK names), so that a test sees whether any of its code
// ran in the program.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMark()
{
    if (const char* path = std::getenv("ZYX_TEST_PLANTED_MARK")) {
        if (FILE* mark = std::fopen(path, "w"))
            std::fclose(mark);
    }
}

} // namespace
