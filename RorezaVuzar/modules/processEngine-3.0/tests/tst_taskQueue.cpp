/*
 * Checks the engine's task queue: the order in which tasks are handed out, the replacement of
 * waiting tasks with the same id, and what happens to running and waiting tasks when the queue is
 * cleared or the engine destroyed. The first tests pull tasks from a queue by hand, without
 * running them. The last two let the engine run a task that blocks on a semaphore, so that
 * clearing and destruction meet it in the middle of its work. Static counters in the test task
 * report progress across threads.
 */
#include "CPETaskManager.h"
#include "CPreviewProcessEngineTasks.h"
#include "CProcessEngine.h"
#include "ZoomController.h"
#include "testSupport.h"
#include "testTasks.h"

#include <QPointer>
#include <QThreadPool>
#include <QtTest>

// Shared by all test tasks and changed while they run on other threads, hence atomic. They keep
// their values between tests, so a test that waits for or compares one sets it to 0 first.
QAtomicInt CTestTask::running;
QAtomicInt CTestTask::mostAtOnce;
QAtomicInt CTestTask::finished;

class TestTaskQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(writeTestJpeg(testImagePath("queue.jpg"), QSize(64, 48))); }

    // A smaller number is more urgent: tasks added as 600, 500, 100 come out as 100, 500, 600. The
    // flag tells whether others still wait after the one handed out, so it is false with the
    // third.
    void handsOutMostUrgentFirst()
    {
        CProcessEngine engine;
        CPETaskManager queue(engine, nullptr);
        queue.addProcessEngineTask(new CTestTask(engine, "a", 600));
        queue.addProcessEngineTask(new CTestTask(engine, "b", 500));
        queue.addProcessEngineTask(new CTestTask(engine, "c", 100));
        QList<int> priorities;
        QList<bool> mores;
        for (int i = 0; i < 3; ++i) {
            bool more = true;
            // A task taken from the queue belongs to the taker, so the scoped pointer deletes it
            // unrun.
            QScopedPointer<QRunnable> runnable(queue.getTaskToProcessAndRemoveIt(more));
            QVERIFY(runnable);
            priorities << static_cast<CBaseProcessEngineTask*>(runnable.data())->priority();
            mores << more;
        }
        QCOMPARE(priorities, (QList<int>{100, 500, 600}));
        QCOMPARE(mores, (QList<bool>{true, true, false}));
        // Preset to true to show that an empty queue sets it to false as well as returning null.
        bool more = true;
        QVERIFY(!queue.getTaskToProcessAndRemoveIt(more));
        QVERIFY(!more);
    }

    // A view pressed over and over asks for the tiles of the picture before and after correction at each
    // press, and the engine starts one task between two presses: the tiles, more urgent than the preview
    // of the full pixels or of a change, would keep it from its turn for ever. It goes first once it has
    // waited the queue's bound from its request. Counted in presses 50 ms apart, which a busy machine only
    // spaces further apart.
    void aTaskPutOffByRepeatedUrgentRequestsGetsItsTurn()
    {
        CProcessEngine engine;
        CPETaskManager queue(engine, nullptr);
        queue.addProcessEngineTask(new CLoResProcessEngineTask(engine, false, false));
        constexpr int kPressInterval = 50;
        // Press n comes at least (n - 1) * 50 ms after the preview was queued. For a bound of 1000
        // ms, press 21 would be the first to reach it, and the count of 22 leaves one press to
        // spare.
        const int pressesForTheBound = int(CPETaskManager::kLongestTaskWaitMs / kPressInterval) + 2;
        QString handedOut;
        int presses = 0;
        // The tenfold limit ends the loop if the preview is kept back for good, so the test fails
        // with its message instead of hanging.
        while (handedOut != QLatin1String("LoResTaskId0") && presses < 10 * pressesForTheBound) {
            // Each press adds two tile tasks and takes one task out, so a tile is there to compete
            // with the preview at every turn. A tile left from the press before is replaced by the
            // new one with its id and doesn't pile up.
            for (const bool initial : {true, false})
                queue.addProcessEngineTask(new CHiResProcessEngineTask(engine, initial, QRect(0, 0, 10, 10), "A", true));
            bool more = false;
            QScopedPointer<QRunnable> runnable(queue.getTaskToProcessAndRemoveIt(more));
            // Something must still wait after each hand-out: the preview while a tile goes first,
            // the tiles once the preview goes.
            QVERIFY(runnable && more);
            handedOut = static_cast<CBaseProcessEngineTask*>(runnable.data())->taskId();
            ++presses;
            QTest::qSleep(kPressInterval);
        }
        QVERIFY2(handedOut == QLatin1String("LoResTaskId0") && presses <= pressesForTheBound,
                 qPrintable(QStringLiteral("the preview was handed out after %1 presses (last handed out: %2)")
                                .arg(presses)
                                .arg(handedOut)));
        queue.clear();
    }

    // Adding a task deletes a waiting one with the same id. Ten tasks go in and six remain,
    // because the result preview, the loupe, the tiles of view A and the test task x each lose
    // their older request.
    void keepsOneTaskPerId()
    {
        CProcessEngine engine;
        CPETaskManager queue(engine, nullptr);
        int discarded = 0;
        auto* first = new CLoResProcessEngineTask(engine, false, false);
        // The queue owns the task after the add, so its deletion is watched through a QPointer,
        // which turns null by itself.
        QPointer<QObject> firstAlive(first);
        queue.addProcessEngineTask(first);
        queue.addProcessEngineTask(new CLoResProcessEngineTask(engine, false, false));
        QVERIFY(firstAlive.isNull()); // the older result preview is gone
        queue.addProcessEngineTask(new CLoResProcessEngineTask(engine, true, false));
        // Both loupe tasks share one id whatever their flag, so the second replaces the first;
        // previews keep a separate id for each flag value.
        queue.addProcessEngineTask(new CLoupeProcessEngineTask(engine, true, QRect(0, 0, 10, 10)));
        queue.addProcessEngineTask(new CLoupeProcessEngineTask(engine, false, QRect(0, 0, 10, 10)));
        queue.addProcessEngineTask(new CHiResProcessEngineTask(engine, false, QRect(0, 0, 10, 10), "A", true));
        queue.addProcessEngineTask(new CHiResProcessEngineTask(engine, false, QRect(0, 0, 10, 10), "B", true));
        // The rectangle is no part of a tile's id. This request replaces the 10 x 10 one of view
        // A, while view B keeps its own.
        queue.addProcessEngineTask(new CHiResProcessEngineTask(engine, false, QRect(0, 0, 20, 20), "A", true));
        queue.addProcessEngineTask(new CTestTask(engine, "x", 700, nullptr, &discarded));
        queue.addProcessEngineTask(new CTestTask(engine, "x", 700, nullptr, &discarded));
        QCOMPARE(discarded, 1);
        QList<QString> ids = queue.waitingTaskIds();
        QCOMPARE(ids.size(), 6);
        QCOMPARE(ids.count("LoResTaskId0"), 1);
        QCOMPARE(ids.count("LoResTaskId1"), 1);
        QCOMPARE(ids.count("LoupeTaskId"), 1);
        QCOMPARE(ids.count("HiResTaskIdA0"), 1);
        QCOMPARE(ids.count("HiResTaskIdB0"), 1);
        // Priority order: tiles (500), then the result preview (600) before the initial one (601).
        QCOMPARE(ids.first().left(11), QStringLiteral("HiResTaskId"));
        QCOMPARE(ids.indexOf("LoResTaskId0") < ids.indexOf("LoResTaskId1"), true);
        QCOMPARE(ids.last(), QStringLiteral("x"));

        queue.clear();
        QCOMPARE(queue.count(), 0);
        // One x was dropped by its replacement and the other by clear(), so a discarded task is
        // counted once either way.
        QCOMPARE(discarded, 2);
    }

    // Urgency takes 200 off and an initial picture adds 1, so an urgent initial preview is 600 -
    // 200 + 1 = 401. Urgent previews thus pass the tiles at 500, ordinary ones wait behind them,
    // and the result goes before the initial picture in both cases.
    void previewPriorities_data()
    {
        QTest::addColumn<bool>("isInitial");
        QTest::addColumn<bool>("urgent");
        QTest::addColumn<int>("priority");
        QTest::newRow("result") << false << false << 600;
        QTest::newRow("initial") << true << false << 601;
        QTest::newRow("urgent result") << false << true << 400;
        QTest::newRow("urgent initial") << true << true << 401;
    }
    void previewPriorities()
    {
        QFETCH(bool, isInitial);
        QFETCH(bool, urgent);
        QFETCH(int, priority);
        CProcessEngine engine;
        // The task is neither queued nor run, so its priority and the profile entry must be in
        // place once it is constructed.
        CLoResProcessEngineTask task(engine, isInitial, urgent);
        QCOMPARE(task.priority(), priority);
        // Every task writes the output colour profile into both dictionaries.
        QCOMPARE(QString(engine.getLastTransformInParams().GetValueForKey("OutputICCProfile").AsCStr()),
                 QStringLiteral("sRGB"));
    }

    // The rows sit on both sides of each step: level 2 below a zoom of 25, level 1 from 25 to 74,
    // level 0 from 75 on.
    void tileScaleFollowsZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<unsigned>("scale");
        QTest::newRow("24") << 24 << 2u;
        QTest::newRow("25") << 25 << 1u;
        QTest::newRow("74") << 74 << 1u;
        QTest::newRow("75") << 75 << 0u;
        QTest::newRow("200") << 200 << 0u;
    }
    void tileScaleFollowsZoom()
    {
        QFETCH(int, zoom);
        QFETCH(unsigned, scale);
        CZoomController::instance()->onZoomChanged(zoom);
        QCOMPARE(CZoomController::instance()->currentZoom(), zoom);
        QCOMPARE(hiResScaleLevelForCurrentZoom(), scale);
        CProcessEngine engine;
        // The tile task takes its level from the current zoom, so the zoom has to be set before it
        // is constructed.
        CHiResProcessEngineTask task(engine, true, QRect(0, 0, 8, 8), "A", true);
        QCOMPARE(task.scale(), scale);
        // The controller is one shared instance, so a fixed zoom is left behind instead of the
        // row's own value.
        CZoomController::instance()->onZoomChanged(24);
    }

    // Clearing drops the waiting tasks but lets the running one end, and its finished signal must
    // have arrived by the time clear() returns.
    void clearWaitsForRunningTaskAndDeliversItsSignals()
    {
        CProcessEngine engine;
        QVERIFY(engine.openFile(testImagePath("queue.jpg")));
        QSemaphore gate;
        QSignalSpy finished(&engine, SIGNAL(processingFinished()));
        CTestTask::running.storeRelease(0);
        engine.taskManager()->addProcessEngineTask(new CTestTask(engine, "held", 100, &gate));
        engine.processImage();
        // The held task has to be running before the queue is cleared; if it were still waiting,
        // it would be discarded with the others.
        QTRY_COMPARE(CTestTask::running.loadAcquire(), 1);
        int discarded = 0;
        // Five different ids, since equal ones would replace each other and change the count of
        // discarded tasks.
        for (int i = 0; i < 5; ++i)
            engine.taskManager()->addProcessEngineTask(new CTestTask(engine, QString::number(i), 600, nullptr, &discarded));
        // The timer fires in this thread's event handling, so the gate opens only if clear() goes
        // on handling events while it waits. A plain blocking wait would never end.
        QTimer::singleShot(100, [&gate] { gate.release(); });
        engine.taskManager()->clear();
        QVERIFY(!engine.isProcessingActive());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(discarded, 5);
        QCOMPARE(engine.taskManager()->count(), 0);
    }

    void engineGoesOnlyAfterItsRunningTask()
    {
        // The semaphore and the counter are declared outside the block because the tasks use them
        // until the engine's destructor is done.
        QSemaphore gate;
        int discarded = 0;
        CTestTask::running.storeRelease(0);
        CTestTask::finished.storeRelease(0);
        {
            CProcessEngine engine;
            QVERIFY(engine.openFile(testImagePath("queue.jpg")));
            engine.taskManager()->addProcessEngineTask(new CTestTask(engine, "held", 100, &gate));
            engine.taskManager()->addProcessEngineTask(new CTestTask(engine, "waiting", 600, nullptr, &discarded));
            engine.processImage();
            QTRY_COMPARE(CTestTask::running.loadAcquire(), 1);
            QTimer::singleShot(100, [&gate] { gate.release(); });
        } // the destructor waits, handling the task's blocking calls, then drops the waiting task
        // One task finished and one was discarded: the waiting task was not started after the held
        // one ended.
        QCOMPARE(CTestTask::finished.loadAcquire(), 1);
        QCOMPARE(discarded, 1);
    }
};

// Returns the test as a plain QObject without a parent, so the caller has to delete it.
QObject* createTaskQueueTest()
{
    return new TestTaskQueue;
}

#include "tst_taskQueue.moc"
