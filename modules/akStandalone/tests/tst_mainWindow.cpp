// The main window driven as a user drives it: menus, tool-bar buttons and shortcuts on the real form,
// with the sample façade opened through the Open command.

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "PreferencesDlg.h"
#include "RecentFilesWidget.h"
#include "ShadowPage.h"
#include "StyleSheetReload.h"
#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "HandTool.h"
#include "PositionController.h"
#include "ZoomController.h"
#include "application.h"
#include "cafModulesManager.h"
#include "calibrationDialogs.h"
#include "CUndoController.h"
#include "correctionModuleHost.h"
#include "dockWidget.h"
#include "mainWindow.h"
#include "viewTestWindow.h"
#include "programRun.h"
#include "windowTestDriver.h"

#include "baseDialogs/AboutDlg.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/redirectionLinks.h"
#include "utilsDll/settings.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/core.hpp>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAbstractSlider>
#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QFontDatabase>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

namespace {

CApplication* application()
{
    return static_cast<CApplication*>(QCoreApplication::instance());
}

// The key route of QTest reaches the window's shortcuts only from its focus widget.
void pressKeys(QWidget* window, const QKeySequence& keys)
{
    QApplication::setActiveWindow(window);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key(keys[0] & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(keys[0] & Qt::KeyboardModifierMask));
}

// How many connections reach the object's slot: Qt lists each incoming connection on a line of its own.
int incomingConnections(QObject* object, const char* slot)
{
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
    object->dumpObjectInfo();
    qInstallMessageHandler(previous);
    int count = 0;
    for (const QString& line : qAsConst(lines))
        count += line.contains(QLatin1String("<--")) && line.contains(QLatin1String(slot)) ? 1 : 0;
    return count;
}

// Runs one test function of this program in a process of its own, with a home of its own; whether it
// ran to its end and passed.
bool runPhase(const char* function, const char* phaseVariable, const QString& home)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOX2_HOME"), home);
    environment.insert(QString::fromLatin1(phaseVariable), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    // Two phases fit in the test function's own limit, which the sanitizer builds stretch: the limit
    // is there for a hang, and a phase under a sanitizer on a loaded machine is merely slow.
    const int phaseLimit = qMax(120000, functionLimitMs(300000) * 2 / 5);
    ZYX_CHECK2(run.waitForFinished(phaseLimit),
               qPrintable(QStringLiteral("%1 did not end within %2 s: %3")
                              .arg(QLatin1String(function))
                              .arg(phaseLimit / 1000)
                              .arg(QString::fromLocal8Bit(run.readAll()))));
    ZYX_CHECK2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAll().constData());
    return true;
}

} // namespace

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startStateFollowsTheForm_data();
    void startStateFollowsTheForm();
    void palettesWaitForAPicture();
    void anOpenedPictureIsPreviewedFirst();
    void aViewPressedAgainAndAgainGetsItsTiles();
    void pressesAskForNoTileTheViewShows();
    void productIconAndFonts();
    void paletteToolButtonsShowTheirPictures();
    void commandsDoTheirJob();
    void aWebPageWithoutABrowserIsTold_data();
    void aWebPageWithoutABrowserIsTold();
    void recallAndResetAllWithTheirUndo();
    void recallBringsTheAutomaticLensCorrectionBack_data();
    void recallBringsTheAutomaticLensCorrectionBack();
    void processingErrorsBeforeAndAfterTheFirstPreview();
    void scriptMovesReportWhetherThePointMoved_data();
    void scriptMovesReportWhetherThePointMoved();
    void styleSheetsReloadByName();
    void fullScreenAndBackRestoreTheLayout();
    void docksPinAndFloat();
    void dockFloatsOnlyWhereItFits_data();
    void dockFloatsOnlyWhereItFits();
    void storedStatisticsChoiceShowsInThePreferences_data();
    void storedStatisticsChoiceShowsInThePreferences();
    void aSettingsWriteThatCannotBeCompletedIsToldOnce();
    void scenesHearTheEngineOnce();
    void layoutSurvivesRestart();
    void quitRightAfterADoubleClickEndsCleanly();
    void cleanupTestCase();

protected:
    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    QToolButton* barButton(QAction* action) const
    {
        return qobject_cast<QToolButton*>(m_window->form().toolBar->widgetForAction(action));
    }
    // Steps that say whether they could be taken (a warning says why not), checked with QVERIFY.
    bool clickMenuEntry(QMenu* menu, QAction* entry);
    bool clickBarButton(QAction* action);
    // The sample through the Open button, its file dialog answered by the answerer given or by one of its own.
    bool openSample(CDialogAnswerer* answers = nullptr);
    bool openPicture(const QString& path, CDialogAnswerer* answers = nullptr);
    bool settle();
    CProcessEngine* engine() const { return static_cast<CProcessEngine*>(application()->processEngine()); }

    QTemporaryDir m_dir;
    QString m_photo;
    CMainWindow* m_window = nullptr;
    UrlCatcher m_urls;
};

// The runs of this program that a test above starts, each in a process of its own (runPhase): only such a
// run, told by its phase variable, has them among its test functions.
class tst_MainWindowPhases : public tst_MainWindow
{
    Q_OBJECT

private slots:
    void savedLayout();
    void restoredLayout();
    void quitRightAfterADoubleClick();
};

void tst_MainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photo = m_dir.filePath(QStringLiteral("facade.jpg"));
    QVERIFY(writeViewTestPhotograph(m_photo, 1600, 1200));
    m_window = qobject_cast<CMainWindow*>(application()->createMainWindow());
    QVERIFY(m_window);
    m_window->resize(1400, 950);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QApplication::setActiveWindow(m_window);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
}

void tst_MainWindow::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    delete m_window;
}

// Until the engine's work is done and the window has given its controls back after it.
bool tst_MainWindow::settle()
{
    return waitForIdleWindow();
}

// The waits here are QTRY_VERIFY's: five seconds.
bool tst_MainWindow::clickMenuEntry(QMenu* menu, QAction* entry)
{
    QMenuBar* bar = m_window->form().menuBar;
    // The bar stays greyed until the controls come back after the last piece of work; a user waits for it.
    ZYX_CHECK(QTest::qWaitFor([bar] { return bar->isEnabled(); }));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ZYX_CHECK2(QTest::qWaitFor([menu] { return menu->isVisible(); }), qPrintable(menu->objectName()));
    ZYX_CHECK2(menu->actions().contains(entry), qPrintable(entry->objectName()));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    ZYX_CHECK2(QTest::qWaitFor([menu] { return !menu->isVisible(); }), qPrintable(entry->objectName()));
    return true;
}

bool tst_MainWindow::clickBarButton(QAction* action)
{
    QToolButton* button = barButton(action);
    ZYX_CHECK2(button && button->isVisible(), qPrintable(action->objectName()));
    // Like the menu bar, the tool bar comes back only a while after the engine's last piece of work.
    ZYX_CHECK2(QTest::qWaitFor([this, button] { return m_window->form().toolBar->isEnabled() && button->isEnabled(); }),
               qPrintable(action->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool tst_MainWindow::openSample(CDialogAnswerer* answers)
{
    return openPicture(m_photo, answers);
}

bool tst_MainWindow::openPicture(const QString& path, CDialogAnswerer* answers)
{
    CDialogAnswerer own;
    CDialogAnswerer& dialogs = answers ? *answers : own;
    dialogs.plan(CDialogAnswerer::typePath(path));
    ZYX_CHECK(clickBarButton(m_window->form().actionToolBarOpen));
    ZYX_CHECK2(QTest::qWaitFor([&dialogs] { return dialogs.done(); }), "the file dialog was not answered");
    const QString name = QFileInfo(path).fileName();
    ZYX_CHECK2(QTest::qWaitFor([this, &name] { return m_window->windowTitle().contains(name); }),
               qPrintable(m_window->windowTitle()));
    return settle();
}

// Where every command of the form sits and whether it is on before an image is open.
void tst_MainWindow::startStateFollowsTheForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("enabled");
    const QList<std::tuple<const char*, const char*, bool>> rows{
        {"action_Open", "menu_File", true},           {"actionRecent_images", "menu_File", false},
        {"action_Save", "menu_File", false},          {"actionSave_As", "menu_File", false},
        {"action_Close", "menu_File", false},         {"action_Exit", "menu_File", true},
        {"actionUndo", "menu_Edit", false},           {"actionRedo", "menu_Edit", false},
        {"actionTake_Snapshot", "menu_Edit", false},  {"actionRestore_Snapshot", "menu_Edit", false},
        {"actionRotate_Left", "menu_Edit", false},    {"actionRotate_Right", "menu_Edit", false},
        {"action_Preferences", "menu_Edit", true},    {"actionFull_Screen", "menu_Display", true},
        {"actionHide_Controls", "menu_Display", true}, {"actionGridOverlay", "menu_Display", true},
        {"actionOnline_User_Guide", "menu_Help", true}, {"actionGetting_started", "menu_Help", true},
        {"actionVisit_web_site", "menu_Help", true},  {"actionCheck_for_updates", "menu_Help", true},
        {"actionAbout", "menu_Help", true},           {"actionToolBarOpen", "toolBar", true},
        {"actionToolBarSaveAs", "toolBar", false},    {"actionViewSingle", "toolBar", false},
        {"actionViewDouble", "toolBar", false},       {"actionFit", "toolBar", true},
        {"actionZoom_Default", "toolBar", true},      {"actionToggleGridOverlay", "toolBar", true},
        {"actionFastPreview", "toolBar", true},       {"actionHandTool", "toolBar", true},
        {"actionCrop", "window", true},               {"actionSpliter", "nowhere", true},
        {"actionHide_Loupe", "nowhere", true},        {"actionBottomHelp", "nowhere", true},
        {"actionBottomPreferences", "nowhere", true}, {"actionBottomSave", "nowhere", true},
        {"actionBottomCancel", "nowhere", true},      {"actionMake_Crash", "nowhere", true}};
    for (const auto& row : rows)
        QTest::newRow(std::get<0>(row)) << std::get<0>(row) << std::get<1>(row) << std::get<2>(row);
}

void tst_MainWindow::startStateFollowsTheForm()
{
    QFETCH(QString, name);
    QFETCH(QString, place);
    QFETCH(bool, enabled);
    QCOMPARE(m_window->form().stackedWidget->currentWidget(), m_window->form().recentFilesPage);
    QAction* command = m_window->findChild<QAction*>(name);
    QVERIFY(command);
    QCOMPARE(command->isEnabled(), enabled);
    const auto menus = m_window->findChildren<QMenu*>();
    bool inSomeMenu = false;
    for (QMenu* menu : menus)
        inSomeMenu = inSomeMenu || menu->actions().contains(command);
    const bool onBar = barButton(command) != nullptr;
    if (place == QLatin1String("toolBar")) {
        QVERIFY(onBar);
    } else if (place == QLatin1String("nowhere")) {
        QVERIFY(!inSomeMenu && !onBar && !m_window->actions().contains(command));
    } else if (place == QLatin1String("window")) {
        QVERIFY(m_window->actions().contains(command));
    } else {
        QVERIFY(m_window->findChild<QMenu*>(place)->actions().contains(command));
    }
}

// Before a picture is open the palettes take no input.
void tst_MainWindow::palettesWaitForAPicture()
{
    QAbstractSlider* slider = nullptr;
    for (QAbstractSlider* candidate : m_window->form().settingsWidget->findChildren<QAbstractSlider*>())
        slider = slider ? slider : (candidate->isVisible() ? candidate : nullptr);
    QVERIFY(slider);
    const int value = slider->value();
    QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    QCOMPARE(slider->value(), value);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    QCOMPARE(slider->value(), value);
}

// Opening a picture, the first work the engine starts is its preview: the view's tile, asked for at the
// same time, would find the picture's size still unknown.
void tst_MainWindow::anOpenedPictureIsPreviewedFirst()
{
    int started = 0;
    int startedBeforePreview = -1;
    const QList<QMetaObject::Connection> watching{
        connect(engine(), &CProcessEngine::fileOpenCompleated, this, [&started] { started = 0; }),
        connect(engine(), &CProcessEngine::processingStarted, this, [&started] { ++started; }),
        connect(engine(), &CProcessEngine::loResResultImageProcessed, this, [&started, &startedBeforePreview] {
            if (startedBeforePreview < 0)
                startedBeforePreview = started;
        })};
    const bool opened = openSample();
    for (const QMetaObject::Connection& connection : watching)
        disconnect(connection);
    QVERIFY(opened);
    QCOMPARE(startedBeforePreview, 1);
}

// The window list shows the product's icon; the large texts have their light faces.
void tst_MainWindow::productIconAndFonts()
{
    const QList<QSize> sizes = m_window->windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));
    QVERIFY(!QFontDatabase::applicationFontFamilies(0).isEmpty());
}

// Every tool button of the correction palettes shows its picture: one the style sheet leaves without a
// picture is a blank square that a user cannot tell for a tool.
void tst_MainWindow::paletteToolButtonsShowTheirPictures()
{
    QVERIFY(settle());
    QWidget* palettes = m_window->form().settingsWidget;
    QStringList shown;
    QStringList blank;
    for (QToolButton* button : palettes->findChildren<QToolButton*>()) {
        if (!button->isCheckable() || !button->text().isEmpty() || !button->isVisibleTo(palettes))
            continue;
        shown << button->objectName();
        const QImage look = button->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < look.height(); ++y) {
            for (int x = 0; x < look.width(); ++x)
                colours.insert(look.pixel(x, y));
        }
        // A flat square, or a square with a frame, is no picture.
        if (colours.size() < 3)
            blank << button->objectName();
    }
    QVERIFY2(shown.contains(QStringLiteral("cropTool")) && shown.contains(QStringLiteral("hvTool")),
             qPrintable(shown.join(QStringLiteral(", "))));
    QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("blank: ") + blank.join(QStringLiteral(", "))));
}

// Each command through the way a user reaches it, and what it changes.
void tst_MainWindow::commandsDoTheirJob()
{
    const Ui_MainWindow& ui = m_window->form();
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    QSignalSpy zoom(CZoomController::instance(), &CZoomController::zoomChanged);
    // The dialogs the commands open, answered as planned.
    CDialogAnswerer dialogs;
    const auto resultIsPortrait = [this] {
        const QRectF rect = m_window->resultScene()->sceneRect();
        return rect.height() > rect.width();
    };
    // Keys are always sent; what they do is the row's check.
    const auto press = [this](const QKeySequence& keys) {
        pressKeys(m_window, keys);
        return true;
    };
    struct Row {
        const char* name;
        // Whether the user's step could be taken.
        std::function<bool()> act;
        std::function<bool()> done;
    };
    const std::vector<Row> rows{
        {"open through the tool bar", [&] { return openSample(&dialogs); },
         [&] { return ui.stackedWidget->currentWidget() == ui.page_3 && ui.action_Close->isEnabled()
                   && ui.actionViewDouble->isEnabled(); }},
        {"double view on the tool bar", [&] { return clickBarButton(ui.actionViewDouble); },
         [&] { return ui.stackedWidget->currentWidget() == ui.page_4 && ui.actionUndo->isEnabled(); }},
        {"undo by Ctrl+Z", [&] { return press(QKeySequence(QStringLiteral("Ctrl+Z"))); },
         [&] { return ui.stackedWidget->currentWidget() == ui.page_3 && ui.actionRedo->isEnabled(); }},
        {"redo by Ctrl+Shift+Y", [&] { return press(QKeySequence(QStringLiteral("Ctrl+Shift+Y"))); },
         [&] { return ui.stackedWidget->currentWidget() == ui.page_4; }},
        {"single view on the tool bar", [&] { return clickBarButton(ui.actionViewSingle); },
         [&] { return ui.stackedWidget->currentWidget() == ui.page_3 && ui.actionViewSingle->isChecked(); }},
        {"zoom to 100% on the tool bar", [&] { return clickBarButton(ui.actionZoom_Default); },
         [&] { return !zoom.isEmpty() && zoom.last().first().toInt() == 100; }},
        {"fit on the tool bar", [&] { return clickBarButton(ui.actionFit); },
         [&] { return !zoom.isEmpty() && zoom.last().first().toInt() < 100; }},
        {"grid overlay by G", [&] { return press(QKeySequence(Qt::Key_G)); },
         [&] { return ui.actionToggleGridOverlay->isChecked() && ui.graphicsViewSingle->isGridOverlayShown()
                   && ui.actionGridOverlay->text() == CMainWindow::tr("Hide Grid Overlay"); }},
        {"grid overlay off on the tool bar", [&] { return clickBarButton(ui.actionToggleGridOverlay); },
         [&] { return !ui.graphicsViewSingle->isGridOverlayShown(); }},
        {"hand tool by H", [&] { return press(QKeySequence(Qt::Key_H)); },
         [&] { return m_window->isHandToolActive() && ui.actionHandTool->isChecked(); }},
        {"pointer on the tool bar", [&] { return clickBarButton(ui.actionFastPreview); },
         [&] { return !m_window->isHandToolActive() && ui.actionFastPreview->isChecked(); }},
        {"crop tool by C", [&] { return press(QKeySequence(Qt::Key_C)); },
         [&] { return host->currentCorrectionId() == QLatin1String("Crop") && ui.correctionToolPane->isVisible()
                   && !ui.actionSave_As->isEnabled(); }},
        {"crop applied by C again", [&] { return press(QKeySequence(Qt::Key_C)); },
         [&] { return host->currentCorrectionId() == QLatin1String("Empty_Correction_ID")
                   && !ui.correctionToolPane->isVisible() && ui.actionSave_As->isEnabled(); }},
        {"rotate right on the tool bar", [&] { return clickBarButton(ui.actionRotate_Right); },
         [&] { return resultIsPortrait(); }},
        {"rotate left from the Edit menu", [&] { return clickMenuEntry(ui.menu_Edit, ui.actionRotate_Left); },
         [&] { return !resultIsPortrait(); }},
        {"hide controls by P", [&] { return press(QKeySequence(Qt::Key_P)); },
         [&] { return ui.dockWidgetSettings->isHidden() && ui.dockWidgetLoupe->isHidden()
                   && ui.actionHide_Controls->text() == CMainWindow::tr("&Show Controls"); }},
        {"show controls from the Display menu", [&] { return clickMenuEntry(ui.menu_Display, ui.actionHide_Controls); },
         [&] { return ui.dockWidgetSettings->isVisible() && ui.dockWidgetLoupe->isVisible()
                   && ui.actionHide_Controls->text() == CMainWindow::tr("&Hide Controls"); }},
        {"preferences by Ctrl+, re-read the size strips",
         [&] {
             ZYX_zox2::CSettings().setValue(QStringLiteral("showImageSize"), false);
             dialogs.plan(CDialogAnswerer::close<CPreferencesDlg>());
             return press(QKeySequence(QStringLiteral("Ctrl+,")));
         },
         [&] { return dialogs.done() && ui.widgetSingleSize->isHidden() && ui.widgetDAfterSize->isHidden(); }},
        {"preferences from the Edit menu",
         [&] {
             ZYX_zox2::CSettings().setValue(QStringLiteral("showImageSize"), true);
             dialogs.plan(CDialogAnswerer::close<CPreferencesDlg>());
             return clickMenuEntry(ui.menu_Edit, ui.action_Preferences);
         },
         [&] { return dialogs.done() && ui.widgetSingleSize->isVisible() && !ui.labelSingleSize->text().isEmpty(); }},
        {"online user guide by Ctrl+?", [&] { return press(QKeySequence(QStringLiteral("Ctrl+?"))); },
         [&] { return m_urls.urls.value(0) == QUrl(ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkSupport, true)); }},
        {"getting started from the Help menu", [&] { return clickMenuEntry(ui.menu_Help, ui.actionGetting_started); },
         [&] { return m_urls.urls.value(1) == QUrl(ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkAcademy, true)); }},
        {"web site from the Help menu", [&] { return clickMenuEntry(ui.menu_Help, ui.actionVisit_web_site); },
         [&] { return m_urls.urls.value(2) == QUrl(ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkHome, true)); }},
        {"about from the Help menu",
         [&] {
             dialogs.plan(CDialogAnswerer::close<ZYX_zox2::CAboutDlg>());
             return clickMenuEntry(ui.menu_Help, ui.actionAbout);
         },
         [&] { return dialogs.done(); }},
        {"recent images lists the photograph", [] { return true; },
         [&] { return ui.actionRecent_images->isEnabled() && ui.actionRecent_images->menu()
                   && !ui.actionRecent_images->menu()->actions().isEmpty(); }},
        {"close by Ctrl+W", [&] { return press(QKeySequence(QStringLiteral("Ctrl+W"))); },
         [&] { return ui.stackedWidget->currentWidget() == ui.recentFilesPage && !ui.actionViewSingle->isEnabled()
                   && !ui.action_Close->isEnabled() && ui.labelSingleSize->text().isEmpty(); }},
        {"open from the File menu",
         [&] {
             dialogs.plan(CDialogAnswerer::typePath(m_photo));
             return clickMenuEntry(ui.menu_File, ui.action_Open);
         },
         [&] { return ui.stackedWidget->currentWidget() == ui.page_3 && ui.action_Close->isEnabled(); }},
        // The language manager makes the user's language the default locale at start.
        {"snapshot from the Edit menu dates the recall in the user's language",
         [&] {
             QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
             // A snapshot needs a correction to record: the command stays greyed on the picture as opened.
             ZYX_CHECK(clickBarButton(ui.actionRotate_Right));
             ZYX_CHECK(settle());
             ZYX_CHECK(QTest::qWaitFor([&] { return ui.actionTake_Snapshot->isEnabled(); }));
             return clickMenuEntry(ui.menu_Edit, ui.actionTake_Snapshot);
         },
         [&] {
             const auto* recall = m_window->findChild<QToolButton*>(QStringLiteral("recallLastCorrection"));
             return recall && recall->isEnabled()
                 && recall->toolTip().contains(QLocale().monthName(QDate::currentDate().month()));
         }},
    };
    const QLocale locale;
    for (const Row& row : rows) {
        QVERIFY2(row.act(), row.name);
        QVERIFY2(settle(), row.name);
        QTRY_VERIFY2_WITH_TIMEOUT(row.done(), row.name, 10000);
    }
    QLocale::setDefault(locale);
}

// A help command where no browser can be found: the user is told, with the page's address, instead of
// nothing happening.
void tst_MainWindow::aWebPageWithoutABrowserIsTold_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("page");
    QTest::newRow("online user guide") << "actionOnline_User_Guide" << int(ZYX_zox2::CRedirectionLinks::LinkSupport);
    QTest::newRow("getting started") << "actionGetting_started" << int(ZYX_zox2::CRedirectionLinks::LinkAcademy);
    QTest::newRow("web site") << "actionVisit_web_site" << int(ZYX_zox2::CRedirectionLinks::LinkHome);
}

void tst_MainWindow::aWebPageWithoutABrowserIsTold()
{
    QFETCH(QString, command);
    QFETCH(int, page);
    const QString address =
        ZYX_zox2::CRedirectionLinks::get(static_cast<ZYX_zox2::CRedirectionLinks::zyxLinkType>(page), true);
    // No browser to be found: none named, none on the search path, none taking the links for the test.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("no-programs"))));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The message shown as on a display and answered.
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
    CDialogAnswerer dialogs;
    dialogs.plan(CDialogAnswerer::click(QMessageBox::Ok));
    QAction* help = action(command.toLatin1().constData());
    QVERIFY(help);
    const bool clicked = clickMenuEntry(m_window->form().menu_Help, help);
    const bool answered = QTest::qWaitFor([&] { return dialogs.done() && !QApplication::activeModalWidget(); }, 10000);
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(false);
    qputenv("PATH", path);
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    if (!defaultBrowser.isNull())
        qputenv("DEFAULT_BROWSER", defaultBrowser);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    QVERIFY(clicked);
    QVERIFY2(answered, "the user was told nothing");
    const QStringList told = dialogs.texts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(address), qPrintable(told.first()));
}

void tst_MainWindow::fullScreenAndBackRestoreTheLayout()
{
    const Ui_MainWindow& ui = m_window->form();
    const QRect normal = m_window->geometry();
    const QRect settingsDock = ui.dockWidgetSettings->geometry();
    QVERIFY(clickMenuEntry(ui.menu_Display, ui.actionFull_Screen));
    QTRY_VERIFY(m_window->isFullScreen());
    QTRY_VERIFY(!ui.menuBar->isVisible());
    QTRY_VERIFY(ui.actionFull_Screen->text().startsWith(QStringLiteral("&") + CMainWindow::tr("Standard Display")));
    QVERIFY(ui.dockWidgetSettings->isVisible() && ui.dockWidgetLoupe->isVisible());
    // The loupe sits right under the settings column.
    QTRY_COMPARE(ui.dockWidgetLoupe->x(), ui.dockWidgetSettings->x());

    pressKeys(m_window, QKeySequence(Qt::Key_Escape));
    QTRY_VERIFY(!m_window->isFullScreen());
    QTRY_VERIFY(ui.menuBar->isVisible());
    QTRY_COMPARE(m_window->geometry(), normal);
    QTRY_COMPARE(ui.dockWidgetSettings->geometry(), settingsDock);
    QVERIFY(ui.actionFull_Screen->text().startsWith(QStringLiteral("&") + CMainWindow::tr("Full Screen")));

    // Escape outside full screen changes nothing.
    pressKeys(m_window, QKeySequence(Qt::Key_Escape));
    QTest::qWait(50);
    QVERIFY(!m_window->isFullScreen());
}

void tst_MainWindow::docksPinAndFloat()
{
    const Ui_MainWindow& ui = m_window->form();
    CDockWidget* loupe = ui.dockWidgetLoupe;
    QToolButton* pin = loupe->title()->floatButton();
    QTest::mouseClick(pin, Qt::LeftButton);
    QTRY_VERIFY(loupe->isFloating());
    // The tip names the key that floats or docks the palette as the pin does.
    const QKeySequence pinKey(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    QCOMPARE(pin->toolTip(), ZYX_zox2::toolTipWithShortcut(CDockWidget::tr("Pin palette"), pinKey) + QStringLiteral("  "));
    QVERIFY(pin->styleSheet().contains(QStringLiteral("unpined.png")));
    // The settings dock may now take the loupe's room.
    QVERIFY(ui.settingsWidgetWithButton->isVisible());

    CDockWidget* settings = ui.dockWidgetSettings;
    QTest::mouseClick(settings->title()->floatButton(), Qt::LeftButton);
    QTRY_VERIFY(settings->isFloating());
    // With no dock docked, the strip with the expand button goes.
    QTRY_VERIFY(!ui.settingsWidgetWithButton->isVisible());

    QTest::mouseClick(settings->title()->floatButton(), Qt::LeftButton);
    QTest::mouseClick(pin, Qt::LeftButton);
    QTRY_VERIFY(!loupe->isFloating() && !settings->isFloating());
    QVERIFY(ui.settingsWidgetWithButton->isVisible());
    QCOMPARE(pin->toolTip(), ZYX_zox2::toolTipWithShortcut(CDockWidget::tr("Unpin palette"), pinKey) + QStringLiteral("  "));
    QCOMPARE(m_window->dockWidgetArea(loupe), Qt::RightDockWidgetArea);
}

// A saved floating place is used only while it lies on a screen, 24 pixels or more above its bottom.
void tst_MainWindow::dockFloatsOnlyWhereItFits_data()
{
    QTest::addColumn<int>("aboveBottom");
    QTest::addColumn<bool>("offScreen");
    QTest::addColumn<bool>("floats");
    QTest::newRow("24 pixels above the bottom") << 24 << false << true;
    QTest::newRow("23 pixels above the bottom") << 23 << false << false;
    QTest::newRow("on no screen") << 300 << true << false;
}

void tst_MainWindow::dockFloatsOnlyWhereItFits()
{
    QFETCH(int, aboveBottom);
    QFETCH(bool, offScreen);
    QFETCH(bool, floats);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint place(offScreen ? screen.right() + 500 : screen.left() + 100, screen.bottom() - aboveBottom);
    QMainWindow host;
    auto* dock = new CDockWidget(&host);
    dock->setObjectName(QStringLiteral("testDock"));
    host.addDockWidget(Qt::RightDockWidgetArea, dock);
    ZYX_zox2::CSettings().setValue(QStringLiteral("app_floatingtestDock"), true);
    ZYX_zox2::CSettings().setValue(QStringLiteral("app_postestDock"), place);
    dock->loadState();
    // (Where it then stands is the move rule's: at least 69 pixels of it above the screens' bottom.)
    QCOMPARE(dock->isFloating(), floats);

    // A docked palette writes only that it is docked, and keeps its last floating place.
    dock->setFloating(false);
    dock->saveState();
    QCOMPARE(ZYX_zox2::CSettings().value(QStringLiteral("app_floatingtestDock")).toBool(), false);
    QCOMPARE(ZYX_zox2::CSettings().value(QStringLiteral("app_postestDock")).toPoint(), place);
}

// A snapshot recalled and all corrections reset, each undone and redone by its keys.
void tst_MainWindow::recallAndResetAllWithTheirUndo()
{
    const Ui_MainWindow& ui = m_window->form();
    if (!engine()->isPictureLoaded())
        QVERIFY(openSample());
    const auto clickDockButton = [this](const char* name) {
        auto* button = m_window->findChild<QToolButton*>(QString::fromLatin1(name));
        ZYX_CHECK2(button && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    };
    const auto correct = [this] {
        // The barrel form of the manual distortion, its intensity raised by keys.
        for (const char* name : {"manualDistortion", "toolButtonBarrel"}) {
            auto* button = m_window->findChild<QToolButton*>(QString::fromLatin1(name));
            ZYX_CHECK2(button, name);
            if (!button->isChecked())
                button->click();
            ZYX_CHECK(settle());
        }
        auto* intensity = m_window->findChild<QAbstractSlider*>(QStringLiteral("manualDistorsionIntensity_Slider"));
        ZYX_CHECK(intensity);
        QTest::keyClick(intensity, Qt::Key_PageUp);
        QTest::keyClick(intensity, Qt::Key_PageUp);
        return settle();
    };
    QVERIFY(clickBarButton(ui.actionViewSingle));
    QVERIFY(settle());
    QVERIFY(correct());
    const QString snapshot = engine()->getAfterDictionary();
    QVERIFY(clickDockButton("takeSnapshot"));
    QTRY_VERIFY(m_window->findChild<QToolButton*>(QStringLiteral("recallLastCorrection"))->isEnabled());

    QVERIFY(clickDockButton("resetAllCorrections"));
    QVERIFY(settle());
    const QString reset = engine()->getAfterDictionary();
    QVERIFY(reset != snapshot);
    pressKeys(m_window, QKeySequence(QStringLiteral("Ctrl+Z")));
    QVERIFY(settle());
    QCOMPARE(engine()->getAfterDictionary(), snapshot);
    pressKeys(m_window, QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    QVERIFY(settle());
    QCOMPARE(engine()->getAfterDictionary(), reset);

    QVERIFY(clickDockButton("recallLastCorrection"));
    QVERIFY(settle());
    QCOMPARE(engine()->getAfterDictionary(), snapshot);
    pressKeys(m_window, QKeySequence(QStringLiteral("Ctrl+Z")));
    QVERIFY(settle());
    QCOMPARE(engine()->getAfterDictionary(), reset);
    pressKeys(m_window, QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    QVERIFY(settle());
    QCOMPARE(engine()->getAfterDictionary(), snapshot);
}

// A snapshot of the automatic lens correction comes back whole, whatever took the correction away since:
// the calibration module it used is loaded again. Recalled on a picture that no module fits, the
// correction stays off and the user hears why.
void tst_MainWindow::recallBringsTheAutomaticLensCorrectionBack_data()
{
    QTest::addColumn<QString>("undoneBy"); // the dock button or palette button clicked after the snapshot
    QTest::addColumn<bool>("otherPicture"); // the sample façade, of a camera no module fits, opened then
    QTest::newRow("Reset All") << QStringLiteral("resetAllCorrections") << false;
    QTest::newRow("the correction switched off") << QStringLiteral("autoDistortion") << false;
    QTest::newRow("another picture") << QString() << true;
}

void tst_MainWindow::recallBringsTheAutomaticLensCorrectionBack()
{
    QFETCH(QString, undoneBy);
    QFETCH(bool, otherPicture);
    // A camera's own file, of a body and lens whose module comes with the program.
    const QString photograph = m_dir.filePath(QStringLiteral("IMG_0050.jpg"));
    std::string error;
    QVERIFY2(zyxsamplegen::writeJpegWithExif(
                 photograph.toStdString(), cv::Mat(1000, 1500, CV_8UC3, cv::Scalar(120, 140, 160)),
                 zyxsamplegen::cameraOriginalExif("Canon", "EOS 5D Mark III", "EF24-105mm f/4L IS USM", 50, 50), 90,
                 &error),
             error.c_str());
    // The module selection offers the installed module of the lens, as the user would choose it; the test
    // home's module folder holds versions the selection dialog would offer to update first.
    CAFModulesManager::setModulesDialogRunner([](const QStringList& ids, QString* chosen, QWidget*) {
        *chosen = ids.value(0);
        return chosen->isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    const auto realDialogs = qScopeGuard([] { registerCalibrationDialogs(); });
    // A picture an earlier case left changed is let go without a save: the question is shown as on a
    // display and answered.
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
    CDialogAnswerer answers(CDialogAnswerer::click(QMessageBox::Discard));
    const bool opened = openPicture(photograph, &answers);
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(false);
    QVERIFY(opened);
    const auto click = [this](const QString& name) {
        auto* button = m_window->findChild<QToolButton*>(name);
        ZYX_CHECK2(button && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        return settle();
    };
    auto* automatic = m_window->findChild<QToolButton*>(QStringLiteral("autoDistortion"));
    QVERIFY(automatic);
    QVERIFY(click(QStringLiteral("autoDistortion")));
    QVERIFY(automatic->isChecked());
    const QString corrected = engine()->getAfterDictionary();
    QVERIFY2(corrected.contains(QStringLiteral("\"Auto\"")), qPrintable(corrected));
    QVERIFY(click(QStringLiteral("takeSnapshot")));
    QTRY_VERIFY(m_window->findChild<QToolButton*>(QStringLiteral("recallLastCorrection"))->isEnabled());

    if (otherPicture) {
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        QVERIFY(openPicture(m_photo, &answers));
    } else {
        QVERIFY(click(undoneBy));
        QVERIFY(engine()->getAfterDictionary() != corrected);
    }
    QVERIFY(!automatic->isChecked());

    answers.takeTexts();
    const bool recalled = click(QStringLiteral("recallLastCorrection"));
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(false);
    QVERIFY(recalled);
    QCOMPARE(automatic->isChecked(), !otherPicture);
    QCOMPARE(CAFModulesManager::instance()->calibrationModule() != nullptr, !otherPicture);
    if (otherPicture) {
        const QStringList told = answers.texts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("The automatic distortion correction was switched off. No Zyx "
                                                        "Optical Module is available to correct this image.")),
                 qPrintable(told.first()));
    } else {
        QCOMPARE(engine()->getAfterDictionary(), corrected);
    }
    QVERIFY(click(QStringLiteral("resetAllCorrections")));
}

// An engine error after the picture first showed drops the step that failed and keeps the picture; one
// before the first preview closes the picture, once.
void tst_MainWindow::processingErrorsBeforeAndAfterTheFirstPreview()
{
    const Ui_MainWindow& ui = m_window->form();
    if (!engine()->isPictureLoaded())
        QVERIFY(openSample());
    CMessageBoxAnswerer boxes;
    // Back to the picture as opened, so that the next open asks nothing.
    QUndoStack* steps = CUndoController::instance()->undoStack();
    while (steps->canUndo()) {
        pressKeys(m_window, QKeySequence(QStringLiteral("Ctrl+Z")));
        QVERIFY(settle());
    }
    const QString opened = engine()->getAfterDictionary();
    // A user sees the picture settle first.
    QTRY_VERIFY(!engine()->isProcessingActive());
    QVERIFY(clickBarButton(ui.actionRotate_Right));
    QVERIFY(settle());
    QVERIFY(engine()->getAfterDictionary() != opened);
    const int count = steps->count();
    emit engine()->processingError(1);
    QCOMPARE(steps->count(), count - 1);
    QVERIFY(settle());
    QCOMPARE(engine()->getAfterDictionary(), opened);
    QVERIFY(engine()->isPictureLoaded());
    QCOMPARE(ui.stackedWidget->currentWidget(), ui.page_3);
    QCOMPARE(boxes.takeTexts(),
             QStringList{CMainWindow::tr("The perspective correction cannot be applied from the anchor points’ current positions.")});

    // The next picture's first processing fails: the error comes before its first preview.
    // Queued, as a failed task's error reaches the window: after the task has handed back.
    QMetaObject::Connection failFirst = connect(engine(), &CProcessEngine::processingStarted, this, [this] {
        emit engine()->processingError(1);
        emit engine()->processingError(1);
    }, Qt::QueuedConnection);
    boxes.plan(CDialogAnswerer::typePath(m_photo));
    QVERIFY(clickBarButton(ui.actionToolBarOpen));
    QTRY_COMPARE(ui.stackedWidget->currentWidget(), ui.recentFilesPage);
    disconnect(failFirst);
    QVERIFY(settle());
    QVERIFY(!engine()->isPictureLoaded());
    QCOMPARE(boxes.takeTexts(), QStringList{CMainWindow::tr("The file could not be opened.")});
    QVERIFY(openSample(&boxes));
    QVERIFY(engine()->isPictureLoaded());
    QCOMPARE(ui.stackedWidget->currentWidget(), ui.page_3);
    QVERIFY(boxes.takeTexts().isEmpty());
}

// A script's move answers whether the point moved (or already stood there), in either view.
void tst_MainWindow::scriptMovesReportWhetherThePointMoved_data()
{
    QTest::addColumn<bool>("doubleView");
    QTest::newRow("single view") << false;
    QTest::newRow("double view") << true;
}

void tst_MainWindow::scriptMovesReportWhetherThePointMoved()
{
    QFETCH(bool, doubleView);
    const Ui_MainWindow& ui = m_window->form();
    QVERIFY(clickBarButton(doubleView ? ui.actionViewDouble : ui.actionViewSingle));
    QVERIFY(settle());
    const auto positionOf = [this](const QString& name) {
        const QScriptValue at = m_window->getPointPosition(name);
        return at.isValid() ? QPointF(at.property(QStringLiteral("x")).toNumber(), at.property(QStringLiteral("y")).toNumber())
                            : QPointF(-1, -1);
    };
    for (const char* point : {"BeforeKeystoningLeftTop", "AfterKeystoningLeftTop", "BeforeHorizonLeftTop"}) {
        const QString name = QString::fromLatin1(point);
        for (const QPoint& target : {QPoint(120, 90), QPoint(121, 90), QPoint(121, 90)}) {
            const QPointF before = positionOf(name);
            QVERIFY2(before != QPointF(-1, -1), qPrintable(name));
            const bool moved = m_window->movePoint(name, target.x(), target.y());
            const QPointF after = positionOf(name);
            QVERIFY2(moved == (after != before || after == QPointF(target)), qPrintable(name));
        }
    }
    QVERIFY(settle());
}

// Developers re-read the style sheets from disk through the slot's name: a sheet changed there changes
// the window's look at once.
void tst_MainWindow::styleSheetsReloadByName()
{
    const QString before = m_window->styleSheet();
    auto* snapshot = m_window->findChild<QToolButton*>(QStringLiteral("takeSnapshot"));
    QVERIFY(snapshot);
    const QImage looked = snapshot->grab().toImage();
    // The source tree's sheets with one rule added.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* name : {"custom.qss", "mac.qss", "extra-en.qss", "extra-jp.qss"}) {
        const QString source = ZYX_zox2::styleSheetSourceFolder() + QLatin1String(name);
        QVERIFY(!QFile::exists(source) || QFile::copy(source, folder.filePath(QLatin1String(name))));
    }
    const QString rule = QStringLiteral("QToolButton#takeSnapshot { background: rgb(200, 30, 30); }");
    QFile custom(folder.filePath(QStringLiteral("custom.qss")));
    QVERIFY(custom.open(QIODevice::Append));
    custom.write('\n' + rule.toLatin1() + '\n');
    custom.close();

    ZYX_zox2::setStyleSheetSourceFolder(folder.path());
    const bool called = QMetaObject::invokeMethod(m_window, "onUpdate_qss");
    ZYX_zox2::setStyleSheetSourceFolder(QString());
    QVERIFY(called);
    QVERIFY(m_window->styleSheet().contains(rule));
    QVERIFY(m_window->styleSheet().contains(QStringLiteral("QToolButton#takeSnapshot { image:")));
    QVERIFY(snapshot->grab().toImage() != looked);
    m_window->setStyleSheet(before);
    QCOMPARE(snapshot->grab().toImage(), looked);
}

// Each scene puts every preview, tile and size change of its image on screen once.
// The statistics choice shows in the preferences by its meaning, however it was stored (a property-list
// boolean as an editor writes it, a number, a word); what the program does not understand shows as no
// consent. Save then stores what the box shows.
void tst_MainWindow::storedStatisticsChoiceShowsInThePreferences_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("property-list false") << QVariant(false) << false;
    QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("word false") << QVariant(QStringLiteral("false")) << false;
    QTest::newRow("not understood") << QVariant(QStringLiteral("maybe")) << false;
    QTest::newRow("property-list true") << QVariant(true) << true;
    QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
}

void tst_MainWindow::storedStatisticsChoiceShowsInThePreferences()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, ticked);
    const QString key = QLatin1String(ZYX_zox2::g_sendStatisticKey);
    ZYX_zox2::setSettingsValue(key, stored);
    const auto forget = qScopeGuard([key] { ZYX_zox2::CSettings().remove(key); });
    bool shown = !ticked;
    CDialogAnswerer dialogs;
    dialogs.plan([&shown](QWidget* dialog) {
        auto* preferences = qobject_cast<CPreferencesDlg*>(dialog);
        if (!preferences || !preferences->isVisible())
            return false;
        shown = preferences->findChild<QCheckBox*>(QStringLiteral("sendStatisticsCheckbox"))->isChecked();
        QTest::mouseClick(preferences->findChild<QPushButton*>(QStringLiteral("pushButtonSave")), Qt::LeftButton);
        return true;
    });
    QVERIFY(clickMenuEntry(m_window->form().menu_Edit, m_window->form().action_Preferences));
    QVERIFY(QTest::qWaitFor([&dialogs] { return dialogs.done(); }));
    QCOMPARE(shown, ticked);
    QCOMPARE(ZYX_zox2::isStatisticSent(), ticked);
    QCOMPARE(ZYX_zox2::getSettingsValue(key).toString(), ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

// While this lives, the calling thread (the window's) writes as a user without the superuser's right to
// write any folder: a folder's mode binds it.
class CWithoutFolderRights
{
public:
    CWithoutFolderRights()
    {
        if (syscall(SYS_capget, &m_header, m_kept) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_kept[0], m_kept[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~CWithoutFolderRights()
    {
        if (m_lowered && syscall(SYS_capset, &m_header, m_kept) != 0)
            qFatal("cannot take the superuser's rights back");
    }
    CWithoutFolderRights(const CWithoutFolderRights&) = delete;
    CWithoutFolderRights& operator=(const CWithoutFolderRights&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_kept[2]{};
    bool m_lowered = false;
};

// A write of the settings that cannot be completed (a data folder the user may not write) is told over
// the window once, not at every write that fails after it, until a write is completed again.
void tst_MainWindow::aSettingsWriteThatCannotBeCompletedIsToldOnce()
{
    const QString key = QLatin1String(ZYX_zox2::g_sendStatisticKey);
    const auto forget = qScopeGuard([key] { ZYX_zox2::CSettings().remove(key); });
    const QString folder = QFileInfo(ZYX_zox2::CSettings::dataFilePath()).absolutePath();
    const auto writable = qScopeGuard([folder] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QString told = CMainWindow::tr("The settings could not be saved. Please check that there is enough free "
                                         "space and that you have the required permissions.");
    // Each write flips the statistics choice in the preferences: whether the folder may be written then,
    // and the messages it brings.
    const QList<QPair<bool, QStringList>> writes{
        {true, {}}, {false, {told}}, {false, {}}, {true, {}}, {false, {told}}, {false, {}}};
    CMessageBoxAnswerer boxes;
    for (int i = 0; i < writes.size(); ++i) {
        const bool mayWrite = writes.at(i).first;
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner
                                                  | (mayWrite ? QFile::WriteOwner : QFile::Permissions())));
        const bool before = ZYX_zox2::isStatisticSent();
        {
            CWithoutFolderRights user;
            boxes.plan([](QWidget* dialog) {
                auto* preferences = qobject_cast<CPreferencesDlg*>(dialog);
                if (!preferences || !preferences->isVisible())
                    return false;
                QTest::mouseClick(preferences->findChild<QCheckBox*>(QStringLiteral("sendStatisticsCheckbox")), Qt::LeftButton);
                QTest::mouseClick(preferences->findChild<QPushButton*>(QStringLiteral("pushButtonSave")), Qt::LeftButton);
                return true;
            });
            QVERIFY(clickMenuEntry(m_window->form().menu_Edit, m_window->form().action_Preferences));
            QVERIFY(waitUntil([&boxes] { return boxes.done(); }));
            // The message comes after the write, from the window's event loop.
            QCoreApplication::sendPostedEvents();
            QVERIFY(waitUntil([&] { return boxes.texts().size() >= writes.at(i).second.size(); }));
        }
        QCOMPARE(boxes.takeTexts(), writes.at(i).second);
        QCOMPARE(ZYX_zox2::isStatisticSent(), mayWrite ? !before : before);
    }
}

void tst_MainWindow::scenesHearTheEngineOnce()
{
    const Ui_MainWindow& ui = m_window->form();
    for (QGraphicsScene* scene : {ui.graphicsViewSingle->scene(), ui.graphicsViewDBefore->scene()}) {
        for (const char* slot : {"onLoResImageProcessed", "onHiResImageProcessed", "changeSceneSize",
                                 "onRemoveHiResRect"})
            QVERIFY2(incomingConnections(scene, slot) == 1, slot);
    }
}

// Two runs over one settings file: each phase is a run of this program of its own.
void tst_MainWindow::layoutSurvivesRestart()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    for (const char* phase : {"savedLayout", "restoredLayout"})
        QVERIFY(runPhase(phase, "ZYX_LAYOUT_PHASE", home.path()));
}

void tst_MainWindowPhases::savedLayout()
{
    const Ui_MainWindow& ui = m_window->form();
    // The loupe floats where the user dragged it, the settings column is hidden by the strip's button.
    QTest::mouseClick(ui.dockWidgetLoupe->title()->floatButton(), Qt::LeftButton);
    QTRY_VERIFY(ui.dockWidgetLoupe->isFloating());
    ui.dockWidgetLoupe->move(300, 200);
    QTest::mouseClick(ui.settingsExpandCollapseButton, Qt::LeftButton);
    QTRY_VERIFY(ui.dockWidgetSettings->isHidden());
    pressKeys(m_window, QKeySequence(QStringLiteral("Ctrl+Q")));
    QTRY_VERIFY(!m_window->isVisible());
}

void tst_MainWindowPhases::restoredLayout()
{
    const Ui_MainWindow& ui = m_window->form();
    QVERIFY(ui.dockWidgetLoupe->isFloating());
    QCOMPARE(ui.dockWidgetLoupe->pos(), QPoint(300, 200));
    QVERIFY(ui.dockWidgetLoupe->isVisible());
    QVERIFY(ui.dockWidgetSettings->isHidden());
    QCOMPARE(ui.actionHide_Controls->text(), CMainWindow::tr("&Show Controls"));
    QVERIFY(ui.settingsExpandCollapseButton->styleSheet().contains(QStringLiteral("show-arrow.png")));
}

// A view pressed about twenty times a second (each press shows the picture before correction, each release
// the result again) asks the engine for the tile of the picture before correction at every press until it
// has come (the result's tile it shows already); the engine's pause before its work, which each request
// starts again, is put off by input only so far (half a second from the first request), so the tile comes
// while the presses go on: within three seconds' presses, render included. Counted in presses, which a busy
// machine only spaces further apart.
void tst_MainWindow::aViewPressedAgainAndAgainGetsItsTiles()
{
    QVERIFY(openSample());
    QWidget* viewport = m_window->form().graphicsViewSingle->viewport();
    constexpr int kPressesForATile = 60, kMostPresses = 400;
    int presses = 0, pressesAtFirstTile = -1;
    const auto firstTile = [&] {
        if (pressesAtFirstTile < 0 && presses > 0)
            pressesAtFirstTile = presses;
    };
    const QMetaObject::Connection watching = connect(engine(), &CProcessEngine::hiResInitialImageProcessed, this, firstTile);
    const QMetaObject::Connection watchingResult =
        connect(engine(), &CProcessEngine::hiResResultImageProcessed, this, firstTile);
    QTimer clicks;
    clicks.setInterval(50);
    connect(&clicks, &QTimer::timeout, this, [&] {
        const QPoint centre = viewport->rect().center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre);
        ++presses;
    });
    clicks.start();
    const bool answered = waitUntil([&] { return pressesAtFirstTile > 0 || presses >= kMostPresses; });
    clicks.stop();
    disconnect(watching);
    disconnect(watchingResult);
    QVERIFY(answered);
    QVERIFY2(pressesAtFirstTile > 0 && pressesAtFirstTile <= kPressesForATile,
             qPrintable(QStringLiteral("the first tile came after %1 presses (-1: none in %2)")
                            .arg(pressesAtFirstTile)
                            .arg(presses)));
    QVERIFY(settle());
}

// The view zoomed to 100 % and pressed about twenty times a second from then on, while the engine renders
// the new tiles: each press shows the picture before correction and each release the result again, but a
// tile the scene already holds is not asked for again, so the engine comes to rest while the presses go on,
// and stays at rest through every press after; the full-quality tile of what the view shows is there.
void tst_MainWindow::pressesAskForNoTileTheViewShows()
{
    QVERIFY(openSample());
    CBeforeAfterView* view = m_window->form().graphicsViewSingle;
    QWidget* viewport = view->viewport();
    int initialTiles = 0, resultTiles = 0;
    QRect lastResultTile;
    const QMetaObject::Connection watchingInitial =
        connect(engine(), &CProcessEngine::hiResInitialImageProcessed, this, [&] { ++initialTiles; });
    const QMetaObject::Connection watchingResult = connect(
        engine(), &CProcessEngine::hiResResultImageProcessed, this, [&](PixelDataPtr, QRect rect, QSize) {
            ++resultTiles;
            lastResultTile = rect;
        });
    QVERIFY(clickBarButton(m_window->form().actionZoom_Default));
    QCOMPARE(CZoomController::instance()->currentZoom(), 100);
    // Presses counted once both tiles have come and the engine is at rest before the press, and those
    // of them after which the engine had work.
    constexpr int kPressesAtRest = 20, kMostPresses = 400;
    int presses = 0, pressesAtRest = 0, pressesGivingWork = 0, switches = 0;
    const QMetaObject::Connection watchingSwitches =
        connect(view, &CBeforeAfterView::switchedToOtherScene, this, [&] { ++switches; });
    QTimer clicks;
    clicks.setInterval(50);
    connect(&clicks, &QTimer::timeout, this, [&] {
        const bool atRest = initialTiles > 0 && resultTiles > 0 && !engine()->hasTasksForProcessing();
        const QPoint centre = viewport->rect().center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre);
        ++presses;
        if (atRest) {
            ++pressesAtRest;
            if (engine()->hasTasksForProcessing())
                ++pressesGivingWork;
        }
    });
    clicks.start();
    const bool ended = waitUntil([&] { return pressesAtRest >= kPressesAtRest || presses >= kMostPresses; });
    clicks.stop();
    disconnect(watchingInitial);
    disconnect(watchingResult);
    disconnect(watchingSwitches);
    QVERIFY(ended);
    QVERIFY2(pressesAtRest >= kPressesAtRest,
             qPrintable(QStringLiteral("the engine was at rest before %1 of %2 presses (%3 tiles before correction, "
                                       "%4 of the result)")
                            .arg(pressesAtRest)
                            .arg(presses)
                            .arg(initialTiles)
                            .arg(resultTiles)));
    QCOMPARE(pressesGivingWork, 0);
    // The presses did show the picture before correction.
    QCOMPARE(switches, presses);
    QVERIFY(settle());
    // The full-quality view: the result scene holds the tile of the visible area, from the last tile delivered.
    auto* scene = dynamic_cast<CBaseGraphicsScene*>(view->scene());
    QVERIFY(scene && !scene->isInitial());
    QRectF tileArea;
    for (QGraphicsItem* item : scene->items()) {
        if (item->type() == QGraphicsPixmapItem::Type && item->zValue() > 100)
            tileArea = item->sceneBoundingRect();
    }
    QVERIFY2(!tileArea.isEmpty(), "no full-quality tile");
    QCOMPARE(tileArea.topLeft(), QPointF(lastResultTile.topLeft()));
    QVERIFY2(tileArea.adjusted(-1, -1, 1, 1).contains(view->visibleSceneRect()),
             qPrintable(QStringLiteral("the tile (%1, %2 %3 x %4) does not cover the view")
                            .arg(tileArea.x())
                            .arg(tileArea.y())
                            .arg(tileArea.width())
                            .arg(tileArea.height())));
}

// A double-click of the hand tool zooms 300 ms later and the hand tool re-applies the positions 500 ms
// after a press: quitting before that must end the run, not crash it.
void tst_MainWindow::quitRightAfterADoubleClickEndsCleanly()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(runPhase("quitRightAfterADoubleClick", "ZYX_QUIT_PHASE", home.path()));
}

void tst_MainWindowPhases::quitRightAfterADoubleClick()
{
    const Ui_MainWindow& ui = m_window->form();
    QVERIFY(openSample());
    QVERIFY(clickBarButton(ui.actionHandTool));
    QVERIFY(m_window->isHandToolActive());
    CZoomController* zoom = CZoomController::instance();
    const int fit = zoom->currentZoom();
    QWidget* viewport = ui.graphicsViewSingle->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
    QVERIFY(zoom->currentZoom() != fit);
    const QList<IViewInterface*> views{ui.graphicsViewSingle, ui.graphicsViewDBefore, ui.graphicsViewDAfter};
    // While the engine answers the zoom the menus are greyed and Ctrl+Q does nothing: press again, as a
    // user would, until the window goes.
    QTRY_VERIFY_WITH_TIMEOUT((pressKeys(m_window, QKeySequence(QStringLiteral("Ctrl+Q"))), !m_window->isVisible()),
                             60000);
    delete m_window;
    m_window = nullptr;
    // Past both delays: nothing left may reach the deleted views.
    QTest::qWait(600);
    for (IViewInterface* view : views) {
        QVERIFY(!zoom->hasView(view));
        QVERIFY(!CHandTool::instance()->hasView(view));
        QVERIFY(!CPositionController::instance()->hasView(view));
    }
}

int main(int argc, char** argv)
{
    CApplication app(argc, argv);
    app.setApplicationMode(CApplication::eStandaloneMode);
    CBaseApplication::initializeEngine();
    // The module manager starts with the engine, as in the program: the engine tells it every picture it
    // opens, and the distortion palette asks it about that picture. The day's database check is done.
    ZYX_zox2::setSettingsValue("CafListLastCheckUpdateTime", QDateTime::currentDateTime().toString(Qt::ISODate));
    CAFModulesManager::initialize();
    CAFModulesManager::instance()->setProcessEngine(app.processEngine());
    int status = 0;
    if (qEnvironmentVariableIsSet("ZYX_LAYOUT_PHASE") || qEnvironmentVariableIsSet("ZYX_QUIT_PHASE")) {
        tst_MainWindowPhases phase;
        status = QTest::qExec(&phase, argc, argv);
    } else {
        tst_MainWindow test;
        status = QTest::qExec(&test, argc, argv);
    }
    CAFModulesManager::release();
    CBaseApplication::releaseEngine();
    return status;
}

#include "tst_mainWindow.moc"
