/*
 * Plants damaged, oversized or locked files where the program looks for them and reports as text
 * how it took them. The module database functions share state on disk: plantModuleDatabase() moves
 * the real database to a kept copy, loadModuleDatabase() reads whatever stands in its place, and
 * restoreModuleDatabase() moves the copy back, so a planting needs a restore after it. The logger
 * library is planted in a temporary home instead, for a separate process.
 */
#include "ownFileCases.h"

#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "cafTestData.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace ownFileCases {

namespace {

// It stands beside the database itself, and its existence is the mark that the real database is
// set aside.
QString keptDatabase()
{
    return cafDatabaseFilePath() + QStringLiteral(".bench-kept");
}

} // namespace

bool CLockHolder::take(const QString& lockFile)
{
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        return false;
    // One process from the lock to the sleep, so that stopping it lets the lock go.
    m_process.start(flock, {QStringLiteral("--no-fork"), QStringLiteral("--exclusive"), lockFile, QStringLiteral("--command"),
                            QStringLiteral("echo held; exec sleep 3600")});
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    // The output can come in pieces, so it is gathered until the word is whole. flock runs the
    // command only once it has the lock, so the word proves it is held; a flock that ends, or 30
    // seconds, stops the wait.
    while (!said.contains("held") && m_process.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
        m_process.waitForReadyRead(100);
        said += m_process.readAllStandardOutput();
    }
    return said.contains("held");
}

void CLockHolder::release()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Waiting for the end matters: the lock is free only once the process holding its descriptor
    // is gone.
    m_process.kill();
    m_process.waitForFinished();
}

QString settingsWrite()
{
    const QString key = QStringLiteral("benchWrite");
    // The time to the millisecond makes the value new for each call, so finding it in the file
    // shows that this write arrived and not an earlier one.
    const QString value = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    ZYX_zox2::setSettingsValue(key, value);
    QFile file(ZYX_zox2::CSettings::dataFilePath());
    file.open(QIODevice::ReadOnly);
    return file.readAll().contains(value.toUtf8()) ? QStringLiteral("written to Data.plist")
                                                   : QStringLiteral("not written, Data.plist as it was");
}

void writeSnapshotFile(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the snapshot file");
    // The count leaves out its own four bytes: for 1,000 bytes it is 996. bytes must therefore be
    // at least 4.
    QDataStream(&file) << quint32(bytes - 4);
    if (!file.resize(bytes))
        qFatal("cannot size the snapshot file");
}

QString startWithLoggerLibrary(qint64 keptBytes)
{
    const QString folder = QCoreApplication::applicationDirPath();
    QFile library(folder + QStringLiteral("/../lib/libLoggerDllzox2.so"));
    if (!library.open(QIODevice::ReadOnly))
        return QStringLiteral("NO LOGGER LIBRARY IN THE BUILD");
    const QByteArray bytes = keptBytes < 0 ? library.readAll() : library.read(keptBytes);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOX2_HOME"), home.path());
    // The data folder as the program finds it in that home.
    const QString dataFolder =
        home.filePath(QDir(ZYX_zox2::homeLocation()).relativeFilePath(ZYX_zox2::getZyxDataDir())) + QLatin1Char('/');
    QDir().mkpath(dataFolder);
    QFile planted(dataFolder + QStringLiteral("libLoggerDllzox2.so"));
    if (!planted.open(QIODevice::WriteOnly) || planted.write(bytes) != bytes.size())
        return QStringLiteral("CANNOT PLANT THE LIBRARY");
    // Closing flushes the bytes, so that the program started below finds the whole file.
    planted.close();
    QProcess program;
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(folder + QStringLiteral("/ZyxOrthix2"), {QStringLiteral("--terminate-app"), QStringLiteral("true")});
    const bool ended = program.waitForFinished(60000);
    const qint64 ms = clock.elapsed();
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    // The time-out is asked first, since a program killed above would also count as a crash.
    const QString status = !ended ? QStringLiteral("NO END")
        : program.exitStatus() == QProcess::CrashExit ? QStringLiteral("KILLED")
                                                       : QStringLiteral("status %1").arg(program.exitCode());
    const bool setAside = !QDir(dataFolder).entryList({QStringLiteral("libLoggerDllzox2.so.unusable-*")}, QDir::Files).isEmpty();
    return QStringLiteral("the start ended with %1 in %2 ms; the library %3")
        .arg(status)
        .arg(ms)
        .arg(setAside ? QStringLiteral("set aside") : QFile::exists(planted.fileName()) ? QStringLiteral("in place")
                                                                                          : QStringLiteral("GONE"));
}

void plantModuleDatabase(qint64 bytes, bool tinyRecords, qint64 fileBytes)
{
    const QString database = cafDatabaseFilePath();
    // Only the first planting moves the database. A second one finds the kept copy and leaves it
    // alone, or a planted database would take the place of the real one.
    if (!QFile::exists(keptDatabase()) && !QFile::rename(database, keptDatabase()))
        qFatal("cannot keep the module database aside");
    QFile::remove(database);
    if (!writeCafTestDatabase(database, QStringLiteral("10.0.0.77"), {{"C100a_000", "Zyx", "Test Camera", "Lens"}})
        || !growCafTestDatabase(database, bytes, tinyRecords))
        qFatal("cannot write the module database");
    if (fileBytes > 0 && !QFile(database).resize(fileBytes))
        qFatal("cannot grow the module database");
    std::printf("(the database: %.1f MiB)\n", QFileInfo(database).size() / double(1 << 20));
}

QString loadModuleDatabase()
{
    CAFModulesManager::initialize();
    const QString version = CAFModulesManager::instance()->databaseVersion();
    return version.isEmpty() ? QStringLiteral("refused, no module database")
                             : QStringLiteral("read, version %1").arg(version);
}

void restoreModuleDatabase()
{
    // Without a kept copy nothing was planted, so a second call leaves the real database
    // untouched.
    if (!QFile::exists(keptDatabase()))
        return;
    // QFile::rename() does not overwrite, so the planted database has to go first.
    QFile::remove(cafDatabaseFilePath());
    QFile::rename(keptDatabase(), cafDatabaseFilePath());
    CAFModulesManager::initialize();
}

} // namespace ownFileCases
