// The main window's flow gate on a plain window: when the window counts as idle (flows, the promised
// Save As, modal dialogs, menus, held buttons, nested loops), the order in which the commands and the
// files handed over that waited for it then run, the turn a flow takes whoever calls it, and the
// program's own boxes and work, which wait for the flow under way.

#include "windowFlowGate.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/flowGuard.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QWidget>
#include <QtTest>

#include <memory>

class TestWindowFlowGate : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    CWindowFlowGate* m_gate = nullptr;
    QStringList m_ran;

    // A command that notes its name when it runs.
    std::function<void()> command(const QString& name)
    {
        return [this, name] { m_ran << name; };
    }
    // Lets the gate's queue run out.
    bool queueRunsOut(const QStringList& expected)
    {
        return QTest::qWaitFor([&] { return m_ran == expected; }, 2000);
    }

private slots:
    void init()
    {
        m_window.reset(new QWidget);
        m_window->resize(200, 150);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_gate = new CWindowFlowGate(m_window.get());
        m_ran.clear();
    }

    void cleanup()
    {
        m_window.reset();
        m_gate = nullptr;
    }

    // Flows count while they live, nested or not, as does a wait for work; what came meanwhile runs once
    // the last has gone.
    void flowsAndWaitsHoldCommands()
    {
        QVERIFY(m_gate->isIdle());
        m_gate->run(command(QStringLiteral("at once")));
        QCOMPARE(m_ran, QStringList{QStringLiteral("at once")});
        {
            const CWindowFlowGate::Flow outer(m_gate, EDocumentActivity::Opening);
            {
                const CWindowFlowGate::Flow inner(m_gate, EDocumentActivity::Opening);
                m_gate->run(command(QStringLiteral("after the flows")));
            }
            QVERIFY(m_gate->isFlowUnderWay());
            QCoreApplication::processEvents();
            QCOMPARE(m_ran.size(), 1);
        }
        {
            const ZYX_zox2::CCompletionWaitScope waiting;
            QVERIFY(m_gate->isFlowUnderWay());
        }
        QVERIFY(!m_gate->isFlowUnderWay());
        QVERIFY(queueRunsOut({QStringLiteral("at once"), QStringLiteral("after the flows")}));
    }

    // The promised Save As counts from its command on and, when it comes, runs ahead of the commands and
    // files that came meanwhile, at once or once the window is idle.
    void thePromisedFlowKeepsItsPlace_data()
    {
        QTest::addColumn<bool>("flowUnderWay");
        QTest::newRow("idle when it comes") << false;
        QTest::newRow("a flow under way when it comes") << true;
    }
    void thePromisedFlowKeepsItsPlace()
    {
        QFETCH(bool, flowUnderWay);
        m_gate->promiseFlow(EDocumentActivity::Saving);
        QVERIFY(m_gate->isFlowUnderWay());
        m_gate->run(command(QStringLiteral("Open")));
        m_gate->queueHandedOverFile(QStringLiteral("a.jpg"), command(QStringLiteral("a.jpg")));
        QCoreApplication::processEvents();
        QVERIFY(m_ran.isEmpty());
        {
            std::unique_ptr<CWindowFlowGate::Flow> flow(flowUnderWay ? new CWindowFlowGate::Flow(m_gate, EDocumentActivity::Opening) : nullptr);
            m_gate->runPromised(command(QStringLiteral("Save As")));
            QVERIFY(!m_gate->isFlowPromised());
            QCOMPARE(m_ran.size(), flowUnderWay ? 0 : 1);
        }
        QVERIFY(queueRunsOut({QStringLiteral("Save As"), QStringLiteral("Open"), QStringLiteral("a.jpg")}));
    }

    // A modal dialog or a menu shown, a mouse button held on the window: what comes meanwhile waits.
    void modalPopupAndHeldButtonHoldCommands_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("modal dialog") << QStringLiteral("modal");
        QTest::newRow("menu") << QStringLiteral("popup");
        QTest::newRow("held button") << QStringLiteral("button");
    }
    void modalPopupAndHeldButtonHoldCommands()
    {
        QFETCH(QString, what);
        QDialog dialog(m_window.get());
        QMenu menu(m_window.get());
        menu.addAction(QStringLiteral("Entry"));
        QWindow* window = m_window->windowHandle();
        const QPoint inside = m_window->rect().center();
        if (what == QLatin1String("modal")) {
            dialog.setModal(true);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        } else if (what == QLatin1String("popup")) {
            menu.popup(m_window->mapToGlobal(inside));
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
        } else {
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inside);
        }
        QVERIFY(!m_gate->isIdle());
        m_gate->run(command(QStringLiteral("command")));
        QCoreApplication::processEvents();
        QVERIFY(m_ran.isEmpty());
        dialog.hide();
        menu.hide();
        if (what == QLatin1String("button"))
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(queueRunsOut({QStringLiteral("command")}));
    }

    // A button pressed on the window, a modal dialog shown before the release, which Qt then drops (the
    // window is blocked), the dialog answered by a key: the window is idle again at once, the pointer
    // still.
    void aReleaseLostUnderAModalLeavesNoButtonHeld()
    {
        QWindow* window = m_window->windowHandle();
        const QPoint inside = m_window->rect().center();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(!m_gate->isIdle());
        QDialog dialog(m_window.get());
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inside);
        QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
        m_gate->queueHandedOverFile(QStringLiteral("a.jpg"), command(QStringLiteral("a.jpg")));
        dialog.hide();
        QVERIFY(m_gate->isIdle());
        m_gate->run(command(QStringLiteral("Open")));
        QVERIFY(queueRunsOut({QStringLiteral("a.jpg"), QStringLiteral("Open")}));
    }

    // A nested event loop holds commands, unless it is one under which the window stays usable (a
    // non-modal box's own loop); such a loop made inside another holds them as that one does.
    void nestedLoops()
    {
        bool idleInPlainLoop = true;
        bool idleInUsableLoop = false;
        bool idleInLoopInsideUsable = true;
        bool idleInUsableInsidePlain = true;
        QEventLoop plain;
        QTimer::singleShot(0, [&] {
            idleInPlainLoop = m_gate->isIdle();
            const CWindowFlowGate::UsableLoop usable(m_gate);
            idleInUsableInsidePlain = m_gate->isIdle();
            plain.quit();
        });
        plain.exec();
        {
            const CWindowFlowGate::UsableLoop usable(m_gate);
            QEventLoop loop;
            QTimer::singleShot(0, [&] {
                idleInUsableLoop = m_gate->isIdle();
                m_gate->run(command(QStringLiteral("in the box's loop")));
                QEventLoop inner;
                QTimer::singleShot(0, [&] {
                    idleInLoopInsideUsable = m_gate->isIdle();
                    inner.quit();
                });
                inner.exec();
                loop.quit();
            });
            loop.exec();
        }
        QVERIFY(!idleInPlainLoop);
        QVERIFY(!idleInUsableInsidePlain);
        QVERIFY(idleInUsableLoop);
        QVERIFY(!idleInLoopInsideUsable);
        QCOMPARE(m_ran, QStringList{QStringLiteral("in the box's loop")});
        QVERIFY(m_gate->isIdle());
    }

    // Commands and files handed over run in the order they came, also a command given once the window
    // is idle again while files still wait; the files can be taken out of the queue (by a closing
    // window that hands them on) and the commands stay.
    void commandsAndHandOversRunInTheOrderTheyCame()
    {
        {
            const CWindowFlowGate::Flow flow(m_gate, EDocumentActivity::Opening);
            m_gate->run(command(QStringLiteral("Recall")));
            m_gate->queueHandedOverFile(QStringLiteral("a.jpg"), command(QStringLiteral("a.jpg")));
            m_gate->run(command(QStringLiteral("Rotate")));
            m_gate->queueHandedOverFile(QStringLiteral("b.jpg"), command(QStringLiteral("b.jpg")));
        }
        QVERIFY(queueRunsOut({QStringLiteral("Recall"), QStringLiteral("a.jpg"), QStringLiteral("Rotate"),
                              QStringLiteral("b.jpg")}));
        m_ran.clear();
        m_gate->queueHandedOverFile(QStringLiteral("c.jpg"), command(QStringLiteral("c.jpg")));
        QVERIFY(m_gate->hasHandedOverFiles());
        m_gate->run(command(QStringLiteral("Exit")));
        QVERIFY(m_ran.isEmpty());
        QVERIFY(queueRunsOut({QStringLiteral("c.jpg"), QStringLiteral("Exit")}));
        QVERIFY(!m_gate->hasHandedOverFiles());

        m_ran.clear();
        {
            const CWindowFlowGate::Flow flow(m_gate, EDocumentActivity::Opening);
            m_gate->queueHandedOverFile(QStringLiteral("d.jpg"), command(QStringLiteral("d.jpg")));
            m_gate->run(command(QStringLiteral("Close")));
            QCOMPARE(m_gate->takeHandedOverFiles(), QStringList{QStringLiteral("d.jpg")});
        }
        QVERIFY(queueRunsOut({QStringLiteral("Close")}));
    }

    // A flow takes its turn whoever calls it (a script's slot, a drop, the engine): inside the flow under
    // way it is part of it; from inside another flow's wait, or a dialog's loop, it is refused; otherwise
    // it waits until the promised flow and the commands that came before it have run.
    void aFlowTakesItsTurnWhoeverCallsIt()
    {
        {
            const CWindowFlowGate::Turn open(m_gate, EDocumentActivity::Opening, "Open");
            QVERIFY(!open.isRefused());
            const CWindowFlowGate::Turn saveBeforeIt(m_gate, EDocumentActivity::Saving, "Save As");
            QVERIFY(!saveBeforeIt.isRefused());
            bool refusedInTheWait = false;
            QEventLoop wait;
            QTimer::singleShot(0, [&] {
                const CWindowFlowGate::Turn intruder(m_gate, EDocumentActivity::Opening, "Open");
                refusedInTheWait = intruder.isRefused();
                wait.quit();
            });
            wait.exec();
            QVERIFY(refusedInTheWait);
        }
        {
            bool refusedInTheDialog = false;
            QDialog dialog(m_window.get());
            QTimer::singleShot(0, [&] {
                const CWindowFlowGate::Turn intruder(m_gate, EDocumentActivity::Opening, "Open");
                refusedInTheDialog = intruder.isRefused();
                dialog.reject();
            });
            dialog.exec();
            QVERIFY(refusedInTheDialog);
        }
        {
            const ZYX_zox2::CCompletionWaitScope waiting;
            const CWindowFlowGate::Turn intruder(m_gate, EDocumentActivity::Opening, "Open");
            QVERIFY(intruder.isRefused());
        }
        // Save As promised, a command queued behind a held flow: the Open asked for now runs after both.
        m_gate->promiseFlow(EDocumentActivity::Saving);
        QTimer::singleShot(20, [this] { m_gate->runPromised(command(QStringLiteral("Save As"))); });
        m_gate->run(command(QStringLiteral("Rotate")));
        {
            const CWindowFlowGate::Turn open(m_gate, EDocumentActivity::Opening, "Open");
            QVERIFY(!open.isRefused());
            QVERIFY(m_gate->isFlowUnderWay());
            m_ran << QStringLiteral("Open");
            // Nothing else starts while it runs.
            m_gate->run(command(QStringLiteral("Exit")));
            QCoreApplication::processEvents();
        }
        QVERIFY(queueRunsOut({QStringLiteral("Save As"), QStringLiteral("Rotate"), QStringLiteral("Open"),
                              QStringLiteral("Exit")}));
        // A command run by the gate is the turn of the flow it starts, whatever waits behind it.
        m_ran.clear();
        {
            const CWindowFlowGate::Flow held(m_gate, EDocumentActivity::Opening);
            m_gate->run([this] {
                const CWindowFlowGate::Turn open(m_gate, EDocumentActivity::Opening, "Open");
                m_ran << (open.isRefused() ? QStringLiteral("refused") : QStringLiteral("Open"));
            });
            m_gate->run(command(QStringLiteral("Close")));
        }
        QVERIFY(queueRunsOut({QStringLiteral("Open"), QStringLiteral("Close")}));
    }

    // A call waits for its turn while a Save As is due; a timer's handler that runs inside that wait asks
    // for a turn of its own, as a call or as a flow. It is refused at once, no second wait made inside the
    // first: the Save As runs, the first call then gets its turn, and afterwards the desktop's close
    // reaches the window. What the document is doing is saving from the command on.
    void aWaitForATurnIsNeverMadeInsideAnother_data()
    {
        QTest::addColumn<bool>("asAFlow");
        QTest::newRow("a call") << false;
        QTest::newRow("a flow") << true;
    }
    void aWaitForATurnIsNeverMadeInsideAnother()
    {
        QFETCH(bool, asAFlow);
        QCOMPARE(m_gate->activity(), EDocumentActivity::Idle);
        m_gate->promiseFlow(EDocumentActivity::Saving);
        QCOMPARE(m_gate->activity(), EDocumentActivity::Saving);
        bool innerAsked = false;
        bool innerTaken = false;
        bool waitingThen = false;
        QTimer::singleShot(10, [&] {
            waitingThen = m_gate->isWaitingForATurn();
            innerAsked = true;
            if (asAFlow) {
                const CWindowFlowGate::Turn inner(m_gate, EDocumentActivity::Opening, "Open");
                innerTaken = !inner.isRefused();
            } else {
                innerTaken = m_gate->takeCallTurn(QStringLiteral("inner()"));
            }
            m_ran << QStringLiteral("inner asked");
        });
        QTimer::singleShot(50, [this] {
            m_gate->runPromised([this] {
                const CWindowFlowGate::Turn save(m_gate, EDocumentActivity::Saving, "Save As");
                QCOMPARE(m_gate->activity(), EDocumentActivity::Saving);
                m_ran << QStringLiteral("Save As");
            });
        });
        const bool outerTaken = m_gate->takeCallTurn(QStringLiteral("outer()"));
        QVERIFY(outerTaken);
        QVERIFY(innerAsked);
        QVERIFY(waitingThen);
        QVERIFY(!innerTaken);
        QVERIFY(!m_gate->isWaitingForATurn());
        QCOMPARE(m_ran, (QStringList{QStringLiteral("inner asked"), QStringLiteral("Save As")}));
        QCOMPARE(m_gate->activity(), EDocumentActivity::Idle);
        QVERIFY(!m_gate->isFlowUnderWay());
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::sendEvent(m_window->windowHandle(), &close);
        QVERIFY(QTest::qWaitFor([this] { return !m_window->isVisible(); }, 2000));
    }

    // What the program shows by itself (the update service's answer, a download's end) waits for the
    // flow under way and the commands before it, through the flow guard the gate installs; a modal dialog
    // that is no flow's (the preferences) does not hold it. Code runs inside a flow's wait when it runs
    // deeper than the flow began, or during a wait for work.
    void theProgramsOwnWorkWaitsForTheFlow()
    {
        QVERIFY(!ZYX_zox2::isInsideAFlowsWait());
        QObject context;
        {
            const CWindowFlowGate::Flow flow(m_gate, EDocumentActivity::Opening);
            QVERIFY(!ZYX_zox2::isInsideAFlowsWait());
            bool insideTheWait = false;
            QEventLoop wait;
            QTimer::singleShot(0, [&] {
                insideTheWait = ZYX_zox2::isInsideAFlowsWait();
                m_gate->run(command(QStringLiteral("Open")));
                ZYX_zox2::runWhenNoFlow(&context, command(QStringLiteral("update answer")));
                wait.quit();
            });
            wait.exec();
            QVERIFY(insideTheWait);
            QCoreApplication::processEvents();
            QVERIFY(m_ran.isEmpty());
        }
        QVERIFY(queueRunsOut({QStringLiteral("Open"), QStringLiteral("update answer")}));
        {
            const ZYX_zox2::CCompletionWaitScope waiting;
            QVERIFY(ZYX_zox2::isInsideAFlowsWait());
        }
        m_ran.clear();
        m_gate->promiseFlow(EDocumentActivity::Saving);
        ZYX_zox2::runWhenNoFlow(&context, command(QStringLiteral("download's end")));
        m_gate->runPromised(command(QStringLiteral("Save As")));
        QVERIFY(queueRunsOut({QStringLiteral("Save As"), QStringLiteral("download's end")}));
        m_ran.clear();
        {
            QDialog preferences(m_window.get());
            preferences.setModal(true);
            preferences.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preferences));
            ZYX_zox2::runWhenNoFlow(&context, command(QStringLiteral("answer over the preferences")));
            QCOMPARE(m_ran, QStringList{QStringLiteral("answer over the preferences")});
        }
        // Work whose context went meanwhile is dropped.
        m_ran.clear();
        {
            auto* gone = new QObject;
            const CWindowFlowGate::Flow flow(m_gate, EDocumentActivity::Opening);
            ZYX_zox2::runWhenNoFlow(gone, command(QStringLiteral("gone")));
            ZYX_zox2::runWhenNoFlow(&context, command(QStringLiteral("kept")));
            delete gone;
        }
        QVERIFY(queueRunsOut({QStringLiteral("kept")}));
    }

    // A box that only tells, opened by an event that came inside a flow's wait over the window, comes
    // after the flow; one opened over the flow's own dialog is that dialog's and comes at once.
    void aTellingBoxInsideAFlowsWaitComesAfterIt()
    {
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        auto showAgain = qScopeGuard([] { ZYX_zox2::CMessageBox::setShowWithoutDisplay(false); });
        QStringList boxes;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->accept();
            }
        });
        answer.start();
        {
            const CWindowFlowGate::Flow flow(m_gate, EDocumentActivity::Opening);
            QDialog ownDialog(m_window.get());
            QTimer::singleShot(0, [&] {
                ZYX_zox2::CMessageBox::warning(m_window.get(), QStringLiteral("Title"), QStringLiteral("The check failed."));
                ZYX_zox2::CMessageBox::warning(&ownDialog, QStringLiteral("Title"), QStringLiteral("The dialog's own."));
                ownDialog.accept();
            });
            ownDialog.exec();
            QCOMPARE(boxes, QStringList{QStringLiteral("The dialog's own.")});
        }
        QVERIFY(QTest::qWaitFor([&] { return boxes.size() == 2; }, 5000));
        QCOMPARE(boxes.last(), QStringLiteral("The check failed."));
    }
};

QTEST_MAIN(TestWindowFlowGate)
#include "tst_windowFlowGate.moc"
