/*
 * Tests the objects that block a piece of code in an event loop until a signal arrives, and the
 * loop that holds back user input meanwhile. A small source object emits the signals, before the
 * wait, from a timer during it, or from a worker thread, and the tests then ask the waiter for
 * completion and result. A recording logger, put into the global logger pointer for one test,
 * shows whether an assertion was logged.
 */
#include "expectedMessages.h"
#include "utilsDll/CExcludeUserInpuEventLoop.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"

#include <QKeyEvent>
#include <QMutex>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

// Keeps the log lines, so a test can look for an assertion.
class CRecordingLogger : public ZYX_zox2::ILoggerInterface
{
public:
    static CRecordingLogger* install()
    {
        // In place of whatever logger an earlier test of this program left.
        static CRecordingLogger logger;
        // The global keeps a bare pointer to a static object, so it stays valid after the test;
        // the test still sets it back to null.
        ZYX_zox2::g_logger = &logger;
        return &logger;
    }
    void init(const std::string&, const std::string&, char) override {}
    void log(char level, const char* text) override
    {
        // Lines may be logged from more than one thread, so each access to the list takes the
        // lock; it is mutable for the const contains().
        QMutexLocker lock(&m_mutex);
        m_lines << QString(QChar::fromLatin1(level)) + QLatin1Char(' ') + QString::fromUtf8(text);
    }
    ZYX_zox2::TraceHandle trace(const char*, const char*, int) override { return ZYX_zox2::TraceHandle(); }
    bool contains(const QString& text) const
    {
        QMutexLocker lock(&m_mutex);
        return !m_lines.filter(text).isEmpty();
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// The waiters get these signals as SIGNAL() strings, which are matched by their text. A changed
// argument list here has to be repeated in each of those strings, since the compiler does not
// notice a mismatch.
class CCompletionSource : public QObject
{
    Q_OBJECT
signals:
    void done();
    void doneWithResult(bool ok);
};

// Counts the events that reach it.
class CEventCounter : public QObject
{
public:
    int keyPresses = 0;
    int mouseMoves = 0;
    // Event filters run before this function, so the counters show only what a filter let through.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keyPresses;
        if (e->type() == QEvent::MouseMove)
            ++mouseMoves;
        return QObject::event(e);
    }
};

} // namespace

class TestCompletionWaiters : public QObject
{
    Q_OBJECT
private slots:
    void signalBeforeWaitingReturnsAtOnce_data()
    {
        QTest::addColumn<bool>("result");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }
    void signalBeforeWaitingReturnsAtOnce()
    {
        QFETCH(bool, result);
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(&source, SIGNAL(doneWithResult(bool)), nullptr);
        // The waiter exists but does not wait yet, and nothing emits the signal again later: it
        // has to remember both the completion and the result, or startWaiting() would find nothing
        // to end it.
        emit source.doneWithResult(result);
        QElapsedTimer clock;
        clock.start();
        waiter.startWaiting();
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(waiter.isOperationSuccess(), result);
    }

    void waitsForSignalFromWorkerThread()
    {
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(&source, SIGNAL(doneWithResult(bool)), nullptr);
        QThread* worker = QThread::create([&source] {
            QThread::msleep(50);
            // The signal is emitted in the worker while the waiter was made in the test's thread,
            // so the end of the wait has to cross threads.
            emit source.doneWithResult(true);
        });
        worker->start();
        waiter.startWaiting();
        QVERIFY(waiter.isCompleted());
        QVERIFY(waiter.isOperationSuccess());
        // Deleting a QThread that still runs aborts the program, and the signal comes shortly
        // before the thread's end.
        worker->wait();
        delete worker;
    }

    void secondSignalOnlyOverwritesResult()
    {
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(&source, SIGNAL(doneWithResult(bool)), nullptr);
        // The timer can fire only once startWaiting() runs an event loop, so the first signal
        // surely falls inside the wait and the second after it.
        QTimer::singleShot(10, &source, [&source] { emit source.doneWithResult(true); });
        waiter.startWaiting();
        emit source.doneWithResult(false);
        QVERIFY(!waiter.isOperationSuccess());
    }

    void resultBeforeSignalIsFalseAndAsserts()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        // The logger is static and may hold lines of an earlier use, which would make the check
        // pass for the wrong reason.
        logger->clear();
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(&source, SIGNAL(doneWithResult(bool)), nullptr);
        ZyxTest::expectAssertion("COperationCompletionWaiter.cpp");
        QVERIFY(!waiter.isOperationSuccess());
        // The finding is kept in a variable so that the logger is taken out before the check,
        // which leaves the function when it fails.
        const bool asserted = logger->contains(QStringLiteral("ASSERT in"));
        ZYX_zox2::g_logger = nullptr;
        QVERIFY(asserted);
    }

    void plainWaiterEndsOnSignalWithoutArguments()
    {
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiter waiter(&source, SIGNAL(done()), nullptr);
        QTimer::singleShot(10, &source, &CCompletionSource::done);
        waiter.startWaiting();
        QVERIFY(waiter.isCompleted());
    }

    void excludeUserInputLoopSwallowsInputOnly()
    {
        CEventCounter watched;
        CExcludeUserInpuEventLoop loop(&watched);
        // Runs inside the exec() below: the key press is swallowed, the mouse move arrives, the
        // nested exec() is refused with -1, and exit(7) becomes the outer return value.
        QTimer::singleShot(0, &watched, [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
            QCoreApplication::sendEvent(&watched, &key);
            QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&watched, &move);
            QCOMPARE(loop.exec(), -1); // no nesting while it runs
            loop.exit(7);
        });
        QCOMPARE(loop.exec(), 7);
        QCOMPARE(watched.keyPresses, 0);
        QCOMPARE(watched.mouseMoves, 1);

        // The filter is gone once the loop ended; quit() on an idle loop changes nothing.
        loop.quit();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(&watched, &key);
        QCOMPARE(watched.keyPresses, 1);
    }
};

QObject* createCompletionWaiterTest()
{
    return new TestCompletionWaiters;
}

#include "tst_completionWaiters.moc"
