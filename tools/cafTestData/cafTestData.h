#pragma once
// Calibration data for tests: a module database of a chosen version listing chosen modules, and the
// text of a module file.

#include <QByteArray>
#include <QList>
#include <QString>

struct CafTestModule
{
    QString name;  // identifier and file base name, "C100a_000"
    QString maker; // camera body maker
    QString model; // camera body model
    QString lens;
};

// Writes a database with the "Version" value and the modules (each on its own body); an existing
// file is replaced. False when it could not be written.
bool writeCafTestDatabase(const QString& path, const QString& version, const QList<CafTestModule>& modules);
// A module file's text for the identifier.
QByteArray cafTestModuleData(const QString& identifier);
// Writes that text to path.
bool writeCafTestModule(const QString& path, const QString& identifier);
