#pragma once
// Where a calibration module is downloaded from, and what a module name and a downloaded module file
// must be before they are used.

#include <QString>
#include <QUrl>

// Settings key of the module download server (scheme, host and port); our server by default.
extern const char* const g_cafModuleServerKey;

// True for a module identifier such as "C15515a_000": names come from the module database, which is
// itself downloaded, and become file names in the modules folder and part of an address, so only
// letters, digits and "_" are accepted.
bool isValidModuleName(const QString& name);
// The server + "/Modules/<name>.caf".
QUrl cafModuleDownloadUrl(const QString& name);
// True when path holds a readable calibration module that is the module name says.
bool isCompleteModuleFile(const QString& path, const QString& name);
