#include "windowTestDriver.h"

#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "IProcessEngine.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "baseDialogs/messageBox.h"
#include "mainWindow.h"
#include "programRun.h"
#include "sanitizerBuild.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <sched.h>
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
    // Two minutes tell a hang from a slow machine; a sanitizer build's window is that much slower again.
    const qint64 limitMs = 120000 * ZyxTest::kSanitizerSlowdown;
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) {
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

QWidget* showPalette(const QString& palette, const QString& tool)
{
    QWidget* pane = mainWindow()->findChild<QWidget*>(palette);
    if (!pane || tool.isEmpty())
        return pane;
    auto* button = pane->findChild<QToolButton*>(tool);
    if (!button)
        return nullptr;
    if (!button->isChecked()) {
        QTest::mouseClick(button, Qt::LeftButton);
        if (!waitForIdleWindow() || !button->isChecked())
            return nullptr;
    }
    return pane;
}

// The tool bar's buttons work whichever window the offscreen desktop takes for the active one, unlike
// the shortcuts. A greyed button takes no click: like a user, the click waits until the button is offered.
bool clickToolBar(QAction* action)
{
    QWidget* button = mainWindow()->form().toolBar->widgetForAction(action);
    ZYX_CHECK2(button, qPrintable(action->objectName()));
    ZYX_CHECK2(waitUntil([button] { return button->isVisible() && button->isEnabled(); }),
               qPrintable(action->objectName() + QStringLiteral(" is not offered: visible %1, enabled %2")
                                                     .arg(button->isVisible())
                                                     .arg(button->isEnabled())));
    note(QStringLiteral("click on the tool bar's %1").arg(action->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
    note(QStringLiteral("the click on %1 returned").arg(action->objectName()));
    return true;
}

bool chooseFromMenu(QAction* action)
{
    ZYX_CHECK2(action->isEnabled(), qPrintable(action->objectName() + QStringLiteral(" is greyed out")));
    note(QStringLiteral("command %1").arg(action->objectName()));
    action->trigger();
    return true;
}

bool pressOnWindow(int key, Qt::KeyboardModifiers modifiers)
{
    CMainWindow* window = mainWindow();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        // A dialog of the window's own that has the focus makes the window's QWindow count as active, and
        // its shortcuts act only while the window itself is the active one: beside a box that blocks
        // nothing (About), the wait is for the window itself.
        if (QApplication::activeModalWidget())
            ZYX_CHECK(QTest::qWaitForWindowActive(window));
        else
            ZYX_CHECK(waitUntil([window] { return QApplication::activeWindow() == window; }));
    }
    window->setFocus(Qt::OtherFocusReason);
    note(QStringLiteral("keys %1").arg(QKeySequence(int(modifiers) | key).toString()));
    QTest::keyClick(window, Qt::Key(key), modifiers);
    return true;
}

bool takesTheKeys(QWidget* dialog)
{
    return QTest::qWaitFor([dialog] {
        if (QApplication::activeWindow() != dialog)
            dialog->activateWindow();
        return QApplication::activeWindow() == dialog && QApplication::focusWidget()
            && QApplication::focusWidget()->window() == dialog;
    });
}

bool closeImage()
{
    return chooseFromMenu(mainWindow()->form().action_Close);
}

// Clicked once the menu is shown and, for an entry it offers, once the pointer has made the entry the
// current one.
bool clickMenuEntry(QMenu* menu, QAction* action)
{
    menu->popup(mainWindow()->mapToGlobal(QPoint(0, 0)));
    ZYX_CHECK(QTest::qWaitForWindowExposed(menu));
    ZYX_CHECK(waitUntil([menu] { return menu->isVisible() && QApplication::activePopupWidget() == menu; }));
    const QRect entry = menu->actionGeometry(action);
    ZYX_CHECK2(!entry.isEmpty(), qPrintable(action->objectName()));
    QTest::mouseMove(menu, entry.center());
    if (action->isEnabled()) {
        // The hover's own effect, which the offscreen desktop's pointer does not always give.
        if (menu->activeAction() != action)
            menu->setActiveAction(action);
        ZYX_CHECK2(waitUntil([menu, action] { return menu->activeAction() == action; }),
                   qPrintable(action->objectName()));
    }
    note(QStringLiteral("click on the menu's %1").arg(action->objectName()));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, entry.center());
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
    if (!waitUntil([menu] { return !menu->isVisible(); }))
        menu->close();
    return true;
}

CMessageBoxAnswerer::CMessageBoxAnswerer()
    : CDialogAnswerer(click(QMessageBox::Ok))
    , m_shownBefore(ZYX_zox2::CMessageBox::showsWithoutDisplay())
{
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
}

CMessageBoxAnswerer::~CMessageBoxAnswerer()
{
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(m_shownBefore);
}

int runSecondStart(const QString& file)
{
    QProcess start;
    start.setProcessChannelMode(QProcess::ForwardedChannels);
    start.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), {file});
    if (!start.waitForFinished(60000)) {
        start.kill();
        start.waitForFinished();
        return -1000;
    }
    return start.exitStatus() == QProcess::NormalExit ? qint8(start.exitCode()) : -1000;
}

namespace {

QByteArray dataFolderLog()
{
    return readFile(ZYX_zox2::logFolderPath() + QStringLiteral("/ZyxLogger.log"));
}

} // namespace

CSecondStart::CSecondStart(const QString& file)
{
    // The answer a start that is not taken gets is in its log alone.
    ZYX_zox2::setLoggerEnabled(true);
    m_logFrom = dataFolderLog().size();
    note(QStringLiteral("second start with %1").arg(file));
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(binaryDir() + QStringLiteral("/bin/ZyxOrthix2"), {file});
}

CSecondStart::~CSecondStart()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QByteArray CSecondStart::log() const
{
    const QByteArray whole = dataFolderLog();
    // A log that was started anew since holds this start's lines from its beginning.
    return whole.size() >= m_logFrom ? whole.mid(int(m_logFrom)) : whole;
}

bool CSecondStart::isAnswered()
{
    if (m_notTaken || m_process.state() == QProcess::NotRunning)
        return true;
    if (!log().contains("Files handed to the running program: no"))
        return false;
    note(QStringLiteral("the second start's file was not taken"));
    m_notTaken = true;
    m_process.kill();
    m_process.waitForFinished();
    return true;
}

bool CSecondStart::waitForAnswer()
{
    return waitUntil([this] { return isAnswered(); });
}

int CSecondStart::status()
{
    if (!isAnswered())
        return kStillRunning;
    if (m_notTaken)
        return kNotTaken;
    if (m_process.error() == QProcess::FailedToStart)
        return -1000;
    return m_process.exitStatus() == QProcess::NormalExit ? qint8(m_process.exitCode()) : -1000;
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

// The process on the first processor it may use, as on a machine of one: before the application sizes
// its thread pools by the processors it may use.
static bool keepToOneProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    return false;
}

void storeTestLanguage()
{
    const QByteArray language = qgetenv("ZYX_TEST_LANGUAGE");
    if (!language.isEmpty())
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), language.toUInt());
}

int runWindowTest(int argc, char** argv, const std::function<int(int, char**)>& test)
{
    storeTestLanguage();
    if (qEnvironmentVariableIsSet("ZYX_TEST_ONE_PROCESSOR") && !keepToOneProcessor()) {
        qWarning("The test cannot keep itself to one processor.");
        return 1;
    }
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
