// Snapshot undo: what is recorded, what undo and redo restore, merging, and removal of the last step.

#include "CProcessEngine.h"
#include "undoTestObjects.h"

#include <QtTest>

// Exercises the snapshot history through the shared controller: tests change the byte-array states
// of two participants, record steps, and compare the stack's count and index and the restored
// states. The case without engine or objects has to come first, since registration lasts for the
// whole run. Before each test the states return to "a0" and "b0", the stack is reset and a
// baseline is pushed, so the counts start from zero. Participants log each restore, which shows
// who was called even when the state did not change.
class TestUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No engine and no objects: nothing is recorded.
        controller()->resetUndoStack();
        // Two pushes are needed: the first after a reset would leave the stack empty in any case,
        // so only the second shows that nothing is recorded.
        controller()->createUndoCommand("baseline");
        controller()->createUndoCommand("step");
        QCOMPARE(stackShape(), qMakePair(0, 0));

        controller()->setProcessEngine(&m_engine);
        controller()->addSerializable(&m_first);
        controller()->addSerializable(&m_second);
    }

    void init()
    {
        // States come before the reset and baseline, which captures them; the restore logs are
        // cleared last so that a test counts only its own undos and redos.
        m_first.state = "a0";
        m_second.state = "b0";
        controller()->resetUndoStack();
        controller()->createUndoCommand("Image is opened");
        m_first.restores.clear();
        m_second.restores.clear();
    }

    // The first push after a reset is the baseline; the first step is recorded even without a change.
    void baselineAndFirstStep()
    {
        QCOMPARE(stackShape(), qMakePair(0, 0));
        QCOMPARE(controller()->baselineStates(), (StateMap{{"first", "a0"}, {"second", "b0"}}));
        // With no step below to fold into, an unchanged step is kept; only later ones merge.
        controller()->createUndoCommand("nothing changed");
        QCOMPARE(stackShape(), qMakePair(1, 1));
        QCOMPARE(controller()->lastCommandText(), QString("nothing changed"));
    }

    // Undo and redo hand every participant its state, changed or not, with the step's text.
    void undoAndRedoRestoreEveryParticipant()
    {
        m_first.state = "a1";
        controller()->createUndoCommand("first changed");
        m_second.state = "b1";
        controller()->createUndoCommand("second changed");
        QCOMPARE(stackShape(), qMakePair(2, 2));

        controller()->undo();
        QCOMPARE(m_first.state, QByteArray("a1"));
        QCOMPARE(m_second.state, QByteArray("b0"));
        // The undone step changed only the second object, yet the first is restored too, from "a1"
        // to "a1".
        QCOMPARE(m_first.restores.size(), 1);
        QCOMPARE(m_first.lastText, QString("second changed"));
        controller()->undo();
        QCOMPARE(m_first.state, QByteArray("a0"));
        controller()->undo(); // nothing more to undo
        // Still 2: an undo at the bottom of the stack calls no participant.
        QCOMPARE(m_first.restores.size(), 2);
        QCOMPARE(controller()->lastCommandText(), QString());

        controller()->redo();
        controller()->redo();
        QCOMPARE(m_first.state, QByteArray("a1"));
        QCOMPARE(m_second.state, QByteArray("b1"));
        controller()->redo();
        // Two undos and two redos give four restores; the third redo finds nothing to do and adds
        // none.
        QCOMPARE(m_second.restores.size(), 4);
    }

    // A step that changed nothing folds into the step below; pushing after undo drops the redo tail.
    void unchangedStepsMergeAndPushDropsRedoTail()
    {
        m_first.state = "a1";
        controller()->createUndoCommand("change");
        controller()->createUndoCommand("same");
        controller()->createUndoCommand("same again");
        QCOMPARE(stackShape(), qMakePair(1, 1));
        m_first.state = "a2";
        controller()->createUndoCommand("change 2");
        controller()->undo();
        // The undo brought back "a1", so without this change the new step would equal "change" and
        // fold into it. With it, "change 2" is dropped and "branch" takes its place, which keeps
        // the count at 2.
        m_second.state = "b9";
        controller()->createUndoCommand("branch");
        QCOMPARE(stackShape(), qMakePair(2, 2));
        QCOMPARE(controller()->lastCommandText(), QString("branch"));
    }

    // Signals of restored objects would record steps: those pushes are dropped.
    void pushDuringRestoreIsDropped()
    {
        m_first.state = "a1";
        controller()->createUndoCommand("change");
        // The hook runs inside deserialize, so it tries to push once during the undo and once
        // during the redo.
        m_first.onRestore = [] { controller()->createUndoCommand("from inside a restore"); };
        controller()->undo();
        controller()->redo();
        // The holder is shared by all tests and init does not clear the hook, so it must be
        // removed here.
        m_first.onRestore = nullptr;
        QCOMPARE(stackShape(), qMakePair(1, 1));
        QVERIFY(!controller()->isLocked());
    }

    void lastStepRefreshedAfterProcessing()
    {
        m_first.state = "a1";
        controller()->createUndoCommand("change");
        m_first.state = "a1 processed";
        // The skip is used up by one update: the first call leaves the step at "a1", as the redo
        // shows, and the second call below stores the processed state.
        controller()->skipNextUpdate();
        controller()->onUpdateLastCommand();
        controller()->undo();
        controller()->redo();
        QCOMPARE(m_first.state, QByteArray("a1"));
        // The redo has just put "a1" back, so the processed state is set again before the update
        // that should record it.
        m_first.state = "a1 processed";
        controller()->onUpdateLastCommand();
        controller()->undo();
        controller()->redo();
        QCOMPARE(m_first.state, QByteArray("a1 processed"));
    }

    void removeLastStep_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QByteArray>("stateAfter");
        QTest::addColumn<int>("countAfter");
        // States run a0 to a3; removing the third step returns to "a2" and leaves two.
        QTest::newRow("three steps") << 3 << QByteArray("a2") << 2;
        QTest::newRow("one step") << 1 << QByteArray("a0") << 0;
        QTest::newRow("no step") << 0 << QByteArray("a0") << 0;
    }
    void removeLastStep()
    {
        QFETCH(int, steps);
        for (int i = 1; i <= steps; ++i) {
            m_first.state = "a" + QByteArray::number(i);
            controller()->createUndoCommand(QString("step %1").arg(i));
        }
        controller()->removeLastStep();
        QTEST(m_first.state, "stateAfter");
        QTEST(stackShape().first, "countAfter");
        QCOMPARE(stackShape().second, stackShape().first);
        // A plain undo would give the same state but keep the step available for redo; removal
        // must leave no redo tail.
        QVERIFY(!controller()->undoStack()->canRedo());
        // What remains undoes as before.
        if (steps == 3) {
            controller()->undo();
            QCOMPARE(m_first.state, QByteArray("a1"));
        }
    }

    // Steps keep the objects they were recorded with.
    void laterObjectIsNotPartOfEarlierSteps()
    {
        m_first.state = "a1";
        controller()->createUndoCommand("change");
        // The object stays registered for the tests that follow, and slots run in declaration
        // order. Tests that compare the complete state map, such as baselineAndFirstStep,
        // therefore have to stand before this one.
        controller()->addSerializable(&m_late);
        m_late.state = "late changed";
        controller()->undo();
        QVERIFY(m_late.restores.isEmpty());
        QCOMPARE(m_late.state, QByteArray("late changed"));
    }

    void quittingBlocksUntilReset()
    {
        controller()->onAppAboutToQuit();
        m_first.state = "a1";
        controller()->createUndoCommand("while quitting");
        QCOMPARE(stackShape(), qMakePair(0, 0));
        // The reset lifts the block, after which the first push is a baseline again and the second
        // is the one counted.
        controller()->resetUndoStack();
        controller()->createUndoCommand("baseline");
        controller()->createUndoCommand("step");
        QCOMPARE(stackShape(), qMakePair(1, 1));
    }

    // The application state: an exported map restores every object through a command's undo.
    void stateExportAndImport()
    {
        CUndoCommand exported("Fake command");
        // Fills the command with the current states, "a0" and "b0", without pushing it; the stack
        // is still empty at the end.
        controller()->initializeCommand(&exported);
        m_first.state = "a5";
        m_second.state = "b5";
        CUndoCommand imported("Fake command");
        // The exported map becomes what this command's undo restores, in place of the "a5" and
        // "b5" that are current now.
        controller()->initializeCommand(&imported, exported.afterStates());
        imported.undo();
        QCOMPARE(m_first.state, QByteArray("a0"));
        QCOMPARE(m_second.state, QByteArray("b0"));
        QCOMPARE(stackShape(), qMakePair(0, 0));
    }

private:
    static CUndoController* controller() { return CUndoController::instance().get(); }

    CProcessEngine m_engine;
    CStateHolder m_first{"first"};
    CStateHolder m_second{"second"};
    // Left unregistered until laterObjectIsNotPartOfEarlierSteps adds it, so earlier steps hold
    // two participants.
    CStateHolder m_late{"late"};
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
