#pragma once
// Writing the module files and the module database, and counting what the database matches.

#include "lensDatabase.h"

// <output>/modules/<identifier>.caf for every lens.
bool writeModules(const LensDatabase& database, const QString& output, QString* error);
// <output>/CAFList100.db.
bool writeDatabase(const LensDatabase& database, const QString& output, QString* error);
// Opens the written database as the application does and asks it, for every lens and camera of the
// package, with EXIF data as a camera would write them, whether the lens's module is found. Returns
// the counts as text and writes them to <output>/matchable.txt.
QString countMatchable(const LensDatabase& database, const QString& output);
