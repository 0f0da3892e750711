#pragma once
// The entry points of libPhotoshopPlugin-qtzox2, as the image editor's filter and automation
// plug-ins bind them by name with dlsym. The plug-ins use no Qt: the plug-in object is opaque to
// them, and texts cross as std::string.

#include <cstdint>
#include <string>

class CPhotoshopPluginApplication;

// The image editor's result codes.
typedef int32_t SPErr;
enum : SPErr {
    noErr = 0,
    controlErr = -17,
    ioErr = -36,
    userCanceledErr = -128,
};

// File name of the library; the plug-ins load it from the product's data folder.
#define ZYX_PHOTOSHOP_PLUGIN_QT_LIBRARY "libPhotoshopPlugin-qtzox2.so"

#define ZYX_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The library's state, shared by both plug-ins while either keeps the library loaded: the one plug-in
// object, an automation replay under way, and the replayed filter's leave to copy the result.
ZYX_PLUGIN_EXPORT CPhotoshopPluginApplication* g_PhotoshopPluginApplication;
ZYX_PLUGIN_EXPORT bool g_AutomationStarted;
ZYX_PLUGIN_EXPORT bool g_canFilterStart;

ZYX_PLUGIN_EXPORT void setCanFilterStart(bool can);
ZYX_PLUGIN_EXPORT bool canFilterStart();
ZYX_PLUGIN_EXPORT void setAutomationStarted(bool started);
ZYX_PLUGIN_EXPORT bool isAutomationStarted();
ZYX_PLUGIN_EXPORT CPhotoshopPluginApplication* getPhotoshopPluginApplication();
// Destroys the previous plug-in object, if any, and makes a new one from the host image (copied).
ZYX_PLUGIN_EXPORT CPhotoshopPluginApplication* createPhotoshopPluginApplication(
    int width, int height, int depth, char* imageData, int iccSize, char* iccData, const std::string& xmp,
    char* pluginData, uint32_t pluginDataSize, bool showUI, const std::string& imageFileName,
    const std::string& hostVersion);
ZYX_PLUGIN_EXPORT void logDebugStr(const std::string& text);
ZYX_PLUGIN_EXPORT void deletePhotoshopPluginApplication();
ZYX_PLUGIN_EXPORT void showWarningMessageBox();
ZYX_PLUGIN_EXPORT SPErr doStart(CPhotoshopPluginApplication* application);
ZYX_PLUGIN_EXPORT SPErr doAbout();
// The result's size; true when it differs from the host image's.
ZYX_PLUGIN_EXPORT bool getSize(CPhotoshopPluginApplication& application, int& width, int& height);
// The object keeps the pixels; size receives their length in bytes.
ZYX_PLUGIN_EXPORT const char* getImageData(CPhotoshopPluginApplication& application, int& size);
ZYX_PLUGIN_EXPORT void getPluginData(CPhotoshopPluginApplication& application, char*& data, unsigned& size);
ZYX_PLUGIN_EXPORT void deleteICCProfileData(CPhotoshopPluginApplication& application);
ZYX_PLUGIN_EXPORT void deleteImageData(CPhotoshopPluginApplication& application);

// The same entry points as pointer types, for binding them with dlsym.
typedef void (*SetCanFilterStartFn)(bool);
typedef bool (*CanFilterStartFn)();
typedef void (*SetAutomationStartedFn)(bool);
typedef bool (*IsAutomationStartedFn)();
typedef CPhotoshopPluginApplication* (*GetPhotoshopPluginApplicationFn)();
typedef CPhotoshopPluginApplication* (*CreatePhotoshopPluginApplicationFn)(int, int, int, char*, int, char*,
                                                                          const std::string&, char*, uint32_t, bool,
                                                                          const std::string&, const std::string&);
typedef void (*LogDebugStrFn)(const std::string&);
typedef void (*DeletePhotoshopPluginApplicationFn)();
typedef void (*ShowWarningMessageBoxFn)();
typedef SPErr (*DoStartFn)(CPhotoshopPluginApplication*);
typedef SPErr (*DoAboutFn)();
typedef bool (*GetSizeFn)(CPhotoshopPluginApplication&, int&, int&);
typedef const char* (*GetImageDataFn)(CPhotoshopPluginApplication&, int&);
typedef void (*GetPluginDataFn)(CPhotoshopPluginApplication&, char*&, unsigned&);
typedef void (*DeleteICCProfileDataFn)(CPhotoshopPluginApplication&);
typedef void (*DeleteImageDataFn)(CPhotoshopPluginApplication&);
