// Second half of start-up: command line, services of every mode, launch mode and its start.

#include "baseApplication.h"

#include "applicationCrashWatcher.h"
#include "cafModulesManager.h"
#include "calibrationDialogs.h"
#include "mixpanelStatisticHandler.h"
#include "processExit.h"
#include "runningInstance.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"

#include <QDir>
#include <QScopeGuard>
#include <QWidget>

#include <csignal>

namespace {
const QString kTerminateApp = QStringLiteral("terminate-app");
const QString kExitCodeFile = QStringLiteral("exit-code-file");
const QString kPluginName = QStringLiteral("plugin-name");
const QString kResultXmlPath = QStringLiteral("app-result-xml-file-path");
const QString kProcessImage = QStringLiteral("process-image");
// Only a host that owns its name on the bus is waited for, and one that ends gives it up at once: the
// limit is for a host that is there but busy, whose answer still decides the launch mode and the
// window, so it allows for a loaded desktop rather than a bus round trip.
constexpr int kForwardedArgumentsWaitMs = 5000;
} // namespace

CBaseApplication::AppInitCode CBaseApplication::initialize(CZoh25ApplicationCrashWatcher* crashWatcherHolder)
{
    ZYX_TRACE();
    ZYX_LOG('D', QStringLiteral("CApplication::initialize started"));
    ZYX_ASSERT(QCoreApplication::instance());
    // The start's waits (its open, its messages) turn events as the loop does, and may be where the
    // display goes away.
    endAtOnceOnExitFrom(this);
    const auto disarm = qScopeGuard([] { endAtOnceOnExitFrom(nullptr); });
    // A file-size limit (ulimit -f) makes a write past it fail with EFBIG, which a save reports, instead
    // of ending the program with the user's changes.
    ::signal(SIGXFSZ, SIG_IGN);
    // FileOpen events already queued become file arguments.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A host that started the program without arguments answers its announcement on the session bus,
    // which takes a round trip between the processes; without a host the start goes straight on.
    waitForForwardedArguments(kForwardedArgumentsWaitMs);

    QStringList arguments = commandLineArguments();
    if (!m_openedFiles.isEmpty())
        arguments = QStringList{arguments.value(0)} + m_openedFiles;
    if (ZYX_zox2::g_logger) {
        for (int i = 0; i < arguments.size(); ++i)
            ZYX_LOG('D', QStringLiteral("arg%1: %2").arg(i + 1).arg(arguments.at(i)));
    }
    if (!arguments.isEmpty())
        arguments.removeFirst();

    // Lookups below insert what is missing, so the starts find every key they ask for.
    StringsMap parameters;
    QStringList freeArguments;
    parseCmdParams(parameters, arguments, freeArguments);
    handleParameters(parameters);
    // Read before any end below: the host reads the status of every end from the file, also of one that
    // hands the files to the running program or is told to terminate.
    m_exitCodeFilePath = parameters[kExitCodeFile];

    if (parameters[kTerminateApp] == QLatin1String("true"))
        return eInitTerminate;
    // A plain start (automated runs keep to themselves) decides first, before any long work, whether it
    // is the running program; with image files while another one runs, that one opens them.
    if (parameters.value(kPluginName).isEmpty() && parameters.value(QStringLiteral("script")).isEmpty()) {
        m_runningInstance = CRunningInstance::claim(this);
        if (!m_runningInstance && !freeArguments.isEmpty() && CRunningInstance::handOver(freeArguments))
            return eInitQuitStatus0;
        // This start opens a window of its own beside the running program's: later starts reach it once
        // that program has ended, rather than opening yet another window.
        if (!m_runningInstance)
            m_runningInstance = CRunningInstance::claim(this, CRunningInstance::Claim::InTurn);
    }

    m_statisticHandler = new MixpanelStatisticHandler(this);
    m_statisticHandler->m_application = this;

    initializeEngine();
    registerCalibrationDialogs();
    CAFModulesManager::initialize();
    IProcessEngine* engine = processEngine();
    CAFModulesManager::instance()->setProcessEngine(engine);
    m_statisticHandler->m_processEngine = engine;

    const QString pluginName = parameters[kPluginName];
    if (pluginName == QLatin1String("lightroom") || pluginName == QLatin1String("aperture")) {
        setApplicationMode(pluginName == QLatin1String("lightroom") ? eLightroomMode : eApertureMode);
        createCrashWatcher(crashWatcherHolder);
        setResultXmlFilePath(parameters[kResultXmlPath]);
        if (freeArguments.isEmpty())
            freeArguments.append(QDir::toNativeSeparators(parameters[kProcessImage]));
        return initializeLR(parameters, freeArguments);
    }
    if (pluginName == QLatin1String("photoshop")) {
        setApplicationMode(ePhotoshopMode);
        createCrashWatcher(crashWatcherHolder);
        return initializePS(parameters);
    }
    if (!freeArguments.isEmpty())
        m_startedWithFiles = true;
    setApplicationMode(eStandaloneMode);
    createCrashWatcher(crashWatcherHolder);
    AppInitCode code = initializeStandalone(freeArguments);
    if (!m_runningInstance)
        return code;
    // Files handed over during a start that failed were answered "taken": the program goes on with its
    // window and opens them. Without any, it takes none from now on and ends.
    if (code == eInitFailed && m_runningInstance->stopTakingUnlessFilesWait()) {
        processEngine();
        if (QWidget* window = ensureMainWindow()) {
            window->showMaximized();
            code = eInitReady;
        }
    }
    if (code == eInitReady || code == eInitImageOpened)
        m_runningInstance->startEnded();
    else
        m_runningInstance->stopTaking();
    return code;
}

bool CBaseApplication::parseCmdParams(StringsMap& values, const QStringList& arguments, QStringList& freeArguments)
{
    parseCommandLineArguments(arguments, values, freeArguments);
    onArgumentsProcessed();
    return true;
}

void CBaseApplication::createCrashWatcher(CZoh25ApplicationCrashWatcher* crashWatcherHolder)
{
    if (!crashWatcherHolder)
        return;
    crashWatcherHolder->createApplicationCrashWatcher(crashFlagKey());
    m_previousCrashFlagState = crashWatcherHolder->previousState();
    m_crashWatcher = crashWatcherHolder;
}

void CBaseApplication::setResultXmlFilePath(const QString& path)
{
    m_resultXmlFilePath = expandHomeFolder(path);
}
