#pragma once

#include <QString>
#include <QStringList>

// The folder of the calibration-module files in the user's library folder, with a trailing separator;
// a module file is this folder, the module name and ".caf".
QString cafModulesFolder();

// The "*.caf" files of the modules folder, sorted by name without regard to case.
QStringList moduleFileNames();
// "CAFList100.db", its path in the modules folder, and the download target "TmpCAFList.db".
QString cafDatabaseFileName();
QString cafDatabaseFilePath();
QString cafTemporaryDatabaseFilePath();
// "CAFList100": the product name under which the database check asks for updates.
QString cafDatabaseProductName();
