#pragma once
// The image-editor plug-ins' own small log, written before (and without) the Qt side: how the Qt
// side library was loaded and bound, and why that failed. Off unless the product's settings file
// holds "ZyxPSPlugInLogEnabled" = "1".
#include <fstream>
#include <string>

class PhotoshopLogger
{
public:
    // The instance, made on the first call that finds logging on; null while it is off.
    static PhotoshopLogger* getPhotoshopLogger(const std::string& kind);

    void put(const std::string& text);
    void put(const std::wstring& text);

    explicit PhotoshopLogger(const std::string& kind);
    ~PhotoshopLogger();
    PhotoshopLogger(const PhotoshopLogger&) = delete;
    PhotoshopLogger& operator=(const PhotoshopLogger&) = delete;

private:
    std::wofstream stream;
    std::string kind;
};

void atExitPhotoshopLogger();
// "<documents>/Zyx Orthix 2/log/PhotoshopPluginLog-<kind>.log"; empty without a documents folder.
std::string getLogFilePath(const std::string& kind);
bool isPhotoshopLoggerEnabled();
