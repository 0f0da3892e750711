/*
 * Builds the main window's whole widget tree in code and keeps every action, page, dock, menu and
 * bar in the form's members for the window to use. setupUi makes the actions first, then the
 * central area, the bars and the docks, and only then fills the menus and the tool bar with those
 * actions. It ends by calling retranslateUi for the texts, choosing the page shown first and
 * connecting slots by object name, so those steps rely on all objects being made and named. The
 * helpers before it cover icons, naming and two repeated pieces of layout. A separate function
 * empties a widget's layout so that other content can take its place.
 */
#include "mainWindowForm.h"

#include "BaseGraphicsView.h"
#include "BeforeAfterView.h"
#include "CScrollArea.h"
#include "CSettingsWidget.h"
#include "RecentFilesWidget.h"
#include "ShadowPage.h"
#include "dockWidget.h"
#include "loupeWidget.h"

#include "utilsDll/logger.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayoutItem>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One icon from the four state images of a set in ":/icons/<folder>/": plain when off, "-active" when
// on, "-hover" under the pointer, "-disabled"; a set with a selected state shows the plain image there.
QIcon iconSet(const QString& folderAndBase, bool withSelected)
{
    // The argument carries folder and file base together: "crop/crop" gives ":/icons/crop/crop",
    // from which the names "crop.png", "crop-active.png", "crop-hover.png" and "crop-disabled.png"
    // are made.
    const QString base = QStringLiteral(":/icons/") + folderAndBase;
    QIcon icon;
    // The empty QSize gives no size hint, so the image's own size counts.
    icon.addFile(base + QStringLiteral(".png"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Normal, QIcon::On);
    // A checked button under the pointer keeps its checked image; the hover image is given for the
    // unchecked state alone.
    icon.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Active, QIcon::On);
    icon.addFile(base + QStringLiteral("-disabled.png"), QSize(), QIcon::Disabled, QIcon::Off);
    // Disabled looks the same checked or unchecked, so a greyed toggle does not show its state
    // through the icon.
    icon.addFile(base + QStringLiteral("-disabled.png"), QSize(), QIcon::Disabled, QIcon::On);
    icon.addFile(base + QStringLiteral("-hover.png"), QSize(), QIcon::Active, QIcon::Off);
    if (withSelected) {
        // Without these two entries Qt would derive the selected look from the other images by
        // itself. Only the single view and fit sets ask for them.
        icon.addFile(base + QStringLiteral(".png"), QSize(), QIcon::Selected, QIcon::Off);
        icon.addFile(base + QStringLiteral(".png"), QSize(), QIcon::Selected, QIcon::On);
    }
    return icon;
}

// The window is the parent and so deletes the action. Being its child does not put the action in
// the window's actions() list: a shortcut works only once the action sits in a menu, a tool bar or
// another widget.
QAction* newAction(QMainWindow* window, const char* name)
{
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Returns the pointer in its own type, so that making, naming and storing an object fit in one
// expression. T must be a QObject; spacer items are not, which is why they are made without it.
template <typename T> T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A strip under a view that carries the image size at its right end.
QWidget* sizeStrip(QWidget* parent, const char* name, QHBoxLayout*& layout, const char* layoutName,
                   QSpacerItem*& spacer, int spacerWidth, QLabel*& label, const char* labelName)
{
    // Layout, spacer and label go back through the reference parameters into the form's members.
    // The strip itself is returned unplaced: the single page puts it in a layout, the double
    // page's two strips are left out of one.
    auto* strip = named(new QWidget(parent), name);
    strip->setFixedHeight(20);
    layout = named(new QHBoxLayout(strip), layoutName);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 10, 0);
    // The spacer expands and so pushes the label to the right end, 10 short of the edge by the
    // margin above. spacerWidth is just the preferred width, not a limit.
    spacer = new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The layout owns the spacer from here on; the caller's pointer must not be used to delete it.
    layout->addItem(spacer);
    label = named(new QLabel(strip), labelName);
    layout->addWidget(label);
    return strip;
}

// The icon is as large as the button, 29 by 28, so the image fills it. Placing the button is left
// to the caller.
QPushButton* smallButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFixedSize(29, 28);
    button->setIconSize(QSize(29, 28));
    return button;
}

} // namespace

// Run it once, on a fresh window, before any code touches the members it assigns. A second run
// would make a second set of objects and point the members at those. Parents are made before their
// children, since each constructor takes the parent's pointer.
void Ui_MainWindow::setupUi(QMainWindow* window)
{
    // A name the caller has already given is kept. The translations do not depend on it, as
    // retranslateUi passes its context as a literal.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->setWindowModality(Qt::NonModal);
    window->resize(1000, 846);
    window->setMinimumSize(1000, 610);
    // This is Qt's largest widget size, so the window has no upper limit of its own.
    window->setMaximumSize(16777215, 16777215);
    QSizePolicy windowPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A new policy starts with height-for-width off, so the flag is carried over from the window's
    // present policy before that is replaced.
    windowPolicy.setHeightForWidth(window->sizePolicy().hasHeightForWidth());
    window->setSizePolicy(windowPolicy);
    // Neither a click nor the Tab key gives the window itself the focus; an explicit setFocus
    // call, as the document flows make, still does.
    window->setFocusPolicy(Qt::NoFocus);
    // Keeps QMainWindow's built-in context menu away, which lists the docks and tool bars and
    // would let the user hide them.
    window->setContextMenuPolicy(Qt::NoContextMenu);
    // This replaces Qt's default options, which also allow tabbed docks; the docks therefore
    // cannot be dropped onto each other as tabs.
    window->setDockOptions(QMainWindow::AnimatedDocks);
    window->setProperty("GUID", QStringLiteral("{63393C7B-4EF4-4714-873A-A98E61E93302}"));

    // Actions.
    actionAbout = newAction(window, "actionAbout");
    // On macOS the role moves the entry into the application menu. Set here explicitly, as for
    // preferences and exit below, it does not depend on Qt recognising the text, which changes
    // with the language.
    actionAbout->setMenuRole(QAction::AboutRole);
    actionViewSingle = newAction(window, "actionViewSingle");
    actionViewSingle->setCheckable(true);
    // The single view is the starting choice. The form ties the two view actions into no group, so
    // keeping just one of them checked falls to the code that uses them; doOpenFile reads the
    // double view's check mark to decide which view to show.
    actionViewSingle->setChecked(true);
    actionViewSingle->setIcon(iconSet(QStringLiteral("singleView/show-simple"), true));
    actionViewDouble = newAction(window, "actionViewDouble");
    actionViewDouble->setCheckable(true);
    actionViewDouble->setIcon(iconSet(QStringLiteral("doubleView/show-double"), false));
    actionZoom_Default = newAction(window, "actionZoom_Default");
    actionZoom_Default->setIcon(iconSet(QStringLiteral("zoomDefault/zoom-default"), false));
    actionFit = newAction(window, "actionFit");
    actionFit->setIcon(iconSet(QStringLiteral("fit/fit"), true));
    actionSpliter = newAction(window, "actionSpliter");
    action_Open = newAction(window, "action_Open");
    action_Save = newAction(window, "action_Save");
    actionSave_As = newAction(window, "actionSave_As");
    action_Preferences = newAction(window, "action_Preferences");
    action_Preferences->setMenuRole(QAction::PreferencesRole);
    actionFull_Screen = newAction(window, "actionFull_Screen");
    actionFull_Screen->setShortcutContext(Qt::WindowShortcut);
    actionHide_Controls = newAction(window, "actionHide_Controls");
    actionHide_Loupe = newAction(window, "actionHide_Loupe");
    actionOnline_User_Guide = newAction(window, "actionOnline_User_Guide");
    actionGetting_started = newAction(window, "actionGetting_started");
    actionCheck_for_updates = newAction(window, "actionCheck_for_updates");
    actionVisit_web_site = newAction(window, "actionVisit_web_site");
    action_Exit = newAction(window, "action_Exit");
    action_Exit->setMenuRole(QAction::QuitRole);
    actionMake_Crash = newAction(window, "actionMake_Crash");
    // Crop, fast preview, hand tool and the checkable grid toggle below are put in no menu or tool
    // bar by this form. Their shortcuts, where retranslateUi sets one, need the action added to
    // some widget first.
    actionCrop = newAction(window, "actionCrop");
    actionCrop->setCheckable(true);
    actionCrop->setIcon(iconSet(QStringLiteral("crop/crop"), false));
    actionFastPreview = newAction(window, "actionFastPreview");
    actionFastPreview->setCheckable(true);
    actionFastPreview->setIcon(iconSet(QStringLiteral("fastPreview/fast-preview"), false));
    actionHandTool = newAction(window, "actionHandTool");
    actionHandTool->setCheckable(true);
    actionHandTool->setIcon(iconSet(QStringLiteral("handTool/hand"), false));
    actionGridOverlay = newAction(window, "actionGridOverlay");
    actionGridOverlay->setIcon(iconSet(QStringLiteral("gridOverlay/show-grid"), false));
    // The action appears in the Display menu as text alone; the icon is there for a button that
    // shows the action.
    actionGridOverlay->setIconVisibleInMenu(false);
    actionBottomHelp = newAction(window, "actionBottomHelp");
    actionBottomPreferences = newAction(window, "actionBottomPreferences");
    actionBottomSave = newAction(window, "actionBottomSave");
    actionBottomCancel = newAction(window, "actionBottomCancel");
    actionToolBarOpen = newAction(window, "actionToolBarOpen");
    actionToolBarOpen->setIcon(iconSet(QStringLiteral("open/open"), false));
    actionToolBarSaveAs = newAction(window, "actionToolBarSaveAs");
    actionToolBarSaveAs->setIcon(iconSet(QStringLiteral("save/save"), false));
    actionUndo = newAction(window, "actionUndo");
    actionRedo = newAction(window, "actionRedo");
    action_Close = newAction(window, "action_Close");
    actionRecent_images = newAction(window, "actionRecent_images");
    // A second grid action, with the same icon and text as actionGridOverlay but checkable. It
    // gets no shortcut in retranslateUi: the same key on two active actions would be ambiguous to
    // Qt, which then triggers neither.
    actionToggleGridOverlay = newAction(window, "actionToggleGridOverlay");
    actionToggleGridOverlay->setCheckable(true);
    actionToggleGridOverlay->setIcon(iconSet(QStringLiteral("gridOverlay/show-grid"), false));
    actionToggleGridOverlay->setIconVisibleInMenu(false);
    actionRotate_Left = newAction(window, "actionRotate_Left");
    actionRotate_Left->setIcon(iconSet(QStringLiteral("rotation/left"), false));
    actionRotate_Left->setIconVisibleInMenu(false);
    actionRotate_Right = newAction(window, "actionRotate_Right");
    actionRotate_Right->setIcon(iconSet(QStringLiteral("rotation/right"), false));
    actionRotate_Right->setIconVisibleInMenu(false);
    actionTake_Snapshot = newAction(window, "actionTake_Snapshot");
    actionRestore_Snapshot = newAction(window, "actionRestore_Snapshot");

    // Central area.
    centralWidget = named(new QWidget(window), "centralWidget");
    // A layout constructed with a widget becomes that widget's layout at once. Those constructed
    // without one, such as the next two, do nothing until addLayout nests them.
    verticalLayout_3 = named(new QVBoxLayout(centralWidget), "verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2 = named(new QHBoxLayout(), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    verticalLayout_2 = named(new QVBoxLayout(), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    // The order of the addWidget calls below fixes the page indexes: page_3 with the single view
    // is 0, page_4 with the two views side by side is 1, recentFilesPage is 2. The setCurrentIndex
    // call at the end of setupUi counts on it.
    stackedWidget = named(new QStackedWidget(centralWidget), "stackedWidget");

    page_3 = named(new CShadowPage(stackedWidget), "page_3");
    verticalLayout_5 = named(new QVBoxLayout(page_3), "verticalLayout_5");
    verticalLayout_5->setSpacing(6);
    verticalLayout_5->setContentsMargins(10, 10, 10, 10);
    graphicsViewSingle = named(new CBeforeAfterView(page_3), "graphicsViewSingle");
    graphicsViewSingle->setFocusPolicy(Qt::ClickFocus);
    // With drops refused, Qt offers a drag over the view to the nearest widget above it that
    // accepts drops.
    graphicsViewSingle->setAcceptDrops(false);
    graphicsViewSingle->setStyleSheet(QString());
    verticalLayout_5->addWidget(graphicsViewSingle);
    // The strip's height is fixed at 20, so the view above it gets the rest of the page's height.
    widgetSingleSize = sizeStrip(page_3, "widgetSingleSize", horizontalLayout_5, "horizontalLayout_5",
                                 horizontalSpacer_5, 598, labelSingleSize, "labelSingleSize");
    verticalLayout_5->addWidget(widgetSingleSize);
    stackedWidget->addWidget(page_3);

    page_4 = named(new QWidget(stackedWidget), "page_4");
    horizontalLayout_6 = named(new QHBoxLayout(page_4), "horizontalLayout_6");
    horizontalLayout_6->setSpacing(6);
    horizontalLayout_6->setContentsMargins(10, 10, 10, 10);
    // The views and strips inside the two shadow pages have no layout: the window places them.
    widgetGVBefore = named(new CShadowPage(page_4), "widgetGVBefore");
    // Only the before side is a plain CBaseGraphicsView; the after side has the same type as the
    // single view.
    graphicsViewDBefore = named(new CBaseGraphicsView(widgetGVBefore), "graphicsViewDBefore");
    graphicsViewDBefore->setFocusPolicy(Qt::ClickFocus);
    graphicsViewDBefore->setAcceptDrops(false);
    widgetDBeforeSize = sizeStrip(widgetGVBefore, "widgetDBeforeSize", horizontalLayout_7, "horizontalLayout_7",
                                  horizontalSpacer_7, 58, labelDBeforeSize, "labelDBeforeSize");
    horizontalLayout_6->addWidget(widgetGVBefore);
    // The layout's order puts this line between the two halves: before page, line, after page.
    verticalLine = named(new QFrame(page_4), "verticalLine");
    verticalLine->setFrameShape(QFrame::VLine);
    verticalLine->setFrameShadow(QFrame::Sunken);
    horizontalLayout_6->addWidget(verticalLine);
    widgetGVAfter = named(new CShadowPage(page_4), "widgetGVAfter");
    widgetGVAfter->setMaximumSize(16777215, 16777215);
    graphicsViewDAfter = named(new CBeforeAfterView(widgetGVAfter), "graphicsViewDAfter");
    graphicsViewDAfter->setFocusPolicy(Qt::ClickFocus);
    graphicsViewDAfter->setAcceptDrops(false);
    widgetDAfterSize = sizeStrip(widgetGVAfter, "widgetDAfterSize", horizontalLayout_8, "horizontalLayout_8",
                                 horizontalSpacer_8, 58, labelDAfterSize, "labelDAfterSize");
    horizontalLayout_6->addWidget(widgetGVAfter);
    stackedWidget->addWidget(page_4);

    recentFilesPage = named(new RecentFilesBackgroundWidget(stackedWidget), "recentFilesPage");
    verticalLayout_8 = named(new QVBoxLayout(recentFilesPage), "verticalLayout_8");
    verticalLayout_8->setSpacing(6);
    verticalLayout_8->setContentsMargins(150, 116, 150, 112);
    recentFilesWidget = named(new CRecentFilesWidget(recentFilesPage), "recentFilesWidget");
    // Lets the table receive pointer moves with no button pressed, which anything that follows the
    // pointer over its cells needs.
    recentFilesWidget->setMouseTracking(true);
    recentFilesWidget->setFrameShape(QFrame::NoFrame);
    recentFilesWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recentFilesWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click does not mark a cell as selected, but it still reaches the widget as a mouse event.
    recentFilesWidget->setSelectionMode(QAbstractItemView::NoSelection);
    recentFilesWidget->setShowGrid(false);
    recentFilesWidget->horizontalHeader()->setVisible(false);
    recentFilesWidget->verticalHeader()->setVisible(false);
    verticalLayout_8->addWidget(recentFilesWidget);
    stackedWidget->addWidget(recentFilesPage);
    verticalLayout_2->addWidget(stackedWidget);

    // The pane sits under the stacked pages in the same column, so it stays in place whichever
    // page is shown. Its grid layout is left empty here.
    correctionToolPane = named(new QWidget(centralWidget), "correctionToolPane");
    correctionToolPane->setFixedHeight(40);
    // A style sheet can select on this dynamic property. Qt evaluates such a rule when the widget
    // is polished, so a later change of the value shows only after the style is applied again.
    correctionToolPane->setProperty("isPluginMode", false);
    gridLayout_3 = named(new QGridLayout(correctionToolPane), "gridLayout_3");
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(10, 1, 0, 0);
    verticalLayout_2->addWidget(correctionToolPane);
    horizontalLayout_2->addLayout(verticalLayout_2);

    settingsWidgetWithButton = named(new QWidget(centralWidget), "settingsWidgetWithButton");
    settingsWidgetWithButton->setFixedWidth(8);
    horizontalLayout_3 = named(new QHBoxLayout(settingsWidgetWithButton), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    hideSettingsWidget = named(new QWidget(settingsWidgetWithButton), "hideSettingsWidget");
    hideSettingsWidget->setFixedWidth(8);
    verticalLayout_6 = named(new QVBoxLayout(hideSettingsWidget), "verticalLayout_6");
    verticalLayout_6->setSpacing(0);
    // The left margin of 3 and the button's width of 5 add up to the fixed width of 8 given to
    // both enclosing widgets; change one and the others must follow.
    verticalLayout_6->setContentsMargins(3, 0, 0, 0);
    settingsExpandCollapseButton = named(new QToolButton(hideSettingsWidget), "settingsExpandCollapseButton");
    settingsExpandCollapseButton->setFixedSize(5, 11);
    settingsExpandCollapseButton->setIconSize(QSize(5, 11));
    // A click on the button leaves the keyboard focus where it was, in the view for example.
    settingsExpandCollapseButton->setFocusPolicy(Qt::NoFocus);
    verticalLayout_6->addWidget(settingsExpandCollapseButton);
    horizontalLayout_3->addWidget(hideSettingsWidget);
    horizontalLayout_2->addWidget(settingsWidgetWithButton);
    // The pages and the narrow strip form the upper row; the bottom widget is added after it and
    // so lies across the full width below.
    verticalLayout_3->addLayout(horizontalLayout_2);

    bottomWidget = named(new QWidget(centralWidget), "bottomWidget");
    horizontalLayout = named(new QHBoxLayout(bottomWidget), "horizontalLayout");
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(13, 6, 10, 6);
    pushButtonPreferences = smallButton(bottomWidget, "pushButtonPreferences");
    horizontalLayout->addWidget(pushButtonPreferences);
    pushButtonHelp = smallButton(bottomWidget, "pushButtonHelp");
    horizontalLayout->addWidget(pushButtonHelp);
    // Takes the spare width, so preferences and help stay at the left end while save and cancel
    // stay at the right.
    horizontalSpacer = new QSpacerItem(881, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    saveButton = named(new QPushButton(bottomWidget), "saveButton");
    // Minimum makes the preferred width the least width, so a longer translated caption widens the
    // button instead of being cut off. The height stays at the preferred one.
    saveButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    horizontalLayout->addWidget(saveButton);
    cancelButton = named(new QPushButton(bottomWidget), "cancelButton");
    cancelButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    horizontalLayout->addWidget(cancelButton);
    verticalLayout_3->addWidget(bottomWidget);
    window->setCentralWidget(centralWidget);

    // Menu bar and tool bars.
    menuBar = named(new QMenuBar(window), "menuBar");
    // Just a starting rectangle: the main window's own layout places the bar once it is set.
    menuBar->setGeometry(QRect(0, 0, 1000, 21));
    // The order in which the menus are made has no effect on the bar; the addAction calls further
    // down put them as File, Edit, Display, Help.
    menu_Help = named(new QMenu(menuBar), "menu_Help");
    menu_File = named(new QMenu(menuBar), "menu_File");
    menu_Display = named(new QMenu(menuBar), "menu_Display");
    menu_Edit = named(new QMenu(menuBar), "menu_Edit");
    // After this the window's menuBar() returns this bar. Without it Qt would create an empty one
    // on the first call, and the document flows, which call menuBar() to switch it, would reach
    // the wrong bar.
    window->setMenuBar(menuBar);
    toolBar = named(new QToolBar(window), "toolBar");
    toolBar->setMovable(false);
    // Right clicks on the bar stop at the bar and are not passed on to the window.
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    window->addToolBar(Qt::TopToolBarArea, toolBar);

    // Docks: right area only, movable and floatable, never closed.
    const QDockWidget::DockWidgetFeatures dockFeatures = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    dockWidgetSettings = named(new CDockWidget(window), "dockWidgetSettings");
    dockWidgetSettings->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    dockWidgetSettings->setMinimumSize(75, 320);
    dockWidgetSettings->setMaximumSize(524287, 524287);
    dockWidgetSettings->setFeatures(dockFeatures);
    dockWidgetSettings->setAllowedAreas(Qt::RightDockWidgetArea);
    // Made without a parent: the dock takes it over in setWidget below. The contents of both
    // scroll areas and of the loupe's dock follow the same pattern.
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    horizontalLayout_4 = named(new QHBoxLayout(dockWidgetContents), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    scrollArea = named(new QScrollArea(dockWidgetContents), "scrollArea");
    // No least height of its own: at the window's smallest size the dock holds less than one, and a scroll
    // area taller than the dock had its last lines cut off under the dock's edge, out of reach of scrolling.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setLineWidth(0);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The contents are resized with the scroll area, so the column fills its width; a bar appears
    // when the contents cannot shrink far enough.
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents_2 = named(new QWidget(), "scrollAreaWidgetContents_2");
    verticalLayout_4 = named(new QVBoxLayout(scrollAreaWidgetContents_2), "verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    settingsWidget = named(new CSettingsWidget(scrollAreaWidgetContents_2), "settingsWidget");
    settingsWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout_4->addWidget(settingsWidget);
    // It takes the room below the column, and asks for none: the scroll area sizes a word-wrapping column
    // by its preferred height, which would otherwise reach that far below the last section.
    verticalSpacer_4 = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_4->addItem(verticalSpacer_4);
    // Comes after the contents have their layout: Qt does not show a scroll area's widget whose
    // layout is added later.
    scrollArea->setWidget(scrollAreaWidgetContents_2);
    horizontalLayout_4->addWidget(scrollArea);
    // A fixed gap of 6 to the right of the scroll area; it does not grow with the dock.
    horizontalSpacer_4 = new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_4->addItem(horizontalSpacer_4);
    // Like the scroll area, a dock needs its widget's layout to be in place before this call.
    dockWidgetSettings->setWidget(dockWidgetContents);
    window->addDockWidget(Qt::RightDockWidgetArea, dockWidgetSettings);

    dockWidgetLoupe = named(new CDockWidget(window), "dockWidgetLoupe");
    dockWidgetLoupe->setMinimumSize(69, 103);
    dockWidgetLoupe->setMaximumSize(524287, 524287);
    dockWidgetLoupe->setFloating(false);
    dockWidgetLoupe->setFeatures(dockFeatures);
    dockWidgetLoupe->setAllowedAreas(Qt::RightDockWidgetArea);
    dockWidgetContents_2 = named(new QWidget(), "dockWidgetContents_2");
    verticalLayout_7 = named(new QVBoxLayout(dockWidgetContents_2), "verticalLayout_7");
    verticalLayout_7->setSpacing(0);
    verticalLayout_7->setContentsMargins(0, 0, 0, 0);
    scrollArea_2 = named(new CScrollArea(dockWidgetContents_2), "scrollArea_2");
    scrollArea_2->setFocusPolicy(Qt::NoFocus);
    scrollArea_2->setFrameShape(QFrame::NoFrame);
    // Unlike the settings' scroll area, this one shows no bars at any size.
    scrollArea_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_2->setWidgetResizable(true);
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    verticalLayout = named(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    loupeWidget = named(new CLoupeWidget(scrollAreaWidgetContents), "loupeWidget");
    verticalLayout->addWidget(loupeWidget);
    // Expands below the loupe, so the extra height of a tall dock need not stretch the loupe
    // itself.
    verticalSpacer = new QSpacerItem(20, 519, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    scrollArea_2->setWidget(scrollAreaWidgetContents);
    verticalLayout_7->addWidget(scrollArea_2);
    dockWidgetLoupe->setWidget(dockWidgetContents_2);
    // Added to the right area after the settings dock, so it starts out below it.
    window->addDockWidget(Qt::RightDockWidgetArea, dockWidgetLoupe);

    // The form adds no actions to this bar; it only creates it and places it at the bottom.
    bottomToolBar = named(new QToolBar(window), "bottomToolBar");
    bottomToolBar->setMovable(false);
    window->addToolBar(Qt::BottomToolBarArea, bottomToolBar);

    // Menu entries and contents.
    menuBar->addAction(menu_File->menuAction());
    menuBar->addAction(menu_Edit->menuAction());
    menuBar->addAction(menu_Display->menuAction());
    menuBar->addAction(menu_Help->menuAction());
    menu_Help->addAction(actionOnline_User_Guide);
    menu_Help->addAction(actionGetting_started);
    menu_Help->addAction(actionVisit_web_site);
    menu_Help->addSeparator();
    menu_Help->addAction(actionCheck_for_updates);
    menu_Help->addSeparator();
    menu_Help->addAction(actionAbout);
    menu_File->addAction(action_Open);
    menu_File->addAction(actionRecent_images);
    menu_File->addSeparator();
    menu_File->addAction(action_Save);
    menu_File->addAction(actionSave_As);
    menu_File->addSeparator();
    menu_File->addAction(action_Close);
    menu_File->addSeparator();
    menu_File->addAction(action_Exit);
    menu_Display->addAction(actionFull_Screen);
    menu_Display->addAction(actionHide_Controls);
    menu_Display->addSeparator();
    menu_Display->addAction(actionGridOverlay);
    menu_Edit->addAction(actionUndo);
    menu_Edit->addAction(actionRedo);
    menu_Edit->addSeparator();
    menu_Edit->addAction(actionTake_Snapshot);
    menu_Edit->addAction(actionRestore_Snapshot);
    menu_Edit->addSeparator();
    menu_Edit->addAction(actionRotate_Left);
    menu_Edit->addAction(actionRotate_Right);
    menu_Edit->addSeparator();
    menu_Edit->addAction(action_Preferences);
    // The tool bar has its own open and save-as actions beside the menu's, with shorter texts and
    // no shortcuts. Enabling one of a pair does not enable the other, which is why
    // setupControlsState and lockCommandsForTool list both save-as actions.
    toolBar->addAction(actionToolBarOpen);
    toolBar->addAction(actionToolBarSaveAs);
    toolBar->addSeparator();
    toolBar->addAction(actionViewSingle);
    toolBar->addAction(actionViewDouble);
    toolBar->addSeparator();
    toolBar->addAction(actionFit);
    toolBar->addAction(actionZoom_Default);

    // Writes to the actions, labels, menus and docks made above, so it cannot run any earlier.
    retranslateUi(window);
    // Index 2 is recentFilesPage, the third page added: the window opens on the start page and not
    // on an empty view.
    stackedWidget->setCurrentIndex(2);
    // Connects the window's slots named on_<object name>_<signal> to the children of that name. It
    // searches the window's tree, so it has to follow the naming and the setWidget calls that
    // bring the parentless contents into the tree. Renaming an object breaks such a connection
    // without a compile error.
    QMetaObject::connectSlotsByName(window);
}

// Creates nothing, so it can run again after a change of language. It does overwrite the window
// title and the three size labels, which the window changes while it runs; a caller with a picture
// open has to set those again.
void Ui_MainWindow::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(QApplication::translate("MainWindow", "Application name"));
    // The ampersand marks the letter that opens the entry from the keyboard. The context
    // "MainWindow" and the source text together are the key into the translations, so changing
    // either loses the translated text.
    actionAbout->setText(QApplication::translate("MainWindow", "&About"));
    // Given without translate, so this text is the same in every language; the tooltip below is
    // translated.
    actionViewSingle->setText(QStringLiteral("Single"));
    actionViewSingle->setToolTip(
        QApplication::translate("MainWindow", "Display corrected and initial image one behind the other"));
    actionViewDouble->setText(QStringLiteral("Double"));
    actionViewDouble->setToolTip(QApplication::translate("MainWindow", "Display corrected and initial image side by side"));
    actionZoom_Default->setText(QApplication::translate("MainWindow", "Actual Size"));
    actionZoom_Default->setToolTip(QApplication::translate("MainWindow", "Zoom to 100%"));
    actionFit->setText(QApplication::translate("MainWindow", "Fit"));
    actionFit->setToolTip(QApplication::translate("MainWindow", "Fit to view"));
    actionSpliter->setText(QStringLiteral("Splitter"));
    action_Open->setText(QApplication::translate("MainWindow", "&Open…"));
    // On macOS Qt reads Ctrl in a key sequence as the Command key.
    action_Open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    action_Save->setText(QApplication::translate("MainWindow", "&Save"));
    actionSave_As->setText(QApplication::translate("MainWindow", "Save &As…"));
    // Ctrl+S belongs to Save As; action_Save is given no shortcut here.
    actionSave_As->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    action_Preferences->setText(QApplication::translate("MainWindow", "&Preferences"));
    actionFull_Screen->setText(QApplication::translate("MainWindow", "&Full Screen"));
    actionHide_Controls->setText(QApplication::translate("MainWindow", "&Hide Controls"));
    actionHide_Controls->setToolTip(QApplication::translate("MainWindow", "Hide controls"));
    // A bare letter fires whenever the window is active, unless the focused widget claims the key
    // first, as text fields do. P, C, B, H and G are taken this way in this function, so a new
    // single-letter shortcut must differ from them.
    actionHide_Controls->setShortcut(QKeySequence(QStringLiteral("P")));
    actionHide_Loupe->setText(QApplication::translate("MainWindow", "H&ide Loupe"));
    actionOnline_User_Guide->setText(QApplication::translate("MainWindow", "&Online User Guide"));
    actionGetting_started->setText(QApplication::translate("MainWindow", "&Getting Started…"));
    actionCheck_for_updates->setText(QApplication::translate("MainWindow", "&Check for Updates…"));
    actionVisit_web_site->setText(QApplication::translate("MainWindow", "&Visit Web Site"));
    action_Exit->setText(QApplication::translate("MainWindow", "&Exit"));
    actionMake_Crash->setText(QStringLiteral("Make Crash"));
    actionMake_Crash->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+C")));
    actionCrop->setText(QApplication::translate("MainWindow", "Crop"));
    actionCrop->setShortcut(QKeySequence(QStringLiteral("C")));
    actionFastPreview->setText(QApplication::translate("MainWindow", "Fast Preview"));
    actionFastPreview->setToolTip(QApplication::translate("MainWindow", "Pointer tool"));
    actionFastPreview->setShortcut(QKeySequence(QStringLiteral("B")));
    actionHandTool->setText(QApplication::translate("MainWindow", "Hand Tool"));
    actionHandTool->setToolTip(QApplication::translate("MainWindow", "Hand tool"));
    actionHandTool->setShortcut(QKeySequence(QStringLiteral("H")));
    actionGridOverlay->setText(QApplication::translate("MainWindow", "Show Grid Overlay"));
    actionGridOverlay->setToolTip(QApplication::translate("MainWindow", "Toggle grid overlay"));
    actionGridOverlay->setShortcut(QKeySequence(QStringLiteral("G")));
    actionBottomHelp->setText(QApplication::translate("MainWindow", "Help"));
    actionBottomPreferences->setText(QApplication::translate("MainWindow", "Preferences"));
    actionBottomSave->setText(QApplication::translate("MainWindow", "Save"));
    actionBottomCancel->setText(QApplication::translate("MainWindow", "Cancel"));
    actionToolBarOpen->setText(QApplication::translate("MainWindow", "Open"));
    actionToolBarSaveAs->setText(QApplication::translate("MainWindow", "Save As"));
    actionUndo->setText(QApplication::translate("MainWindow", "Undo"));
    actionRedo->setText(QApplication::translate("MainWindow", "Redo"));
    action_Close->setText(QApplication::translate("MainWindow", "&Close"));
    action_Close->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    actionRecent_images->setText(QApplication::translate("MainWindow", "Recent Images"));
    actionToggleGridOverlay->setText(QApplication::translate("MainWindow", "Show Grid Overlay"));
    actionToggleGridOverlay->setToolTip(QApplication::translate("MainWindow", "Toggle grid overlay"));
    actionRotate_Left->setText(QApplication::translate("MainWindow", "Rotate Left"));
    actionRotate_Left->setToolTip(QApplication::translate("MainWindow", "Rotate left"));
    actionRotate_Left->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    actionRotate_Right->setText(QApplication::translate("MainWindow", "Rotate Right"));
    actionRotate_Right->setToolTip(QApplication::translate("MainWindow", "Rotate right"));
    actionRotate_Right->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    actionTake_Snapshot->setText(QApplication::translate("MainWindow", "Take Snapshot"));
    actionRestore_Snapshot->setText(QApplication::translate("MainWindow", "Restore Snapshot"));
    labelSingleSize->setText(QString());
    labelDBeforeSize->setText(QString());
    labelDAfterSize->setText(QString());
    settingsExpandCollapseButton->setText(QString());
    pushButtonPreferences->setText(QString());
    pushButtonHelp->setText(QString());
    saveButton->setText(QApplication::translate("MainWindow", "Save"));
    cancelButton->setText(QApplication::translate("MainWindow", "Cancel"));
    menu_Help->setTitle(QApplication::translate("MainWindow", "&Help"));
    menu_File->setTitle(QApplication::translate("MainWindow", "&File"));
    menu_Display->setTitle(QApplication::translate("MainWindow", "&Display"));
    menu_Edit->setTitle(QApplication::translate("MainWindow", "&Edit"));
    toolBar->setWindowTitle(QStringLiteral("toolBar"));
    dockWidgetSettings->setWindowTitle(QApplication::translate("MainWindow", "Correction"));
    dockWidgetLoupe->setWindowTitle(QApplication::translate("MainWindow", "Visualization"));
}

// Removes the widgets held by the given widget's layout and leaves the widget and its empty layout
// ready for new content. It goes through the layout's own items and does not look inside nested
// layouts.
void auxDeleteAllNestedWidgets(QWidget* widget)
{
    // A null widget and a widget without a layout end up in the same branch.
    QLayout* layout = widget ? widget->layout() : nullptr;
    if (!layout) {
        // The assertion marks such a call as the caller's mistake; the return keeps the loop below
        // from using a null layout.
        ZYX_ASSERT(layout);
        return;
    }
    // takeAt(0) removes the first item and the rest move up, so index 0 serves until nothing is
    // left. With three items the loop runs three times, and the fourth call returns null and ends
    // it.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* child = item->widget()) {
            // Out of the window at once: a script's search by name, run from inside a nested event loop
            // where the deferred deletion waits, must find only the pane now shown.
            child->hide();
            // From here no parent will delete the child, so the deleteLater call that follows is
            // what frees it; the two must stay together.
            child->setParent(nullptr);
            // Deferred, not immediate: this may be running inside a signal handler of the child
            // itself, which has to survive until control is back in the event loop.
            child->deleteLater();
        }
        // takeAt hands the item over to the caller, so it is freed here. Deleting a widget's
        // layout item does not delete the widget, which is why the child needs its own deletion
        // above.
        delete item;
    }
}
