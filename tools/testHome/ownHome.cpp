// Many tests clear their home at each case (the program's data folder, its settings, its modules). Run
// by hand without the home ctest gives them, such a test would clear the user's own: so before anything
// else runs, a test program that is not in a home of its own starts itself again inside one.
//
// A home of its own is one tools/run-in-test-home.sh made, known by what it is rather than by a name in
// the environment: ZYX_TEST_HOME names a folder directly in /tmp, the user's, writable by nobody else,
// holding the launcher's mark with the token ZYX_TEST_HOME_TOKEN repeats, and HOME, the XDG folders and
// TMPDIR lie inside it, by their real paths: a folder that is a link (the home folder, or HOME set to a link
// inside it) leads wherever the link goes, and is judged there. Anything else (a name alone, an empty one, a
// folder of the user's own with a home inside it) is not one, and the program starts again, saying so on
// its error output: a debugger, valgrind or strace started on the program itself would follow only that
// restart. A program between the launcher and the test (a debugger, a shell) keeps the environment, so the
// test still runs in the launcher's home.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The launcher makes its homes here, and only here does one count.
constexpr const char* kTemporaryFolder = "/tmp/";
constexpr const char* kMarkName = "/.zyx-test-home";
// Set for the program the launcher starts when a program started itself again: one refused there too
// stops rather than starting again without end.
constexpr const char* kRestarted = "ZYX_TEST_HOME_RESTARTED";

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether `path` is `root` or lies inside it, with no "." or ".." step that could lead it out.
bool isInside(const std::string& path, const std::string& root)
{
    if (path.compare(0, root.size(), root) != 0)
        return false;
    const std::string rest = path.substr(root.size());
    if (rest.empty())
        return true;
    if (rest[0] != '/')
        return false;
    std::string::size_type start = 1;
    while (start <= rest.size()) {
        std::string::size_type end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string step = rest.substr(start, end - start);
        if (step == "." || step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// `path` with every link on it followed: the real path of its longest part that exists, and the rest as
// given; empty if the rest holds a "." or ".." step, or the path is not absolute.
std::string realPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return {};
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    if (errno != ENOENT)
        return {};
    const std::string::size_type slash = path.find_last_of('/');
    const std::string step = path.substr(slash + 1);
    if (step == "." || step == "..")
        return {};
    const std::string parent = slash == 0 ? "/" : realPath(path.substr(0, slash));
    if (parent.empty())
        return {};
    return parent == "/" ? "/" + step : parent + "/" + step;
}

// Owned by the user who runs the program, and writable by no one else.
bool isTheUsers(const struct stat& status)
{
    return status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Why the environment names no home the launcher made; empty when it does.
std::string whyNotALaunchersHome()
{
    const std::string root = environment("ZYX_TEST_HOME");
    const std::string token = environment("ZYX_TEST_HOME_TOKEN");
    if (root.empty())
        return "ZYX_TEST_HOME is not set";
    const std::string name = root.substr(std::strlen(kTemporaryFolder));
    if (root.compare(0, std::strlen(kTemporaryFolder), kTemporaryFolder) != 0 || name.empty()
        || name.find('/') != std::string::npos || name == "." || name == "..")
        return "ZYX_TEST_HOME is not a folder directly in " + std::string(kTemporaryFolder);
    struct stat status {};
    if (lstat(root.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !isTheUsers(status))
        return "ZYX_TEST_HOME is not a folder of the user's alone";
    const std::string mark = root + kMarkName;
    if (lstat(mark.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !isTheUsers(status))
        return "ZYX_TEST_HOME holds no mark of the launcher";
    std::ifstream file(mark);
    std::string written;
    std::getline(file, written);
    // The launcher's token is 32 hexadecimal digits; a shorter one could be guessed or copied by chance.
    if (token.size() < 32 || written != token)
        return "ZYX_TEST_HOME_TOKEN does not match the launcher's mark";
    // Judged where they really lead: a link inside the home may lead out of it.
    const std::string realRoot = realPath(root);
    const std::string home = realPath(environment("HOME"));
    if (realRoot.empty() || home.empty() || !isInside(home, realRoot))
        return "HOME is not inside ZYX_TEST_HOME";
    // Unset, these follow HOME (TMPDIR and the runtime folder fall back to /tmp, which holds no user's files).
    for (const char* name : {"ZOX2_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR", "TMPDIR"}) {
        if (!std::getenv(name))
            continue;
        const std::string folder = realPath(environment(name));
        if (folder.empty() || !isInside(folder, realRoot))
            return std::string(name) + " is not inside ZYX_TEST_HOME";
    }
    return {};
}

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
    const bool restarted = std::getenv(kRestarted) != nullptr;
    // Only the program started again reads it: a program it starts in turn judges its own home afresh.
    unsetenv(kRestarted);
    const std::string refusal = whyNotALaunchersHome();
    if (refusal.empty())
        return;
    if (restarted) {
        std::fprintf(stderr, "This test program runs only in a home of its own, and refused the one %s made: %s.\n",
                     ZYX_TEST_HOME_LAUNCHER, refusal.c_str());
        std::_Exit(2);
    }
    char program[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    std::vector<std::string> arguments = ownArguments();
    if (length <= 0 || arguments.empty()) {
        std::fprintf(stderr, "This test program runs only in a home of its own: start it through %s.\n",
                     ZYX_TEST_HOME_LAUNCHER);
        std::_Exit(2);
    }
    // Said, so that whoever started the program (under a debugger, valgrind or strace, which follow only
    // this restart) knows why it ran elsewhere, and how to start it.
    std::fprintf(stderr,
                 "This test program is not in a home of its own (%s): it starts again inside one, through %s. To "
                 "run it under a debugger, valgrind or strace, start them through that script: bash %s valgrind "
                 "%s\n",
                 refusal.c_str(), ZYX_TEST_HOME_LAUNCHER, ZYX_TEST_HOME_LAUNCHER, program);
    std::fflush(stderr);
    arguments[0] = program;
    std::vector<char*> command{const_cast<char*>("bash"), const_cast<char*>(ZYX_TEST_HOME_LAUNCHER)};
    for (std::string& argument : arguments)
        command.push_back(argument.data());
    command.push_back(nullptr);
    setenv(kRestarted, "1", 1);
    execv("/bin/bash", command.data());
    std::fprintf(stderr, "This test program runs only in a home of its own, and %s could not start: %s.\n",
                 ZYX_TEST_HOME_LAUNCHER, std::strerror(errno));
    std::_Exit(2);
}

} // namespace
