#pragma once
// The application's command line: "--name value" or "--name=value" for the known names; everything
// else in name position is a free argument (an image path, usually).

#include <QHash>
#include <QString>
#include <QStringList>

// Argument name (without "--") to value.
typedef QHash<QString, QString> StringsMap;

// The names the parser knows, compared exactly.
const QStringList& knownArgumentNames();

// Parses the arguments (without the application path) into named values and free arguments.
// A name whose value never came is dropped; a name given twice keeps its last value.
void parseCommandLineArguments(const QStringList& arguments, StringsMap& values, QStringList& freeArguments);

// Whether the arguments (without the application path) run an automation script ("--script PATH"), as the
// application reads them: known before the application object exists.
bool runsAScript(const QStringList& arguments);

// Why the script the arguments name cannot be run, empty when it can (or none is named): a path that names
// something other than a regular file (a device such as /dev/null, a named pipe, a folder) would be read as
// a script, or never end being read, and its report written beside it; one that names no file (nothing, a
// link to nothing, a loop of links) or a file without a script (empty, or a NUL byte first) would open an
// ordinary window that nothing ends.
// A script larger than the program reads whole is refused too, and so is a run whose exit-code file or result
// XML file may not be written (runOutputs.h): the script itself, a named pipe, a device.
QString refusedScriptReason(const QStringList& arguments);

// The script the arguments name, empty for none.
QString scriptArgument(const QStringList& arguments);
