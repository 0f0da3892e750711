#pragma once
// Writing the module files and the module database, and counting what the database matches.

#include "lensDatabase.h"

// <folder>/<identifier>.caf for every lens; the folder holds nothing else afterwards.
bool writeModules(const LensDatabase& database, const QString& folder, QString* error);
// <output>/CAFList100.db.
bool writeDatabase(const LensDatabase& database, const QString& output, QString* error);
// Opens the written database as the application does and asks it, for every lens and camera of the
// package, with EXIF data as a camera would write them, whether the lens's module is found, and whether
// its file is among the modules installed with the program (modulesFolder). Returns the counts as text
// and writes them to <output>/matchable.txt.
QString countMatchable(const LensDatabase& database, const QString& output, const QString& modulesFolder);
