#include "PhotoshopLogger.h"

#include "productFolders.h"

#include <plist/plist.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
PhotoshopLogger* g_pPhotoshopLogger = nullptr;

std::wstring widen(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    std::mbtowc(nullptr, nullptr, 0);
    for (char c : text) {
        wchar_t w = 0;
        wide.push_back(std::mbtowc(&w, &c, 1) > 0 ? w : static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return wide;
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
    if (!path.empty())
        stream.open(path, std::ios::out | std::ios::trunc);
    put("---Photoshop " + kind + " Logger started---");
}

PhotoshopLogger::~PhotoshopLogger()
{
    put("---Photoshop " + kind + " Logger stopped---");
}

void PhotoshopLogger::put(const std::string& text)
{
    put(widen(text));
}

void PhotoshopLogger::put(const std::wstring& text)
{
    if (!stream.is_open())
        return;
    stream << static_cast<long long>(std::time(nullptr)) << L": " << text << L"\n";
    stream.flush();
}

void atExitPhotoshopLogger()
{
    delete g_pPhotoshopLogger;
    g_pPhotoshopLogger = nullptr;
}

std::string getLogFilePath(const std::string& kind)
{
    const std::string documents = ProductFolders::documents();
    if (documents.empty())
        return {};
    return documents + "/Zyx Orthix 2/log/PhotoshopPluginLog-" + kind + ".log";
}

bool isPhotoshopLoggerEnabled()
{
    std::ifstream file(ProductFolders::data() + "Data.plist", std::ios::binary);
    if (!file)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    bool enabled = false;
    if (root && plist_get_node_type(root) == PLIST_DICT) {
        plist_t value = plist_dict_get_item(root, "ZyxPSPlugInLogEnabled");
        if (value && plist_get_node_type(value) == PLIST_STRING) {
            char* text = nullptr;
            plist_get_string_val(value, &text);
            enabled = text && std::string(text) == "1";
            free(text);
        }
    }
    if (root)
        plist_free(root);
    return enabled;
}
