// Many tests clear their home at each case (the program's data folder, its settings, its modules). Run
// by hand without the home ctest gives them, such a test would clear the user's own: so before anything
// else runs, a test program that is not in a home of its own starts itself again inside one.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The arguments this process was started with, as the kernel keeps them.
std::vector<std::string> ownArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    while (start < all.size()) {
        const std::string::size_type end = all.find('\0', start);
        arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}

// Runs before the program's other static constructors, Qt's among them.
__attribute__((constructor(101))) void startInAHomeOfItsOwn()
{
    // The launcher names the home it made; a program it started (or one that program starts) is in it.
    if (std::getenv("ZYX_TEST_HOME"))
        return;
    char program[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    std::vector<std::string> arguments = ownArguments();
    if (length <= 0 || arguments.empty()) {
        std::fprintf(stderr, "This test program runs only in a home of its own: start it through %s.\n",
                     ZYX_TEST_HOME_LAUNCHER);
        std::_Exit(2);
    }
    arguments[0] = program;
    std::vector<char*> command{const_cast<char*>("bash"), const_cast<char*>(ZYX_TEST_HOME_LAUNCHER)};
    for (std::string& argument : arguments)
        command.push_back(argument.data());
    command.push_back(nullptr);
    execv("/bin/bash", command.data());
    std::fprintf(stderr, "This test program runs only in a home of its own, and %s could not start: %s.\n",
                 ZYX_TEST_HOME_LAUNCHER, std::strerror(errno));
    std::_Exit(2);
}

} // namespace
