#pragma once

#include <ZyxLogger/ILoggerInterface.h>

#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CProcessEngine;

// Keeps every log line, from any thread, so tests can look for the engine's messages.
class CRecordingLogger : public ZYX_zox2::ILoggerInterface
{
public:
    static CRecordingLogger* install();

    void init(const std::string&, const std::string&, char) override {}
    void log(char level, const char* text) override;
    ZYX_zox2::TraceHandle trace(const char*, const char*, int) override { return ZYX_zox2::TraceHandle(); }

    bool contains(const QString& text) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Writes a colourful test photograph as JPEG; orientation > 0 stores that EXIF orientation.
bool writeTestJpeg(const QString& path, QSize size, int orientation = 0);
// The program's sample photograph: a 1600 x 1200 façade with converging verticals, with camera EXIF data.
bool writeSamplePhotograph(const QString& path);
// The main window's open flow: reset, wait for the completion, then ask for the first previews.
bool openAsMainWindowDoes(CProcessEngine& engine, const QString& path);
// Waits until the engine has no queued or running task.
bool waitForIdle(CProcessEngine& engine, int timeoutMs = 30000);

// A folder of test images made once per run.
QString testImagePath(const QString& name);
