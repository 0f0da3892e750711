#include "utilsDll/logger.h"

#include "loadableLibrary.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/productVersion.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

#include <dlfcn.h>

namespace ZYX_zox2 {

ILoggerInterface* g_logger = nullptr;

namespace {

const char* const kLibraryName = "LoggerDllzox2";
const char* const kInstanceSymbol = "loggerInstance";

// The folder this shared library was loaded from.
QString ownLibraryFolder()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&initLogger), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// The data folder first (where an installation puts the library); then the folder the shared
// library itself came from, so that a program run from its build or installation logs too. The data
// folder is the program's own: its library is loaded through the descriptor judged a file (the
// loader opens by path and would wait on a named pipe for ever), given as its /proc name.
QStringList libraryCandidates(const QFile& ownCopy)
{
    QStringList candidates;
    if (ownCopy.isOpen())
        candidates << QStringLiteral("/proc/self/fd/%1").arg(ownCopy.handle());
    const QString ownFolder = ownLibraryFolder();
    if (!ownFolder.isEmpty())
        candidates << ownFolder + QLatin1Char('/') + QLatin1String(kLibraryName);
    return candidates;
}

ILoggerInterface* loadLibraryLogger()
{
    QFile ownCopy;
    const QString ownPath = getZyxDataDir() + QStringLiteral("lib") + QLatin1String(kLibraryName) + QStringLiteral(".so");
    QString why;
    // What was opened is what is checked and what is loaded.
    if (openOwnFile(ownPath, ownCopy) && !holdsItsLoadableSegments(ownCopy.handle(), &why)) {
        ownCopy.close();
        setOwnFileAside(ownPath, QStringLiteral("is no whole library (%1)").arg(why));
    }
    for (const QString& path : libraryCandidates(ownCopy)) {
        // QLibrary adds the platform's prefix and suffix (libLoggerDllzox2.so) to a bare name. The
        // object is released without unloading: the library stays loaded for the life of the process.
        QLibrary library(path);
        if (!library.load())
            continue;
        auto instance = reinterpret_cast<LoggerInstanceFunction>(library.resolve(kInstanceSymbol));
        return instance ? instance() : nullptr;
    }
    return nullptr;
}

// Lines of logLineOrKeep from before the logger.
constexpr int kMostKeptLines = 32;
QMutex g_keptMutex;
QList<QPair<char, QString>> g_keptLines;

void writeKeptLines()
{
    QMutexLocker lock(&g_keptMutex);
    for (const auto& [level, text] : qAsConst(g_keptLines))
        logLine(level, text);
    g_keptLines.clear();
}

} // namespace

ILoggerInterface* initLogger(ILoggerInterface* logger, const QString& name)
{
    if (g_logger)
        return g_logger;
    if (logger) {
        g_logger = logger;
        writeKeptLines();
        return g_logger;
    }
    if (!isLoggerEnabled())
        return nullptr;
    ILoggerInterface* loaded = loadLibraryLogger();
    if (!loaded)
        return nullptr;
    g_logger = loaded;

    const QString level = getLogLevel();
    const char levelLetter = level.isEmpty() ? '\0' : level.at(0).toLatin1();
    // 8-bit texts of the process are UTF-8, whatever the locale says.
    g_logger->init(logFolderPath().toUtf8().toStdString(), name.toUtf8().toStdString(), levelLetter);
    logLine('D', QStringLiteral("Current time (UTC): ") + QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    logLine('D', QStringLiteral("Zyx Orthix 2 Version: ") + QLatin1String(ProductVersion::kBuildText));
    writeKeptLines();
    return g_logger;
}

ILoggerInterface* initLoggerForUtilsDll(ILoggerInterface* logger, const QString& name)
{
    return initLogger(logger, name);
}

QString logFolderPath()
{
    return stateHomeLocation() + QLatin1Char('/') + g_appStorageDir + QStringLiteral("/log");
}

TraceHandle logTrace(const char* signature, const char* file, int line)
{
    return g_logger ? g_logger->trace(signature, file, line) : TraceHandle();
}

void logLine(char level, const QString& text)
{
    if (g_logger)
        g_logger->log(level, text.toUtf8().constData());
}

void logLineOrKeep(char level, const QString& text)
{
    if (g_logger) {
        logLine(level, text);
        return;
    }
    QMutexLocker lock(&g_keptMutex);
    if (g_keptLines.size() < kMostKeptLines)
        g_keptLines.append({level, text});
}

void logAssertion(const char* form, const char* file, int line)
{
    const QString text = QStringLiteral("%1 in %2 %3").arg(QLatin1String(form), QString::fromUtf8(file)).arg(line);
#ifdef ZYX_TEST_HOOKS
    // A broken check fails the test that meets it (unless the test provokes it on purpose), and a program
    // started by a test says it on its error output.
    QMessageLogger(file, line, nullptr, "zyx.assert").critical("%s", qUtf8Printable(text));
#endif
    if (g_logger)
        logLine('E', text);
}

} // namespace ZYX_zox2
