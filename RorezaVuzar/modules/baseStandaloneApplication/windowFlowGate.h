#pragma once
// One thing at a time in the main window. A flow (an open, a save, a close, a recall) waits for a read,
// the engine or a dialog, and every such wait turns the event loop: without this gate the user's clicks,
// keys, shortcuts and drops, the window's timers and the files other programs hand over would start
// another flow inside that wait, and the first flow would go on with a picture that is no longer its own.
//
// The window's one rule, which every flow and every command that starts one goes through:
//  - A flow is under way while a `Flow` lives, while a command has promised one (the Save As dialog that
//    comes 700 ms after its command) and while the GUI thread waits for work to complete
//    (`CCompletionWaitScope`). The flows the engine starts on a failure (the message, the picture
//    closed) come through the gate as the user's commands do.
//  - Meanwhile the user's input to the window (presses, keys and shortcuts, the wheel, drags and drops,
//    the desktop's close button) is held back, as on greyed controls; only the dialogs the flow shows
//    take input.
//  - A command runs at once only when the window is idle and nothing waits before it: no flow under way,
//    no modal dialog or menu shown, no mouse button held and no nested event loop running but those under
//    which the window stays usable (a non-modal box's own loop). Otherwise it waits in the gate's queue
//    and runs once the window is idle. Commands and the files other programs hand over (which always
//    come this way) run in the order they came; a promised flow keeps the place of its command.
//  - The buttons held are those the mouse events reported last; when a modal dialog goes, those the
//    system reports: Qt drops the release meant for a window the dialog blocked.
//  - A flow takes its turn whoever starts it (a command, a script's call, a drop, a file handed over, the
//    engine's failure): inside a flow it is part of that flow; called from inside another flow's wait
//    (or a dialog's loop) it is refused, since waiting there would hold that flow for ever; otherwise it
//    waits, the event loop turning, until the flows and commands that came before it have run.
//  - One wait for a turn at a time: a wait for a turn asked for while another one is on the stack (a
//    handler that runs inside it, a timer's or the engine's) is refused and logged with its name. Two
//    such waits would each hold the other's end: the inner one's loop outlives the outer one's turn,
//    which then never comes, and the window holds its input back for good.
//  - What the document is doing is one value (`activity()`): idle, opening, saving, closing or
//    recalling; a flow says which as it takes its turn, and a promised Save As is saving from its command
//    on. The queue's commands say what they may overlap: a command of the user's needs an idle window, the
//    program's own message or work only needs no flow under way.
//  - What the program shows or does by itself (a network service's answer, a download put in place, a box
//    that only tells, opened inside a flow's wait) waits until no flow is under way, in its turn among
//    the commands (the gate is the program's flow guard, utilsDll/flowGuard.h).

#include "utilsDll/flowGuard.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

class QWidget;

// What the document is doing, from a flow's turn to its end.
enum class EDocumentActivity { Idle, Opening, Saving, Closing, Recalling };

class CWindowFlowGate : public QObject, public ZYX_zox2::IFlowGuard
{
public:
    explicit CWindowFlowGate(QWidget* window);
    ~CWindowFlowGate() override;

    // Counts a flow as under way for as long as it lives.
    class Flow
    {
    public:
        Flow(CWindowFlowGate* gate, EDocumentActivity activity);
        ~Flow();
        Flow(const Flow&) = delete;
        Flow& operator=(const Flow&) = delete;

    private:
        CWindowFlowGate* m_gate;
    };

    // A local event loop under which the window stays usable (a non-modal box's own): while it lives,
    // the window is idle at the loop's level too. Made just before the loop runs.
    class UsableLoop
    {
    public:
        explicit UsableLoop(CWindowFlowGate* gate);
        ~UsableLoop();
        UsableLoop(const UsableLoop&) = delete;
        UsableLoop& operator=(const UsableLoop&) = delete;

    private:
        CWindowFlowGate* m_gate;
        int m_idleLoopLevel;
    };

    // A flow's turn, taken as the flow starts: while a taken turn lives, its flow is under way. A turn
    // that is refused starts nothing (the reason is logged with the flow's name).
    class Turn
    {
    public:
        Turn(CWindowFlowGate* gate, EDocumentActivity activity, const char* flowName);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        bool isRefused() const { return m_flow == nullptr; }

    private:
        Flow* m_flow = nullptr;
    };

    bool isFlowUnderWay() const;
    bool isIdle() const;
    // The innermost flow's activity; a promised flow's while it is due; idle without either.
    EDocumentActivity activity() const;
    // Whether a wait for a turn is on the stack now.
    bool isWaitingForATurn() const { return m_lineWait != nullptr; }
    // Whether the code running now runs inside the wait of a flow it is no part of.
    bool isInsideAFlowsWait() const override;
    // Runs the work at once when no flow is under way and nothing waits, else in its turn once no flow is
    // under way (a modal dialog that is no flow's does not hold it).
    void runWhenNoFlow(const std::function<void()>& work) override;
    // A script's call into the program is one more user's command: it acts when no flow is under way;
    // while a flow is only promised it waits, as the user's command would; from inside a flow (its own
    // code, what that code sets off, one of its waits) it is refused.
    bool takeCallTurn(const QString& callName) override;

    // Runs the command now when the window is idle and no command waits, else queues it.
    void run(const std::function<void()>& command);
    // Queues the command even when the window is idle: it runs once the event that brought it (a drop,
    // whose source waits for its answer) has returned.
    void post(const std::function<void()>& command);
    // Queues the opening of a file another program handed over.
    void queueHandedOverFile(const QString& file, const std::function<void()>& open);
    bool hasCommandsWaiting() const { return !m_queue.isEmpty(); }
    // Whether files handed over wait in the queue.
    bool hasHandedOverFiles() const;
    // The handed-over files still waiting, taken out of the queue.
    QStringList takeHandedOverFiles();

    // A command promises a flow for later (a dialog that comes after a delay): it counts as under way
    // from now on, and runPromised starts it ahead of the commands that came meanwhile.
    void promiseFlow(EDocumentActivity activity) { m_promised = activity; }
    bool isFlowPromised() const { return m_promised != EDocumentActivity::Idle; }
    void runPromised(const std::function<void()>& flow);
    // The application's event loop starts from here: the window is idle only at its level.
    void mainLoopStarts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a waiting command may run alongside once its turn comes.
    enum class EMayOverlap {
        // Nothing: the user's commands, the files handed over, the turns handed to flows that waited.
        Nothing,
        // A dialog that is no flow's (the preferences): the program's own message or work.
        DialogsOfNoFlow,
    };
    struct Command
    {
        QString handedOverFile;
        std::function<void()> run;
        EMayOverlap mayOverlap = EMayOverlap::Nothing;
    };
    struct FlowUnderWay
    {
        EDocumentActivity activity;
        // The loop level the flow began at: whatever runs deeper came through one of its waits.
        int loopLevel;
    };
    // The wait for a turn on the stack, if any.
    struct LineWait
    {
        QString name;
    };

    bool isWindowInput(QObject* receiver) const;
    bool isReady(const Command& command) const;
    void runNext();
    // Runs a command that has its turn: the flows it starts are that turn's.
    void runInTurn(const std::function<void()>& command);
    // Whether the caller may start its flow now, after waiting its turn if it must.
    bool takeTurn(const char* flowName);
    // Waits, the window turning, until the flows and commands that came before have run; false when the
    // wait would hold a dialog's loop or ended otherwise (the program ending). Logged with the name.
    bool waitInLine(const QString& name);
    // Logs the refusal of a flow or a call with what the document is doing.
    void refuse(const QString& name) const;

    QWidget* m_window;
    QList<Command> m_queue;
    QTimer m_timer;
    // The flows under way, the innermost last.
    QVector<FlowUnderWay> m_flows;
    // The activity of the flow a command promised, until it starts.
    EDocumentActivity m_promised = EDocumentActivity::Idle;
    const LineWait* m_lineWait = nullptr;
    // A turn handed to a flow that waited for it, until the flow starts.
    bool m_turnHanded = false;
    // The loop level at which the command that has its turn runs; -1 when none runs.
    int m_turnLevel = -1;
    Qt::MouseButtons m_heldButtons = Qt::NoButton;
    // The level of the loop that runs when nothing else does; before the application's loop has
    // started, events are handled at the level the window was made at.
    int m_idleLoopLevel;
};
