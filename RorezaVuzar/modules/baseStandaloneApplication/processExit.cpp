#include "processExit.h"

#include "applicationCrashWatcher.h"
#include "baseApplication.h"
#include "commandLine.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/runOutputs.h"
#include "utilsDll/scripting.h"
#include "utilsDll/wholeFile.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

std::atomic<CBaseApplication*> g_applicationRunning{nullptr};

// Registered with on_exit, which hands over exit's status: Qt's is dropped for the run's own.
void endAtOnce(int, void*)
{
    CBaseApplication* application = g_applicationRunning.exchange(nullptr);
    // On another thread the GUI thread still runs on what this end would use.
    if (!application || QThread::currentThread() != application->thread()) {
        g_applicationRunning = application;
        return;
    }
    ZYX_LOG('W', QStringLiteral("The program is ended from inside its start or its event loop (its display has "
                                "gone): it ends at once, as after them, and asks nothing"));
    // A script run under way without its verdict gets it now, its script stopped first; the status then says
    // it failed, whatever the run had come to.
    ZYX_zox2::CScripting::endRunByProgramEnd(
        QStringLiteral("the program was ended from inside its event loop (its display has gone)"));
    const int status = ZYX_zox2::CScripting::statusOfTheEnd(application->endFromInsideAWait());
    // A start that ends before it has read its command line still answers the files the host asked for.
    writeResultFiles(application, resultFilePathsFromArguments(QCoreApplication::arguments().mid(1)), status);
    ZYX_LOG('D', QStringLiteral("Exit with result code: %1").arg(status));
    std::fflush(nullptr);
    ::_exit(status);
}

bool replaceFile(const QString& path, const QByteArray& content)
{
    // What may not be written (the script itself, a named pipe that would hold the write for ever) is not.
    const QString refused = ZYX_zox2::outputNameRefusal(path);
    if (!refused.isEmpty()) {
        ZYX_LOG('E', QStringLiteral("Not written: ") + refused);
        return false;
    }
    QString failure;
    // A folder where no temporary file can be made still gets the file, written in place; a file that
    // cannot be written goes, so that an earlier run's answer is not read as this one's.
    if (!ZYX_zox2::writeAnswerFile(path, content, &failure)) {
        ZYX_LOG('E', QStringLiteral("Could not write ") + path + QStringLiteral(": ") + failure);
        return false;
    }
    return true;
}

} // namespace

int exitStatusForInitCode(int initCode, bool* runEventLoop)
{
    *runEventLoop = false;
    switch (initCode) {
    case CBaseApplication::eInitQuitStatus0: return 0;
    case CBaseApplication::eInitQuitStatus1: return 1;
    case CBaseApplication::eInitQuitStatus2: return 2;
    case CBaseApplication::eInitRefused: return 4;
    case CBaseApplication::eInitFailed: return -1;
    case CBaseApplication::eInitTerminate: return 5;
    default:
        *runEventLoop = true;
        return 0;
    }
}

QByteArray resultXmlContent(int status)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>")
        + QStringLiteral("<root><exitCode>%1</exitCode></root>").arg(status).toUtf8();
}

bool writeResultXmlFile(const QString& path, int status)
{
    return replaceFile(path, resultXmlContent(status));
}

bool writeExitCodeFile(const QString& path, int status)
{
    return replaceFile(path, QByteArray::number(status));
}

void writeResultFiles(const CBaseApplication* application, const ResultFilePaths& requested, int status)
{
    QString resultXml = requested.resultXml;
    QString exitCode = requested.exitCode;
    if (application && !application->resultXmlFilePath().isEmpty())
        resultXml = application->resultXmlFilePath();
    if (application && !application->exitCodeFilePath().isEmpty())
        exitCode = application->exitCodeFilePath();
    if (!resultXml.isEmpty())
        writeResultXmlFile(resultXml, status);
    if (!exitCode.isEmpty())
        writeExitCodeFile(exitCode, status);
}

ResultFilePaths resultFilePathsFromArguments(const QStringList& arguments)
{
    StringsMap values;
    QStringList freeArguments;
    parseCommandLineArguments(arguments, values, freeArguments);
    ResultFilePaths paths;
    paths.exitCode = values.value(QStringLiteral("exit-code-file"));
    const QString plugin = values.value(QStringLiteral("plugin-name"));
    if (plugin == QLatin1String("lightroom") || plugin == QLatin1String("aperture"))
        paths.resultXml = expandHomeFolder(values.value(QStringLiteral("app-result-xml-file-path")));
    return paths;
}

void answerEndedRun(const ResultFilePaths& requested)
{
    writeResultFiles(g_applicationRunning.load(), requested, -1);
}

int endStartAtOnce(const QString& message, const ResultFilePaths& requested)
{
    const int status = -1;
    const QByteArray line = "ZyxOrthix2 " + message.toLocal8Bit() + '\n';
    std::fputs(line.constData(), stderr);
    ZYX_LOG('E', QStringLiteral("The start ends: %1").arg(message));
    writeResultFiles(nullptr, requested, status);
    ZYX_LOG('D', QStringLiteral("Exit with result code: %1").arg(status));
    return status;
}

QString expandHomeFolder(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return ZYX_zox2::homeLocation() + path.mid(1);
    return path;
}

void endOutOfMemoryAtOnce(const QString& reason, const ResultFilePaths& requested,
                          CZoh25ApplicationCrashWatcher* crashWatcher)
{
    const int status = -1;
    std::fprintf(stderr, "ZyxOrthix2 is out of memory and ends: %s\n", reason.toLocal8Bit().constData());
    ZYX_LOG('E', QStringLiteral("Out of memory, the program ends at once: %1").arg(reason));
    // The application's own paths (a start may have had its arguments from another program) only on its
    // thread: elsewhere its start may still be setting them.
    const bool onApplicationThread =
        !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
    writeResultFiles(onApplicationThread ? g_applicationRunning.load() : nullptr, requested, status);
    // An end for want of memory is no crash: the next start offers no report of it.
    if (crashWatcher && onApplicationThread)
        crashWatcher->recordCleanEnd();
    ZYX_LOG('D', QStringLiteral("Exit with result code: %1").arg(status));
    std::fflush(nullptr);
    ::_exit(status);
}

void endAtOnceOnExitFrom(CBaseApplication* application)
{
    // The handlers registered before stay and do nothing once one of them has ended the process.
    if (application && ::on_exit(&endAtOnce, nullptr) != 0)
        ZYX_LOG('W', QStringLiteral("No handler for an exit from inside the event loop"));
    g_applicationRunning = application;
}
