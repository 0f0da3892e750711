/*
 * Builds a small lens calibration database in SQLite and checks how the two readers of it, CAFList
 * and CalibrationModuleDatabase, load it, match modules to a picture and refuse bad files. Both
 * tests start from makeDatabase, so their expected values are the rows inserted there. The
 * data-driven test alters that database through a second connection before loading it. The other
 * one takes a single list through unloaded, loaded and unloaded again, so its checks depend on
 * their order.
 */
#include <QtTest>
#include <sqlite3.h>

#include "ZyxFramework/CalibrationDatabase.h"
#include "ZyxFramework/Exif.h"
#include "tst_zyxframework.h"

namespace {

// The rows are chosen in contrasts: modules 1 and 2 differ only in version, module 4 differs from
// 3 in being RAW only, and module 5 belongs to another maker's body. Changing one shifts the
// expected ids and texts below.
bool makeDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    const char* sql =
        "CREATE TABLE Metadata(id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
        "CREATE TABLE Maker(id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE Body(id INTEGER PRIMARY KEY, maker INTEGER, model TEXT, identifier TEXT);"
        "CREATE TABLE Module(id INTEGER PRIMARY KEY, cid TEXT, body INTEGER, name TEXT, fmin REAL, fmax REAL,"
        " amin REAL, amax REAL, lens_id INTEGER, lens_name TEXT, bridge INTEGER, raw_only INTEGER, rgb_only INTEGER);"
        "INSERT INTO Metadata VALUES(1, 'Version', '10.0.0.1');"
        "INSERT INTO Maker VALUES(1, 'Canon'), (2, 'Nikon');"
        "INSERT INTO Body VALUES(1, 1, 'EOS 5D', 'Canon EOS 5D'), (2, 2, 'D700', 'NIKON D700');"
        "INSERT INTO Module VALUES"
        " (1, 'C15515a', 1, 'C15515a_000', 24, 105, 4, 4, 7, 'EF 24-105mm f/4L', 0, 0, 0),"
        " (2, 'C15515a', 1, 'C15515a_002', 24, 105, 4, 4, 7, 'EF 24-105mm f/4L', 0, 0, 0),"
        " (3, 'C1576a', 1, 'C1576a_000', 50, 50, 1.4, 1.4, 8, 'EF 50mm f/1.4', 0, 0, 0),"
        " (4, 'C1600b', 1, 'C1600b_000', 50, 50, 1.4, 1.4, 8, 'EF 50mm f/1.4', 0, 1, 0),"
        " (5, 'C2000a', 2, 'C2000a_000', 14, 24, 2.8, 2.8, 9, 'AF-S 14-24mm', 0, 0, 0);";
    // The result is held rather than returned here, so that the connection is closed on failure
    // too.
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

// A downloaded database is outside input: schema-defined code (an endless query behind a view, a
// trigger) is refused at once, and the good database still reads.
void TestZyxFramework::hostileCalibrationDatabase_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("loads");
    // x starts at 1 and only grows, and UNION ALL keeps the recursion going, so a filter of x < 0
    // finds no row and a reader would wait for its first one without end.
    const QString endless = QStringLiteral("AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) ");
    QTest::newRow("good") << QString() << true;
    QTest::newRow("endless view as Metadata")
        << "DROP TABLE Metadata; CREATE VIEW Metadata " + endless
               + "SELECT 'Version' AS key, '99.0.0.0' AS value FROM r WHERE x < 0;"
        << false;
    QTest::newRow("endless view as Module")
        << "DROP TABLE Module; CREATE VIEW Module " + endless + "SELECT x AS id FROM r WHERE x < 0;" << false;
    // No statement in the test inserts into Maker afterwards, so the refusal has to come from the
    // trigger being in the schema, not from its running.
    QTest::newRow("trigger") << QStringLiteral("CREATE TRIGGER t AFTER INSERT ON Maker BEGIN SELECT 1; END;") << false;
}

void TestZyxFramework::hostileCalibrationDatabase()
{
    QFETCH(QString, change);
    QFETCH(bool, loads);
    const std::string dbPath = path("hostile.db").toStdString();
    // The rows share this file name, and CREATE TABLE fails on a table that already exists.
    QFile::remove(QString::fromStdString(dbPath));
    QVERIFY(makeDatabase(dbPath));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    // Creating a view stores its query without running it, so the endless ones return at once
    // here.
    QCOMPARE(sqlite3_exec(db, change.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    Zyx::CAFList list(std::string{});
    QCOMPARE(list.LoadDB(dbPath), loads);
    // A refused load must leave no version behind, neither the good one nor the view's 99.0.0.0.
    QCOMPARE(QString::fromStdString(list.GetVersion()), loads ? QString("10.0.0.1") : QString());
    Zyx::CalibrationModuleDatabase texts;
    QCOMPARE(texts.Load(dbPath), loads);
}

void TestZyxFramework::calibrationDatabase()
{
    const std::string dbPath = path("CAFList100.db").toStdString();
    QVERIFY(makeDatabase(dbPath));
    Zyx::CAFList list(std::string{});
    QVERIFY(!list.IsLoaded());
    QCOMPARE(QString::fromStdString(list.GetVersion()), QString());
    QVERIFY(list.LoadDB(dbPath));
    QCOMPARE(QString::fromStdString(list.GetVersion()), QString("10.0.0.1"));

    Zyx::Exif exif;
    exif.SetValue(Zyx::Exif::kMetaDataMakerKey, Zyx::Value("Canon"));
    exif.SetValue(Zyx::Exif::kMetaDataModelKey, Zyx::Value("Canon EOS 5D"));
    exif.SetValue(Zyx::Exif::kMetaDataFocalLengthKey, Zyx::Value(50.0));
    std::vector<std::string> ids;
    QVERIFY(list.GetMatchingModules(exif, ids));
    // The zoom and the 50 mm fit; the RAW-only module does not fit a JPEG, the Nikon module not a Canon.
    QCOMPARE(ids, (std::vector<std::string>{"C15515a_000", "C15515a_002", "C1576a_000"}));
    QCOMPARE(QString(list.GetModuleInfo("C15515a_002").GetValueForKey("cid").AsCStr()), QString("C15515a"));
    QVERIFY(list.GetModuleInfo("C9_000").IsEmpty());
    // 200 mm lies beyond both Canon ranges, 24 to 105 and 50 to 50. ids still holds the three
    // earlier matches, so finding it empty shows that a failed match clears it.
    exif.SetValue(Zyx::Exif::kMetaDataFocalLengthKey, Zyx::Value(200.0));
    QVERIFY(!list.GetMatchingModules(exif, ids));
    QVERIFY(ids.empty());

    // Versions compare within one cid: C15515a has 000 and 002, so 000 is out of date, while
    // C1576a has only 000.
    QVERIFY(list.IsProfileOutOfDate("C15515a_000"));
    QVERIFY(!list.IsProfileOutOfDate("C15515a_002"));
    QVERIFY(!list.IsProfileOutOfDate("C1576a_000"));

    unsigned number = 0, version = 0;
    char letters[16] = {0};
    QVERIFY(Zyx::CAFList::ParseCAFId("C15515a_000", &number, letters, &version));
    QCOMPARE(number, 15515u);
    QCOMPARE(QString(letters), QString("a"));
    QCOMPARE(version, 0u);
    // Refused in turn: a wrong first letter, no version part, and a null id.
    QVERIFY(!Zyx::CAFList::ParseCAFId("X15515a_000", &number, letters, &version));
    QVERIFY(!Zyx::CAFList::ParseCAFId("C15515a", &number, letters, &version));
    QVERIFY(!Zyx::CAFList::ParseCAFId(nullptr, &number, letters, &version));
    // The folder and extension go, the letters' case is evened out and version 2 is padded to 002.
    QCOMPARE(QString::fromStdString(Zyx::CAFList::NormalizeCAFId("/m/c1576A_2.caf")), QString("C1576a_002"));
    QCOMPARE(QString::fromStdString(Zyx::CAFList::NormalizeCAFId("notes.txt")), QString());

    Zyx::CalibrationModuleDatabase texts;
    QVERIFY(!texts.Load(path("missing.db").toStdString()));
    QVERIFY(texts.Load(dbPath));
    Zyx::Dictionary info;
    QVERIFY(texts.GetModuleInfo("C1576a_000", &info));
    QCOMPARE(QString(info.GetValueForKey(Zyx::kModuleBodyBrand).AsCStr()), QString("Canon"));
    QCOMPARE(QString(info.GetValueForKey(Zyx::kModuleBodyName).AsCStr()), QString("EOS 5D"));
    QCOMPARE(QString(info.GetValueForKey(Zyx::kModuleLensName).AsCStr()), QString("EF 50mm f/1.4"));
    // Module 3 has fmin and fmax both 50, and the text gives the one figure.
    QCOMPARE(QString(info.GetValueForKey(Zyx::kModuleDescription).AsCStr()),
             QString("Canon EOS 5D with EF 50mm f/1.4, 50 mm"));
    QVERIFY(!texts.GetModuleInfo("C42z_000", &info));
    // The same texts from the loaded list; an unloaded list gives none and leaves the texts held.
    Zyx::CalibrationModuleDatabase fromList;
    QVERIFY(fromList.Load(list));
    Zyx::Dictionary listInfo;
    QVERIFY(fromList.GetModuleInfo("C1576a_000", &listInfo));
    QCOMPARE(QString(listInfo.GetValueForKey(Zyx::kModuleDescription).AsCStr()),
             QString("Canon EOS 5D with EF 50mm f/1.4, 50 mm"));

    list.UnloadDB();
    QVERIFY(!list.IsLoaded());
    QVERIFY(!fromList.Load(list));
    // The failed load from the unloaded list must not have emptied fromList.
    QVERIFY(fromList.GetModuleInfo("C1576a_000", &listInfo));
    // A file that is no database is refused.
    {
        const std::string junk = path("junk.db").toStdString();
        FILE* f = std::fopen(junk.c_str(), "wb");
        std::fputs("this is not a database", f);
        std::fclose(f);
        QVERIFY(!list.LoadDB(junk));
    }
}
