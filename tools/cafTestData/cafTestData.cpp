/*
 * Builds the SQLite databases and module files that tests feed to the calibration code. A database
 * is first written whole; it can then be padded to a size, or have its version table swapped for
 * an endless view. Both later steps open the file without creating it and rely on the tables being
 * there, so the writing comes first. Each database function opens and closes its own connection
 * and reports failure as false, without a message. The module text is made independently of any
 * database.
 */
#include "cafTestData.h"

#include <QFile>

#include <sqlite3.h>

namespace {

bool execute(sqlite3* db, const QString& sql)
{
    // sqlite3_exec runs the statements between the semicolons in turn and stops at the first that
    // fails, so one call can carry a whole schema. The temporary UTF-8 array lives until the call
    // returns.
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Makes an SQL string literal by doubling the apostrophes: O'Neil becomes 'O''Neil'. The text
// comes by value because replace() changes it in place.
QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

bool writeCafTestDatabase(const QString& path, const QString& version, const QList<CafTestModule>& modules)
{
    // A read-only file left by an earlier test may refuse removal on some platforms, so it is made
    // writable first. Neither result matters when there is no such file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    // From here ok chains the steps: after the first failure the rest are skipped, but the
    // connection is still closed.
    bool ok = execute(db, QStringLiteral(
        "CREATE TABLE Metadata(id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
        "CREATE TABLE Maker(id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE Body(id INTEGER PRIMARY KEY, maker INTEGER, model TEXT, identifier TEXT);"
        "CREATE TABLE Module(id INTEGER PRIMARY KEY, cid TEXT, body INTEGER, name TEXT, fmin REAL, fmax REAL,"
        " amin REAL, amax REAL, lens_id INTEGER, lens_name TEXT, bridge INTEGER, raw_only INTEGER, rgb_only INTEGER);"));
    ok = ok && execute(db, QStringLiteral("INSERT INTO Metadata VALUES(1, 'Version', %1);").arg(quoted(version)));
    int id = 1;
    for (const CafTestModule& module : modules) {
        // "C100a_000" gives "C100a". Without an underscore indexOf() returns -1, and left(-1)
        // keeps the whole name.
        const QString cid = module.name.left(module.name.indexOf(QLatin1Char('_')));
        ok = ok && execute(db, QStringLiteral("INSERT INTO Maker VALUES(%1, %2);").arg(id).arg(quoted(module.maker)));
        // One id numbers the Maker, Body and Module rows of an entry, so two modules of the same
        // maker get two Maker rows. The first arg() fills every %1.
        ok = ok && execute(db, QStringLiteral("INSERT INTO Body VALUES(%1, %1, %2, %3);")
                                   .arg(id)
                                   .arg(quoted(module.model), quoted(module.maker + QLatin1Char(' ') + module.model)));
        // The placeholders are numbered by argument, not by column: %4 is the lens name, %5 and %6
        // the focal range. Passing the texts in a single arg() call keeps a percent sign in one
        // from being taken for a placeholder.
        ok = ok && execute(db, QStringLiteral("INSERT INTO Module VALUES(%1, %2, %1, %3, %5, %6, 2.8, 2.8, %1, %4, 0, 0, 0);")
                                   .arg(id)
                                   .arg(quoted(cid), quoted(module.name), quoted(module.lens),
                                        QString::number(module.shortest), QString::number(module.longest)));
        ++id;
    }
    sqlite3_close(db);
    return ok;
}

bool growCafTestDatabase(const QString& path, qint64 bytes, bool tinyRecords)
{
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error instead of a new, empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    static const char* const makers[] = {"Canon", "Nikon", "Sony", "Fujifilm", "Olympus", "Panasonic", "Pentax", "Leica"};
    sqlite3_stmt* body = nullptr;
    sqlite3_stmt* module = nullptr;
    // One transaction spares a commit for every row. Statements not reached after a failure stay
    // null, which finalizing accepts. In the full records last_insert_rowid() ties each module to
    // the body inserted just before it, so the body must go first.
    bool ok = execute(db, QStringLiteral("BEGIN;"))
        && sqlite3_prepare_v2(db, "INSERT INTO Body(maker, model, identifier) VALUES(1, ?1, ?2)", -1, &body, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, tinyRecords ? "INSERT INTO Module(body) VALUES(NULL)"
                                              : "INSERT INTO Module(cid, body, name, fmin, fmax, amin, amax, lens_name, raw_only, "
                                                "rgb_only) VALUES(?1, last_insert_rowid(), ?2, 24, 105, 4, 4, ?3, 0, 0)",
                              -1, &module, nullptr)
            == SQLITE_OK;
    const auto bind = [](sqlite3_stmt* st, int index, const QByteArray& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text; some callers pass temporaries that are gone
        // before the statement runs.
        sqlite3_bind_text(st, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    };
    sqlite3_stmt* pages = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT page_count * page_size FROM pragma_page_count, pragma_page_size", -1, &pages, nullptr)
        == SQLITE_OK;
    for (int i = 0; ok; ++i) {
        // The size is measured before the first record and then every 1000, so a database already
        // large enough gets nothing, and another may overshoot by up to 1000 records.
        if (i % 1000 == 0) {
            ok = sqlite3_step(pages) == SQLITE_ROW;
            const bool full = ok && sqlite3_column_int64(pages, 0) >= bytes;
            sqlite3_reset(pages);
            if (full)
                break;
        }
        if (!tinyRecords) {
            // For i = 9 this gives Nikon, "Body 9 Mark IV" and module "C900009a_000". The 8 is the
            // length of makers.
            const QByteArray maker = makers[i % 8];
            const QByteArray model = "Body " + QByteArray::number(i) + " Mark IV";
            bind(body, 1, model);
            bind(body, 2, maker + ' ' + model);
            ok = sqlite3_step(body) == SQLITE_DONE && sqlite3_reset(body) == SQLITE_OK;
            const QByteArray cid = "C" + QByteArray::number(900000 + i) + 'a';
            bind(module, 1, cid);
            bind(module, 2, cid + "_000");
            bind(module, 3, maker + " 24-105mm f/4 Lens " + QByteArray::number(i) + " & compatibles");
        }
        ok = ok && sqlite3_step(module) == SQLITE_DONE && sqlite3_reset(module) == SQLITE_OK;
    }
    // sqlite3_close refuses to close a connection that still has statements, so they go first.
    // After a failure COMMIT is skipped and closing rolls the inserts back.
    sqlite3_finalize(pages);
    sqlite3_finalize(body);
    sqlite3_finalize(module);
    ok = ok && execute(db, QStringLiteral("COMMIT;"));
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
    // The table must go first, since a view cannot share its name. x counts up from 1, so x < 0
    // never holds and a reader waits for a first row that never comes. Creating the view returns
    // at once, because its query runs only when read.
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
    // The identifier and the models go in as they are, without JSON escaping or checking, so the
    // caller answers for their syntax.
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
    // The folder must exist already, since opening a file does not create it.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(cafTestModuleData(identifier)) > 0;
}
