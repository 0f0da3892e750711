// Process entry: brings the process up in a fixed order, runs the launch mode and reports the
// exit status, also in the result files a host program may have asked for.

#include "application.h"

#include "applicationCrashWatcher.h"
#include "cafModulesManager.h"
#include "correctionEngineHooks.h"
#include "processExit.h"

#include "utilsDll/errStrings.h"
#include "utilsDll/logger.h"

#include <new>

namespace {
// Built before main: the last-resort handlers need their texts when nothing else may work.
ZYX_zox2::CErrStrings g_errStrings;
} // namespace

int main(int argc, char** argv)
{
    CZoh25ApplicationCrashWatcher crashWatcherHolder;
    // Qt 5 decodes 8-bit strings as UTF-8 already; there is no codec to set.
    const QString loggerName = QStringLiteral("ZyxLogger");
    ZYX_zox2::initLoggerForUtilsDll(ZYX_zox2::initLogger(nullptr, loggerName), loggerName);
    ZYX_TRACE();
    installEngineLogger();
    // The window manager brings the first window to the front when it is shown.

    QString resultXmlFilePath;
    QString exitCodeFilePath;
    int status = 0;
    try {
        CApplication application(argc, argv);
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
        g_errStrings.ShowOutOfMemoryDialog();
        return -1;
    } catch (...) {
        g_errStrings.ShowUnhandledExceptionDialog();
        status = -1;
    }

    CAFModulesManager::release();
    CBaseApplication::releaseEngine();
    if (!resultXmlFilePath.isEmpty())
        writeResultXmlFile(resultXmlFilePath, status);
    if (!exitCodeFilePath.isEmpty())
        writeExitCodeFile(exitCodeFilePath, status);
    ZYX_LOG('D', QStringLiteral("Exit with result code: %1").arg(status));
    return status;
}
