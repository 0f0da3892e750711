#pragma once
// The plug-in object of the image editor's filter: the host image, copied once, and after a
// successful start the result the application handed back. It starts the application on the image
// through the exchange record and waits, behind a small dialog, until the application has ended.

#include "photoshopPluginQtApi.h"

#include <QString>

#include <cstdint>
#include <string>

class CPhotoshopPluginApplication
{
public:
    CPhotoshopPluginApplication(int width, int height, int depth, char* imageData, int iccSize, char* iccData,
                                const std::string& xmp, char* pluginData, uint32_t pluginDataSize, bool showUI,
                                const std::string& imageFileName, const std::string& hostVersion);
    ~CPhotoshopPluginApplication();
    CPhotoshopPluginApplication(const CPhotoshopPluginApplication&) = delete;
    CPhotoshopPluginApplication& operator=(const CPhotoshopPluginApplication&) = delete;

    // Hands the image to the application and waits for it; the image editor's result code.
    SPErr start();
    static SPErr showAbout();

    void deleteImageData();
    void deleteICCProfileData();
    void logString(const std::string& text);

    int32_t width;
    int32_t height;
    int32_t outWidth = 0;
    int32_t outHeight = 0;
    int32_t depth;
    uint32_t imageDataSize = 0;
    char* imageData = nullptr;
    int32_t iccSize;
    char* iccData = nullptr;
    std::string xmp;
    char* pluginData = nullptr;
    uint32_t pluginDataSize = 0;
    bool showUI;
    std::string imageFileName;
    QString hostAppName;
    QString hostAppVersion;

private:
    SPErr exchangeWithApplication();
};

// Total and available space of the folder's volume in MiB; false when it cannot be measured.
bool getFreeTotalSpace(const QString& folder, double& total, double& available);

// Free space the exchange needs on the temporary volume, in MiB: 16 bytes a pixel and 300 MiB.
qint64 requiredExchangeSpaceMiB(qint64 width, qint64 height);

// The application the plug-in starts: ZyxOrthix2 in the bin folder beside this library's folder,
// else beside the library, else on the PATH.
QString zyxApplicationPath();
