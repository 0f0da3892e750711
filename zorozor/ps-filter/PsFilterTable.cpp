/*
 * Keeps the filter's one table of entry points into the Qt side library. The first request loads
 * the library and has bindTable look up each entry by name; later requests go through the same
 * globals. The table must outlive a successful user run, because the result waits inside the
 * library until the replay fetches it.
 */
#include "PsFilterTable.h"

#include "qtSideLibrary.h"

void* g_hMainPlugin = nullptr;
bool g_bMainPluginLoaded = false;
ZyxPSFilterPluginParam* g_pFilterPluginParam = nullptr;

namespace {

bool bindTable(void* handle, ZyxPSFilterPluginParam& table, std::string& error)
{
    // Passes the slot's address as void**, so bind can store a symbol whatever the entry's
    // signature.
    auto bind = [handle, &error](const char* name, auto& slot) {
        return QtSideLibrary::bind(handle, name, reinterpret_cast<void**>(&slot), error);
    };
    // One name that cannot be bound makes the whole table fail, even an entry the filter rarely
    // calls. Names are looked up as strings, so the library must export them with C linkage.
    return bind("createPhotoshopPluginApplication", table.createPhotoshopPluginApplication)
           && bind("getPhotoshopPluginApplication", table.getPhotoshopPluginApplication)
           && bind("deleteImageData", table.deleteImageData)
           && bind("deletePhotoshopPluginApplication", table.deletePhotoshopPluginApplication) && bind("doAbout", table.doAbout)
           && bind("doStart", table.doStart) && bind("getImageData", table.getImageData)
           && bind("showWarningMessageBox", table.showWarningMessageBox)
           && bind("isAutomationStarted", table.isAutomationStarted)
           && bind("canFilterStart", table.canFilterStart) && bind("logDebugStr", table.logDebugStr);
}

const QtSideTexts texts{"Filter", "Try to load Qt library from ", "Couldn't load Zyx Orthix 2 photoshop filter plug-in",
                        "Photoshop filter plug-in started successfully.", "Error in Photoshop filter plug-in: "};

} // namespace

ZyxPSFilterPluginParam* getZyxPSFilterPluginParam()
{
    return loadQtSideTable(g_hMainPlugin, g_bMainPluginLoaded, g_pFilterPluginParam, texts, bindTable);
}

void deleteZyxPSFilterPluginParam()
{
    unloadQtSideTable(g_hMainPlugin, g_bMainPluginLoaded, g_pFilterPluginParam);
}
