#pragma once
// The Qt side library that both image-editor plug-ins load by its absolute path, and the binding of
// its entry points into a plug-in's table. Both plug-ins open the same file, so they share its
// flags and its one result-holding object while either keeps it open.
#include <string>

namespace QtSideLibrary {
// The library in the product's data folder; the environment variable ZYX_ORTHIX2_PLUGIN_LIBRARY names another one
// (a build tree's, or a test's).
std::string path();

// Opens the library (immediate binding, local symbols). Null with the system's reason on failure.
void* open(std::string& error);
void close(void* handle);

// Binds one entry point; false with "Couldn't find function <name>" when it is missing.
bool bind(void* handle, const char* name, void** slot, std::string& error);
} // namespace QtSideLibrary

// The integer exceptions that carry a failure through a plug-in's entry point.
struct PluginFailure
{
    int code;
};

#include <ZyxImageEditorHost/PluginInterface.h>

// A host suite, acquired through the basic suite the first time a call needs it and kept in slot
// until the call releases it; a missing basic suite or suite raises the given failure code.
template <class Suite>
const Suite* acquireSuite(SPBasicSuite* basic, const char* name, int32_t version, const Suite*& slot, int failure)
{
    if (!slot) {
        const void* suite = nullptr;
        if (!basic || basic->AcquireSuite(name, version, &suite) != kSPNoError || !suite)
            throw PluginFailure{failure};
        slot = static_cast<const Suite*>(suite);
    }
    return slot;
}

#include "PhotoshopLogger.h"

// What a plug-in's binder writes to its log.
struct QtSideTexts
{
    const char* logKind;     // "Filter", "Automation"
    const char* tryLoad;     // followed by the library's path
    const char* loadFailed;
    const char* started;
    const char* errorPrefix; // followed by the failure
};

// Unloads the library (when a load was attempted) and frees the table.
template <class Table>
void unloadQtSideTable(void*& handle, bool& loaded, Table*& table)
{
    if (loaded && handle)
        QtSideLibrary::close(handle);
    handle = nullptr;
    loaded = false;
    delete table;
    table = nullptr;
}

// Loads the library and binds the table on first use; on any failure logs it, unloads and
// returns null.
template <class Table>
Table* loadQtSideTable(void*& handle, bool& loaded, Table*& table, const QtSideTexts& texts,
                       bool (*bindAll)(void* handle, Table& table, std::string& error))
{
    PhotoshopLogger* logger = PhotoshopLogger::getPhotoshopLogger(texts.logKind);
    auto log = [logger](const std::string& text) {
        if (logger)
            logger->put(text);
    };
    std::string error;
    if (!handle) {
        log(texts.tryLoad + QtSideLibrary::path());
        std::string reason;
        handle = QtSideLibrary::open(reason);
        loaded = true;
        if (!handle)
            error = texts.loadFailed;
    }
    if (error.empty() && !table) {
        auto* bound = new Table{};
        if (bindAll(handle, *bound, error))
            table = bound;
        else
            delete bound;
    }
    if (error.empty()) {
        log(texts.started);
        return table;
    }
    log(texts.errorPrefix + error);
    unloadQtSideTable(handle, loaded, table);
    return nullptr;
}
