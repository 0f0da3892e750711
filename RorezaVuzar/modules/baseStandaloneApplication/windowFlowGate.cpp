#include "windowFlowGate.h"

#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QThread>
#include <QWidget>

#include <memory>

namespace {

// How often a busy window is looked at again while commands wait.
constexpr int kLookAgainMs = 50;

// The input that would start something: presses, keys and shortcuts, the wheel, drags and drops, the
// desktop's close button. Releases and moves pass, so that nothing is left pressed.
bool isInputThatActs(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    case QEvent::Close:
        return event->spontaneous();
    default:
        return false;
    }
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// For the log: what the document is doing.
QString activityName(EDocumentActivity activity)
{
    switch (activity) {
    case EDocumentActivity::Opening:
        return QStringLiteral("an open");
    case EDocumentActivity::Saving:
        return QStringLiteral("a save");
    case EDocumentActivity::Closing:
        return QStringLiteral("a close");
    case EDocumentActivity::Recalling:
        return QStringLiteral("a recall");
    case EDocumentActivity::Idle:
        break;
    }
    return QStringLiteral("a wait for work");
}

} // namespace

CWindowFlowGate::Flow::Flow(CWindowFlowGate* gate, EDocumentActivity activity)
    : m_gate(gate)
{
    m_gate->m_flows.append({activity, loopLevel()});
    // First among the application's filters while the flow runs, whatever was installed since.
    qApp->installEventFilter(m_gate);
}

CWindowFlowGate::Flow::~Flow()
{
    m_gate->m_flows.removeLast();
}

CWindowFlowGate::Turn::Turn(CWindowFlowGate* gate, EDocumentActivity activity, const char* flowName)
{
    if (gate->takeTurn(flowName))
        m_flow = new Flow(gate, activity);
}

CWindowFlowGate::Turn::~Turn()
{
    delete m_flow;
}

CWindowFlowGate::UsableLoop::UsableLoop(CWindowFlowGate* gate)
    : m_gate(gate)
    , m_idleLoopLevel(gate->m_idleLoopLevel)
{
    // Only a loop started while the window was at its idle level keeps it usable: one started inside a
    // flow's wait is part of that flow.
    const int level = QThread::currentThread()->loopLevel();
    if (level <= m_gate->m_idleLoopLevel)
        m_gate->m_idleLoopLevel = level + 1;
}

CWindowFlowGate::UsableLoop::~UsableLoop()
{
    m_gate->m_idleLoopLevel = m_idleLoopLevel;
    // What waited for the loop to end runs now.
    if (!m_gate->m_queue.isEmpty())
        m_gate->m_timer.start(0);
}

CWindowFlowGate::CWindowFlowGate(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_idleLoopLevel(QThread::currentThread()->loopLevel())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CWindowFlowGate::runNext);
    qApp->installEventFilter(this);
    ZYX_zox2::setFlowGuard(this);
}

CWindowFlowGate::~CWindowFlowGate()
{
    ZYX_zox2::removeFlowGuard(this);
    qApp->removeEventFilter(this);
}

bool CWindowFlowGate::isFlowUnderWay() const
{
    return !m_flows.isEmpty() || isFlowPromised() || m_turnHanded || ZYX_zox2::CCompletionWaitScope::isAnyUnderWay();
}

EDocumentActivity CWindowFlowGate::activity() const
{
    return m_flows.isEmpty() ? m_promised : m_flows.last().activity;
}

bool CWindowFlowGate::isInsideAFlowsWait() const
{
    // A flow's own code runs at the loop level the flow began at; whatever runs deeper came through one
    // of its waits. A wait for work outside any flow holds the thread all the same.
    if (!m_flows.isEmpty())
        return loopLevel() > m_flows.last().loopLevel;
    return ZYX_zox2::CCompletionWaitScope::isAnyUnderWay();
}

void CWindowFlowGate::runWhenNoFlow(const std::function<void()>& work)
{
    const Command command{QString(), work, EMayOverlap::DialogsOfNoFlow};
    if (m_queue.isEmpty() && isReady(command)) {
        work();
        return;
    }
    m_queue.append(command);
    m_timer.start(0);
}

bool CWindowFlowGate::isIdle() const
{
    return !isFlowUnderWay() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
           && m_heldButtons == Qt::NoButton && QThread::currentThread()->loopLevel() <= m_idleLoopLevel;
}

void CWindowFlowGate::run(const std::function<void()>& command)
{
    // A command that finds the window idle runs at once unless others wait: files handed over while a
    // menu was open or a button held came before the command chosen from that menu or given after the
    // release, and a close among those commands would otherwise let go of files already taken.
    if (m_queue.isEmpty() && isIdle()) {
        runInTurn(command);
        return;
    }
    m_queue.append({QString(), command});
    m_timer.start(0);
}

void CWindowFlowGate::post(const std::function<void()>& command)
{
    m_queue.append({QString(), command});
    m_timer.start(0);
}

void CWindowFlowGate::runInTurn(const std::function<void()>& command)
{
    const int outer = m_turnLevel;
    m_turnLevel = loopLevel();
    command();
    m_turnLevel = outer;
}

bool CWindowFlowGate::takeTurn(const char* flowName)
{
    const int level = loopLevel();
    // A flow started by the flow under way (a save before an open) or by the command that has its turn.
    if ((!m_flows.isEmpty() && level == m_flows.last().loopLevel) || level == m_turnLevel)
        return true;
    // Inside another flow's wait: whatever waited here would hold it for ever.
    if (isInsideAFlowsWait() || !m_flows.isEmpty()) {
        refuse(QLatin1String(flowName));
        return false;
    }
    if (m_queue.isEmpty() && isIdle())
        return true;
    return waitInLine(QLatin1String(flowName));
}

bool CWindowFlowGate::takeCallTurn(const QString& callName)
{
    // What a flow's own code sets off (a handler of the title it changes, of an action it enables) runs
    // inside that flow as its waits do: acting there would work on the picture the flow is replacing.
    if (isInsideAFlowsWait() || !m_flows.isEmpty() || m_turnLevel >= 0 || m_turnHanded) {
        refuse(callName);
        return false;
    }
    if (!isFlowUnderWay())
        return true;
    return waitInLine(callName);
}

void CWindowFlowGate::refuse(const QString& name) const
{
    ZYX_LOG('W', QStringLiteral("%1 refused: another flow is under way (%2)").arg(name, activityName(activity())));
}

bool CWindowFlowGate::waitInLine(const QString& name)
{
    // Inside another wait for a turn (a handler that came while it waited): this wait's loop would
    // outlive that one's turn, which would then never be handed over.
    if (m_lineWait) {
        ZYX_LOG('W', QStringLiteral("%1 refused: it came while %2 waited for its turn, and a wait for a turn is "
                                    "never made inside another")
                         .arg(name, m_lineWait->name));
        return false;
    }
    // In a dialog's loop: what waited here would hold the dialog for ever.
    if (loopLevel() > m_idleLoopLevel) {
        refuse(name);
        return false;
    }
    // The flows and commands that came before it run first, in order, in a loop under which the window
    // counts as idle; the turn is handed over as the loop ends, and nothing else starts in between.
    ZYX_LOG('D', QStringLiteral("%1 waits for its turn").arg(name));
    struct Wait
    {
        QEventLoop* loop = nullptr;
        bool handed = false;
    };
    QEventLoop loop;
    const LineWait lineWait{name};
    const QScopedValueRollback<const LineWait*> onTheStack(m_lineWait, &lineWait);
    const auto wait = std::make_shared<Wait>();
    wait->loop = &loop;
    m_queue.append({QString(), [this, wait] {
                        // A wait ended otherwise (the program ending) takes no turn.
                        if (!wait->loop)
                            return;
                        wait->handed = true;
                        m_turnHanded = true;
                        wait->loop->quit();
                    }});
    m_timer.start(0);
    {
        const UsableLoop usable(this);
        loop.exec();
    }
    wait->loop = nullptr;
    m_turnHanded = false;
    if (!wait->handed)
        ZYX_LOG('W', QStringLiteral("%1 refused: the program is ending").arg(name));
    return wait->handed;
}

void CWindowFlowGate::runPromised(const std::function<void()>& flow)
{
    // The flow keeps the place of the command that promised it, ahead of what came meanwhile.
    m_promised = EDocumentActivity::Idle;
    if (isIdle()) {
        runInTurn(flow);
        return;
    }
    m_queue.prepend({QString(), flow});
    m_timer.start(0);
}

void CWindowFlowGate::queueHandedOverFile(const QString& file, const std::function<void()>& open)
{
    m_queue.append({file, open});
    m_timer.start(0);
}

bool CWindowFlowGate::hasHandedOverFiles() const
{
    for (const Command& command : m_queue) {
        if (!command.handedOverFile.isEmpty())
            return true;
    }
    return false;
}

QStringList CWindowFlowGate::takeHandedOverFiles()
{
    QStringList files;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->handedOverFile.isEmpty()) {
            ++it;
            continue;
        }
        files << it->handedOverFile;
        it = m_queue.erase(it);
    }
    return files;
}

void CWindowFlowGate::mainLoopStarts()
{
    m_idleLoopLevel = QThread::currentThread()->loopLevel() + 1;
}

void CWindowFlowGate::runNext()
{
    if (m_queue.isEmpty())
        return;
    if (!isReady(m_queue.first())) {
        m_timer.start(kLookAgainMs);
        return;
    }
    const Command command = m_queue.takeFirst();
    runInTurn(command.run);
    if (!m_queue.isEmpty())
        m_timer.start(0);
}

bool CWindowFlowGate::isReady(const Command& command) const
{
    if (command.mayOverlap == EMayOverlap::Nothing)
        return isIdle();
    // A box of the program's own comes neither inside a flow nor under a menu or a held button, whose
    // release it would take.
    return !isFlowUnderWay() && !QApplication::activePopupWidget() && m_heldButtons == Qt::NoButton;
}

bool CWindowFlowGate::isWindowInput(QObject* receiver) const
{
    // A dialog shown over the window (the flow's own questions and options among them) takes its input.
    for (QObject* object = receiver; object; object = object->parent()) {
        if (object == m_window)
            return true;
        if (qobject_cast<QDialog*>(object))
            return false;
    }
    return false;
}

bool CWindowFlowGate::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Every mouse event passes here, whichever window it is for: the buttons it reports are the ones held.
    // (A double click's second press is followed by its release as any press is.)
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
        m_heldButtons = static_cast<QMouseEvent*>(event)->buttons();
    // Qt drops the release meant for a window that a modal dialog blocks: when the dialog has gone, the
    // buttons still held are those the system reports.
    if (type == QEvent::WindowUnblocked)
        m_heldButtons &= QGuiApplication::mouseButtons();
    if (!isFlowUnderWay() || !isInputThatActs(event) || !isWindowInput(watched))
        return false;
    switch (type) {
    case QEvent::ShortcutOverride:
        // Taken by the "focus widget": no shortcut of the window fires; the key press is held back next.
        event->accept();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // The drag is refused, as on a window that takes no drops.
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
        break;
    default:
        event->ignore();
        break;
    }
    return true;
}
