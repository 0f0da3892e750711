#pragma once
// The image-editor plug-ins' own small log, written before (and without) the Qt side: how the Qt
// side library was loaded and bound, and why that failed. Off unless the product's settings file
// holds "ZyxPSPlugInLogEnabled" = "1" (read by the program's shared library, see isPhotoshopLoggerEnabled).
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
    std::ofstream stream;  // UTF-8
    std::string kind;
};

void atExitPhotoshopLogger();
// "PhotoshopPluginLog-<kind>.log" in the shared logger's folder; empty without a home folder.
std::string getLogFilePath(const std::string& kind);
bool isPhotoshopLoggerEnabled();
