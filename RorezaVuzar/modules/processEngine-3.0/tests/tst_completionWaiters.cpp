/*
 * Checks the helpers that block a caller in an event loop until an operation reports its end. The
 * waiters are connected to a small signal source, which fires before the wait, during it from a
 * timer or another thread, or after it. The input-excluding loop is tested with events sent to an
 * object that counts what gets through. A waiter that misses its signal would hang the test, so
 * the order of construction, signal and waiting matters in every case.
 */
#include "testSupport.h"
#include "utilsDll/CExcludeUserInpuEventLoop.h"
#include "utilsDll/COperationCompletionWaiter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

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
    // Event filters run before this function, so an event swallowed by a filter is not counted.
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
        // The signal comes after the waiter is connected but before it waits, so startWaiting has
        // to notice that the end was already reported.
        emit source.doneWithResult(result);
        QElapsedTimer clock;
        clock.start();
        waiter.startWaiting();
        // A generous bound: it tells an immediate return from a wait, and does not measure speed.
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(waiter.isOperationSuccess(), result);
    }

    void waitsForSignalFromWorkerThread()
    {
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(&source, SIGNAL(doneWithResult(bool)), nullptr);
        QThread* worker = QThread::create([&source] {
            // The pause normally lets the main thread enter its wait first, so the signal arrives
            // during it.
            QThread::msleep(50);
            emit source.doneWithResult(true);
        });
        worker->start();
        waiter.startWaiting();
        QVERIFY(waiter.isCompleted());
        QVERIFY(waiter.isOperationSuccess());
        // A QThread must have finished before it is deleted; destroying a running one aborts the
        // program.
        worker->wait();
        delete worker;
    }

    void secondSignalOnlyOverwritesResult()
    {
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(&source, SIGNAL(doneWithResult(bool)), nullptr);
        QTimer::singleShot(10, &source, [&source] { emit source.doneWithResult(true); });
        waiter.startWaiting();
        // The waiter stays connected after its wait, so this late signal turns the stored true
        // into false.
        emit source.doneWithResult(false);
        QVERIFY(!waiter.isOperationSuccess());
    }

    void resultBeforeSignalIsFalseAndAsserts()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        // The recorder is shared by all tests; without clearing, an older assertion could satisfy
        // the check below.
        logger->clear();
        CCompletionSource source;
        ZYX_zox2::COperationCompletionWaiterWithResult waiter(&source, SIGNAL(doneWithResult(bool)), nullptr);
        QVERIFY(!waiter.isOperationSuccess());
        QVERIFY(logger->contains(QStringLiteral("ASSERT in")));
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
        // The timer fires only once an event loop runs, so its body executes inside the exec call
        // below.
        QTimer::singleShot(0, &watched, [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
            QCoreApplication::sendEvent(&watched, &key);
            QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&watched, &move);
            QCOMPARE(loop.exec(), -1); // no nesting while it runs
            // 7 differs from the -1 of a refused exec and from the 0 of a plain quit, so the outer
            // result proves that this exit ended the loop.
            loop.exit(7);
        });
        QCOMPARE(loop.exec(), 7);
        QCOMPARE(watched.keyPresses, 0);
        // Mouse moves pass the filter while key presses do not, so both counts are needed to show
        // that the loop is selective.
        QCOMPARE(watched.mouseMoves, 1);

        // The filter is gone once the loop ended; quit() on an idle loop changes nothing.
        loop.quit();
        // The same key press as before now arrives, which shows that it was the running loop that
        // held it back.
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
