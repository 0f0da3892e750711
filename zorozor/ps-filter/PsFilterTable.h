#pragma once
// The Qt side's entry points the filter calls, bound by name into one table.
#include <cstdint>
#include <string>

class CPhotoshopPluginApplication;

struct ZyxPSFilterPluginParam
{
    CPhotoshopPluginApplication* (*createPhotoshopPluginApplication)(int, int, int, char*, int, char*,
                                                                     const std::string&, char*, uint32_t, bool,
                                                                     const std::string&, const std::string&);
    CPhotoshopPluginApplication* (*getPhotoshopPluginApplication)();
    int32_t (*doAbout)();
    int32_t (*doStart)(CPhotoshopPluginApplication*);
    const char* (*getImageData)(CPhotoshopPluginApplication&, int&);
    void (*deleteImageData)(CPhotoshopPluginApplication&);
    void (*deletePhotoshopPluginApplication)();
    void (*showWarningMessageBox)();
    bool (*isAutomationStarted)();
    bool (*canFilterStart)();
    void (*logDebugStr)(const std::string&);
};

// Loads the Qt side library and binds the table on first use; null on any failure (logged).
ZyxPSFilterPluginParam* getZyxPSFilterPluginParam();
// Unloads the library (when a load was attempted) and frees the table.
void deleteZyxPSFilterPluginParam();
