#pragma once
// The Qt side's entry points the automation plug-in calls, bound by name into one table.
#include <string>

class CPhotoshopPluginApplication;

struct ZyxPSAutomationPluginParam
{
    CPhotoshopPluginApplication* (*getPhotoshopPluginApplication)();
    bool (*getSize)(CPhotoshopPluginApplication&, int&, int&);
    int (*doAbout)();
    void (*deleteICCProfileData)(CPhotoshopPluginApplication&);
    void (*deleteImageData)(CPhotoshopPluginApplication&);
    void (*deletePhotoshopPluginApplication)();
    void (*setAutomationStarted)(bool);
    void (*setCanFilterStart)(bool);
    void (*logDebugStr)(const std::string&);
};

ZyxPSAutomationPluginParam* getZyxPSAutomationPluginParam();
void deleteZyxPSAutomationPluginParam();
