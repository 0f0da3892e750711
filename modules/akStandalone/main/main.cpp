// Process entry: brings the process up in a fixed order, runs the launch mode and reports the
// exit status, also in the result files a host program may have asked for.

#include "application.h"

#include "applicationCrashWatcher.h"
#include "cafModulesManager.h"
#include "commandLine.h"
#include "correctionEngineStartStop.h"
#include "endSignals.h"
#include "processExit.h"
#include "startAddressSpace.h"
#include "startDisplay.h"
#include "threadStartFailure.h"

#include "utilsDll/displayReach.h"
#include "utilsDll/errStrings.h"
#include "utilsDll/fileNameCodec.h"
#include "utilsDll/logger.h"
#include "utilsDll/runOutputs.h"
#include "utilsDll/scripting.h"

#include <csignal>
#include <memory>
#include <new>

namespace {
// Built before main: the last-resort handlers need their texts when nothing else may work.
ZYX_zox2::CErrStrings g_errStrings;
} // namespace

int main(int argc, char** argv)
{
    // Before the first write (the log, the result files a script run writes at once): under a file-size
    // limit (ulimit -f) a write past it fails with EFBIG and is told, in place of ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    // Before any name is turned into text: a file name in any bytes names its file.
    ZYX_zox2::keepFileNamesOfAnyBytes();
    CZoh25ApplicationCrashWatcher crashWatcherHolder;
    const QString loggerName = QStringLiteral("ZyxLogger");
    ZYX_zox2::initLoggerForUtilsDll(ZYX_zox2::initLogger(nullptr, loggerName), loggerName);
    ZYX_TRACE();
    installEngineLogger();
    // The window manager brings the first window to the front when it is shown.

    // A start that fails before the application has read its command line still answers the files the
    // host asked for.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ResultFilePaths requested = resultFilePathsFromArguments(arguments);
    // Before the first write of a result file: none is ever written over the script.
    ZYX_zox2::setScriptOfTheRun(scriptArgument(arguments));
    // A script run is unattended: no alert of its end waits for a click.
    const bool script = runsAScript(arguments);
    g_errStrings.SetUnattended(script);
    // Before anything of Qt's window system: a start without the room for it would crash in there.
    const QString noRoom = missingAddressSpaceReason(script);
    if (!noRoom.isEmpty())
        return endStartWithoutAddressSpace(noRoom, requested);
    if (script) {
        const QString refused = refusedScriptReason(arguments);
        if (!refused.isEmpty())
            return endStartAtOnce(refused, requested);
        // Whatever ends a script run before its own end (a crash inside the script engine, a kill for want
        // of memory) leaves the files the host reads saying that it failed; the run's end writes them again.
        writeResultFiles(nullptr, requested, -1);
    }
    // A thread that cannot be started ends the process out of memory, in place of a wait for its work.
    const CThreadStartFailureEnd threadStartFailureEnd(requested, &crashWatcherHolder);
    // A signal that ends the process still answers the host.
    const CEndSignalAnswer endSignalAnswer(requested);
    // Asked before the application object exists: Qt aborts a start that cannot reach its display.
    const QString noDisplay = ZYX_zox2::missingDisplayReason(argc, argv);
    if (!noDisplay.isEmpty())
        return endStartWithoutDisplay(noDisplay, requested);

    QString resultXmlFilePath;
    QString exitCodeFilePath;
    int status = 0;
    bool outOfMemory = false;
    bool failed = false;
    // The alerts are shown while the application object still exists, so that a desktop user sees a
    // dialog and not only a line on the standard error stream.
    auto fail = [&](bool memory) {
        if (failed)
            return;
        failed = true;
        outOfMemory = memory;
        if (memory)
            g_errStrings.ShowOutOfMemoryDialog();
        else
            g_errStrings.ShowUnhandledExceptionDialog();
    };
    try {
        std::unique_ptr<CDisplayLossGuard> displayLossGuard(new CDisplayLossGuard(requested));
        CApplication application(argc, argv);
        displayLossGuard.reset();
        try {
            g_errStrings.Retranslate();
            const CBaseApplication::AppInitCode code = application.initialize(&crashWatcherHolder);
            ZYX_LOG('I', QStringLiteral("CApplication::AppInitCode=%1").arg(code));
            exitCodeFilePath = application.exitCodeFilePath();
            bool runEventLoop = false;
            status = exitStatusForInitCode(code, &runEventLoop);
            if (runEventLoop)
                status = application.run();
            resultXmlFilePath = application.resultXmlFilePath();
        } catch (const std::bad_alloc&) {
            fail(true);
        } catch (...) {
            fail(false);
        }
    } catch (const std::bad_alloc&) {
        fail(true);
    } catch (...) {
        fail(false);
    }
    if (failed)
        status = -1;
    // A script run passes only with its verdict PASS.
    status = ZYX_zox2::CScripting::statusOfTheEnd(status);
    // Every end answers the files the host asked for, also one before the application read them (a
    // failure, an end told at once, files handed to the running program).
    if (exitCodeFilePath.isEmpty())
        exitCodeFilePath = requested.exitCode;
    if (resultXmlFilePath.isEmpty())
        resultXmlFilePath = requested.resultXml;
    // With the memory gone nothing more is released or logged, but the host is still told.
    if (!outOfMemory) {
        CAFModulesManager::release();
        CBaseApplication::releaseEngine();
    }
    if (!resultXmlFilePath.isEmpty())
        writeResultXmlFile(resultXmlFilePath, status);
    if (!exitCodeFilePath.isEmpty())
        writeExitCodeFile(exitCodeFilePath, status);
    if (!outOfMemory)
        ZYX_LOG('D', QStringLiteral("Exit with result code: %1").arg(status));
    return status;
}
