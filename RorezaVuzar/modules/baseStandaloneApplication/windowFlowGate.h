#pragma once
// One thing at a time in the main window. A flow (an open, a save, a close, a recall) waits for a read,
// the engine or a dialog, and every such wait turns the event loop: without this gate the user's clicks,
// keys, shortcuts and drops, the window's timers and the files other programs hand over would start
// another flow inside that wait, and the first flow would go on with a picture that is no longer its own.
//
// The window's one rule, which every flow and every command that starts one goes through:
//  - A flow is under way while a `Flow` lives, while a command has promised one (the Save As dialog that
//    comes 700 ms after its command) and while the GUI thread waits for work to complete
//    (`CCompletionWaitScope`).
//  - Meanwhile the user's input to the window (presses, keys and shortcuts, the wheel, drags and drops,
//    the desktop's close button) is held back, as on greyed controls; only the dialogs the flow shows
//    take input.
//  - A command runs at once only when the window is idle: no flow under way, no modal dialog or menu
//    shown, no mouse button held on the window and no nested event loop running. Otherwise it waits in
//    the gate's queue and runs once the window is idle, in the order it came. Files handed over by other
//    programs always come this way.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

class CWindowFlowGate : public QObject
{
public:
    explicit CWindowFlowGate(QWidget* window);
    ~CWindowFlowGate() override;

    // Counts a flow as under way for as long as it lives.
    class Flow
    {
    public:
        explicit Flow(CWindowFlowGate* gate);
        ~Flow();
        Flow(const Flow&) = delete;
        Flow& operator=(const Flow&) = delete;

    private:
        CWindowFlowGate* m_gate;
    };

    bool isFlowUnderWay() const;
    bool isIdle() const;

    // Runs the command now when the window is idle, else queues it.
    void run(const std::function<void()>& command);
    // Queues the opening of a file another program handed over.
    void queueHandedOverFile(const QString& file, const std::function<void()>& open);
    // The handed-over files still waiting, taken out of the queue.
    QStringList takeHandedOverFiles();

    // A flow promised for later (a dialog that comes after a delay) counts as under way until it starts.
    void setFlowPromised(bool promised) { m_flowPromised = promised; }
    // The application's event loop starts from here: the window is idle only at its level.
    void mainLoopStarts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Command
    {
        QString handedOverFile;
        std::function<void()> run;
    };

    bool isWindowInput(QObject* receiver) const;
    void runNext();

    QWidget* m_window;
    QList<Command> m_queue;
    QTimer m_timer;
    int m_flows = 0;
    bool m_flowPromised = false;
    Qt::MouseButtons m_heldButtons = Qt::NoButton;
    // The level of the loop that runs when nothing else does; before the application's loop has
    // started, events are handled at the level the window was made at.
    int m_idleLoopLevel;
};
