// The module files of the modules folder, their backups during an update, and a damaged database.
#include "tst_caf.h"

#include "cafBackuper.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"

#include "loggedLines.h"
#include "writeFault.h"
#include "zyxsamplegen/sampleImages.h"

#include <ZyxFramework/Image.h>

#include <QDir>
#include <QFile>
#include <QtTest>

#include <opencv2/core.hpp>
#include <sqlite3.h>

namespace {

// A file that cannot be opened reads as an empty array, just like an empty one. Comparing the
// result with expected bytes that are not empty therefore also proves that the file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the file or replaces all of its content, but does not create a missing folder. A failed
// open or a short write gives false; empty bytes give true and leave an empty file, because 0
// bytes written equals size 0.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A database that lists version 2 of module 15515 and version 0 of module 1576.
bool writeFixtureDatabase(const QString& path)
{
    // The old file has to go first: CREATE TABLE fails when the table already exists.
    QFile::remove(path);
    sqlite3* db = nullptr;
    // SQLite can hand out a handle even when opening fails, so the handle is closed on this path
    // too.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The name column carries number and version together. C15515a_002 is later than the built-in
    // C15515a_000, while C1576a_000 equals the built-in one, so the two rows give one outdated and
    // one current module.
    const char* sql =
        "CREATE TABLE Metadata(id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
        "CREATE TABLE Maker(id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE Body(id INTEGER PRIMARY KEY, maker INTEGER, model TEXT, identifier TEXT);"
        "CREATE TABLE Module(id INTEGER PRIMARY KEY, cid TEXT, body INTEGER, name TEXT, fmin REAL, fmax REAL,"
        " amin REAL, amax REAL, lens_id INTEGER, lens_name TEXT, bridge INTEGER, raw_only INTEGER, rgb_only INTEGER);"
        "INSERT INTO Metadata VALUES(1, 'Version', '10.0.0.2');"
        "INSERT INTO Module VALUES"
        " (1, 'C15515a', NULL, 'C15515a_002', 24, 105, 4, 4, 1, 'Canon EF 24-105mm f/4L IS USM', 0, 0, 0),"
        " (2, 'C1576a', NULL, 'C1576a_000', 18, 55, 3.5, 5.6, 2, 'Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G ED',"
        "  0, 0, 0);";
    // The statements run in order and the first error ends the run, so true means that the tables
    // and both modules are there.
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

// Starts without a modules folder, then initializes again over a changed file and over a missing
// one. Only the missing file may be filled in from the resources; a module that was updated since
// must survive each start.
void TestCaf::firstStartInstallsTheBuiltInFiles()
{
    QDir(cafModulesFolder()).removeRecursively();
    QVERIFY(CAFModulesManager::initialize());
    QCOMPARE(moduleFileNames(), (QStringList{"C15515a_000.caf", "C1576a_000.caf"}));
    QVERIFY(QFile::exists(cafDatabaseFilePath()));
    QCOMPARE(CAFModulesManager::instance()->databaseVersion(), QString("10.0.0.1"));
    // A second start copies nothing over a file that differs from the resources.
    const QString module = cafModulesFolder() + "C1576a_000.caf";
    // Files copied out of Qt resources can be read-only, so the owner gets write permission before
    // the test overwrites the module.
    QFile::setPermissions(module, QFile::permissions(module) | QFileDevice::WriteOwner);
    QVERIFY(writeFile(module, "updated module"));
    QVERIFY(CAFModulesManager::initialize());
    QCOMPARE(contents(module), QByteArray("updated module"));
    // Removal takes the module's base name, without ".caf".
    QVERIFY(CAFModulesManager::instance()->removeModuleFile("C1576a_000"));
    QVERIFY(CAFModulesManager::initialize());
    QCOMPARE(contents(module), contents(":/caf/C1576a_000.caf"));
}

void TestCaf::moduleFilesAddAndRemove_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("added");
    QTest::newRow("module file") << "C200a_000.caf" << true;
    QTest::newRow("into the parent folder") << "../C201a_000.caf" << false;
    QTest::newRow("into a sub-folder") << "sub/C202a_000.caf" << false;
    QTest::newRow("hidden file") << ".C203a_000.caf" << false;
    QTest::newRow("control character") << "C204a\n_000.caf" << false;
}

// An accepted name goes through the whole life of a module: added, refused a second time, removed,
// and refused when there is nothing left to remove. A refused name ends early, after checks that
// neither adding nor removing works with it.
void TestCaf::moduleFilesAddAndRemove()
{
    QFETCH(QString, name);
    QFETCH(bool, added);
    CAFModulesManager* manager = CAFModulesManager::instance();
    const QString source = m_files.filePath("source.caf");
    QVERIFY(writeFile(source, "module " + name.toUtf8()));
    // The listing is of the folder above the modules folder, because that is where
    // "../C201a_000.caf" would land.
    const QStringList before = QDir(cafModulesFolder() + "..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(manager->addCafModule(source, name), added);
    // A refused name leaves every folder as it was.
    if (!added) {
        QCOMPARE(QDir(cafModulesFolder() + "..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // Cutting off the 4 characters of ".caf" turns "../C201a_000.caf" into "../C201a_000", the
        // form removal expects. Removal has to refuse such names as adding does.
        QVERIFY(!manager->removeModuleFile(name.chopped(4)));
        return;
    }
    QCOMPARE(contents(cafModulesFolder() + name), contents(source));
    // Scripts reach the same operation by name.
    bool again = true;
    // The result variable starts as true, so the false checked below must come from the call
    // itself, which finds the file already installed. The outer check fails if no invokable method
    // has this name and these arguments.
    QVERIFY(QMetaObject::invokeMethod(manager, "addCafModule", Q_RETURN_ARG(bool, again), Q_ARG(QString, source),
                                      Q_ARG(QString, name)));
    QVERIFY(!again);
    // Never over an existing file.
    QVERIFY(writeFile(source, "other"));
    QVERIFY(!manager->addCafModule(source, name));
    QCOMPARE(contents(cafModulesFolder() + name), "module " + name.toUtf8());
    const QString base = name.chopped(4);
    QVERIFY(manager->removeModuleFile(base));
    QVERIFY(!manager->removeModuleFile(base));
    // A folder named like a module file is no module file.
    QVERIFY(QDir().mkpath(cafModulesFolder() + name));
    QVERIFY(!manager->removeModuleFile(base));
    QVERIFY(QDir(cafModulesFolder() + name).removeRecursively());

    // A folder of modules: only its ".caf" files are copied; read-only files go with the rest.
    const QString folder = m_files.filePath("modules");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/C300a_000.caf", "a") && writeFile(folder + "/C301a_000.caf", "b")
            && writeFile(folder + "/notes.txt", "c"));
    QVERIFY(manager->addCafModules(folder));
    QVERIFY(moduleFileNames().contains("C300a_000.caf") && moduleFileNames().contains("C301a_000.caf"));
    QVERIFY(!QFile::exists(cafModulesFolder() + "notes.txt"));
    QVERIFY(QFile::setPermissions(cafModulesFolder() + "C300a_000.caf", QFileDevice::ReadOwner));
    QVERIFY(manager->removeCafModules());
    QCOMPARE(moduleFileNames(), QStringList());
    // Emptying a folder that holds no modules counts as success, unlike removing a single module
    // that is not there.
    QVERIFY(manager->removeCafModules());
    QVERIFY(QDir(folder).removeRecursively());
    // Puts the built-in modules back, so that later tests do not start from the emptied folder.
    QVERIFY(CAFModulesManager::initialize());
}

void TestCaf::backupPutsTheOldFileBack_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("restore");
    QTest::newRow("failed update of an installed module") << true << true;
    QTest::newRow("successful update") << true << false;
    QTest::newRow("failed download of a new module") << false << true;
}

// The backuper copies the old file when it is constructed and settles the outcome when it is
// destroyed. The inner block therefore stands for one update, and the results are checked after
// it.
void TestCaf::backupPutsTheOldFileBack()
{
    QFETCH(bool, existed);
    QFETCH(bool, restore);
    const QString path = cafModulesFolder() + "C400a_000.caf";
    QFile::remove(path);
    if (existed)
        QVERIFY(writeFile(path, "old"));
    QString backup;
    {
        CCafBackuper backuper(nullptr, path);
        backup = backuper.backupPath();
        // An empty backup path means that there is no copy, here because there was no file to
        // copy.
        QCOMPARE(backup.isEmpty(), !existed);
        if (existed) {
            QCOMPARE(contents(backup), QByteArray("old"));
            // The copy must not pass for a module of the same name in the modules folder. The mask
            // 0x0077 in the next check selects the group and other bits of Qt's permissions: a
            // folder open to its owner alone leaves 0, while group read, 0x0040, would remain and
            // fail.
            QVERIFY(!backup.startsWith(cafModulesFolder() + "C400a"));
            // Kept where only the user may look.
            QCOMPARE(QFile::permissions(QFileInfo(backup).path()) & 0x0077, QFileDevice::Permissions());
        }
        QVERIFY(writeFile(path, "new"));
        // Only sets the choice; the files change at the end of the block. With true, an old file
        // comes back, and a file that did not exist before is deleted.
        backuper.setRestore(restore);
    }
    // The copy is gone after either outcome, whether it was put back or not needed.
    QVERIFY(backup.isEmpty() || !QFile::exists(backup));
    if (!restore)
        QCOMPARE(contents(path), QByteArray("new"));
    else if (existed)
        QCOMPARE(contents(path), QByteArray("old"));
    else
        QVERIFY(!QFile::exists(path));
    QFile::remove(path);
}

// The backup's two writes under each of the one writer's faults: the copy kept while an update downloads
// (the module stays, and no copy is told by an empty backup path), and the copy put back after a failed
// update (the module stays as it is, the copy stays too, and the log names both).
void TestCaf::writerFailsWhole_data()
{
    // The call column only selects the branch in the test and becomes part of the row name;
    // nothing is invoked through it.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("fault");
    for (const char* call : {"copyToFreeName", "writeWholeFile"}) {
        for (const char* fault : kWriteFaults)
            QTest::addRow("%s, %s", call, fault) << QString(call) << QString(fault);
    }
}

void TestCaf::writerFailsWhole()
{
    QFETCH(QString, call);
    QFETCH(QString, fault);
    QVERIFY(loggedLines());
    // Drops lines logged earlier, so that the count further down sees only messages from this row.
    loggedLines()->take();
    const QString path = cafModulesFolder() + "C410a_000.caf";
    QFile::remove(path);
    QVERIFY(QDir().mkpath(cafModulesFolder()));
    QVERIFY(writeFile(path, "installed"));
    QString backup;
    if (call == "copyToFreeName") {
        {
            // The fault is declared before the backuper and so outlives it, covering both its
            // constructor and its destructor. The star at the end also matches names with
            // something appended.
            const WriteFault faulted(fault, "*/Modules/.backups/C410a_000.caf*");
            CCafBackuper backuper(nullptr, path);
            backup = backuper.backupPath();
        }
        // For a module that did not exist, an empty path goes with deleting the new file, as
        // backupPutsTheOldFileBack checks. Here the installed file must survive, so the backuper
        // cannot decide on deletion from the empty path alone.
        QVERIFY2(backup.isEmpty(), qPrintable(backup));
        QCOMPARE(contents(path), QByteArray("installed"));
    } else {
        // Held by pointer so that the copy is made without a fault and the destructor runs inside
        // the faulted block. setRestore is not called: putting the old file back is what happens
        // unless an update reports success.
        auto* backuper = new CCafBackuper(nullptr, path);
        backup = backuper->backupPath();
        QCOMPARE(contents(backup), QByteArray("installed"));
        // What a download left there before it failed.
        QVERIFY(writeFile(path, "half a download"));
        {
            const WriteFault faulted(fault, "*/Modules/C410a_000.caf");
            delete backuper;
        }
        QCOMPARE(contents(path), QByteArray("half a download"));
        QCOMPARE(contents(backup), QByteArray("installed"));
        const QStringList told = loggedLines()->take();
        // Exactly one line must name both paths, because the user needs them to restore the module
        // by hand. On failure the test prints every line taken from the log.
        QVERIFY2(told.filter("The module file " + path + " could not be put back from its copy " + backup + ": ").size() == 1,
                 qPrintable(told.join('\n')));
        // The copy stays on purpose after a failed restore, so the test deletes it before looking
        // for leftovers.
        QFile::remove(backup);
    }
    QCOMPARE(copiesLeftIn(cafModulesFolder()), QStringList());
    QCOMPARE(copiesLeftIn(cafBackupFolder()), QStringList());
    QFile::remove(path);
}

void TestCaf::outdatedModulesAreRecognised_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("outdated");
    QTest::newRow("the database lists a later version") << QStringList{"C15515a_000"} << "C15515a_000" << true;
    QTest::newRow("installed version is the latest") << QStringList{"C1576a_000"} << "C1576a_000" << false;
    QTest::newRow("another version of the number installed") << QStringList{"C15515a_000"} << "C15515a_002" << true;
    // The program ships C15515a_000: a shipped copy counts as installed, and the database lists a later one.
    QTest::newRow("number shipped by the program, not by the user") << QStringList{"C1576a_000"} << "C15515a_002" << true;
    QTest::newRow("number not installed") << QStringList{"C1576a_000"} << "C99999a_002" << false;
}

// The database decides which version is the latest and the folder decides which numbers are
// installed, so both are prepared before the question is asked.
void TestCaf::outdatedModulesAreRecognised()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, name);
    QFETCH(bool, outdated);
    CAFModulesManager* manager = CAFModulesManager::instance();
    QVERIFY(manager->removeCafModules());
    for (const QString& module : installed)
        QVERIFY(writeFile(cafModulesFolder() + module + ".caf", "module"));
    // Written before initialize, so that the manager reads this list and not that of the built-in
    // database.
    QVERIFY(writeFixtureDatabase(cafDatabaseFilePath()));
    QVERIFY(CAFModulesManager::initialize());
    // initialize puts the built-in modules back: take out what the row does not install.
    for (const char* builtIn : {"C15515a_000", "C1576a_000"})
        if (!installed.contains(builtIn))
            QVERIFY(manager->removeModuleFile(builtIn));
    QCOMPARE(manager->isModuleOutOfDate(name), outdated);
}

void TestCaf::damagedDatabaseLosesNothing_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("not a database") << QByteArray("this is no database\n");
    // These are 15 bytes, one short of the 16-byte SQLite header string, which ends in a zero
    // byte.
    QTest::newRow("cut short") << QByteArray("SQLite format 3");
    // SQLite opens a file of zero bytes as a valid database without tables, so a successful open
    // is not enough to accept the file.
    QTest::newRow("empty file") << QByteArray();
}

void TestCaf::damagedDatabaseLosesNothing()
{
    QFETCH(QByteArray, damage);
    CAFModulesManager* manager = CAFModulesManager::instance();
    QVERIFY(writeFile(cafDatabaseFilePath(), damage));
    // Taken before initialize, so that the loop below can show that no module went missing during
    // the failed start.
    const QStringList modules = moduleFileNames();
    QVERIFY(!CAFModulesManager::initialize());
    // The file stays for a later update to mend; the modules stay installed.
    QCOMPARE(contents(cafDatabaseFilePath()), damage);
    for (const QString& module : modules)
        QVERIFY(moduleFileNames().contains(module));
    // An image finds no module, and the user is told why.
    const QString photo = m_files.filePath("damaged.jpg");
    std::string error;
    // The photo is a readable JPEG with EXIF data, which leaves the database as the reason why no
    // module matches.
    QVERIFY(zyxsamplegen::writeJpegWithExif(photo.toStdString(), cv::Mat(64, 64, CV_8UC3, cv::Scalar(90, 90, 90)),
                                            zyxsamplegen::ExifFields(), 90, &error));
    Zyx::ImageStatus status;
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    manager->onImageOpened(ZyxImagePtr(
        new CZyxImageProxy(Zyx::LoadInfoImage(photo.toStdString(), -1, options, &status), true, false, QString())));
    QVERIFY(manager->isImageOpened());
    QVERIFY(manager->matchingModules().isEmpty());
    QVERIFY(!manager->isCalibrationModuleAvailable());
    QCOMPARE(manager->noMatchReason(), QString("The module database cannot be read."));
    manager->reset();
    // Once the file is gone, the next start installs the built-in database again.
    QVERIFY(QFile::remove(cafDatabaseFilePath()));
    // Only a missing database is replaced, not a damaged one. This also leaves a working database
    // behind for later tests.
    QVERIFY(CAFModulesManager::initialize());
    QCOMPARE(manager->databaseVersion(), QString("10.0.0.1"));
}
