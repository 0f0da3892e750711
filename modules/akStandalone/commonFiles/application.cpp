/*
 * Sets up and tears down the application and ties the process engine, the saved state, the main
 * window and the start parameters together. The engine is made on first request and lives until
 * the application ends. Saving and recalling a state both go through a temporary undo command, so
 * the two share one map of states and one stream format. The Lightroom starts with several images
 * or a preset all end in the same refusal. Parameters must be handled before the main window is
 * created, because they can decide whether it gets its crash action.
 */
#include "application.h"

#include "CUndoController.h"
#include "applicationCrashWatcher.h"
#include "CProcessEngine.h"
#include "correctionModuleHost.h"
#include "crashReporter.h"
#include "mainWindow.h"
#include "mixpanelStatisticHandler.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDataStream>
#include <QFileInfo>

CApplication::CApplication(int& argc, char** argv)
    : CBaseApplication(argc, argv)
{
    ZYX_TRACE();
    ZYX_zox2::loadFonts();
}

CApplication::~CApplication()
{
    ZYX_TRACE();
    beginEnding();
    // The process engine goes first, before the module host and the main window.
    delete m_processEngine;
    m_processEngine = nullptr;
    CCorrectionModuleHost::releaseInstance();
}

// The application keeps ownership: callers must not delete the engine, and the destructor does.
IProcessEngine* CApplication::processEngine()
{
    if (!m_processEngine)
        m_processEngine = new CProcessEngine;
    return m_processEngine;
}

QByteArray CApplication::saveApplicationState()
{
    ZYX_TRACE();
    // The calibration module in use is part of the state: a recalled automatic correction needs it. Its
    // state names its picture, so that a recall on another picture takes the module only where it fits.
    QByteArray state;
    {
        CUndoCommand command(QStringLiteral("Fake command"));
        CUndoController::instance()->initializeCommand(&command);
        QDataStream out(&state, QIODevice::WriteOnly);
        // Must match the version set in restoreApplicationState(), or the bytes would be read back
        // in another layout.
        out.setVersion(QDataStream::Qt_4_8);
        out << command.afterStates();
    }
    return state;
}

void CApplication::restoreApplicationState(const QByteArray& state)
{
    ZYX_TRACE();
    StateMap before;
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_4_8);
    in >> before; // a map that cannot be read comes back empty
    // The recalled map is handed in as the command's earlier states, so undoing the command is
    // what applies it. The signal follows even when the map came back empty.
    CUndoCommand command(QStringLiteral("Fake command"));
    CUndoController::instance()->initializeCommand(&command, before);
    command.undo();
    emit appStateWasRestored();
}

CBaseApplication::AppInitCode CApplication::initLRwithMultipleSelection(const QStringList&)
{
    qDebug("Lightroom edit in... for multiple files");
    if (m_statisticHandler)
        m_statisticHandler->sendSessionStartedStatistics();
    return refuseMultipleImages();
}

CBaseApplication::AppInitCode CApplication::initLRwithPresetSelection(const QString&)
{
    return refuseMultipleImages();
}

CBaseApplication::AppInitCode CApplication::initLRinBatchMode(const QStringList&, const QString&)
{
    return refuseMultipleImages();
}

CBaseApplication::AppInitCode CApplication::refuseMultipleImages()
{
    startFails();
    ZYX_zox2::CMessageBox::warning(nullptr, g_appTitle,
                                   tr("This program cannot open several images at once."));
    return eInitFailed;
}

QWidget* CApplication::createMainWindow()
{
    auto* window = new CMainWindow(this, nullptr);
    window->setupControlsState(false);
    if (m_statisticHandler) {
        // These text-based connections are checked only at run time: a renamed signal or slot
        // still compiles, but the statistics stop.
        connect(window, SIGNAL(firstTimeShowed()), m_statisticHandler, SLOT(sendSessionStartedStatistics()));
        connect(window, SIGNAL(imageSaved(const QString&)), m_statisticHandler,
                SLOT(sendImageSavedStatistics(const QString&)));
    }
    if (isMakeCrashEnabled())
        window->addMakeCrashAction();
    return window;
}

void CApplication::handleParameters(const StringsMap& parameters)
{
    CBaseApplication::handleParameters(parameters);
    const auto script = parameters.constFind(QStringLiteral("script"));
    // A path to no existing file is passed over and the start goes on without a script.
    if (script != parameters.constEnd() && QFileInfo::exists(script.value())) {
        if (ZYX_zox2::isCrashReportSent())
            disableCrashReporter();
        ZYX_zox2::CScripting::getInstance()->setPathToScript(script.value());
        ZYX_zox2::CScripting::getInstance()->setBeforeFailureEnd([this] { answerFailedScriptRun(); });
    }
    // A missing parameter gives an empty string and leaves the flag as it is; "TRUE" sets it, "1"
    // does not.
    if (parameters.value(QStringLiteral("mkcrm")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        m_makeCrash = true;
}

bool CApplication::isMakeCrashEnabled() const
{
    // The start parameter wins; the setting is read only without it.
    if (m_makeCrash)
        return true;
    return ZYX_zox2::getSettingsChoice(QStringLiteral("crashForceRegisterKey"), false);
}
