// A stand-in for the Qt side library: the same entry points, with an "application" that inverts
// the picture or hands back a picture of another size, as the test configures it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// The plug-ins know this class only by its forward declaration and pass pointers to it, so the
// members here can be whatever the tests need.
class CPhotoshopPluginApplication
{
public:
    int width = 0, height = 0, depth = 8, outWidth = 0, outHeight = 0;
    std::vector<char> pixels;
    std::vector<char> icc;
    std::string xmp, path, version;
};

namespace {
// At most one object exists at a time, and the library owns it.
CPhotoshopPluginApplication* g_application = nullptr;
bool g_automation = false, g_canStart = false;
int g_resultWidth = 0, g_resultHeight = 0, g_startResult = 0;
// Each recorded call adds its name and a semicolon, so creating, logging and starting in turn adds
// "create;log;start;".
std::string g_calls;
std::string g_texts[3];
// A replay played without the automation plug-in (as some tests do) leaves the object behind: it
// goes with the library.
__attribute__((destructor)) void freeAtUnload()
{
    delete g_application;
}
} // namespace

// Test controls.
FAKE_EXPORT void fakeConfigure(int resultWidth, int resultHeight, int startResult)
{
    // Sets what the next doStart produces and empties the call record; the object and the two
    // flags stay as they were.
    g_resultWidth = resultWidth;
    g_resultHeight = resultHeight;
    g_startResult = startResult;
    g_calls.clear();
}
FAKE_EXPORT const char* fakeCalls()
{
    // The pointer holds only until the next recorded call or fakeConfigure changes the string.
    return g_calls.c_str();
}
FAKE_EXPORT const CPhotoshopPluginApplication* fakeApplication()
{
    return g_application;
}
// The texts the last object was made with (it is gone once the run has ended).
FAKE_EXPORT const char* fakeApplicationText(int which)
{
    // 0 is the XMP text, 1 the path and 2 the host version; an index out of range falls back to 0.
    return g_texts[which < 0 || which > 2 ? 0 : which].c_str();
}
FAKE_EXPORT int fakeApplicationIccSize()
{
    // -1 means there is no object, 0 an object made without a profile.
    return g_application ? int(g_application->icc.size()) : -1;
}

FAKE_EXPORT void setCanFilterStart(bool can)
{
    // A plain global, so the flag lasts only as long as the library stays loaded.
    g_canStart = can;
}
FAKE_EXPORT bool canFilterStart()
{
    return g_canStart;
}
FAKE_EXPORT void setAutomationStarted(bool started)
{
    g_automation = started;
}
FAKE_EXPORT bool isAutomationStarted()
{
    return g_automation;
}
FAKE_EXPORT CPhotoshopPluginApplication* getPhotoshopPluginApplication()
{
    return g_application;
}
FAKE_EXPORT CPhotoshopPluginApplication* createPhotoshopPluginApplication(int width, int height, int depth,
                                                                          char* imageData, int iccSize, char* iccData,
                                                                          const std::string& xmp, char*, uint32_t, bool,
                                                                          const std::string& imageFileName,
                                                                          const std::string& hostVersion)
{
    // A second create replaces the first object, and pointers to the old one become invalid.
    delete g_application;
    g_application = new CPhotoshopPluginApplication;
    g_application->width = width;
    g_application->height = height;
    g_application->depth = depth;
    // Copies the picture, so the caller's buffer may go afterwards. A 4 by 2 picture at 16 bits
    // takes 4 * 2 * 3 * 16 / 8 = 48 bytes.
    g_application->pixels.assign(imageData, imageData + size_t(width) * height * 3 * depth / 8);
    if (iccData && iccSize)
        g_application->icc.assign(iccData, iccData + iccSize);
    g_application->xmp = xmp;
    g_application->path = imageFileName;
    g_application->version = hostVersion;
    g_texts[0] = xmp;
    g_texts[1] = imageFileName;
    g_texts[2] = hostVersion;
    g_calls += "create;";
    return g_application;
}
#ifndef ZYX_FAKE_WITHOUT_LOG
// Both plug-ins bind this name, so a build with ZYX_FAKE_WITHOUT_LOG defined lacks an entry their
// tables need.
FAKE_EXPORT void logDebugStr(const std::string&)
{
    g_calls += "log;";
}
#endif
FAKE_EXPORT void deletePhotoshopPluginApplication()
{
    delete g_application;
    // Reset to null so that the destructor at unload does not delete the object twice.
    g_application = nullptr;
}
FAKE_EXPORT void showWarningMessageBox() {}
FAKE_EXPORT int32_t doStart(CPhotoshopPluginApplication* application)
{
    g_calls += "start;";
    // A configured failure drops the pixels, so getImageData has nothing to give afterwards.
    if (g_startResult != 0) {
        application->pixels.clear();
        return g_startResult;
    }
    // At an unchanged size each byte is inverted (0x00 becomes 0xFF), so a test can check the
    // result against its own input.
    if (g_resultWidth == application->width && g_resultHeight == application->height) {
        for (char& byte : application->pixels)
            byte = char(~byte);
    } else {
        // Any other size gets a uniform fill at the same depth: 2 by 2 at 8 bits gives 12 bytes of
        // 0x5A.
        application->pixels.assign(size_t(g_resultWidth) * g_resultHeight * 3 * application->depth / 8, char(0x5A));
    }
    application->outWidth = g_resultWidth;
    application->outHeight = g_resultHeight;
    return 0;
}
FAKE_EXPORT int32_t doAbout()
{
    g_calls += "about;";
    return 0;
}
FAKE_EXPORT bool getSize(CPhotoshopPluginApplication& application, int& width, int& height)
{
    width = application.outWidth;
    height = application.outHeight;
    // True means the size differs from the original. The output size is set only by a successful
    // doStart and is 0 by 0 before it.
    return width != application.width || height != application.height;
}
FAKE_EXPORT const char* getImageData(CPhotoshopPluginApplication& application, int& size)
{
    size = int(application.pixels.size());
    // An empty picture is reported as null, which the filter's replay refuses.
    return application.pixels.empty() ? nullptr : application.pixels.data();
}
FAKE_EXPORT void deleteICCProfileData(CPhotoshopPluginApplication& application)
{
    application.icc.clear();
}
FAKE_EXPORT void deleteImageData(CPhotoshopPluginApplication& application)
{
    application.pixels.clear();
    // clear() alone keeps the capacity; this asks for the memory back as well.
    application.pixels.shrink_to_fit();
}
