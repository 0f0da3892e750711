#include "PhotoshopLogger.h"

#include "productFolders.h"
#include "qtSideLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <fstream>

namespace {
PhotoshopLogger* g_pPhotoshopLogger = nullptr;

// Wide text (UTF-32 here) as UTF-8; what is no character becomes U+FFFD.
std::string utf8(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t w : text) {
        auto c = static_cast<uint32_t>(w);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            bytes.push_back(char(c));
        } else if (c < 0x800) {
            bytes.push_back(char(0xC0 | (c >> 6)));
            bytes.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(char(0xE0 | (c >> 12)));
            bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(char(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(char(0xF0 | (c >> 18)));
            bytes.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

// Makes the folder and those above it that are missing, for the user alone.
void makeFolders(const std::string& folder)
{
    for (size_t at = folder.find('/', 1); ; at = folder.find('/', at + 1)) {
        ::mkdir(folder.substr(0, at).c_str(), 0700);
        if (at == std::string::npos)
            break;
    }
}
// The logger closes when the plug-in is unloaded or the host ends, whichever comes first: an atexit
// handler may be left pointing into a plug-in the host has already unloaded.
__attribute__((destructor)) void closeLoggerAtUnload()
{
    atExitPhotoshopLogger();
}
} // namespace

PhotoshopLogger* PhotoshopLogger::getPhotoshopLogger(const std::string& kind)
{
    if (!g_pPhotoshopLogger && isPhotoshopLoggerEnabled()) {
        g_pPhotoshopLogger = new PhotoshopLogger(kind);
    }
    return g_pPhotoshopLogger;
}

PhotoshopLogger::PhotoshopLogger(const std::string& logKind) : kind(logKind)
{
    const std::string path = getLogFilePath(kind);
    if (!path.empty()) {
        makeFolders(ProductFolders::logs());
        stream.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    }
    put("---Photoshop " + kind + " Logger started---");
}

PhotoshopLogger::~PhotoshopLogger()
{
    put("---Photoshop " + kind + " Logger stopped---");
}

// Our texts are UTF-8 already: they are written as they are, whatever the host's locale.
void PhotoshopLogger::put(const std::string& text)
{
    if (!stream.is_open())
        return;
    stream << static_cast<long long>(std::time(nullptr)) << ": " << text << "\n";
    stream.flush();
}

void PhotoshopLogger::put(const std::wstring& text)
{
    put(utf8(text));
}

void atExitPhotoshopLogger()
{
    delete g_pPhotoshopLogger;
    g_pPhotoshopLogger = nullptr;
}

std::string getLogFilePath(const std::string& kind)
{
    const std::string folder = ProductFolders::logs();
    if (folder.empty())
        return {};
    return folder + "/PhotoshopPluginLog-" + kind + ".log";
}

// The settings file has one reader, the program's shared library's: it is loaded from the folder of
// the Qt side library (which links it) and asked through its plain entry point. Without it the log
// stays off. It stays loaded, as it does once the Qt side library is loaded.
bool isPhotoshopLoggerEnabled()
{
    const std::string qtSide = QtSideLibrary::path();
    const std::string::size_type slash = qtSide.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : qtSide.substr(0, slash);
    void* library = dlopen((folder + "/libUtilsDllzox2.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    auto choiceIsOn = reinterpret_cast<bool (*)(const char*)>(dlsym(library, "zyxSettingsChoiceIsOn"));
    return choiceIsOn && choiceIsOn("ZyxPSPlugInLogEnabled");
}
