#pragma once
// Folders and files of the calibration modules.

#include <QString>
#include <QStringList>

// The folder of the module files, with a trailing separator; a module file is this folder, the module
// name and ".caf". The desktop's data folder stands in for the user's library folder.
QString cafModulesFolder();
// "CAFList100.db", its path in the modules folder, and the download target "TmpCAFList.db".
QString cafDatabaseFileName();
QString cafDatabaseFilePath();
QString cafTemporaryDatabaseFilePath();
// "CAFList100": the product name under which the database check asks for updates.
QString cafDatabaseProductName();
// The private folder (owner only, created on demand) that keeps backups of module files; empty when
// it cannot be made private.
QString cafBackupFolder();

// The folder of the modules installed with the program (its data folder under the install prefix,
// found from the program's own folder), with a trailing separator; empty before the application exists.
QString cafProgramModulesFolder();

// The "*.caf" files of the modules folder, sorted by name without regard to case.
QStringList moduleFileNames();
// The "*.caf" files of the modules folder and of the program's modules folder, each name once, sorted
// by name without regard to case: every module that needs no download.
QStringList installedModuleFileNames();
// The same without the ".caf".
QStringList installedModuleNames();
// The file of an installed module: the one in the modules folder when there is one (a download or an
// update), else the program's; when neither has it, where the modules folder would hold it.
QString moduleFilePath(const QString& name);
// The newest name of the list with the module number of name (later letters or a higher version);
// empty when none has that number.
QString latestModuleName(const QString& name, const QStringList& names);
// True for a name that may become part of a path in the modules folder: a plain file name without
// separators, "..", control characters or a leading dot.
bool isSafeModuleFileName(const QString& name);
