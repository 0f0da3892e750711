#pragma once
// What the program shows or does by itself (a network service's answer, a download's end, a timer, the
// engine's result) never comes inside the flow the user is in the middle of. A flow (an open, a save, a
// close, a recall) waits for dialogs, reads and the engine with the event loop turning: an answer that
// arrives meanwhile would otherwise open its box inside that wait, over the dialog the user is
// answering, or start work on a picture the flow is about to replace.
//
// The main window's flow gate is the one rule for it and installs itself here, so that the libraries
// below the window reach it without knowing the window. Without a guard (a program or test without the
// main window) nothing waits.

#include <QObject>

#include <functional>

namespace ZYX_zox2 {

class IFlowGuard
{
public:
    virtual ~IFlowGuard() = default;
    // Whether the code running now runs inside the wait of a flow it is no part of: the event that
    // brought it arrived while the flow waited for a dialog, a read or the engine.
    virtual bool isInsideAFlowsWait() const = 0;
    // Runs the work once no flow is under way, in its turn among what waits for the window.
    virtual void runWhenNoFlow(const std::function<void()>& work) = 0;
    // A call from outside the program (a script's) that would act on it, named for the log: true when it
    // may act now, after waiting its turn when a flow has been asked for and not begun (the Save As
    // dialog due after its command); false, logged, when it comes from inside a flow, its own code or one
    // of its waits, where acting would change what the flow works on and waiting would hold it for ever,
    // and when it would wait while another call waits for its turn (a handler that runs inside that
    // wait): a wait is never made inside another, whose end it would hold.
    virtual bool takeCallTurn(const QString& callName) = 0;
};

// The guard in force, or none. A guard that goes removes itself.
void setFlowGuard(IFlowGuard* guard);
void removeFlowGuard(IFlowGuard* guard);

// Runs the work at once when no flow is under way, else once the flow has ended; not at all when the
// context has gone meanwhile.
void runWhenNoFlow(QObject* context, const std::function<void()>& work);
bool isInsideAFlowsWait();
// Without a guard every call acts at once.
bool takeCallTurn(const QString& callName);

} // namespace ZYX_zox2
