/*
 * Tests calls that are requested by target and method name and made later by a timer. Most tests
 * go through CDelayedCall; those that need the number of pending requests use CDelayedInvoker
 * directly. The target counts its calls and emits a signal after each, and the tests let the event
 * loop run while they wait, as no timer fires without it. One test moves the whole exchange to a
 * second thread to show that pending calls are kept per thread.
 */
#include "utilsDll/CDelayedCall.h"
#include "../src/CDelayedInvoker.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <future>
#include <thread>

using ZYX_zox2::CDelayedCall;
using ZYX_zox2::CDelayedInvoker;

namespace {

// The methods are called by name, so they must stay invokable and keep their spelling; the
// counters and the clock tell the tests what ran, when and in which thread.
class Target : public QObject
{
    Q_OBJECT
public:
    CDelayedCall* delayed = nullptr;
    int aCount = 0;
    int bCount = 0;
    int againCount = 0;
    QElapsedTimer clock;
    qint64 lastA = -1;
    QThread* aThread = nullptr;

    Q_INVOKABLE void a()
    {
        ++aCount;
        // Stays -1 unless the test has started the clock, which only the burst test does.
        lastA = clock.isValid() ? clock.elapsed() : -1;
        aThread = QThread::currentThread();
        emit called();
    }
    Q_INVOKABLE void b() { ++bCount; emit called(); }
    // Asks for itself once more from inside the call.
    Q_INVOKABLE void again()
    {
        // Only the first run asks again, so the method runs twice in all: once for the test's
        // request and once for its own.
        if (++againCount == 1)
            delayed->invoke(50, this, "again", true);
        emit called();
    }
signals:
    void called();
};

} // namespace

class tst_DelayedCall : public QObject
{
    Q_OBJECT
private slots:
    void burstCallsOnceAfterLastRequest();
    void differentMembersBothRun();
    void discardByMemberOrAll();
    void isActiveFollowsPendingState();
    void methodReinvokingItselfIsDelayedAgain();
    void deletedTargetIsNeverCalled();
    void repeatingCallRunsUntilDiscarded();
    void workerThreadHasItsOwnInvoker();
    void nullArgumentsAreIgnored();
};

void tst_DelayedCall::burstCallsOnceAfterLastRequest()
{
    CDelayedCall delayed;
    Target t;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    delayed.invoke(200, &t, "a", true);
    QTest::qWait(50);
    delayed.invoke(200, &t, "a", true);
    QTest::qWait(50);
    t.clock.start(); // measured from the third request
    delayed.invoke(200, &t, "a", true);
    QTRY_COMPARE_WITH_TIMEOUT(t.aCount, 1, 2000);
    // A delay counted from the first request would give about 100 here, as that request came two
    // waits of 50 ms before the clock started. The limit of 190 instead of 200 leaves room for a
    // timer that fires slightly early.
    QVERIFY2(t.lastA >= 190, qPrintable(QString::number(t.lastA)));
    // Longer than the full delay, so a timer left over from any of the three requests would have
    // fired by the end.
    QTest::qWait(300);
    QCOMPARE(t.aCount, 1);
}

void tst_DelayedCall::differentMembersBothRun()
{
    CDelayedCall delayed;
    Target t;
    delayed.invoke(20, &t, "a", true);
    delayed.invoke(20, &t, "b", true);
    QTRY_COMPARE(t.aCount, 1);
    QTRY_COMPARE(t.bCount, 1);
}

void tst_DelayedCall::discardByMemberOrAll()
{
    CDelayedCall delayed;
    Target t;
    delayed.invoke(30, &t, "a", true);
    delayed.invoke(30, &t, "b", true);
    delayed.discard(&t, "a");
    QVERIFY(!delayed.isActive(&t, "a"));
    QVERIFY(delayed.isActive(&t, "b"));
    QTRY_COMPARE(t.bCount, 1);
    QCOMPARE(t.aCount, 0);

    delayed.invoke(30, &t, "a", true);
    delayed.invoke(30, &t, "b", true);
    // A null member name stands for all members of the target.
    delayed.discard(&t, nullptr);
    QVERIFY(!delayed.isActive(&t, "a"));
    QVERIFY(!delayed.isActive(&t, "b"));
    QTest::qWait(100);
    QCOMPARE(t.aCount, 0);
    QCOMPARE(t.bCount, 1);
}

void tst_DelayedCall::isActiveFollowsPendingState()
{
    CDelayedCall delayed;
    Target t;
    // The delay of 500 ms keeps this call pending while the other one, after 20 ms, has already
    // run.
    delayed.invoke(500, &t, "a", true);
    delayed.invoke(20, &t, "b", true);
    QVERIFY(delayed.isActive(&t, "b"));
    QTRY_COMPARE(t.bCount, 1);
    QVERIFY(!delayed.isActive(&t, "b"));
    QVERIFY(delayed.isActive(&t, "a"));
    delayed.discard(&t, "a");
}

void tst_DelayedCall::methodReinvokingItselfIsDelayedAgain()
{
    CDelayedCall delayed;
    Target t;
    t.delayed = &delayed;
    delayed.invoke(10, &t, "again", true);
    QTRY_COMPARE(t.againCount, 1);
    // The new timer survives the killing of the old one after the call.
    QVERIFY(delayed.isActive(&t, "again"));
    QTRY_COMPARE(t.againCount, 2);
    QVERIFY(!delayed.isActive(&t, "again"));
}

void tst_DelayedCall::deletedTargetIsNeverCalled()
{
    // The invoker is used directly because its pendingCount() shows that the request itself goes
    // away, besides the call not being made.
    CDelayedInvoker invoker;
    auto* t = new Target;
    int calls = 0;
    connect(t, &Target::called, [&calls] { ++calls; });
    invoker.invoke(20, t, "a", true);
    QCOMPARE(invoker.pendingCount(), 1);
    delete t;
    QTRY_COMPARE(invoker.pendingCount(), 0);
    QCOMPARE(calls, 0);
}

void tst_DelayedCall::repeatingCallRunsUntilDiscarded()
{
    CDelayedCall delayed;
    Target t;
    delayed.invoke(10, &t, "a", false);
    // Three calls from one request show that the false argument makes it repeat.
    QTRY_VERIFY(t.aCount >= 3);
    QVERIFY(delayed.isActive(&t, "a"));
    delayed.discard(&t, "a");
    // Read after the discard; the 60 ms that follow would hold several more ticks of 10 ms.
    const int count = t.aCount;
    QTest::qWait(60);
    QCOMPARE(t.aCount, count);

    // A repeating call whose target died is dropped at its next tick.
    CDelayedInvoker invoker;
    auto* gone = new Target;
    invoker.invoke(10, gone, "a", false);
    delete gone;
    QTRY_COMPARE(invoker.pendingCount(), 0);
}

void tst_DelayedCall::workerThreadHasItsOwnInvoker()
{
    CDelayedCall delayed;
    bool activeThere = false;
    bool calledThere = false;
    Target* target = nullptr;
    // The two promises order the threads: the worker makes its request and publishes the target,
    // this thread looks, and only then does the worker run its loop. The target therefore still
    // exists and its call is still pending during the look from here.
    std::promise<void> requested;
    std::promise<void> checked;
    // A plain thread with its own event loop; the target lives there.
    std::thread worker([&] {
        QEventLoop loop;
        Target t;
        QObject::connect(&t, &Target::called, &loop, &QEventLoop::quit);
        delayed.invoke(100, &t, "a", true);
        activeThere = delayed.isActive(&t, "a");
        target = &t;
        requested.set_value();
        checked.get_future().wait();
        // Ends the loop after five seconds if the call never comes, so that join() cannot hang.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        calledThere = t.aCount == 1 && t.aThread == QThread::currentThread();
    });
    requested.get_future().wait();
    const bool activeHere = delayed.isActive(target, "a"); // another thread's invoker
    checked.set_value();
    // The checks come after the join, since a failing one returns at once and destroying a thread
    // that is still joinable ends the program.
    worker.join();
    QVERIFY(activeThere);
    QVERIFY(!activeHere);
    QVERIFY(calledThere);
}

void tst_DelayedCall::nullArgumentsAreIgnored()
{
    CDelayedCall delayed;
    Target t;
    delayed.invoke(10, nullptr, "a", true);
    delayed.invoke(10, &t, nullptr, true);
    QVERIFY(!delayed.isActive(nullptr, "a"));
    QVERIFY(!delayed.isActive(&t, nullptr));
    delayed.discard(nullptr, nullptr);
    // Outlasts the 10 ms of the ignored requests, so a call made in spite of the null would show.
    QTest::qWait(40);
    QCOMPARE(t.aCount, 0);
}

QObject* createDelayedCallTest()
{
    return new tst_DelayedCall;
}

#include "tst_delayedCall.moc"
