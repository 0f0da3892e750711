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
#include <QPair>

#include <mutex>

#include <dlfcn.h>

namespace ZYX_zox2 {

ILoggerInterface* g_logger = nullptr;

namespace {

const char* const kLibraryName = "LoggerDllzox2";
const char* const kInstanceSymbol = "loggerInstance";

// The library as the program ships it: beside this shared library (in an installation a folder the
// user's own programs cannot write, in a build the build's library folder).
QString shippedLibraryPath()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&initLogger), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QStringLiteral("/lib")
        + QLatin1String(kLibraryName) + QStringLiteral(".so");
}

// The data folder may hold a copy of the library, but it is a folder the user's other programs write:
// a copy that is not byte for byte the shipped library (cut short, padded with zeros to its full size,
// another library) would run its code in the process, crash every start or turn logging off. Such a copy
// is set aside with the reason; an identical one stays. The copy itself is never loaded, so that nothing
// can change it between this comparison and the load. Without a shipped library there is nothing to judge
// a copy by: it stays, and nothing is loaded.
void judgeDataFolderCopy(const QString& shippedPath)
{
    QFile copy;
    const QString path = getZyxDataDir() + QStringLiteral("lib") + QLatin1String(kLibraryName) + QStringLiteral(".so");
    QFile shipped(shippedPath);
    if (!openOwnFile(path, copy) || shippedPath.isEmpty() || !shipped.open(QIODevice::ReadOnly))
        return;
    QString why;
    if (!holdsItsLoadableSegments(copy.handle(), &why))
        setOwnFileAside(path, QStringLiteral("is no whole library (%1)").arg(why));
    else if (!holdSameBytes(copy.handle(), shipped.handle()))
        setOwnFileAside(path,
                        QStringLiteral("is not the logger library shipped with the program (%1)").arg(shippedPath));
}

ILoggerInterface* loadLibraryLogger()
{
    const QString shipped = shippedLibraryPath();
    judgeDataFolderCopy(shipped);
    if (shipped.isEmpty())
        return nullptr;
    // The object is released without unloading: the library stays loaded for the life of the process.
    QLibrary library(shipped);
    if (!library.load())
        return nullptr;
    auto instance = reinterpret_cast<LoggerInstanceFunction>(library.resolve(kInstanceSymbol));
    return instance ? instance() : nullptr;
}

// Lines of logLineOrKeep from before the logger.
constexpr int kMostKeptLines = 32;
std::mutex g_keptMutex;
QList<QPair<char, QString>> g_keptLines;

void writeKeptLines()
{
    const std::lock_guard<std::mutex> lock(g_keptMutex);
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
    const std::lock_guard<std::mutex> lock(g_keptMutex);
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
