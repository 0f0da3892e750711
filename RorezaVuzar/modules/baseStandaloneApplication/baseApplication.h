#pragma once
// The application object: the single QApplication of the process, with what every launch mode
// needs. main builds it, calls initialize, then run, and destroys it.

#include "CBaseCorrectionGlobalData.h"
#include "applicationInterface.h"
#include "commandLine.h"
#include "windowStateStream.h"

#include "ProcessEngineTypes.h"
#include "zyximageproxy.h"

#include "utilsDll/applicationParametersHandler.h"
#include "utilsDll/pluginDataStructure.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

class CZoh25ApplicationCrashWatcher;
class MixpanelStatisticHandler;
class CRunningInstance;

class CBaseApplication : public IApplicationInterface, public ZYX_zox2::CApplicationParametersHandler_Abstract
{
    Q_OBJECT

public:
    // Result of initialize and of every launch mode's start: main turns it into an exit status or
    // runs the event loop.
    enum AppInitCode {
        eInitImageOpened = 1,
        eInitQuitStatus0 = 2,
        eInitQuitStatus1 = 3,
        eInitQuitStatus2 = 4,
        eInitReady = 5,
        eInitRefused = 6,
        eInitFailed = 7,
        eInitTerminate = 8,
    };

    CBaseApplication(int& argc, char** argv);
    ~CBaseApplication() override;

    // Throws "application mode must be defined at that point" while the mode is undefined.
    EApplicationMode applicationMode() const override;
    QWidget* mainWindow() const override { return m_mainWindow; }
    QString hostApplicationName() const override;
    ZYX_zox2::PhotoshopDataStructure* pluginDataStructure() override { return &m_pluginData; }
    QDateTime startDateTime() const override { return m_startDateTime; }
    bool isStartedWithFiles() const override { return m_startedWithFiles; }
    QString previousCrashFlagState() const override { return m_previousCrashFlagState; }
    bool isEnding() const override { return m_ending; }

    virtual void deminiaturizeMainWindow();
    // Parses the command line, starts the services every mode needs, fixes the launch mode and runs
    // the mode's start.
    virtual AppInitCode initialize(CZoh25ApplicationCrashWatcher* crashWatcherHolder);
    // True for names ending in .jpg, .jpeg, .tif or .tiff, without regard to case.
    virtual bool isSupportedImageFileType(const QString& path);
    virtual AppInitCode initLRwithMultipleSelection(const QStringList& files);
    virtual AppInitCode initLRwithPresetSelection(const QString& session) = 0;
    virtual AppInitCode initLRinBatchMode(const QStringList& files, const QString& session) = 0;
    virtual QWidget* createMainWindow() = 0;
    virtual void handleParameters(const StringsMap& parameters);
    // The forwarded arguments when there are any, else the process arguments; both start with the
    // application path.
    virtual QStringList commandLineArguments() const;

    // The event loop, then the exit code the exchange record carries: 0 when an image was saved,
    // 3 when none was, -1 when the hand-back to the image editor failed.
    int run();
    // What the start's or run's end does, for a process that ends from inside one of their waits
    // (processExit.h): the exit status, the hand-back, and the crash flag's record of a clean end. A
    // start cut short ends as a run that saved nothing, unless it was telling why it fails.
    int endFromInsideAWait();
    // A failed script run is about to kill the process (the runner's end of it): the result files say -1,
    // and the end is recorded as no crash, so that the next start offers no report of it.
    void answerFailedScriptRun();

    bool parseCmdParams(StringsMap& values, const QStringList& arguments, QStringList& freeArguments);
    void createCrashWatcher(CZoh25ApplicationCrashWatcher* crashWatcherHolder);
    // Every "~" stands for the home folder.
    void setResultXmlFilePath(const QString& path);
    const QString& resultXmlFilePath() const { return m_resultXmlFilePath; }
    const QString& exitCodeFilePath() const { return m_exitCodeFilePath; }

    bool isPluginMode() const { return applicationMode() != eStandaloneMode; }
    bool isSaveDialogAllowed() const { return !m_noSaveDialog; }
    // While the window's close is asked about, files that second starts hand over wait for the answer:
    // a window that closes takes none (their own starts open them), one that stays takes them.
    void holdHandOversForClose();
    void resumeHandOvers();
    // The files taken and not handed to the window yet go to it now.
    void collectHandOvers();
    // The window closes: no file is taken any more.
    void stopHandOvers();
    QTime startTime() const { return m_startTime; }
    QString crashFlagKey() const;
    // Stores the mode and records its name as the last launch mode.
    void setApplicationMode(EApplicationMode mode);
    QVariantMap& pluginWindowState() { return m_pluginWindowState; }
    MixpanelStatisticHandler* statisticHandler() const { return m_statisticHandler; }
    const CBaseCorrectionGlobalData* correctionGlobalData() const { return &m_correctionGlobalData; }
    CBaseCorrectionGlobalData* correctionGlobalData() { return &m_correctionGlobalData; }

    // The image editor's exchange, application side. pluginData and setPluginData carry the window
    // state's bytes (Base64 in the record) and do nothing outside the image-editor mode.
    ZyxImagePtr loadPluginImage();
    QByteArray pluginData() const;
    void setPluginData(const QByteArray& data);
    // The full-size result that run copies into the record.
    void setResultPixelData(const PixelDataPtr& pixels);
    PixelDataPtr resultPixelData() const;
    // Called with every image made from the record.
    virtual void onPluginImageLoaded(ZyxImagePtr image) = 0;

    // Engine start and stop, once per process.
    static void initializeEngine();
    static void releaseEngine();

protected:
    bool event(QEvent* event) override;
    // Called first by the most derived destructor: what runs after it (the engine's and the window's end,
    // the events the base's end still delivers) must not reach the derived part through the engine.
    void beginEnding() { m_ending = true; }

    AppInitCode initializeStandalone(const QStringList& files);
    AppInitCode initializePS(const StringsMap& parameters);
    AppInitCode initializeLR(const StringsMap& parameters, QStringList& files);
    // Creates the main window when there is none yet.
    QWidget* ensureMainWindow();
    void loopEnded();
    int runResult();
    // The start fails, and is about to tell the user why: an end during that message is the start's failure.
    void startFails() { m_startFails = true; }

    // Built first: the line-point pixmaps of the perspective tools.
    CBaseCorrectionGlobalData m_correctionGlobalData;
    bool m_noSaveDialog = false;
    ZYX_zox2::PluginDataStructure m_pluginData;
    ZyxImagePtr m_pluginImage;
    PixelDataPtr m_resultPixelData;
    MixpanelStatisticHandler* m_statisticHandler = nullptr;
    // This program answers later plain starts; null when another program does.
    CRunningInstance* m_runningInstance = nullptr;
    QString m_previousCrashFlagState;
    // The crash flag of this run, on main's stack.
    CZoh25ApplicationCrashWatcher* m_crashWatcher = nullptr;
    QString m_resultXmlFilePath;
    QWidget* m_mainWindow = nullptr;
    bool m_ending = false;
    bool m_startFails = false;
    EApplicationMode m_applicationMode = eUndefinedMode;
    QVariantMap m_pluginWindowState;
    QStringList m_openedFiles;
    QString m_exitCodeFilePath;
    QDateTime m_startDateTime;
    bool m_startedWithFiles = false;
    QTime m_startTime;
};

// Whether the image has been saved for the user or the host during this run.
void setImageSaved(bool saved);
bool isImageSaved();
