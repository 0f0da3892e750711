#include "CEutils.h"
#include "CPETaskManager.h"
#include "CProcessEngine.h"
#include "expectedMessages.h"
#include "testSupport.h"
#include "testTasks.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

namespace {

// Qt's global pool as on a machine of one processor, for as long as this lives.
struct SOneThreadGlobalPool
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int size = pool->maxThreadCount();
    SOneThreadGlobalPool() { pool->setMaxThreadCount(1); }
    ~SOneThreadGlobalPool()
    {
        pool->waitForDone(10000);
        pool->setMaxThreadCount(size);
    }
};

} // namespace

class TestEngineParameters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(writeTestJpeg(testImagePath("params.jpg"), QSize(320, 240)));
    }

    void newEngine()
    {
        CProcessEngine engine;
        QVERIFY(!engine.isPictureLoaded());
        QCOMPARE(engine.id(), QStringLiteral("ProcessEngine"));
        QCOMPARE(engine.getCashedSizeOfProcessedInitialImage(), QSize(-1, -1));
        QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(-1, -1));
        QCOMPARE(engine.getOriginalImageSize(), QSize(-1, -1));
        QObject* object = &engine;
        QVERIFY(qobject_cast<IProcessEngine*>(object) == static_cast<IProcessEngine*>(&engine));
        QVERIFY(object->qt_metacast("104F2567-D45C-4219-8719-C5A207397CDC")
                == static_cast<void*>(static_cast<ISerializableInterface*>(&engine)));
        QVERIFY(!engine.isProcessingActive());
    }

    // Qt's global pool runs Qt's own work (an image converted for a window's icon, a smooth scaling), which
    // the GUI thread waits for; with one usable processor it has one thread. The engine's task runs on a
    // thread of its own: it starts while other work holds the global pool's only thread, and only the
    // engine's own task counts as processing.
    void taskStartsWhileOtherWorkHoldsTheGlobalPool()
    {
        const SOneThreadGlobalPool pool;
        CProcessEngine engine;
        QVERIFY(engine.openFile(testImagePath("params.jpg")));
        QVERIFY(waitForIdle(engine));
        QSemaphore otherWork;
        QSemaphore otherWorkRuns;
        QSemaphore gate;
        // Whatever the outcome, the held work and task go before the test's semaphores.
        const auto release = qScopeGuard([&] {
            gate.release();
            otherWork.release();
            waitForIdle(engine);
        });
        pool.pool->start([&] {
            otherWorkRuns.release();
            otherWork.acquire();
        });
        QVERIFY(otherWorkRuns.tryAcquire(1, 10000));
        QVERIFY(!engine.isProcessingActive());

        CTestTask::running.storeRelease(0);
        CTestTask::finished.storeRelease(0);
        engine.taskManager()->addProcessEngineTask(new CTestTask(engine, "mine", 100, &gate));
        engine.processImage();
        QTRY_COMPARE(CTestTask::running.loadAcquire(), 1);
        QVERIFY(engine.isProcessingActive());
        gate.release();
        // The end is the task's own, while the other work still holds the global pool's thread.
        QTRY_VERIFY(!engine.isProcessingActive());
        QCOMPARE(CTestTask::finished.loadAcquire(), 1);
        QVERIFY(!engine.hasTasksForProcessing());
    }

    // The GUI thread waits for work on the global pool (as Qt's image conversions wait for their pieces)
    // just as the engine's task hands its end to the GUI thread and waits for it to be taken: with one pool
    // thread, a task on that pool would hold it for good. The work runs, then the task ends.
    void guiThreadWaitingForTheGlobalPoolMeetsNoTaskThere()
    {
        const SOneThreadGlobalPool pool;
        CProcessEngine engine;
        QVERIFY(engine.openFile(testImagePath("params.jpg")));
        QVERIFY(waitForIdle(engine));
        QSemaphore gate;
        const auto release = qScopeGuard([&] {
            gate.release();
            waitForIdle(engine);
        });
        CTestTask::running.storeRelease(0);
        CTestTask::finished.storeRelease(0);
        engine.taskManager()->addProcessEngineTask(new CTestTask(engine, "mine", 100, &gate));
        engine.processImage();
        QTRY_COMPARE(CTestTask::running.loadAcquire(), 1);
        // Released, the task hands its end over and waits for this thread, which meanwhile waits for the pool.
        gate.release();
        QSemaphore pieceDone;
        pool.pool->start([&] { pieceDone.release(); });
        QVERIFY2(pieceDone.tryAcquire(1, 10000), "the global pool's work waits behind the engine's task");
        QTRY_VERIFY(!engine.isProcessingActive());
        QCOMPARE(CTestTask::finished.loadAcquire(), 1);
    }

    void unchangedValueQueuesNothing()
    {
        CProcessEngine engine;
        QSignalSpy changed(&engine, SIGNAL(ceParamsChanged()));
        // Without an image the change is still stored and signalled, but no preview waits for a picture
        // (a module's reset at Close did leave one, and the engine never came to idle).
        engine.onCEPropertyFloatChanged("KeystoningHorizon", 1.5f);
        QCOMPARE(changed.count(), 1);
        engine.setCropFromValueArray(Zyx::ValueArray{0.1, 0.2, 0.5, 0.6});
        engine.forceProcessImage();
        QCOMPARE(engine.taskManager()->count(), 0);
        QVERIFY(!engine.hasTasksForProcessing());

        engine.onCEPropertyFloatChanged("KeystoningHorizon", 1.5f);
        engine.onCEPropertyIntChanged("KeystoningHorizon", 1); // an int read of 1.5 is 1: no change
        engine.onCEPropertyStringChanged("KeystoningMode", "Rectangle");
        engine.onCEPropertyStringChanged("KeystoningMode", "Rectangle");
        QCOMPARE(changed.count(), 2);

        // A stored double 0.1 and a float 0.1 differ once; the same float again is no change.
        Zyx::Dictionary tenth;
        tenth.SetValueForKey("DistortionIntensity", Zyx::Value(0.1));
        QVERIFY(!engine.addCEDictionaryParameters(tenth)); // no image open: merged but answers false
        QCOMPARE(changed.count(), 3);
        QVERIFY(!engine.addCEDictionaryParameters(tenth));
        QCOMPARE(changed.count(), 3);
        engine.onCEPropertyFloatChanged("DistortionIntensity", 0.1f);
        engine.onCEPropertyFloatChanged("DistortionIntensity", 0.1f);
        QCOMPARE(changed.count(), 4);

        engine.removeCEProperty("DistortionIntensity");
        QCOMPARE(changed.count(), 4);
        QVERIFY(!engine.getLastTransformInParams().GetValueForKey("DistortionIntensity").IsValid());
    }

    void burstGivesOnePreviewAfterTheLastChange()
    {
        CProcessEngine engine;
        engine.resetBeforeOpen();
        QVERIFY(engine.openFile(testImagePath("params.jpg")));
        engine.processLoResInitialImage();
        engine.processLoResResultImage();
        QVERIFY(waitForIdle(engine));

        QSignalSpy started(&engine, SIGNAL(processingStarted()));
        QSignalSpy results(&engine, SIGNAL(loResResultImageProcessed(PixelDataPtr, QSize)));
        QElapsedTimer sinceLast;
        for (int i = 1; i <= 5; ++i) {
            engine.onCEPropertyIntChanged("KeystoningUpDown", i * 10);
            sinceLast.start();
            QTest::qWait(50);
            QCOMPARE(started.count(), 0);
        }
        QVERIFY(started.wait(5000));
        QVERIFY2(sinceLast.elapsed() >= 195, qPrintable(QString::number(sinceLast.elapsed())));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(started.count(), 1);
        QCOMPARE(results.count(), 1);
        QCOMPARE(engine.getLastTransformInParams().GetValueForKey("KeystoningUpDown").AsInt(), 50);
    }

    // What the engine starts at once is seen within a few passes of the event loop, long before the
    // pause after a change could end.
    static bool startsWithoutThePause(CProcessEngine& engine, int waiting)
    {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (engine.taskManager()->count() < waiting)
                return true;
        }
        return false;
    }

    void newPictureIsPreviewedWithoutThePause_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("as opened") << false;
        QTest::newRow("changed at once") << true;
    }

    void newPictureIsPreviewedWithoutThePause()
    {
        QFETCH(bool, changed);
        CProcessEngine engine;
        engine.resetBeforeOpen();
        QVERIFY(engine.openFile(testImagePath("params.jpg")));
        // The main window asks for both previews after the open; a change right away is a slider move
        // that the pause waits for.
        engine.processLoResInitialImage();
        engine.processLoResResultImage();
        if (changed)
            engine.onCEPropertyIntChanged("KeystoningUpDown", 10);
        QCOMPARE(startsWithoutThePause(engine, 2), !changed);
        QVERIFY(waitForIdle(engine));
    }

    // As the program starts with a picture: the view asks for its tile and the window for both previews,
    // then the window's resize on show asks for the tile again while the first task runs.
    void newPictureShowsBeforeThePauseApplies_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("opened file") << true;
        QTest::newRow("image handed over") << false;
    }

    void newPictureShowsBeforeThePauseApplies()
    {
        QFETCH(bool, fromFile);
        CProcessEngine engine;
        engine.resetBeforeOpen();
        if (fromFile) {
            QVERIFY(engine.openFile(testImagePath("params.jpg")));
        } else {
            Zyx::ImageStatus status;
            ZyxImagePtr image(new CZyxImageProxy(
                Zyx::LoadFullImage(testImagePath("params.jpg").toStdString(), -1, imageLoadOptions(), &status), true,
                true, QString()));
            QVERIFY(engine.openImage(image));
        }
        engine.processHiResImage(false, "view", QRect(0, 0, 320, 240));
        engine.processLoResInitialImage();
        engine.processLoResResultImage();
        QDeadlineTimer deadline(10000);
        while (engine.taskManager()->count() == 3 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);

        engine.processHiResImage(false, "view", QRect(0, 0, 300, 200));
        QCOMPARE(engine.armedProcessingWait(), 0);
        // The result preview ran first: a tile before it would find the picture's size unknown.
        QCOMPARE(engine.taskManager()->waitingTaskIds(), (QList<QString>{g_hiResTaskId + "view0", g_loResTaskId + "1"}));
        QSignalSpy tiles(&engine, SIGNAL(hiResResultImageProcessed(PixelDataPtr, QRect, QSize)));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(tiles.count(), 1);
        // The picture shows: a repeated request waits for the pause again.
        engine.processHiResImage(false, "view", QRect(10, 10, 300, 200));
        QCOMPARE(engine.armedProcessingWait(), 200);
        QVERIFY(waitForIdle(engine));
    }

    // Each request starts the pause again, but only up to a bound from the request that began the wait:
    // requests that keep coming (a view pressed again and again) cannot hold the work back for ever. The
    // thread sleeps without turning the event loop, so the timer cannot fire meanwhile.
    void requestsPutThePauseOffOnlySoFar()
    {
        CProcessEngine engine;
        QVERIFY(engine.openFile(testImagePath("params.jpg")));
        QVERIFY(waitForIdle(engine));
        engine.onCEPropertyIntChanged("KeystoningUpDown", 10);
        QCOMPARE(engine.armedProcessingWait(), 200);
        QTest::qSleep(100);
        engine.processHiResImage(false, "view", QRect(0, 0, 300, 200));
        QVERIFY(engine.armedProcessingWait() > 0 && engine.armedProcessingWait() <= 200);
        QTest::qSleep(350);
        engine.processHiResImage(false, "view", QRect(5, 5, 300, 200));
        QVERIFY2(engine.armedProcessingWait() >= 0 && engine.armedProcessingWait() <= 50,
                 qPrintable(QString::number(engine.armedProcessingWait())));
        QTest::qSleep(100);
        engine.processHiResImage(false, "view", QRect(10, 10, 300, 200));
        QCOMPARE(engine.armedProcessingWait(), 0);
        QSignalSpy tiles(&engine, SIGNAL(hiResResultImageProcessed(PixelDataPtr, QRect, QSize)));
        QVERIFY(waitForIdle(engine));
        QVERIFY(tiles.count() >= 1);
        // The wait has ended: the next request waits the whole pause again.
        engine.processHiResImage(false, "view", QRect(20, 20, 300, 200));
        QCOMPARE(engine.armedProcessingWait(), 200);
        QVERIFY(waitForIdle(engine));
    }

    void dueTasksRunBackToBack()
    {
        CProcessEngine engine;
        QVERIFY(engine.openFile(testImagePath("params.jpg")));
        engine.onCEPropertyIntChanged("KeystoningUpDown", 10); // a change: the queue waits for the pause
        QVERIFY(waitForIdle(engine));
        QSemaphore gate;
        CTestTask::running.storeRelease(0);
        CTestTask::finished.storeRelease(0);
        engine.taskManager()->addProcessEngineTask(new CTestTask(engine, "first", 100, &gate));
        engine.taskManager()->addProcessEngineTask(new CTestTask(engine, "second", 101));
        engine.processImage();
        QTRY_COMPARE(CTestTask::running.loadAcquire(), 1);
        // The pause ends while the first task still runs.
        QTest::qWait(300);
        QCOMPARE(engine.taskManager()->count(), 1);
        gate.release();
        // The first task's last signal and its end are handled, no timer meanwhile.
        while (engine.isProcessingActive() || CTestTask::finished.loadAcquire() < 1)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers, 5);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
        QVERIFY(startsWithoutThePause(engine, 1));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(CTestTask::finished.loadAcquire(), 2);
    }

    void tasksNeverRunAtOnce()
    {
        CProcessEngine engine;
        QVERIFY(engine.openFile(testImagePath("params.jpg")));
        QSemaphore gate;
        CTestTask::running.storeRelease(0);
        CTestTask::mostAtOnce.storeRelease(0);
        CTestTask::finished.storeRelease(0);
        for (int i = 0; i < 3; ++i)
            engine.taskManager()->addProcessEngineTask(new CTestTask(engine, QString::number(i), 100 + i, &gate));
        engine.processImage();
        QTRY_COMPARE(CTestTask::running.loadAcquire(), 1);
        // Several timer periods pass while the first task is held: nothing else starts.
        QTest::qWait(700);
        QCOMPARE(CTestTask::mostAtOnce.loadAcquire(), 1);
        QCOMPARE(engine.taskManager()->count(), 2);
        QVERIFY(engine.hasTasksForProcessing());
        gate.release(3);
        QVERIFY(waitForIdle(engine));
        QCOMPARE(CTestTask::finished.loadAcquire(), 3);
        QCOMPARE(CTestTask::mostAtOnce.loadAcquire(), 1);
    }

    void processingNeededComparesResultAndRotation()
    {
        auto state = [](const QString& result, int rotation, bool withRotation,
                        const QString& initial = QStringLiteral("initial = { }")) {
            QMap<QString, QVariant> map;
            map.insert("initial", initial);
            map.insert("result", result);
            if (withRotation)
                map.insert("currentImageRotation", rotation);
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_8);
            stream << map << QVector<QPointF>();
            return bytes;
        };
        CProcessEngine engine;
        const QString a = QStringLiteral("result = { CropActive = true }");
        const QString b = QStringLiteral("result = { CropActive = false }");
        QVERIFY(!engine.isImageProcessingNeeded(state(a, 0, true), state(a, 0, true)));
        QVERIFY(engine.isImageProcessingNeeded(state(a, 0, true), state(b, 0, true)));
        // The initial side is required but takes no part.
        QVERIFY(!engine.isImageProcessingNeeded(state(a, 0, true),
                                                state(a, 0, true, QStringLiteral("initial = { CropActive = true }"))));
        QVERIFY(engine.isImageProcessingNeeded(state(a, 0, true), state(a, 1, true)));
        QVERIFY(engine.isImageProcessingNeeded(state(a, 0, false), state(a, 0, true)));
        // The undo steps hand over states the engine wrote itself; one that does not read back is
        // reported by the check, and processing again is the safe answer.
        ZyxTest::expectAssertion("CProcessEngine_parameters.cpp");
        QVERIFY(engine.isImageProcessingNeeded(state("garbage", 0, true), state("garbage", 0, true)));
        // A damaged point count is refused before anything is reserved for it.
        QByteArray damaged = state(a, 0, true);
        damaged.chop(4);
        damaged.append("\x7f\xff\xff\xff", 4);
        ZyxTest::expectAssertion("CProcessEngine_parameters.cpp");
        QVERIFY(engine.isImageProcessingNeeded(damaged, state(a, 0, true)));
        ZyxTest::expectAssertion("CProcessEngine_parameters.cpp");
        QVERIFY(engine.isImageProcessingNeeded(state(a, 0, true), damaged));
    }
};

QObject* createEngineParametersTest()
{
    return new TestEngineParameters;
}

#include "tst_engineParameters.moc"
