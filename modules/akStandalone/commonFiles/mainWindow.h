#pragma once
// The application's main window: the views of the opened image (single, or before and after side by
// side, or the start page), the correction palettes and the loupe in two docks, menus and tool bars,
// full screen, and the document flows of its base.
//
// The class is spread over files by concern:
//   mainWindow.cpp              construction and the wiring of every action
//   mainWindowForm.*            the form: every action, menu, tool bar, dock, page and widget
//   mainWindowViews.cpp         view switching, size labels, screen modes, docks
//   mainWindowState.cpp         UI state for undo, layout settings
//   mainWindowCommands.cpp      events and the commands that are not open or save
//   mainWindowDocumentFlows.cpp opening, saving, the controls switch, the image editor's hand-back
//   mainWindowSnapshots.cpp     snapshot, reset-all, undo and redo commands
//   mainWindowScriptSlots.cpp   what automation scripts reach, and the view and scene handlers

#include "baseMainWindow.h"
#include "mainWindowForm.h"

#include "ICorrectionModuleInterface.h"

#include "utilsDll/nativeWindow.h"
#include "utilsDll/scriptRead.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QScriptValue>
#include <QSize>
#include <QTime>

#include <memory>

namespace ZYX_zox2 {
class CAboutDlg;
}
class CBaseGraphicsScene;
class CBaseGraphicsView;
class CBeforeAfterView;
class CCheckForUpdateManager;
class CRecentFiles;
class CDockWidget;
class IProcessEngine;
class QKeyEvent;
class QMouseEvent;
class QShortcut;
class QThreadPool;
class QToolButton;

class CMainWindow : public CBaseMainWindow, public CWindowFullScreenModeSwitchHandler_Abstract
{
    Q_OBJECT

public:
    CMainWindow(CBaseApplication* application, QWidget* parent);
    ~CMainWindow() override;

    // IMainWindowInterface
    int availableDockHeight() override;
    void setClosingEnabled(bool enabled) override;
    bool isNotInCropCorrection() override;
    QList<IViewInterface*> previewViews() override;
    bool isHandToolActive() override;

    // The window's own UI state for undo steps: the view page and the focus widget.
    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }
    QString id() override;
    // Restores the widget tree's state, then lets the settings column lay out again.
    void restoreUiState(const QByteArray& bytes, bool flag);

    // Operations the base's flows call.
    void setupControlsState(bool enable) override;
    void doSetControlsEnabled(bool force, bool enable) override;
    void doResetBeforeOpen() override;
    bool doOpenFilesInBatchMode(const QStringList& files) override;
    bool doOpenFile(const QString& path) override;
    bool doReadFileAhead(const QString& path) override;
    bool doOpenImage(ZyxImagePtr image, const CWindowState& state) override;
    void showStartPage() override;
    bool doSaveImageToPS() override;
    bool doSaveFile(const QString& path, int format) override;
    void setPictureChanged(bool changed) override;
    bool isPictureChanged() const override;
    void changeCaption(const QString& caption) override;
    CWindowState doGetWindowState() const override;
    void doSetWindowState(const CWindowState& state) override;
    void saveSettings() override;
    bool isPictureHeldByTool() const override { return m_toolActive; }
    bool isToolChangePending() override;
    void closeOpenTool(bool apply) override;
    void documentSavedAs(const QString& path) override;

    // Layout settings, read on the first show.
    void loadSettings();
    // Menus and commands of the launch mode: the plug-in modes open and save through their host.
    void setupAppModeUI();
    // The "Make Crash" command, for trying crash reporting.
    void addMakeCrashAction();

    bool isSingleMode() const;
    // Whether the key, sent to a widget of this window, is the shortcut of one of its offered commands.
    bool isCommandShortcut(QObject* watched, const QKeyEvent* key) const;
    // Why the command is greyed out, for a user who pressed its key; empty while there is nothing to tell
    // (a flow under way drops keys as greyed controls do).
    QString whyGreyed(const QAction* action) const;
    QList<CDockWidget*> getAllDocks() const;
    QList<QWidget*> getNonFloatingDocks() const;
    QList<QWidget*> getVisibleDocks() const;

    const Ui_MainWindow& form() const { return m_ui; }
    CBaseGraphicsScene* initialScene() const { return m_initialScene; }
    CBaseGraphicsScene* resultScene() const { return m_resultScene; }

signals:
    void keyPressedSignal(QKeyEvent* event);
    void keyReleasedSignal(QKeyEvent* event);
    void resizeSignal();
    void toolStateIsChanged(bool isAnyToolActive);
    void updateCropSizeLabelUnits();
    void firstTimeShowed();
    void imageSaved(QString format);

public slots:
    // View switches without an undo step (open flow, undo).
    void onViewSingle();
    void onViewDouble();
    void showHideDockWidget(bool show);
    void onRotateLeft();
    void onRotateRight();
    ZYX_SCRIPT_READ bool isSaveEnabled();
    // The preferences changed the preview background: re-read it.
    void setBackgroundColor(int grey);

    // The desktop switched the window into or out of full screen.
    void onFullScreenMode() override;
    void onNormalScreenMode() override;

    // Snapshot and reset-all commands.
    void onTakeSnapshot();
    void onRestoreSnapshot();
    void onResetAll();

    // For automation scripts.
    ZYX_SCRIPT_READ [[nodiscard]] int getAppStartupTime();
    bool movePoint(QString name, int x, int y);
    bool movePointNormalized(QString name, QString sourceImagePath, float x, float y);
    ZYX_SCRIPT_READ QScriptValue getPointPosition(QString name);
    void scriptSliderUndoHelper(const QString& sliderName);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Engine processing.
    void onStartImageProcessing();
    void onFinishImageProcessing();
    // The engine's failures start flows of the window's own (a message, the picture closed or its last
    // step undone): they come through the flow gate as the user's commands do, and act only on the
    // picture they came for.
    void onImageProcessingError(int errorCode);
    // The opened file showed its first scans, but the rest cannot be decoded: the engine has let the
    // picture go; the window says why and shows the start page.
    void onFullImageLoadFailed();
    void onInitialImageSizeChanged(const QSize& size);
    void onCEParamsChanged();
    void onTilesOutdated();
    void onCorrectionOrModuleStateIsChanged();

    // Views and scenes.
    void onAfterSceneRectChanged(const QRectF& rect);
    void onMousePressInView(QMouseEvent* event, IViewInterface* view);
    void onMouseReleaseInView(QMouseEvent* event, IViewInterface* view);
    void onAfterViewIsSwithedToThisScene();
    void onAfterViewIsSwithedToOtherScene();
    void onViewSingleManually();
    void onViewDoubleManually();
    void onShowImageSizePropertyIsChanged();

    // Commands.
    void onUndo();
    void onRedo();
    void onPreferences();
    void onChangeScreenMode();
    void onScreenModeChanged();
    void onExitFullScreenModeShortcut();
    void onShowOrHideDockWidget();
    void onPinUnpinDockWidget();
    void onDockTopLevelChanged();
    void onOnlineUserGuide();
    void onGettingStarted();
    void onVisitWebSite();
    void onToggleGridOverlay();
    void onCropTool();
    void onRecentFileClick(QString filePath);
    void on_actionAbout_triggered();
    void onAboutDlgClosed();
    void onMakeCrash();
    // For developers: the style sheets read again from the source tree. Reached by name only.
    void onUpdate_qss();

private:
    IProcessEngine* engine() const;
    // Whether the picture differs from the file as last opened or saved: the engine finds its corrections
    // changed and the undo history stands elsewhere than at the step of that open or save.
    bool isPictureChangedSinceSave() const;
    // The flows of the engine's failures (see onFullImageLoadFailed, onImageProcessingError), run through
    // the flow gate while the picture shown now is still shown.
    void runForThisPicture(void (CMainWindow::*flow)());
    void closePictureThatFailedToLoad();
    void tellProcessingError();
    // A save of a picture whose full pixels failed to decode (the engine has let it go, or drops the
    // save with it): the user is told once that nothing was saved, and the picture's close that waits
    // for the save says nothing more. False when the picture is whole.
    bool refuseSaveOfUnreadPicture();
    // What the open left out of the picture's metadata is lost to every save of it: the user hears of it
    // when the picture opens, and a save of the standalone program asks first (false: the user keeps the
    // picture unsaved). A photo library's save asks nothing, as it asks nothing else, and goes on: the
    // log says what the file lacks (the library keeps its own record of the photograph's data).
    void tellLeftOutMetadata();
    // Told over the window: an open before the window shows (a start with the file) tells once it shows.
    void tellLeftOutMetadataOnceShown();
    bool confirmSaveWithoutLeftOutMetadata(const QString& path, bool jpeg);
    void logSaveWithoutLeftOutMetadata(bool jpeg);
    // After a save failed since its file held metadata otherwise than the question before it said: the
    // sentence that names what differed, the first few and how many more; else nothing.
    QString unsaidMetadataOfFailedSave() const;

    // A write of the settings that could not be completed (logged with its reason): the user hears of it,
    // once until a write is completed again. A script run has nobody to tell; its log says it.
    void tellSettingsNotSaved();

    // Construction steps.
    void setupActions();
    void initSettingsDockButtons();
    void initKeyboardWays();
    void initFullScreenButton();
    void loadViewBackground();
    void initGraphicsViews();
    void initLoupe();
    void initRecentFiles();
    void initViewToolBar();
    void initDockWidgets();
    void setupDockWidgetsWidth();
    void initScripting();

    // Views and screen modes.
    void updateImageSizeLabels();
    void layoutPairHalf(QWidget* page, QWidget* view, QWidget* sizeStrip, bool showSize);
    bool isInFullScreen() const;
    void updateFullScreenActionText();
    // Escape is the window's while it is in full screen or a tool is open.
    void updateEscapeShortcut();
    // Shows a web page in the user's browser, or tells the user why it cannot.
    void openWebPage(const QString& address);
    void adjustFullScreenButtonPos();
    void adjustShowOrHideSettingsButtonAndActionsState();

    // Document flows and snapshots.
    // After the controls come back: the commands that need an image, a change or a snapshot file.
    void applyDocumentActionStates();
    // Save, Save As, Close and the rotations wait while a tool is open.
    void lockCommandsForTool();
    // The recall button and command: enabled while the snapshot file holds a snapshot, its time in the
    // tool tip. The file is judged by its size and its count, not read.
    void updateRecallControls();
    // One of the settings dock's title buttons (Reset all, Recall, snapshot), offered or not (the
    // commands' greying takes them all back with the menus).
    void offerTitleButton(QToolButton* button, bool offered);

    // Commands.
    // A command that turns the picture or puts its corrections back (a turn, Reset all, Undo, Redo, a
    // recall) takes the engine's image-processing lock, which a render holds to its end: it first waits
    // for the render under way, the event loop turning and the user's input held back as in a flow, with
    // the commands greyed meanwhile.
    void waitForTheRender();
    bool doImageRotation(bool right);
    void restoreHandTool();
    // Undoes the open perspective or horizon tool's steps back to the one at which it was opened; false
    // for another tool or when that step is no longer in the history.
    bool dropOpenToolChange();

    Ui_MainWindow m_ui;
    // The launch mode, fixed before the window is made.
    bool m_pluginMode = false;

    // Document state.
    bool m_pictureChanged = false;
    QString m_currentToolPaneId;
    QSize m_initialImageSize{-1, -1};
    QSize m_resultImageSize{-1, -1};
    bool m_otherScene = false;
    bool m_toolActive = false;
    // The history's step at which the open tool was opened; -1 when that step is no longer in the history.
    int m_toolOpenedAtStep = -1;
    // The history's step once the command that opened the open tool has moved it (its own step, or the undo
    // or redo that brought the tool back): only steps beyond it are changes made in the tool. -1 when
    // unknown.
    int m_toolSettledAtStep = -1;
    // True from the tool's opening until the first step after it or the command's return to the event loop.
    bool m_toolOpening = false;
    // The open tool's module state when its pane opened: the tool holds a change while its state differs.
    QByteArray m_toolStateAtOpening;
    bool m_initialProcessingDone = false;
    bool m_openErrorShown = false;
    // While a picture whose first processing failed is being closed (the close may wait for the engine).
    bool m_closingFailedPicture = false;
    bool m_snapshotTaken = false;
    // Counts the pictures the window has shown: a failure of one that has gone meanwhile is not acted on.
    int m_pictureNumber = 0;
    // The picture whose full pixels failed to decode, by its number; -1 for none.
    int m_unreadPicture = -1;
    // The picture, by its number, whose left-out metadata waits for the window to show; -1 for none.
    int m_leftOutMetadataUntold = -1;

    // Scenes and views.
    CBaseGraphicsScene* m_resultScene = nullptr;
    CBaseGraphicsScene* m_initialScene = nullptr;
    QList<IViewInterface*> m_previewViews;
    CBeforeAfterView* m_currentView = nullptr;

    // Settings dock title buttons.
    QToolButton* m_resetAllButton = nullptr;
    QToolButton* m_recallButton = nullptr;
    // The recall's read of the snapshot file: a thread of its own, so a slow disk holds no pool the GUI
    // thread waits for.
    QThreadPool* m_snapshotReads = nullptr;
    QToolButton* m_snapshotButton = nullptr;
    QString m_recallButtonToolTip;

    // The recent-files menu, which also provides the start page's list, and the update check; both
    // children of the window.
    CRecentFiles* m_recentFiles = nullptr;
    CCheckForUpdateManager* m_updateManager = nullptr;

    // Screen modes.
    QToolButton* m_fullScreenButton = nullptr;
    QIcon m_enterFullScreenIcon;
    QIcon m_leaveFullScreenIcon;
    QByteArray m_normalGeometry;
    bool m_wasMaximized = false;
    QShortcut* m_escapeShortcut = nullptr;

    // Events and commands.
    bool m_firstShow = true;
    QTime m_firstShowTime;
    QPointer<ZYX_zox2::CAboutDlg> m_aboutDlg;
    bool m_viewPressed = false;
    bool m_spaceHand = false;
    // Where the keys were when F6 took them to an open tool's handles: Escape gives them back there.
    QPointer<QWidget> m_keysBeforeHandles;
    int m_handToolRestoreState = 2;
    static bool s_gridOverlay;

    QList<ICorrectionModuleInterfacePtr> m_modules;
};
