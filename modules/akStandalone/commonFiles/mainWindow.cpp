/*
 * Builds the main window and wires its parts together. The constructor fills the form, then runs
 * the helper steps in a fixed order: title buttons before the keys that press them, scenes before
 * the views and the loupe that show them, correction modules before the palette that lists them.
 * User actions go to window slots or through the base's command gate, while the engine reports
 * back through signals. Zoom, hand tool, undo and module host are shared instances reached through
 * instance(), so the destructor has to detach the window from those that outlive it.
 */
#include "mainWindow.h"

#include "AnamorphosisCorrection.h"
#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "checkForUpdateManager.h"
#include "CropCorrection.h"
#include "DistortionCorrection.h"
#include "HandTool.h"
#include "HorizonCorrection.h"
#include "IProcessEngine.h"
#include "KeystoningCorrection.h"
#include "RecentFiles.h"
#include "RecentFilesWidget.h"
#include "ShadowPage.h"
#include "ZoomComboBox.h"
#include "ZoomController.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "dockWidget.h"
#include "loupeWidget.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/storedNumber.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace {

// The form of Ctrl+Meta+F that reads Command+Control+F on the Mac.
const QKeySequence fullScreenShortcut(Qt::CTRL | Qt::META | Qt::Key_F);

// The zoom panels belong to the zoom controller, which outlives the window: they sit in holders of the
// window's own, since a tool bar's widget action deletes the widget it carries.
QWidget* zoomPanelHolder(QWidget* parent, QWidget* panel)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the panel a child of the holder, so deleting the holder would delete the
    // panel with it. The window's destructor therefore takes both panels out first.
    layout->addWidget(panel);
    return holder;
}

} // namespace

// One value for the whole process, not one per window.
bool CMainWindow::s_gridOverlay = false;

// A null application is accepted: it counts as standalone, and the node pixmaps are then null too.
// The order of the steps below matters, as several use what an earlier one left in a member.
CMainWindow::CMainWindow(CBaseApplication* application, QWidget* parent)
    : CBaseMainWindow(application, parent)
{
    ZYX_TRACE();
    // Read before the helper steps, because initRecentFiles(), initViewToolBar() and the choice of
    // the first page branch on it.
    m_pluginMode = application && application->isPluginMode();
    m_ui.setupUi(this);
    // Has to run before initKeyboardWays(), which gives m_resetAllButton its key.
    initSettingsDockButtons();
    initKeyboardWays();
    m_recentFiles = new CRecentFiles(this, this);
    m_ui.recentFilesWidget->setProvider(m_recentFiles);
    // The start page's request to open a file takes the same gated route as the Open command in
    // setupActions().
    connect(m_ui.recentFilesWidget, &CRecentFilesWidget::openOtherFile, this,
            [this] { runCommand([this] { saveOldAndOpenNewFile(); }); });
    m_ui.bottomToolBar->hide();
    m_updateManager = new CCheckForUpdateManager(this);
    // Asking for winId() makes Qt create the native window at once, so the Mac calls have a handle
    // although the window has not been shown yet.
    MacOSSetFullscreenCapable(long(winId()), this);
    MacOSSetBehaviorForExpose(long(winId()));
    m_ui.horizontalLayout->insertSpacing(1, 10);
    // The index counts the spacing inserted just before: place 5 now is the place in front of the
    // item the form had at index 4.
    m_ui.horizontalLayout->insertSpacing(5, 10);
    m_ui.correctionToolPane->setProperty("isPluginMode", m_pluginMode);
    setupActions();
    setAcceptDrops(true);
    setWindowTitle(g_appTitle);
    m_ui.correctionToolPane->hide();
    // No picture yet: the palettes wait for one.
    m_ui.settingsWidget->setEnabled(false);
    initFullScreenButton();
    // From here on this window's eventFilter() sees the events of all objects in the GUI thread,
    // even during the rest of the construction, until the destructor removes it.
    qApp->installEventFilter(this);

    // There are two scenes for three views: the single view and the After view share the result
    // scene, and the Before view has the initial one. Both are children of the window.
    m_resultScene = new CBaseGraphicsScene(false, this);
    connect(m_resultScene, &QGraphicsScene::sceneRectChanged, this, &CMainWindow::onAfterSceneRectChanged);
    m_initialScene = new CBaseGraphicsScene(true, this);
    // May be null. The signal connections and the engine's place in the undo steps are then left
    // out, while the controllers and views are handed the null pointer.
    IProcessEngine* processEngine = engine();
    loadViewBackground();
    // Needs both scenes, and fills m_previewViews, which the hand tool's loop below goes through.
    initGraphicsViews();

    CZoomController* zoom = CZoomController::instance();
    zoom->setProcessEngine(processEngine);
    zoom->addView(m_ui.graphicsViewSingle, CZoomController::FitToZoomPriorityMain);
    zoom->addView(m_ui.graphicsViewDBefore, CZoomController::FitToZoomPriorityMain);
    zoom->addView(m_ui.graphicsViewDAfter, CZoomController::FitToZoomPriorityBoundOnly);

    CHandTool* hand = CHandTool::instance();
    hand->setProcessEngine(processEngine);
    hand->setActions(m_ui.actionHandTool, m_ui.actionFastPreview);
    for (IViewInterface* view : m_previewViews)
        hand->addView(view);

    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    if (processEngine) {
        // The engine is reached through an interface, so its signals are connected by name on the
        // QObject behind it. Such names are checked only at run time: a renamed signal or slot
        // still compiles, and the connection is then simply missing, with a warning in the log.
        QObject* engineObject = processEngine->getQObject();
        connect(engineObject, SIGNAL(processingStarted()), this, SLOT(onStartImageProcessing()));
        connect(engineObject, SIGNAL(processingError(int)), this, SLOT(onImageProcessingError(int)));
        connect(engineObject, SIGNAL(fullImageLoadFailed()), this, SLOT(onFullImageLoadFailed()));
        connect(engineObject, SIGNAL(processingFinished()), this, SLOT(onFinishImageProcessing()));
        connect(engineObject, SIGNAL(initialImageSizeChanged(QSize)), this, SLOT(onInitialImageSizeChanged(QSize)));
        connect(engineObject, SIGNAL(ceParamsChanged()), this, SLOT(onCEParamsChanged()));
        connect(engineObject, SIGNAL(tilesOutdated()), this, SLOT(onTilesOutdated()));
    }
    connect(host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, this,
            &CMainWindow::onCorrectionOrModuleStateIsChanged);

    // Comes after the scenes exist, since the loupe is given both of them.
    initLoupe();
    // The scenes are taken from the views, so initGraphicsViews() must have set them: Before
    // yields the initial scene, After the result scene.
    host->initialize(m_ui.graphicsViewDBefore->scene(), m_ui.graphicsViewDAfter->scene());
    // With the loop further down, m_modules and the host receive the modules in the same order:
    // distortion, anamorphosis, horizon, keystoning, crop.
    m_modules << ICorrectionModuleInterfacePtr(new CDistortionCorrection(DistortionModuleNumber))
              << ICorrectionModuleInterfacePtr(new CAnamorphosisCorrection(AnamorphosisModuleNumber));
    for (const ICorrectionModuleInterfacePtr& module : m_modules)
        host->addCorrectionModule(module);

    CUndoController* undo = CUndoController::instance().get();
    undo->setProcessEngine(processEngine);
    // An undo step gathers its state from the parties registered here: the window's own UI state,
    // the engine if there is one, and the host of the corrections. The cast picks the base class
    // through which the window is registered.
    undo->addSerializable(static_cast<SerializableUiImpl*>(this));
    if (processEngine)
        undo->addSerializable(processEngine);
    undo->addSerializable(host);

    CBaseCorrectionGlobalData* nodePixmaps = application ? application->correctionGlobalData() : nullptr;
    auto horizon = ICorrectionModuleInterfacePtr(new CHorizonCorrection(nodePixmaps, HorizonModuleNumber));
    auto keystoning = ICorrectionModuleInterfacePtr(new CKeystoningCorrection(nodePixmaps, KeystoningModuleNumber));
    // The raw pointer is kept only because the connect below needs the concrete type. The smart
    // pointer on the next line takes the object over, so it must not be deleted through this one.
    auto* crop = new CCropCorrection(CropModuleNumber);
    auto cropModule = ICorrectionModuleInterfacePtr(crop);
    connect(this, &CMainWindow::updateCropSizeLabelUnits, crop, &CCropCorrection::onUpdateCropSizeLabelUnits);
    for (const ICorrectionModuleInterfacePtr& module : {horizon, keystoning, cropModule}) {
        m_modules << module;
        host->addCorrectionModule(module);
    }

    // The Before view is initialized without the module host, unlike the two views of the result.
    m_ui.graphicsViewDBefore->initialize(false, this, processEngine);
    m_ui.graphicsViewDAfter->initialize(false, host, this, processEngine);
    m_ui.graphicsViewSingle->initialize(false, host, this, processEngine);
    // The casts give the braced list one element type, without which the loop would not compile:
    // two of the views are of a derived class.
    for (CBaseGraphicsView* view : {static_cast<CBaseGraphicsView*>(m_ui.graphicsViewSingle),
                                    static_cast<CBaseGraphicsView*>(m_ui.graphicsViewDAfter),
                                    m_ui.graphicsViewDBefore}) {
        connect(view, &CBaseGraphicsView::moveCentersToPointOfScene, hand, &CHandTool::onMoveCentersToPointOfScene);
    }

    initRecentFiles();
    initViewToolBar();
    // Placed after the last addCorrectionModule(), so that the list handed to the palettes holds
    // all five modules.
    m_ui.settingsWidget->addCorrectionModules(host->correctionModules(), host);
    initDockWidgets();
    ZYX_zox2::setCustomStyleSheet(this, false, QString());
    // Called directly to bring the size strips and the geometry of the two halves to the stored
    // setting before the first show.
    onShowImageSizePropertyIsChanged();
    if (processEngine)
        connect(processEngine->getQObject(), SIGNAL(trasformOutParamsSignalWasSent()), undo, SLOT(onUpdateLastCommand()));
    initScripting();
    // A write of the program's own settings that cannot be completed is told over the window, after the
    // write: the store calls from inside it, and maybe from another thread.
    ZYX_zox2::setSettingsWriteFailureListener([this](const QString&) {
        // The queued call runs in the window's own thread from its event loop. If the window is
        // destroyed before that, Qt drops the call.
        QMetaObject::invokeMethod(this, &CMainWindow::tellSettingsNotSaved, Qt::QueuedConnection);
    });

    // In plug-in mode the picture comes from the host program, so the window starts on the view
    // that will show it and not on the page that offers files.
    if (m_pluginMode) {
        onViewSingle();
    } else {
        showStartPage();
    }
}

// Undoes what ties the window to objects that live longer than it. Child widgets are deleted only
// after this body, in the base destructors, so the zoom panels must leave their holders here to
// survive.
CMainWindow::~CMainWindow()
{
    // The listener captured this window, and settings can still be written once the window is
    // gone.
    ZYX_zox2::setSettingsWriteFailureListener({});
    MacOSOnFullScreenModeSwitchHandlerDeleted();
    qApp->removeEventFilter(this);
    // The zoom panels belong to the zoom controller, which outlives the window.
    CZoomController::instance()->comboWidget()->setParent(nullptr);
    CZoomController::instance()->sliderWidget()->setParent(nullptr);
    // Qt would cut these connections itself, but only in the QObject destructor, when this class's
    // own members no longer exist. A signal arriving in between would reach a half-destroyed
    // window.
    CHandTool::instance()->disconnect(this);
}

IProcessEngine* CMainWindow::engine() const
{
    return getProcessEngine();
}

// Works in an order to keep: shortcuts first, then the tool tips that quote them, then the
// starting states, and last the connections. Actions are also added to the window itself so that
// their keys do not depend on a visible menu.
void CMainWindow::setupActions()
{
    // Qt reads Ctrl in these sequences as the Command key on the Mac, so "Ctrl+," is Command and
    // comma there.
    m_ui.action_Preferences->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    m_ui.actionFit->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    m_ui.actionZoom_Default->setShortcut(QKeySequence(QStringLiteral("Ctrl+1")));
    m_ui.actionOnline_User_Guide->setShortcut(QKeySequence(QStringLiteral("Ctrl+/")));
    m_ui.actionUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    m_ui.actionRedo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    m_ui.actionFull_Screen->setShortcut(fullScreenShortcut);

    // A second key for the guide beside Ctrl+/ on the action itself. On keyboards where the
    // question mark is Shift and slash, the same key then works with or without Shift.
    auto* helpShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+?")), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(helpShortcut, &QShortcut::activated, m_ui.actionOnline_User_Guide, &QAction::trigger);
    m_ui.action_Exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    m_escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_escapeShortcut, &QShortcut::activated, this, &CMainWindow::onExitFullScreenModeShortcut);
    // Escape leaves full screen or an open tool; elsewhere it belongs to the focused widget.
    m_escapeShortcut->setEnabled(false);

    // The menu items' texts carry their accelerators and ellipses, which a tool tip leaves out; a tool tip
    // is in sentence case, where the menu item is in title case.
    m_ui.actionToolBarOpen->setToolTip(ZYX_zox2::toolTipWithShortcut(m_ui.action_Open->text(), m_ui.action_Open->shortcut()));
    m_ui.actionToolBarSaveAs->setToolTip(ZYX_zox2::toolTipWithShortcut(tr("Save as"), m_ui.actionSave_As->shortcut()));
    m_ui.action_Exit->setText(tr("&Exit"));
    m_ui.actionAbout->setText(tr("&About"));
    m_ui.action_Preferences->setText(tr("&Preferences"));

    for (QAction* action : {m_ui.actionFit, m_ui.actionZoom_Default, m_ui.actionFastPreview, m_ui.actionHandTool,
                            m_ui.actionGridOverlay, m_ui.actionRotate_Left, m_ui.actionRotate_Right})
        ZYX_zox2::appendShortcutToActionToolTip(*action);
    // Copied after the loop above, so the text already includes the key of the grid command.
    m_ui.actionToggleGridOverlay->setToolTip(m_ui.actionGridOverlay->toolTip());
    ZYX_zox2::appendShortcutToActionToolTip(*m_ui.actionCrop);
    // Ctrl+D toggles between the two views.
    m_ui.actionViewSingle->setToolTip(
        ZYX_zox2::toolTipWithShortcut(m_ui.actionViewSingle->toolTip(), QKeySequence(Qt::CTRL | Qt::Key_D)));
    // The tool bar's buttons never take the keyboard: each layout has a key of its own, named in its tip.
    m_ui.actionViewSingle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_ui.actionViewDouble->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    for (QAction* layout : {m_ui.actionViewSingle, m_ui.actionViewDouble})
        ZYX_zox2::appendShortcutToActionToolTip(*layout);

    auto* views = new QActionGroup(this);
    views->setExclusive(true);
    views->addAction(m_ui.actionViewDouble);
    views->addAction(m_ui.actionViewSingle);

    // Nothing is open at this point. applyDocumentActionStates() decides about the commands that
    // need a picture, a change or a snapshot once the controls come back.
    m_ui.action_Save->setEnabled(false);
    m_ui.saveButton->setEnabled(false);
    m_ui.action_Close->setEnabled(false);
    m_ui.actionTake_Snapshot->setEnabled(false);
    m_ui.actionRestore_Snapshot->setEnabled(false);
    connect(m_ui.actionTake_Snapshot, &QAction::triggered, this, &CMainWindow::onTakeSnapshot);
    // Restoring a snapshot goes through the flow gate like opening and saving, whereas taking one
    // is connected directly.
    connectCommand(m_ui.actionRestore_Snapshot, [this] { onRestoreSnapshot(); });

    // Shortcuts of the window's own actions work while the menu bar is hidden (full screen, plug-in modes).
    addActions(m_ui.menuBar->actions());
    // The menu bar's own actions are just the menu titles, so the entries of each menu are added
    // as well. The loop goes one level deep: entries of a nested menu are not added by it.
    for (QMenu* menu : {m_ui.menu_File, m_ui.menu_Edit, m_ui.menu_Display, m_ui.menu_Help})
        addActions(menu->actions());
    addAction(m_ui.actionCrop);
    addActions({m_ui.actionViewSingle, m_ui.actionViewDouble});
    QUndoStack* stack = CUndoController::instance()->undoStack();
    addAction(m_ui.actionUndo);
    // The stack emits canUndoChanged and canRedoChanged only when the answer changes, so the
    // starting state of an empty history is set by hand here and for redo below.
    m_ui.actionUndo->setEnabled(false);
    connect(stack, &QUndoStack::canUndoChanged, m_ui.actionUndo, &QAction::setEnabled);
    addAction(m_ui.actionRedo);
    m_ui.actionRedo->setEnabled(false);
    connect(stack, &QUndoStack::canRedoChanged, m_ui.actionRedo, &QAction::setEnabled);
    // Undo and redo to or past the step the file was opened or saved at change what Save and Close find.
    connect(stack, &QUndoStack::cleanChanged, this, [this] { setPictureChanged(isPictureChangedSinceSave()); });
    // The first move of the history after a tool opened belongs to the opening: the step its command
    // records, or the undo or redo that brought the tool back. A drag made before the event loop turned
    // again (a hurried hand) is a change in the tool.
    connect(stack, &QUndoStack::indexChanged, this, [this](int index) {
        // Example: a tool opens at step 4 and its command moves the history to 5. The flag is
        // still set, so 5 is stored as the settled step and the flag cleared; a drag that moves on
        // to 6 leaves the 5 alone and counts as a change made in the tool.
        if (m_toolOpening)
            m_toolSettledAtStep = index;
        m_toolOpening = false;
    });

    // The commands that open, save, close or replace the picture go through the window's flow gate.
    connectCommand(m_ui.action_Open, [this] { saveOldAndOpenNewFile(); });
    connectCommand(m_ui.action_Save, [this] { saveOpenedFile(); });
    connectCommand(m_ui.actionSave_As, [this] { saveOpenedFileAsSlot(); });
    connectCommand(m_ui.action_Close, [this] { closeOpenedFile(); });
    connectCommand(m_ui.action_Exit, [this] { closeApp(); });
    connect(m_ui.actionUndo, &QAction::triggered, this, &CMainWindow::onUndo);
    connect(m_ui.actionRedo, &QAction::triggered, this, &CMainWindow::onRedo);
    connect(m_ui.action_Preferences, &QAction::triggered, this, &CMainWindow::onPreferences);
    connect(m_ui.actionFull_Screen, &QAction::triggered, this, &CMainWindow::onChangeScreenMode);
    connect(m_ui.actionHide_Controls, &QAction::triggered, this, &CMainWindow::onShowOrHideDockWidget);
    connect(m_ui.actionToggleGridOverlay, &QAction::triggered, this, &CMainWindow::onToggleGridOverlay);
    connect(m_ui.actionOnline_User_Guide, &QAction::triggered, this, &CMainWindow::onOnlineUserGuide);
    connect(m_ui.actionGetting_started, &QAction::triggered, this, &CMainWindow::onGettingStarted);
    connect(m_ui.actionVisit_web_site, &QAction::triggered, this, &CMainWindow::onVisitWebSite);
    connect(m_ui.actionCheck_for_updates, &QAction::triggered, m_updateManager,
            &CCheckForUpdateManager::onForceCheckForUpdate);
    // The tool bar's Open and Save As have no flow of their own: they trigger the menu's actions
    // and so pass the same gate.
    connect(m_ui.actionToolBarOpen, &QAction::triggered, m_ui.action_Open, &QAction::trigger);
    connect(m_ui.actionToolBarSaveAs, &QAction::triggered, m_ui.actionSave_As, &QAction::trigger);
    // A layout chosen by the user goes to the Manually slots. onViewSingle() and onViewDouble()
    // serve the open flow and undo, and make no undo step.
    connect(m_ui.actionViewSingle, &QAction::triggered, this, &CMainWindow::onViewSingleManually);
    connect(m_ui.actionViewDouble, &QAction::triggered, this, &CMainWindow::onViewDoubleManually);
    // The hand tool connects its two actions itself (CHandTool::setActions).
    connect(m_ui.actionCrop, &QAction::triggered, this, &CMainWindow::onCropTool);
    connect(m_ui.pushButtonHelp, &QPushButton::clicked, m_ui.actionOnline_User_Guide, &QAction::trigger);
    connect(m_ui.pushButtonPreferences, &QPushButton::clicked, m_ui.action_Preferences, &QAction::trigger);
    // Cancel is the Exit command under another label, so it takes the gated closeApp() flow too.
    connect(m_ui.cancelButton, &QPushButton::clicked, m_ui.action_Exit, &QAction::trigger);
    connect(m_ui.saveButton, &QPushButton::clicked, m_ui.action_Save, &QAction::trigger);
}

// Makes the three buttons in the settings dock's title and leaves them disabled, as no picture is
// open yet. Recall and snapshot only trigger menu actions, while Reset all calls its slot
// directly.
void CMainWindow::initSettingsDockButtons()
{
    CDockWidget* dock = m_ui.dockWidgetSettings;
    if (!dock)
        return;
    const QSize size(14, 14);
    m_resetAllButton = dock->addTitleButton(size, tr("Reset all corrections") + QLatin1Char(' '),
                                            QStringLiteral("resetAllCorrections"));
    connect(m_resetAllButton, &QToolButton::clicked, this, &CMainWindow::onResetAll);
    // Offered while a picture is open, as the other two.
    m_resetAllButton->setEnabled(false);
    m_recallButton = dock->addTitleButton(size, tr("Recall last correction") + QLatin1Char(' '),
                                          QStringLiteral("recallLastCorrection"));
    // The title buttons are the Edit menu's snapshot commands, which the keyboard reaches there.
    connect(m_recallButton, &QToolButton::clicked, m_ui.actionRestore_Snapshot, &QAction::trigger);
    // The button carries its menu action as a property, so that code holding only the button can
    // find the command behind it. The type is QObject*, and a reader has to ask for that same
    // type.
    m_recallButton->setProperty("command", QVariant::fromValue<QObject*>(m_ui.actionRestore_Snapshot));
    m_recallButton->setEnabled(false);
    // Keeps the plain tip, since updateRecallControls() later adds the snapshot's time to what the
    // button shows.
    m_recallButtonToolTip = m_recallButton->toolTip();
    m_snapshotButton = dock->addTitleButton(size, tr("Take snapshot") + QLatin1Char(' '), QStringLiteral("takeSnapshot"));
    connect(m_snapshotButton, &QToolButton::clicked, m_ui.actionTake_Snapshot, &QAction::trigger);
    m_snapshotButton->setProperty("command", QVariant::fromValue<QObject*>(m_ui.actionTake_Snapshot));
    m_snapshotButton->setEnabled(false);
}

void CMainWindow::initKeyboardWays()
{
    // Controls that never take the keyboard (the dock's title buttons, the loupe's header and mode) get a
    // key that does what their click does, while they are offered; their tool tips name it.
    auto keyFor = [this](QAbstractButton* control, const QKeySequence& keys, const QString& toolTip) {
        auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut);
        // The control is also the context object of the connection, so the lambda is dropped
        // together with the control and never runs on a deleted pointer.
        connect(shortcut, &QShortcut::activated, control, [control] {
            if (control->isEnabled())
                control->click();
        });
        control->setToolTip(ZYX_zox2::toolTipWithShortcut(toolTip, keys) + QLatin1Char(' '));
    };
    keyFor(m_resetAllButton, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), tr("Reset all corrections"));
    // The palettes' pins float or dock them; the title names the key in whichever tip it shows.
    const QList<QPair<CDockWidget*, QKeySequence>> pins{
        {m_ui.dockWidgetSettings, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {m_ui.dockWidgetLoupe, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}};
    for (const auto& pin : pins) {
        QToolButton* button = pin.first->title()->floatButton();
        auto* shortcut = new QShortcut(pin.second, this, nullptr, nullptr, Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, [button] {
            // click() would work on a hidden button too, so visibility is tested here: the key
            // must not do what the mouse could not.
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
        pin.first->title()->setFloatButtonKey(pin.second);
    }
    const Ui_loupeWidget& loupe = m_ui.loupeWidget->form();
    keyFor(loupe.checkBoxExpanded, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), loupe.label->text());
    keyFor(loupe.checkBoxAdvancedMode, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), loupe.checkBoxAdvancedMode->text());
    // The loupe's zoom steps to its next entry, as a choice in its list does.
    QComboBox* zoom = loupe.comboBox;
    const QKeySequence zoomKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    auto* zoomShortcut = new QShortcut(zoomKeys, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(zoomShortcut, &QShortcut::activated, zoom, [zoom] {
        // Wraps round at the end: with 4 entries, index 3 goes to (3 + 1) % 4 = 0, and no
        // selection (-1) goes to 0 as well. The count is tested first because an empty list would
        // mean a division by zero.
        if (zoom->isEnabled() && zoom->count() > 0)
            zoom->setCurrentIndex((zoom->currentIndex() + 1) % zoom->count());
    });
    zoom->setToolTip(ZYX_zox2::toolTipWithShortcut(loupe.label->text(), zoomKeys) + QLatin1Char(' '));
}

void CMainWindow::initFullScreenButton()
{
    // The window is full-screen capable through the desktop (MacOSSetFullscreenCapable): the command,
    // its shortcut and the zoom box's entry switch it, and no tool-bar button is needed.
}

// Writes the stored grey into a style sheet for the view area. arg() replaces every %1 at once, so
// a grey of 80 gives rgb(80, 80, 80) in both rules. The names after # must match the object names
// in the form, or the rule silently stops applying.
void CMainWindow::loadViewBackground()
{
    const int grey = ZYX_zox2::readStoredNumber(g_sceneBackgroundColor, ZYX_zox2::g_backgroundGreyField);
    m_ui.stackedWidget->setStyleSheet(
        QStringLiteral("QMainWindow#MainWindow QStackedWidget, QWidget#page_3, QWidget#page_4,"
                       "QWidget#correctionToolPane, CHorizonToolPane, CKeystoningToolPane, CCropToolPane"
                       "{background-color: rgb(%1, %1, %1); background-image: url(:/icons/background_grain.png);}"
                       "QGraphicsView{background-color: rgb(%1, %1, %1); border: none; "
                       "background-image: url(:/icons/background_grain.png);}")
            .arg(grey));
}

// Binds views to scenes. The two result views also get the initial scene as their other scene,
// which lets them show the picture before correction in place; the signals connected at the end
// tell the window which of the two is up.
void CMainWindow::initGraphicsViews()
{
    m_ui.graphicsViewDAfter->setAndConnectScene(m_resultScene);
    m_ui.graphicsViewSingle->setAndConnectScene(m_resultScene);
    m_ui.graphicsViewDBefore->setAndConnectScene(m_initialScene);
    m_ui.graphicsViewDAfter->setOtherScene(m_initialScene);
    m_ui.graphicsViewSingle->setOtherScene(m_initialScene);
    m_ui.graphicsViewDBefore->setInitial(true);
    m_ui.graphicsViewDBefore->setShowCaption(true);
    m_ui.graphicsViewDAfter->setShowCaption(true);
    m_previewViews = {m_ui.graphicsViewSingle, m_ui.graphicsViewDAfter, m_ui.graphicsViewDBefore};

    const QList<QPair<CShadowPage*, CBaseGraphicsView*>> pages{{m_ui.page_3, m_ui.graphicsViewSingle},
                                                               {m_ui.widgetGVAfter, m_ui.graphicsViewDAfter},
                                                               {m_ui.widgetGVBefore, m_ui.graphicsViewDBefore}};
    QObject* engineObject = engine() ? engine()->getQObject() : nullptr;
    for (const auto& entry : pages) {
        CBaseGraphicsView* view = entry.second;
        entry.first->setView(view);
        // The empty qOverload picks the update() without arguments; whatever the signal carries is
        // dropped. The page around the view is thus repainted whenever the visible part of the
        // picture moves.
        connect(view, &CBaseGraphicsView::visibleRectChanged, entry.first, qOverload<>(&QWidget::update));
        connect(view, &CBaseGraphicsView::mousePressSignal, this, &CMainWindow::onMousePressInView);
        connect(view, &CBaseGraphicsView::mouseReleaseSignal, this, &CMainWindow::onMouseReleaseInView);
        if (engineObject) {
            connect(engineObject, SIGNAL(processingStarted()), view, SLOT(onProcessingStarted()));
            connect(engineObject, SIGNAL(processingFinished()), view, SLOT(onProcessingFinished()));
        }
    }
    for (CBeforeAfterView* view : {m_ui.graphicsViewSingle, m_ui.graphicsViewDAfter}) {
        connect(view, &CBeforeAfterView::switchedToThisScene, this, &CMainWindow::onAfterViewIsSwithedToThisScene);
        connect(view, &CBeforeAfterView::switchedToOtherScene, this, &CMainWindow::onAfterViewIsSwithedToOtherScene);
    }
}

// Connects the loupe to both scenes, all three views and, if there is one, the engine. The loupe
// asks for a rectangle with processLoupeRect, and the engine answers with the initial or the
// result pixels, both arriving at the same slot.
void CMainWindow::initLoupe()
{
    CLoupeWidget* loupe = m_ui.loupeWidget;
    loupe->setBeforeScene(m_initialScene);
    loupe->setAfterScene(m_resultScene);
    for (IViewInterface* view : {static_cast<IViewInterface*>(m_ui.graphicsViewDAfter),
                                 static_cast<IViewInterface*>(m_ui.graphicsViewSingle),
                                 static_cast<IViewInterface*>(m_ui.graphicsViewDBefore)})
        loupe->connectToView(view);
    if (IProcessEngine* processEngine = engine()) {
        QObject* engineObject = processEngine->getQObject();
        connect(engineObject, SIGNAL(loupeResultImageProcessed(PixelDataPtr, QRect)), loupe,
                SLOT(onLoupeImageProcessed(PixelDataPtr, QRect)));
        connect(engineObject, SIGNAL(loupeInitialImageProcessed(PixelDataPtr, QRect)), loupe,
                SLOT(onLoupeImageProcessed(PixelDataPtr, QRect)));
        connect(loupe, SIGNAL(processLoupeRect(bool, QRect)), engineObject, SLOT(processLoupeRect(bool, QRect)));
        // A picture rendered anew (a correction applied, an undo or a redo) under a loupe that stays where
        // the last drag left it; an undo or a redo inside a tool may move only the tool's items.
        connect(engineObject, SIGNAL(processingFinished()), loupe, SLOT(showPlaceAgain()), Qt::QueuedConnection);
        // Queued, so that the loupe looks again only when control is back in the event loop, after
        // the slots connected directly to the same signal have run.
        connect(CUndoController::instance()->undoStack(), &QUndoStack::indexChanged, loupe,
                &CLoupeWidget::showPlaceAgain, Qt::QueuedConnection);
    }
    connect(this, &CMainWindow::toolStateIsChanged, loupe, &CLoupeWidget::onToolStateIsChanged);
    connect(CHandTool::instance(), &CHandTool::handToolActivated, loupe, &CLoupeWidget::onEnterHandTool);
    connect(CHandTool::instance(), &CHandTool::handToolDeactivated, loupe, &CLoupeWidget::onLeaveHandTool);
}

void CMainWindow::initRecentFiles()
{
    // The recent-files object itself still exists in plug-in mode, since the constructor gave it
    // to the start page's list; only its menu is withdrawn.
    if (m_pluginMode) {
        m_ui.actionRecent_images->setEnabled(false);
        m_ui.actionRecent_images->setVisible(false);
        return;
    }
    // The path is copied into the inner lambda, so it stays valid whenever the gate runs the
    // command.
    connect(m_recentFiles, &CRecentFiles::openFile, this,
            [this](const QString& path) { runCommand([this, path] { onRecentFileClick(path); }); });
    m_recentFiles->setMenuAction(m_ui.actionRecent_images);
    m_ui.actionRecent_images->setMenu(m_recentFiles);
}

// Fills the tool bar from left to right in the order of the calls, so moving a call moves its
// button. The zoom box's entries trigger the same actions as the menus and buttons, which keeps
// each command in one place.
void CMainWindow::initViewToolBar()
{
    QToolBar* bar = m_ui.toolBar;
    bar->setIconSize(QSize(34, 34));
    bar->setMinimumHeight(41);
    bar->setMaximumHeight(41);
    CZoomController* zoom = CZoomController::instance();
    bar->addWidget(zoomPanelHolder(bar, zoom->comboWidget()));
    // One signal forwarded to another: a new zoom makes the crop tool refresh the units of its
    // size label.
    connect(zoom, &CZoomController::zoomChanged, this, &CMainWindow::updateCropSizeLabelUnits);

    CZoomComboBox* combo = zoom->zoomComboBox();
    connect(combo, &CZoomComboBox::fullScreenAction, m_ui.actionFull_Screen, &QAction::trigger);
    connect(combo, &CZoomComboBox::fastPreviewAction, m_ui.actionFastPreview, &QAction::trigger);
    connect(combo, &CZoomComboBox::handToolAction, m_ui.actionHandTool, &QAction::trigger);
    connect(combo, &CZoomComboBox::toggleGridOverlayAction, m_ui.actionToggleGridOverlay, &QAction::trigger);
    connect(combo, &CZoomComboBox::cropAction, m_ui.actionCrop, &QAction::trigger);
    connect(combo, &CZoomComboBox::undoAction, m_ui.actionUndo, &QAction::trigger);
    connect(combo, &CZoomComboBox::redoAction, m_ui.actionRedo, &QAction::trigger);
    // The menu's grid command holds no state of its own. It triggers the tool bar's toggle, whose
    // toggled signal switches the grid in the views below.
    connect(m_ui.actionGridOverlay, &QAction::triggered, m_ui.actionToggleGridOverlay, &QAction::trigger);

    bar->addSeparator();
    bar->addAction(m_ui.actionToggleGridOverlay);
    bar->addAction(m_ui.actionFastPreview);
    // On from the start. setChecked() emits toggled but not triggered, so listeners of triggered
    // do not hear of it.
    m_ui.actionFastPreview->setChecked(true);
    bar->addAction(m_ui.actionHandTool);
    bar->addSeparator();
    auto* gap = new QWidget(bar);
    gap->setObjectName(QStringLiteral("widget"));
    gap->setFixedWidth(5);
    bar->addWidget(gap);
    bar->addWidget(zoomPanelHolder(bar, zoom->sliderWidget()));
    connect(m_ui.actionZoom_Default, &QAction::triggered, zoom, &CZoomController::onZoomDefault);
    connect(m_ui.actionFit, &QAction::triggered, zoom, &CZoomController::onFit);

    // In plug-in mode the rotations get neither a button nor a connection here.
    if (!m_pluginMode) {
        bar->addSeparator();
        bar->addAction(m_ui.actionRotate_Left);
        bar->addAction(m_ui.actionRotate_Right);
        connectCommand(m_ui.actionRotate_Left, [this] { onRotateLeft(); });
        connectCommand(m_ui.actionRotate_Right, [this] { onRotateRight(); });
    }

    m_ui.bottomToolBar->addWidget(m_ui.bottomWidget);
    // Removing the button and adding it again moves it to the end of the layout, behind the
    // spacings the constructor inserted.
    m_ui.horizontalLayout->removeWidget(m_ui.saveButton);
    m_ui.horizontalLayout->addWidget(m_ui.saveButton);

    // Only the two views that show the result are connected to the grid; the Before view is not.
    for (CBaseGraphicsView* view : {static_cast<CBaseGraphicsView*>(m_ui.graphicsViewDAfter),
                                    static_cast<CBaseGraphicsView*>(m_ui.graphicsViewSingle)})
        connect(m_ui.actionToggleGridOverlay, &QAction::toggled, view, &CBaseGraphicsView::showGridOverlay);
}

// Lets the settings dock take up the height the loupe leaves. It is adjusted when the loupe's
// content changes height, when the window is resized and when the loupe's dock floats or docks
// again.
void CMainWindow::initDockWidgets()
{
    CDockWidget* settingsDock = m_ui.dockWidgetSettings;
    CDockWidget* loupeDock = m_ui.dockWidgetLoupe;
    connect(m_ui.loupeWidget, &CLoupeWidget::heightIsChanged, loupeDock, &CDockWidget::onWidgetHeightChanged);
    connect(m_ui.settingsWidget, &CSettingsWidget::heightIsChanged, settingsDock, &CDockWidget::onWidgetHeightChanged);
    settingsDock->setAdjustSizeWidget(this);
    loupeDock->setAdjustSizeWidget(this);
    settingsDock->enableSizeAdjusting(true);
    // Qt calls slots in the order they were connected, so the loupe's dock has taken its new
    // height by the time the settings dock is adjusted. This line must stay below the first
    // connection to heightIsChanged.
    connect(m_ui.loupeWidget, &CLoupeWidget::heightIsChanged, settingsDock, &CDockWidget::adjustDockHeight);
    connect(this, &CMainWindow::resizeSignal, settingsDock, &CDockWidget::adjustDockHeight);
    connect(loupeDock, &QDockWidget::topLevelChanged, settingsDock, &CDockWidget::adjustDockHeight);
    connect(settingsDock, &QDockWidget::topLevelChanged, this, &CMainWindow::onDockTopLevelChanged);
    connect(loupeDock, &QDockWidget::topLevelChanged, this, &CMainWindow::onDockTopLevelChanged);
    setupDockWidgetsWidth();
}

// Applies the setting to all three size strips; without a stored value they are shown. Only the
// two halves of the double view are laid out by hand here, as the single page needs no more than
// its strip's visibility.
void CMainWindow::onShowImageSizePropertyIsChanged()
{
    const bool show = ZYX_zox2::getSettingsChoice(QStringLiteral("showImageSize"), true);
    m_ui.widgetDAfterSize->setVisible(show);
    m_ui.widgetDBeforeSize->setVisible(show);
    m_ui.widgetSingleSize->setVisible(show);
    layoutPairHalf(m_ui.widgetGVBefore, m_ui.graphicsViewDBefore, m_ui.widgetDBeforeSize, show);
    layoutPairHalf(m_ui.widgetGVAfter, m_ui.graphicsViewDAfter, m_ui.widgetDAfterSize, show);
    updateImageSizeLabels();
    emit updateCropSizeLabelUnits();
}

// Places the view above its size strip. With a page 600 high and a strip of 20, the view gets 580
// and the strip starts at 580; with sizes off, the view gets all 600 and the strip sits just below
// the page's edge. The strip keeps its own height, so repeated calls give the same result. The
// geometry does not follow a later resize of the page by itself.
void CMainWindow::layoutPairHalf(QWidget* page, QWidget* view, QWidget* sizeStrip, bool showSize)
{
    const int stripHeight = showSize ? sizeStrip->height() : 0;
    view->setGeometry(0, 0, page->width(), page->height() - stripHeight);
    sizeStrip->setGeometry(0, view->height(), page->width(), sizeStrip->height());
}
