/*
 * Sets up the Qt state the whole process shares, keeps the launch mode and the main window, and
 * turns the end of a run into an exit code. The mode must be set before the host name, the crash
 * flag key or run is asked for, since each goes through applicationMode. An interactive run passes
 * from the event loop to loopEnded and then runResult; endFromInsideAWait takes the same two steps
 * unless the start was failing. The saved flag, set through a free function, separates success
 * from cancel.
 */
#include "baseApplication.h"

#include "CGlobalStrings.h"
#include "CustomWindowsStyle.h"
#include "hostLookups.h"
#include "PSHelper.h"
#include "applicationCrashWatcher.h"
#include "baseMainWindow.h"
#include "mixpanelStatisticHandler.h"
#include "processExit.h"
#include "runningInstance.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <ZyxFramework/ImageWriter.h>
#include <ZyxFramework/ThreadGraph.h>

#include <QFileOpenEvent>
#include <QPersistentModelIndex>
#include <QThreadPool>

namespace {
bool g_imageSaved = false;
} // namespace

// argc is taken by reference because Qt keeps using it, so the caller's variable must live as long
// as this object.
CBaseApplication::CBaseApplication(int& argc, char** argv)
    : IApplicationInterface(argc, argv)
    , ZYX_zox2::CApplicationParametersHandler_Abstract(argc, argv)
    , m_startDateTime(QDateTime::currentDateTime())
    , m_startTime(QTime::currentTime())
{
    ZYX_TRACE();
    qRegisterMetaType<QPersistentModelIndex>("QPersistentModelIndex");
    setStyle(new CustomWindowsStyle);
    setOrganizationName(QStringLiteral("Zyx Labs"));
    setOrganizationDomain(QStringLiteral("zyxlabs.example"));
    setApplicationName(g_appTitle);
    ZYX_zox2::loadAppLogoIcon();
    ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();
    // After the language, so that the shared texts are in it.
    g_globalStrings = new CGlobalStrings;
    // Full hinting gives the integer glyph metrics the layouts were made with (Qt 5 has no
    // integer-metrics strategy any more).
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
    // Qt sizes its pool by the machine's processors; a container or taskset may allow fewer.
    QThreadPool::globalInstance()->setMaxThreadCount(int(Zyx::UsableProcessorCount()));
}

// Like the three methods below, it does nothing without a running-instance object, which is the
// case in plug-in and script starts and before initialize has claimed one.
void CBaseApplication::holdHandOversForClose()
{
    if (m_runningInstance)
        m_runningInstance->holdAnswers();
}

void CBaseApplication::resumeHandOvers()
{
    if (m_runningInstance)
        m_runningInstance->resumeTaking();
}

void CBaseApplication::collectHandOvers()
{
    if (m_runningInstance)
        m_runningInstance->collectFiles();
}

void CBaseApplication::stopHandOvers()
{
    if (m_runningInstance)
        m_runningInstance->stopTaking();
}

CBaseApplication::~CBaseApplication()
{
    ZYX_TRACE();
    endAtOnceOnExitFrom(nullptr);
    if (m_runningInstance)
        m_runningInstance->stopTaking();
    delete m_mainWindow;
    // Cleared at once, because handlers of the events processed below may still ask for mainWindow
    // and must get null instead of a deleted window.
    m_mainWindow = nullptr;
    delete g_globalStrings;
    g_globalStrings = nullptr;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Later starts find no program that would open their files.
    delete m_runningInstance;
    m_runningInstance = nullptr;
    // While the application object still runs events: a network request left behind would outlive it.
    if (m_statisticHandler)
        m_statisticHandler->endNetworkWork();
    HostLookups::end();
    // Outside an event loop nothing else deletes what asked to be deleted meanwhile (the session bus's
    // dispatch helper among it).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The exception is a plain string literal, so a handler for const char* gets it, but one for
// std::exception does not.
CBaseApplication::EApplicationMode CBaseApplication::applicationMode() const
{
    if (m_applicationMode == eUndefinedMode)
        throw "application mode must be defined at that point";
    return m_applicationMode;
}

QString CBaseApplication::hostApplicationName() const
{
    switch (applicationMode()) {
    case eStandaloneMode:
        return QStringLiteral("Standalone");
    case ePhotoshopMode: {
        const QString host = m_pluginData.hostAppName();
        if (host.isEmpty())
            return QString();
        // Case does not matter: a host name containing "Elements" or "ELEMENT" gives Elements, and
        // any other non-empty name gives Photoshop.
        return host.contains(QLatin1String("element"), Qt::CaseInsensitive) ? QStringLiteral("Elements")
                                                                             : QStringLiteral("Photoshop");
    }
    case eLightroomMode:
        return QStringLiteral("Lightroom");
    case eApertureMode:
        return QStringLiteral("Aperture");
    default:
        break;
    }
    ZYX_ASSERT_X_RETURN_VALUE(false, QString());
}

void CBaseApplication::deminiaturizeMainWindow()
{
    if (QWidget* window = mainWindow()) {
        // Clearing just the minimized bit brings a maximized window back maximized.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

bool CBaseApplication::isSupportedImageFileType(const QString& path)
{
    ZYX_LOG('D', QStringLiteral("By default application supports only tiff and jpg files. You can change this in "
                                "CBaseApplication::isSupportedImageFileType"));
    // Only the end of the name counts, not the content: scan.TIFF passes, scan.tiff.bak does not.
    for (const QString& extension : {g_jpegExt2, g_jpegExt1, g_tiffExt2, g_tiffExt1}) {
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void CBaseApplication::handleParameters(const StringsMap&)
{
}

QStringList CBaseApplication::commandLineArguments() const
{
    const QStringList forwarded = receivedArguments();
    return forwarded.isEmpty() ? QCoreApplication::arguments() : forwarded;
}

int CBaseApplication::run()
{
    ZYX_TRACE();
    const bool imageEditor = applicationMode() == ePhotoshopMode;
    if (imageEditor) {
        // Without the received image there is nothing to work on and nothing to hand back.
        if (!m_pluginImage)
            return ZYX_zox2::ZYX_QTAPP_EXIT_CODE_FAILED;
        if (!m_pluginData.pluginData().isEmpty() && processEngine() && !m_mainWindow) {
            ZYX_ASSERT(!m_pluginData.showUI());
            g_imageSaved = false;
        }
    }
    // Only an image-editor run without a user interface skips the loop. loopEnded is then not
    // called, and runResult starts from the exit code the record already holds.
    if (!imageEditor || m_pluginData.showUI()) {
        if (auto* window = qobject_cast<CBaseMainWindow*>(m_mainWindow))
            window->mainLoopStarts();
        // initialize disarmed this when it returned, so the loop needs it armed again.
        endAtOnceOnExitFrom(this);
        QApplication::exec();
        endAtOnceOnExitFrom(nullptr);
        loopEnded();
    }
    return runResult();
}

void CBaseApplication::loopEnded()
{
    // The window opens no file handed over from now on.
    if (m_runningInstance)
        m_runningInstance->stopTaking();
    // Provisional: runResult changes it to canceled when nothing was saved, or to failed when the
    // hand-back breaks, so this has to come first.
    m_pluginData.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_SUCCESS);
}

int CBaseApplication::endFromInsideAWait()
{
    int status = ZYX_zox2::ZYX_QTAPP_EXIT_CODE_FAILED;
    if (m_startFails) {
        stopHandOvers();
    } else {
        loopEnded();
        status = runResult();
    }
    if (m_crashWatcher)
        m_crashWatcher->recordCleanEnd();
    return status;
}

void CBaseApplication::answerFailedScriptRun()
{
    // The process is killed next: a save under way leaves no copy of its own beside its file.
    Zyx::DiscardUnfinishedSaves();
    // The paths are read from the process arguments, not from the members, which initialize may
    // not have filled yet; mid(1) drops the program path.
    writeResultFiles(this, resultFilePathsFromArguments(QCoreApplication::arguments().mid(1)),
                     ZYX_zox2::ZYX_QTAPP_EXIT_CODE_FAILED);
    if (m_crashWatcher)
        m_crashWatcher->recordCleanEnd();
}

// With nothing saved the code becomes 3 and the record is not serialized here. With an image saved
// in the image editor, the pixels are copied first and the record is serialized after them; if
// either step fails the code becomes -1 and no statistics are sent. In the other modes a saved
// image leaves the 0 from loopEnded as it is.
int CBaseApplication::runResult()
{
    // Not through applicationMode: a start may end before the mode is fixed (processExit.h).
    const bool imageEditor = m_applicationMode == ePhotoshopMode;
    if (!g_imageSaved)
        m_pluginData.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_CANCELED);
    if (imageEditor && m_pluginData.exitCode() == ZYX_zox2::ZYX_QTAPP_EXIT_CODE_SUCCESS) {
        if (!m_resultPixelData || !PSHelper::copyToOutputBuffer(m_resultPixelData, m_pluginData))
            m_pluginData.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_FAILED);
        if (m_pluginData.exitCode() != ZYX_zox2::ZYX_QTAPP_EXIT_CODE_FAILED && !m_pluginData.serializeMap())
            m_pluginData.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_FAILED);
        if (m_pluginData.exitCode() == ZYX_zox2::ZYX_QTAPP_EXIT_CODE_SUCCESS && m_statisticHandler)
            m_statisticHandler->sendImageSavedStatistics(QStringLiteral("Buffer"));
    }
    return m_pluginData.exitCode();
}

QString CBaseApplication::crashFlagKey() const
{
    switch (applicationMode()) {
    case eStandaloneMode: return g_standaloneCrashFlag;
    case ePhotoshopMode: return g_pSCrashFlag;
    case eLightroomMode: return g_lRCrashFlag;
    case eApertureMode: return g_aPCrashFlag;
    default: break;
    }
    ZYX_ASSERT(false);
    return QString();
}

// Has to run before createCrashWatcher, whose flag key depends on the mode. An undefined mode is
// recorded as Unknown.
void CBaseApplication::setApplicationMode(EApplicationMode mode)
{
    m_applicationMode = mode;
    QString name = QStringLiteral("Unknown");
    switch (mode) {
    case eStandaloneMode: name = g_standaloneMode; break;
    case ePhotoshopMode: name = g_photoshopMode; break;
    case eLightroomMode: name = g_lrMode; break;
    case eApertureMode: name = g_apertureMode; break;
    default: break;
    }
    ZYX_zox2::setLastLaunchMode(name);
}

bool CBaseApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent*>(event)->file();
        ZYX_LOG('D', QStringLiteral("CApplication::event FileOpen event: ") + file);
        // initialize reads this list after processing the queued events; if it is not empty, it
        // replaces all arguments except the program path, options included.
        m_openedFiles.append(file);
        event->accept();
        return true;
    }
    return IApplicationInterface::event(event);
}

// The window is made on the first call and reused later, as when initialize shows it after a
// failed start because handed-over files are waiting.
QWidget* CBaseApplication::ensureMainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = createMainWindow();
        // Only starts make the window: the start's end at a lost display comes before the statics the
        // window made.
        endAtOnceOnExitFrom(this);
    }
    return m_mainWindow;
}

// The last call counts: false after an earlier true makes the run end as canceled.
void setImageSaved(bool saved)
{
    g_imageSaved = saved;
}

bool isImageSaved()
{
    return g_imageSaved;
}
