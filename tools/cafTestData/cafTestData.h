#pragma once
// Calibration data for tests and benchmarks: a module database of a chosen version listing chosen
// modules, a hostile one whose version hides behind an endless query, and the text of a module file.

#include <QByteArray>
#include <QList>
#include <QString>

struct CafTestModule
{
    QString name;  // identifier and file base name, "C100a_000"
    QString maker; // camera body maker
    QString model; // camera body model
    QString lens;
    double shortest = 10; // focal range in millimetres
    double longest = 200;
};

// Writes a database with the "Version" value and the modules (each on its own body); an existing
// file is replaced. False when it could not be written.
bool writeCafTestDatabase(const QString& path, const QString& version, const QList<CafTestModule>& modules);
// Adds modules to the database at path, in one transaction, until the file holds at least the bytes.
// Real ones look like the program's own (a body and a lens name of some 40 characters each, about 90
// bytes a record); tiny ones hold nothing but their number, a few bytes each. False when it could not
// be written.
bool growCafTestDatabase(const QString& path, qint64 bytes, bool tinyRecords);
// Turns the database at path into a hostile one: its Metadata table becomes a view over an endless
// recursive query, so that the version can only be read by a query that never ends.
bool makeCafTestDatabaseEndless(const QString& path, const QString& version);
// A module file's text for the identifier; the distortion models are the JSON array given, or two
// gentle ones when it is empty.
QByteArray cafTestModuleData(const QString& identifier, const QByteArray& distortion = QByteArray());
// Writes that text to path.
bool writeCafTestModule(const QString& path, const QString& identifier);
