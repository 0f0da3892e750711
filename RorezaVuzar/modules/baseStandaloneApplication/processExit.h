#pragma once
// What the process reports when it ends: the exit status of an initialisation result, and the two
// result files a host program may ask for.

#include <QString>

// The exit status for a result of CBaseApplication::initialize; runEventLoop tells that the
// status is instead what the event loop's run returns.
int exitStatusForInitCode(int initCode, bool* runEventLoop);

// The result XML file: the XML declaration and "<root><exitCode>N</exitCode></root>", one line.
QByteArray resultXmlContent(int status);

// Both files are replaced as a whole (temporary file, then rename): a reader never sees a
// half-written file or the tail of an older one. False when the file could not be written.
bool writeResultXmlFile(const QString& path, int status);
bool writeExitCodeFile(const QString& path, int status);
