#include "cafTestData.h"

#include <QFile>

#include <sqlite3.h>

namespace {

bool execute(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

bool writeCafTestDatabase(const QString& path, const QString& version, const QList<CafTestModule>& modules)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = execute(db, QStringLiteral(
        "CREATE TABLE Metadata(id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
        "CREATE TABLE Maker(id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE Body(id INTEGER PRIMARY KEY, maker INTEGER, model TEXT, identifier TEXT);"
        "CREATE TABLE Module(id INTEGER PRIMARY KEY, cid TEXT, body INTEGER, name TEXT, fmin REAL, fmax REAL,"
        " amin REAL, amax REAL, lens_id INTEGER, lens_name TEXT, bridge INTEGER, raw_only INTEGER, rgb_only INTEGER);"));
    ok = ok && execute(db, QStringLiteral("INSERT INTO Metadata VALUES(1, 'Version', %1);").arg(quoted(version)));
    int id = 1;
    for (const CafTestModule& module : modules) {
        const QString cid = module.name.left(module.name.indexOf(QLatin1Char('_')));
        ok = ok && execute(db, QStringLiteral("INSERT INTO Maker VALUES(%1, %2);").arg(id).arg(quoted(module.maker)));
        ok = ok && execute(db, QStringLiteral("INSERT INTO Body VALUES(%1, %1, %2, %3);")
                                   .arg(id)
                                   .arg(quoted(module.model), quoted(module.maker + QLatin1Char(' ') + module.model)));
        ok = ok && execute(db, QStringLiteral("INSERT INTO Module VALUES(%1, %2, %1, %3, %5, %6, 2.8, 2.8, %1, %4, 0, 0, 0);")
                                   .arg(id)
                                   .arg(quoted(cid), quoted(module.name), quoted(module.lens),
                                        QString::number(module.shortest), QString::number(module.longest)));
        ++id;
    }
    sqlite3_close(db);
    return ok;
}

bool makeCafTestDatabaseEndless(const QString& path, const QString& version)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const bool ok = execute(db, QStringLiteral("DROP TABLE Metadata; CREATE VIEW Metadata AS WITH RECURSIVE r(x) AS "
                                               "(SELECT 1 UNION ALL SELECT x + 1 FROM r) "
                                               "SELECT 'Version' AS key, %1 AS value FROM r WHERE x < 0;")
                                    .arg(quoted(version)));
    sqlite3_close(db);
    return ok;
}

QByteArray cafTestModuleData(const QString& identifier, const QByteArray& distortion)
{
    const QByteArray models = distortion.isEmpty()
        ? QByteArray(R"([ { "focal": 24, "model": "poly3", "k1": -0.02 }, { "focal": 70, "model": "poly3", "k1": 0.01 } ])")
        : distortion;
    return QStringLiteral(R"({ "format": "zyx-calibration-module", "version": 1, "id": "%1",
  "camera": { "maker": "Zyx", "model": "Test Camera", "width": 6000, "height": 4000 },
  "lens": { "maker": "Zyx", "model": "Test Lens 24-70mm" },
  "normalization": "shortSide",
  "distortion": %2 }
)")
        .arg(identifier, QString::fromUtf8(models))
        .toUtf8();
}

bool writeCafTestModule(const QString& path, const QString& identifier)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(cafTestModuleData(identifier)) > 0;
}
