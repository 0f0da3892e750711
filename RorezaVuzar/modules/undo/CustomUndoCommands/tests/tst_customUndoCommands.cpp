// How slider, item and calibration-module steps fold into the history, and the module file's fate.

#include "CProcessEngine.h"
#include "CustomUndoCommands.h"
#include "cafModulesFolder.h"
#include "undoTestObjects.h"

#include <QGraphicsRectItem>
#include <QtTest>

// Drives the process-wide undo controller with a single participant, a byte-array state holder,
// and reads the outcome from the stack's count and from the state each undo or redo hands back.
// The controller outlives a test, so the engine and participant are registered once, and a reset
// before each test gives it an empty history above a baseline of "0". Time comes from a member
// that the fake clock reads, so merge intervals are exact and nothing sleeps. The deletion tests
// also write real files and check their bytes after each step.
class TestCustomUndoCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        controller()->setProcessEngine(&m_engine);
        controller()->addSerializable(&m_slider);
        // The clock is static and this lambda holds the test object, so cleanupTestCase replaces
        // it before the object goes away.
        CTimedCustomUndoCommnd::setClock([this] { return m_now; });
    }
    void cleanupTestCase() { CTimedCustomUndoCommnd::setClock(nullptr); }

    void init()
    {
        // The state is set before the baseline is captured: undoing the first step of a test must
        // bring back "0".
        m_slider.state = "0";
        controller()->resetUndoStack();
        controller()->createUndoCommand("Image is opened");
    }

    // Each push: (time in ms, slider name); the value changes with every push.
    void sliderSteps_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("undoneStates"); // slider state after each undo, newest first
        QTest::newRow("100 ms apart merge") << QList<int>{0, 100} << QStringList{"k", "k"} << QStringList{"0"};
        QTest::newRow("600 ms apart") << QList<int>{0, 600} << QStringList{"k", "k"} << QStringList{"1", "0"};
        // The interval runs from the creation of the step on the stack, not from its last merge:
        // 300 folds into the step at 0, but 600 is 600 ms from that step although only 300 ms from
        // the previous push.
        QTest::newRow("0, 300, 600: third opens a step") << QList<int>{0, 300, 600} << QStringList{"k", "k", "k"}
                                                        << QStringList{"2", "0"};
        // The limit is exclusive: 499 - 0 is below 500 and folds, 500 - 0 is not and opens a step,
        // whose undo gives "2".
        QTest::newRow("499 merges, 500 does not") << QList<int>{0, 499, 500} << QStringList{"k", "k", "k"}
                                                  << QStringList{"2", "0"};
        QTest::newRow("another slider within 500 ms") << QList<int>{0, 100} << QStringList{"k", "j"}
                                                      << QStringList{"1", "0"};
        // A clock that runs backwards gives a negative distance, 200 - 1000 = -800, which counts
        // as below 500.
        QTest::newRow("clock earlier than the step merges") << QList<int>{1000, 200} << QStringList{"k", "k"}
                                                            << QStringList{"0"};
    }
    void sliderSteps()
    {
        QFETCH(QList<int>, times);
        QFETCH(QStringList, names);
        QFETCH(QStringList, undoneStates);
        for (int i = 0; i < times.size(); ++i) {
            m_now = times[i];
            // Each push gets a value of its own, so the rule that folds unchanged steps cannot
            // hide a timing mistake, and the undone state tells which pushes were folded.
            m_slider.state = QByteArray::number(i + 1);
            controller()->pushUndoCommand(new CSliderCustomUndoCommnd("Slider value changed", names[i]));
        }
        QCOMPARE(stackShape().first, undoneStates.size());
        // The merged step redoes to the last value.
        controller()->undo();
        // This pair also leaves the stack at its top again, so the loop below starts from the
        // newest step.
        controller()->redo();
        QCOMPARE(m_slider.state, QByteArray::number(times.size()));
        for (const QString& state : undoneStates) {
            controller()->undo();
            QCOMPARE(QString(m_slider.state), state);
        }
    }

    // A slider step never folds into a plain step, even when nothing changed.
    void sliderAfterPlainStep()
    {
        controller()->createUndoCommand("plain");
        controller()->pushUndoCommand(new CSliderCustomUndoCommnd("Slider value changed", "k"));
        QCOMPARE(stackShape().first, 2);
    }

    void itemMovesFoldPerItem()
    {
        QGraphicsRectItem point, other;
        const QString text = "Keystoning correction scene point moved";
        // Both items use the same text, so the item pointer is the only thing that can keep their
        // steps apart.
        auto move = [&](QGraphicsItem* item, const char* state) {
            m_slider.state = state;
            controller()->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(text, item));
        };
        for (const char* state : {"1", "2", "3", "4", "5"})
            move(&point, state);
        QCOMPARE(stackShape().first, 1);
        move(&other, "6");
        // The move of the first item does not reach past the step of the other one: folding looks
        // only at the step directly below, which leaves three steps, 1 to 5, then 6, then 7.
        move(&point, "7");
        QCOMPARE(stackShape().first, 3);
        controller()->undo();
        controller()->undo();
        QCOMPARE(m_slider.state, QByteArray("5"));
    }

    void moduleDeletion()
    {
        QDir().mkpath(cafModulesFolder());
        const QString modulePath = cafModulesFolder() + "C15515a_000.caf";
        writeFile(modulePath, "module bytes");
        auto* command = new CCafDeleteUndoCommand("Caf module was deleted", "C15515a_000");
        // The path is read before the push, and the command is not used once it has been handed
        // over.
        const QString backup = command->backupPath();
        QVERIFY(QFile::exists(backup));
        QVERIFY(QFile::exists(modulePath)); // only a recorded step removes the file
        controller()->pushUndoCommand(command);
        QVERIFY(!QFile::exists(modulePath));
        controller()->undo();
        QCOMPARE(readFile(modulePath), QByteArray("module bytes"));
        controller()->redo();
        QVERIFY(!QFile::exists(modulePath));
        QFile::remove(backup);
    }

    // A module that cannot be kept, or a name that reaches outside the modules folder, touches no file.
    void moduleDeletionWithoutBackup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("name with a folder") << "../escape";
    }
    void moduleDeletionWithoutBackup()
    {
        QFETCH(QString, name);
        // This is the file that "../escape" would reach through the modules folder. It exists in
        // both rows, so a command that followed the name would find something to copy and delete,
        // and the unchanged bytes at the end show that none did.
        const QString outside = cafModulesFolder() + "../escape.caf";
        writeFile(outside, "not a module");
        auto* command = new CCafDeleteUndoCommand("Caf module was deleted", name);
        // A null module path marks a command that touches no file, so the push, undo and redo
        // below must pass without effect on the disk.
        QVERIFY(command->modulePath().isNull());
        controller()->pushUndoCommand(command);
        controller()->undo();
        controller()->redo();
        QCOMPARE(readFile(outside), QByteArray("not a module"));
        QFile::remove(outside);
    }

private:
    static CUndoController* controller() { return CUndoController::instance().get(); }
    // A failed QVERIFY returns from this helper only; the calling test is marked as failed but
    // runs on.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, which differs from the non-empty contents
        // the tests expect.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CProcessEngine m_engine;
    // Registered with the controller by address, so it has to live as long as the tests run.
    CStateHolder m_slider{"slider"};
    qint64 m_now = 0;
};

QTEST_MAIN(TestCustomUndoCommands)
#include "tst_customUndoCommands.moc"
