// The library's exported entry points: thin wrappers over the one plug-in object.

#include "CPhotoshopPluginApplication.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/sharedConstants.h"

#include <QApplication>

#include <cstring>

// Owned here: creating an object replaces it and deleting clears it, so a pointer a caller has
// kept dangles after either call.
CPhotoshopPluginApplication* g_PhotoshopPluginApplication = nullptr;
// The two flags are only stored and handed back; nothing in the library's start path reads them.
bool g_AutomationStarted = false;
bool g_canFilterStart = false;

void setCanFilterStart(bool can)
{
    g_canFilterStart = can;
}

bool canFilterStart()
{
    return g_canFilterStart;
}

void setAutomationStarted(bool started)
{
    g_AutomationStarted = started;
}

bool isAutomationStarted()
{
    return g_AutomationStarted;
}

CPhotoshopPluginApplication* getPhotoshopPluginApplication()
{
    return g_PhotoshopPluginApplication;
}

CPhotoshopPluginApplication* createPhotoshopPluginApplication(int width, int height, int depth, char* imageData,
                                                              int iccSize, char* iccData, const std::string& xmp,
                                                              char* pluginData, uint32_t pluginDataSize, bool showUI,
                                                              const std::string& imageFileName,
                                                              const std::string& hostVersion)
{
    // The old object goes before the new one copies its input, so two pictures are not held at
    // once. The arguments must therefore not point into the old object, for instance at its
    // pluginData or xmp.
    deletePhotoshopPluginApplication();
    try {
        g_PhotoshopPluginApplication =
            new CPhotoshopPluginApplication(width, height, depth, imageData, iccSize, iccData, xmp, pluginData,
                                            pluginDataSize, showUI, imageFileName, hostVersion);
    } catch (...) {
        // No exception leaves an entry point: the filter finds no object and reports its own error.
        g_PhotoshopPluginApplication = nullptr;
    }
    return g_PhotoshopPluginApplication;
}

void logDebugStr(const std::string& text)
{
    // Without an object the text is dropped.
    if (g_PhotoshopPluginApplication)
        g_PhotoshopPluginApplication->logString(text);
}

void deletePhotoshopPluginApplication()
{
    // Deleting null does nothing, so a call without an object, or a second call, has no effect.
    delete g_PhotoshopPluginApplication;
    g_PhotoshopPluginApplication = nullptr;
}

void showWarningMessageBox()
{
    try {
        // Has to be set before the QApplication is constructed.
        QCoreApplication::setAttribute(Qt::AA_PluginApplication);
        // Static, because Qt keeps referring to argc and argv for as long as the application
        // object lives.
        static int argc = 1;
        static char argument[] = "str";
        static char* argv[] = {argument, nullptr};
        QApplication application(argc, argv);
        ZYX_zox2::CMessageBox::information(
            nullptr, g_appTitle, QObject::tr("Please launch the plug-in from the\n“File > Automate” menu."),
            QMessageBox::Ok);
    } catch (...) {
    }
}

SPErr doStart(CPhotoshopPluginApplication* application)
{
    // Null is what a failed creation returns, so a caller may pass that result straight on.
    return application ? application->start() : controlErr;
}

SPErr doAbout()
{
    return CPhotoshopPluginApplication::showAbout();
}

bool getSize(CPhotoshopPluginApplication& application, int& width, int& height)
{
    width = application.outWidth;
    height = application.outHeight;
    // Until a start has succeeded the result size is 0 x 0, which differs from a non-empty host
    // image and gives true. A 6 x 4 image that comes back as 5 x 4 gives true as well.
    return width != application.width || height != application.height;
}

const char* getImageData(CPhotoshopPluginApplication& application, int& size)
{
    size = int(application.imageDataSize);
    application.logString("Image data size = " + std::to_string(size));
    // Before a start these are the host's pixels, after a successful one the result's. The pointer
    // holds until the pixels are deleted, the object is started again or it is replaced.
    return application.imageData;
}

void getPluginData(CPhotoshopPluginApplication& application, char*& data, unsigned& size)
{
    // A copy: the object keeps its own bytes, and the caller's array is freed by the next call.
    delete[] data;
    // Cleared before the check, so that an object without state leaves the caller with null and 0
    // instead of the freed array.
    data = nullptr;
    size = 0;
    if (application.pluginData && application.pluginDataSize) {
        data = new char[application.pluginDataSize];
        std::memcpy(data, application.pluginData, application.pluginDataSize);
        size = application.pluginDataSize;
    }
}

void deleteICCProfileData(CPhotoshopPluginApplication& application)
{
    application.deleteICCProfileData();
}

void deleteImageData(CPhotoshopPluginApplication& application)
{
    // A later start() of the same object then returns ioErr, because it refuses to run without
    // pixels.
    application.deleteImageData();
}
