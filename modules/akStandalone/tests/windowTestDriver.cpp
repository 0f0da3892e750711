#include "windowTestDriver.h"

#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "IProcessEngine.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "baseDialogs/messageBox.h"
#include "mainWindow.h"
#include "utilsDll/settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include <unistd.h>

CMainWindow* mainWindow()
{
    if (auto* window = qobject_cast<CMainWindow*>(static_cast<CApplication*>(qApp)->mainWindow()))
        return window;
    // A test that makes the window itself.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<CMainWindow*>(widget))
            return window;
    }
    return nullptr;
}

IProcessEngine* engine()
{
    return getProcessEngine();
}

QString afterDictionary()
{
    QString text;
    QMetaObject::invokeMethod(engine()->getQObject(), "getAfterDictionary", Qt::DirectConnection,
                              Q_RETURN_ARG(QString, text));
    return text;
}

bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 120000) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible())
                    qWarning("shown: %s \"%s\"", widget->metaObject()->className(),
                             qPrintable(widget->windowTitle()));
            }
            if (CMainWindow* window = mainWindow()) {
                const Ui_MainWindow& form = window->form();
                qWarning("enabled: tool bar %d, menu bar %d, Exit %d, palettes %d", form.toolBar->isEnabled(),
                         form.menuBar->isEnabled(), form.action_Exit->isEnabled(), form.settingsWidget->isEnabled());
            }
            qWarning("lately:");
            CScreenJournal::instance().print();
            QWidget* modal = QApplication::activeModalWidget();
            QWidget* popup = QApplication::activePopupWidget();
            qWarning("engine busy: %d, tasks: %d, picture loaded: %d, modal: %s, popup: %s",
                     engine()->isProcessingActive(), engine()->hasTasksForProcessing(), engine()->isPictureLoaded(),
                     modal ? modal->metaObject()->className() : "none", popup ? popup->metaObject()->className() : "none");
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

bool engineHasNothingToDo()
{
    IProcessEngine* processEngine = engine();
    if (processEngine->isProcessingActive())
        return false;
    if (!processEngine->isPictureLoaded() || !processEngine->hasTasksForProcessing())
        return true;
    // Full pixels held back by the test: what needs them waits, and nothing else is due.
    auto* engineItself = dynamic_cast<CProcessEngine*>(processEngine);
    return engineItself && engineItself->openStage() == COpenStage::FullArrived
        && engineItself->armedProcessingWait() < 0;
}

bool waitForIdleWindow()
{
    // What the last input posted or timed at once reaches its receivers first: a change's request to the
    // engine among it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The engine holds a change's request for 200 ms before its work, and counts it among its tasks
    // meanwhile; without a picture requests wait for the next one. The window gives its controls back
    // half a second after the engine's last piece of work: the palettes may come back with the first
    // preview, the tool bar and the menus only then, and without a picture the palettes stay disabled.
    // The menu bar and closing come back last: the views' processing overlay leaves after the work.
    return waitUntil([] {
        const Ui_MainWindow& form = mainWindow()->form();
        return engineHasNothingToDo() && form.toolBar->isEnabled() && form.menuBar->isEnabled()
            && form.action_Exit->isEnabled() && (form.settingsWidget->isEnabled() || !engine()->isPictureLoaded());
    });
}

// The tool bar's buttons work whichever window the offscreen desktop takes for the active one, unlike
// the shortcuts. A greyed button takes no click: like a user, the click waits until the button is offered.
void clickToolBar(QAction* action)
{
    QWidget* button = mainWindow()->form().toolBar->widgetForAction(action);
    QVERIFY(button);
    QVERIFY2(waitUntil([button] { return button->isVisible() && button->isEnabled(); }),
             qPrintable(action->objectName() + QStringLiteral(" is not offered: visible %1, enabled %2")
                                                   .arg(button->isVisible())
                                                   .arg(button->isEnabled())));
    note(QStringLiteral("click on the tool bar's %1").arg(action->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
    note(QStringLiteral("the click on %1 returned").arg(action->objectName()));
}

void chooseFromMenu(QAction* action)
{
    QVERIFY2(action->isEnabled(), qPrintable(action->objectName() + QStringLiteral(" is greyed out")));
    note(QStringLiteral("command %1").arg(action->objectName()));
    action->trigger();
}

void pressOnWindow(int key, Qt::KeyboardModifiers modifiers)
{
    CMainWindow* window = mainWindow();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    window->setFocus(Qt::OtherFocusReason);
    note(QStringLiteral("keys %1").arg(QKeySequence(int(modifiers) | key).toString()));
    QTest::keyClick(window, Qt::Key(key), modifiers);
}

void closeImage()
{
    chooseFromMenu(mainWindow()->form().action_Close);
}

// Clicked once the menu is shown and, for an entry it offers, once the pointer has made the entry the
// current one.
void clickMenuEntry(QMenu* menu, QAction* action)
{
    menu->popup(mainWindow()->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY(waitUntil([menu] { return menu->isVisible() && QApplication::activePopupWidget() == menu; }));
    const QRect entry = menu->actionGeometry(action);
    QVERIFY(!entry.isEmpty());
    QTest::mouseMove(menu, entry.center());
    if (action->isEnabled()) {
        // The hover's own effect, which the offscreen desktop's pointer does not always give.
        if (menu->activeAction() != action)
            menu->setActiveAction(action);
        QVERIFY(waitUntil([menu, action] { return menu->activeAction() == action; }));
    }
    note(QStringLiteral("click on the menu's %1").arg(action->objectName()));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, entry.center());
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
    if (!waitUntil([menu] { return !menu->isVisible(); }))
        menu->close();
}

CMessageBoxAnswerer::CMessageBoxAnswerer()
    : CDialogAnswerer(click(QMessageBox::Ok))
{
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
}

CMessageBoxAnswerer::~CMessageBoxAnswerer()
{
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(false);
}

CAsOrdinaryUser::CAsOrdinaryUser()
    : m_switched(geteuid() == 0 && seteuid(65534) == 0)
{
}

CAsOrdinaryUser::~CAsOrdinaryUser()
{
    if (m_switched && seteuid(0) != 0)
        qFatal("cannot become the superuser again");
}

int runWindowTest(int argc, char** argv, const std::function<int(int, char**)>& test)
{
    int appArgc = 1;
    CApplication application(appArgc, argv);
    // Nothing is sent to the analytics service but where a case turns the consent on and names its server.
    ZYX_zox2::setStatisticSent(false);
    CZoh25ApplicationCrashWatcher crashWatcher;
    if (application.initialize(&crashWatcher) != CBaseApplication::eInitReady)
        return 1;
    CScreenJournal::instance();
    const int result = test(argc, argv);
    // The window's close question has nothing left to ask.
    if (auto* window = qobject_cast<CBaseMainWindow*>(application.mainWindow()))
        window->setPictureChanged(false);
    return result;
}
