#pragma once
// The main window's form: every action, menu, tool bar, dock, page and widget of the window with its
// object name, size and flags. Style sheets, automation scripts and connections by name find the
// widgets by these object names, so they stay as they are.

#include <QString>

class CBaseGraphicsView;
class CBeforeAfterView;
class CDockWidget;
class CLoupeWidget;
class CRecentFilesWidget;
class RecentFilesBackgroundWidget;
class CScrollArea;
class CSettingsWidget;
class CShadowPage;
class QAction;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

class Ui_MainWindow
{
public:
    QAction* actionAbout;
    QAction* actionViewSingle;
    QAction* actionViewDouble;
    QAction* actionZoom_Default;
    QAction* actionFit;
    QAction* actionSpliter;
    QAction* action_Open;
    QAction* action_Save;
    QAction* actionSave_As;
    QAction* action_Preferences;
    QAction* actionFull_Screen;
    QAction* actionHide_Controls;
    QAction* actionHide_Loupe;
    QAction* actionOnline_User_Guide;
    QAction* actionGetting_started;
    QAction* actionCheck_for_updates;
    QAction* actionVisit_web_site;
    QAction* action_Exit;
    QAction* actionMake_Crash;
    QAction* actionCrop;
    QAction* actionFastPreview;
    QAction* actionHandTool;
    QAction* actionGridOverlay;
    QAction* actionBottomHelp;
    QAction* actionBottomPreferences;
    QAction* actionBottomSave;
    QAction* actionBottomCancel;
    QAction* actionToolBarOpen;
    QAction* actionToolBarSaveAs;
    QAction* actionUndo;
    QAction* actionRedo;
    QAction* action_Close;
    QAction* actionRecent_images;
    QAction* actionToggleGridOverlay;
    QAction* actionRotate_Left;
    QAction* actionRotate_Right;
    QAction* actionTake_Snapshot;
    QAction* actionRestore_Snapshot;

    QWidget* centralWidget;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout_2;
    QVBoxLayout* verticalLayout_2;
    QStackedWidget* stackedWidget;
    CShadowPage* page_3;
    QVBoxLayout* verticalLayout_5;
    CBeforeAfterView* graphicsViewSingle;
    QWidget* widgetSingleSize;
    QHBoxLayout* horizontalLayout_5;
    QSpacerItem* horizontalSpacer_5;
    QLabel* labelSingleSize;
    QWidget* page_4;
    QHBoxLayout* horizontalLayout_6;
    CShadowPage* widgetGVBefore;
    CBaseGraphicsView* graphicsViewDBefore;
    QWidget* widgetDBeforeSize;
    QHBoxLayout* horizontalLayout_7;
    QSpacerItem* horizontalSpacer_7;
    QLabel* labelDBeforeSize;
    QFrame* verticalLine;
    CShadowPage* widgetGVAfter;
    CBeforeAfterView* graphicsViewDAfter;
    QWidget* widgetDAfterSize;
    QHBoxLayout* horizontalLayout_8;
    QSpacerItem* horizontalSpacer_8;
    QLabel* labelDAfterSize;
    // The start page and its list of recent files.
    RecentFilesBackgroundWidget* recentFilesPage;
    QVBoxLayout* verticalLayout_8;
    CRecentFilesWidget* recentFilesWidget;
    QWidget* correctionToolPane;
    QGridLayout* gridLayout_3;
    QWidget* settingsWidgetWithButton;
    QHBoxLayout* horizontalLayout_3;
    QWidget* hideSettingsWidget;
    QVBoxLayout* verticalLayout_6;
    QToolButton* settingsExpandCollapseButton;
    QWidget* bottomWidget;
    QHBoxLayout* horizontalLayout;
    QPushButton* pushButtonPreferences;
    QPushButton* pushButtonHelp;
    QSpacerItem* horizontalSpacer;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    QMenuBar* menuBar;
    QMenu* menu_Help;
    QMenu* menu_File;
    QMenu* menu_Display;
    QMenu* menu_Edit;
    QToolBar* toolBar;

    CDockWidget* dockWidgetSettings;
    QWidget* dockWidgetContents;
    QHBoxLayout* horizontalLayout_4;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents_2;
    QVBoxLayout* verticalLayout_4;
    CSettingsWidget* settingsWidget;
    QSpacerItem* verticalSpacer_4;
    QSpacerItem* horizontalSpacer_4;
    CDockWidget* dockWidgetLoupe;
    QWidget* dockWidgetContents_2;
    QVBoxLayout* verticalLayout_7;
    CScrollArea* scrollArea_2;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout;
    CLoupeWidget* loupeWidget;
    QSpacerItem* verticalSpacer;
    QToolBar* bottomToolBar;

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);
};

// Empties the widget's layout: every item is deleted and its widget scheduled for deletion. A widget
// without a layout is a programming error: it is logged and nothing is deleted.
void auxDeleteAllNestedWidgets(QWidget* widget);
