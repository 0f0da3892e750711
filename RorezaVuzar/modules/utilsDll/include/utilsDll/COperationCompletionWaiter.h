#pragma once

#include <QEventLoop>
#include <QObject>

#include <functional>

namespace ZYX_zox2 {

// Runs the loop of a wait for work that ends by itself (a render, a read, a save) until done() holds.
// Once the program is ending (QCoreApplication::exit) every event loop returns at once: the wait then
// handles the events as they come, the work's end among them, rather than turning a loop that returns
// at once for ever, or ending before its work and telling a result the work has not given. Called with
// the loop connected to quit when the work ends.
void waitForWork(QEventLoop& loop, const std::function<bool()>& done);

// Marks the GUI thread as waiting for work to complete (an engine task, a read, a save) for as long as
// it lives. Such a wait turns the event loop, so whatever the user clicks or types meanwhile would run
// inside it: the main window holds the user's input back while any wait is under way.
class CCompletionWaitScope
{
public:
    CCompletionWaitScope();
    ~CCompletionWaitScope();
    CCompletionWaitScope(const CCompletionWaitScope&) = delete;
    CCompletionWaitScope& operator=(const CCompletionWaitScope&) = delete;

    // Whether the GUI thread is inside such a wait now.
    static bool isAnyUnderWay();
};

// Turns a completion signal into a wait that keeps the calling thread's events flowing: connect first,
// start the operation, then startWaiting(). A signal that arrives before startWaiting() is not lost.
// Used once: after completion startWaiting() returns at once.
class COperationCompletionWaiter : public QObject
{
    Q_OBJECT
public:
    explicit COperationCompletionWaiter(QObject* parent);
    // `signal` as made by Qt's SIGNAL() macro, e.g. SIGNAL(fileSaveCompleated(bool)).
    COperationCompletionWaiter(QObject* sender, const char* signal, QObject* parent);
    ~COperationCompletionWaiter() override;

    void startWaiting();
    bool isCompleted() const { return m_completed; }

protected slots:
    void onOperationCompleted();

protected:
    void markCompleted();

private:
    bool m_completed = false;
    QEventLoop m_loop;
};

// The same for a completion signal that carries one bool, handed back by isOperationSuccess().
class COperationCompletionWaiterWithResult : public COperationCompletionWaiter
{
    Q_OBJECT
public:
    COperationCompletionWaiterWithResult(QObject* sender, const char* signal, QObject* parent);

    // False (and an assertion line) when asked before the signal came.
    bool isOperationSuccess() const;

private slots:
    void onOperationCompleted(bool ok);

private:
    bool m_result = false;
};

} // namespace ZYX_zox2
