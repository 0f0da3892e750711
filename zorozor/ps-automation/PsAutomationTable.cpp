/*
 * Keeps the automation plug-in's one table of entry points into the Qt side library. The first
 * request goes through loadQtSideTable, which fills the table by calling bindTable. Both public
 * functions work on the same three globals, so a table pointer must not be kept past
 * deleteZyxPSAutomationPluginParam.
 */
#include "PsAutomationTable.h"

#include "qtSideLibrary.h"

void* g_hMainPlugin = nullptr;
bool g_bMainPluginLoaded = false;
ZyxPSAutomationPluginParam* g_pAutomationPluginParam = nullptr;

namespace {

bool bindTable(void* handle, ZyxPSAutomationPluginParam& table, std::string& error)
{
    // Taking the slot by reference lets one lambda serve every signature; the cast needs function
    // pointers and void* of one size, as on POSIX.
    auto bind = [handle, &error](const char* name, auto& slot) {
        return QtSideLibrary::bind(handle, name, reinterpret_cast<void**>(&slot), error);
    };
    // The && chain stops at the first name that fails to bind.
    return bind("deleteICCProfileData", table.deleteICCProfileData) && bind("deleteImageData", table.deleteImageData)
           && bind("deletePhotoshopPluginApplication", table.deletePhotoshopPluginApplication)
           && bind("doAbout", table.doAbout)
           && bind("getPhotoshopPluginApplication", table.getPhotoshopPluginApplication)
           && bind("getSize", table.getSize) && bind("setAutomationStarted", table.setAutomationStarted)
           && bind("setCanFilterStart", table.setCanFilterStart) && bind("logDebugStr", table.logDebugStr);
}

const QtSideTexts texts{"Automation", "Try to load plug-in from ",
                        "Couldn't load Zyx Orthix 2 photoshop automation plug-in",
                        "Photoshop automation plug-in started successfully.", "Error in Photoshop automation plug-in: "};

} // namespace

ZyxPSAutomationPluginParam* getZyxPSAutomationPluginParam()
{
    return loadQtSideTable(g_hMainPlugin, g_bMainPluginLoaded, g_pAutomationPluginParam, texts, bindTable);
}

void deleteZyxPSAutomationPluginParam()
{
    unloadQtSideTable(g_hMainPlugin, g_bMainPluginLoaded, g_pAutomationPluginParam);
}
