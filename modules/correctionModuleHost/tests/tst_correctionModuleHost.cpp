// The module host: module order, scene groups, the activity step with its module calls, its captured
// state, and a module hosted end to end with the undo controller and the process engine.

#include "CProcessEngine.h"
#include "CUndoController.h"
#include "correctionModuleHost.h"
#include "expectedMessages.h"
#include "stateMapBytes.h"
#include "testCorrectionModule.h"
#include "moduleTestSupport.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The header promises one host created on first use, so each call here reaches the same object and
// its state carries over from one test function to the next unless init() puts it back.
CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

// The engine's value of a parameter, or NaN when the parameter is absent or at its default.
double engineValue(const QString& key)
{
    // NaN stands for "no value" because 0 could be a real setting. It never equals itself, so
    // callers have to test it with qIsNaN.
    return engineParameter(key, qQNaN());
}

// Keeps the order of the list, so comparing the result checks the order as well as the members.
QStringList moduleIds(const QList<ICorrectionModuleInterfacePtr>& modules)
{
    QStringList ids;
    for (const ICorrectionModuleInterfacePtr& module : modules)
        ids << module->id();
    return ids;
}

} // namespace

// The test functions share one host, two scenes and one call log. initTestCase() registers the
// modules once, and init() brings host, undo stack and log back to a known start before each
// function and each data row.
class TestCorrectionModuleHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The scenes go in before any module, since the modules get their item groups in these
        // scenes through the host.
        host()->initialize(&m_before, &m_after);
        // Registered in the main window's order: 0, 1, 4, 3, 5.
        const QList<QPair<QString, int>> modules{
            {"Distortion", 0}, {"Anamorphosis", 1}, {"Horizon", 4}, {"Keystoning", 3}, {"Crop", 5}};
        // Horizon (4) is registered before Keystoning (3) so that registration order and number
        // order differ and moduleOrder() can tell them apart.
        for (const auto& module : modules) {
            auto* created = new CTestCorrectionModule(module.first, module.second, &m_calls,
                                                      module.first == "Horizon" ? "Keystoning" : QString());
            // The host receives the owning pointer. m_horizon only borrows the object, to reach
            // setValue() and value() of the concrete type.
            host()->addCorrectionModule(ICorrectionModuleInterfacePtr(created));
            if (module.first == "Horizon")
                m_horizon = created;
        }
        QCOMPARE(m_calls.size(), 5); // every module initialised once

        // Before a picture is open no activity reaches a module, but the state signal still comes.
        QSignalSpy changed(host(), &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        // Drops the five initialisation entries, so that the empty check below speaks for this
        // activity alone.
        m_calls.clear();
        host()->processActionAndNotify("Crop", "SpecificCorrectionActivated", QString());
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(host()->currentCorrectionId(), QString("Empty_Correction_ID"));

        // Has to follow the check above, which needs the state without a picture. The picture then
        // stays open for the tests that come after.
        QVERIFY(openTestPicture(m_folder.path()));
    }

    void init()
    {
        host()->resetBeforeImageOpen();
        // resetBeforeImageOpen() leaves Crop switched on, as resetBeforeImageOpenKeepsCrop()
        // shows, so Crop has to be switched off separately.
        host()->module("Crop")->setModuleEnabled(false);
        CUndoController::instance()->resetUndoStack();
        // Records the state just reset as the one undo finally returns to. It adds nothing to the
        // stack's count: moduleEndToEnd() expects 3 after its own three commands.
        CUndoController::instance()->createUndoCommand("Image is opened");
        // Cleared last, because the resets above write to the log too.
        m_calls.clear();
    }

    void moduleOrder()
    {
        // By number the order is 0, 1, 3, 4, 5, which puts Keystoning ahead of Horizon although it
        // was registered after it.
        QCOMPARE(moduleIds(host()->correctionModules()),
                 (QStringList{"Distortion", "Anamorphosis", "Keystoning", "Horizon", "Crop"}));
        QVERIFY(host()->moduleByObject(m_horizon) == host()->module("Horizon"));
        QVERIFY(!host()->module("Missing"));
        // Every module is reset, in registration order.
        host()->processActionAndNotify("Empty_Correction_ID", "resetAll", QString());
        QCOMPARE(m_calls, (QStringList{"Distortion: reset", "Anamorphosis: reset", "Horizon: reset",
                                       "Keystoning: reset", "Crop: reset"}));
        host()->setSplitedMode();
        // Crop was registered last, so its entry closes the log when the host goes through the
        // modules in registration order.
        QCOMPARE(m_calls.last(), QString("Crop: split"));
    }

    void sceneGroups()
    {
        QGraphicsItemGroup* group = host()->afterSceneGroup("Keystoning");
        QVERIFY(!group->isVisible());
        QCOMPARE(group->zValue(), 1000.0);
        QCOMPARE(group->scene(), &m_after);
        // A second request returns the same group, so a module can ask again without splitting its
        // items over two groups.
        QCOMPARE(host()->afterSceneGroup("Keystoning"), group);
        QCOMPARE(host()->beforeSceneGroup("Keystoning")->scene(), &m_before);
        auto* item = new QGraphicsRectItem;
        host()->addToTopGroup(item);
        // The item's parent is the shared top group at 500, so the Keystoning group at 1000 is
        // drawn above it.
        QCOMPARE(item->parentItem()->zValue(), 500.0);
        QCOMPARE(item->scene(), &m_after);
        group->setVisible(true);
        host()->deactivateAllSceneItems();
        QVERIFY(!group->isVisible());
        // A graphics item counts as visible only while its parents are, so this also proves that
        // the top group was not hidden with the module groups.
        QVERIFY(item->isVisible());
    }

    // The activity step: state-machine result, apply-before-switch, switches, then the module call.
    void activitySteps_data()
    {
        QTest::addColumn<QStringList>("steps"); // "module activity" pairs; the last one is checked
        QTest::addColumn<QStringList>("calls"); // module calls of the last step
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("enabled");
        // An activity no sender has is a caller's fault, which the last step shows on purpose.
        QTest::addColumn<bool>("misuse");
        // The first step makes Keystoning current. The second applies it, then activates Horizon's
        // tool, and both modules stay enabled.
        QTest::newRow("keystoning applied before horizon takes over")
            << QStringList{"Keystoning SpecificCorrectionActivated", "Horizon SpecificCorrectionActivated"}
            << QStringList{"Keystoning: apply", "Horizon: activate tool"} << "Horizon" << "Horizon,Keystoning" << false;
        // Crop differs from Keystoning here: it stays enabled, but losing its place as current
        // correction brings no apply call.
        QTest::newRow("crop current: nothing applied")
            << QStringList{"Crop SpecificCorrectionActivated", "Horizon SpecificCorrectionActivated"}
            << QStringList{"Horizon: activate tool"} << "Horizon" << "Crop,Horizon" << false;
        // ModuleActivate switches Crop on without making it current. Touching Horizon's slider
        // then enables Horizon, yet Crop becomes the current correction.
        QTest::newRow("slider with crop on makes crop current")
            << QStringList{"Crop ModuleActivate", "Horizon AdditionalControlTouched"}
            << QStringList{"Horizon: touch tool"} << "Crop" << "Crop,Horizon" << false;
        // The module is applied although it is being switched off, and afterwards neither a
        // current correction nor an enabled module is left.
        QTest::newRow("current correction switched off is applied")
            << QStringList{"Keystoning SpecificCorrectionActivated", "Keystoning ModuleDeactivate"}
            << QStringList{"Keystoning: apply"} << "Empty_Correction_ID" << "" << false;
        QTest::newRow("tool pane reset")
            << QStringList{"Horizon SpecificCorrectionActivated", "Horizon CorrectionReset"}
            << QStringList{"Horizon: reset current"} << "Horizon" << "Horizon" << false;
        QTest::newRow("apply without current correction keeps the state")
            << QStringList{"Crop ModuleActivate", "Crop CorrectionApplyed"} << QStringList{"Crop: apply"}
            << "Empty_Correction_ID" << "Crop" << false;
        QTest::newRow("unknown activity calls no module")
            << QStringList{"Horizon ModuleActivate", "Horizon Wiggle"} << QStringList{} << "Empty_Correction_ID"
            << "Horizon" << true;
    }
    void activitySteps()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, misuse);
        for (int i = 0; i < steps.size(); ++i) {
            // Emptied before each step, so that only the calls of the last step are left to
            // compare.
            m_calls.clear();
            // The expectation must be in place before the activity that raises the assertion, and
            // only the last step of a misuse row raises one.
            if (misuse && i == steps.size() - 1)
                ZyxTest::expectAssertion("correctionModuleHost.cpp");
            const QString& step = steps.at(i);
            // "Horizon ModuleActivate" splits at the space into module and activity. The argument
            // "tool" comes back in log entries such as "Horizon: activate tool".
            host()->processActionAndNotify(step.section(' ', 0, 0), step.section(' ', 1, 1), "tool");
        }
        QTEST(m_calls, "calls");
        QTEST(host()->currentCorrectionId(), "current");
        QStringList enabled;
        for (const ICorrectionModuleInterfacePtr& module : host()->correctionModules())
            if (module->isModuleEnabled())
                enabled << module->id();
        // The host lists modules by number, Keystoning before Horizon, while the rows name them
        // alphabetically.
        enabled.sort();
        QTEST(enabled.join(','), "enabled");
        QCOMPARE(host()->isAnyModuleEnabled(), !enabled.isEmpty());
    }

    void resetBeforeImageOpenKeepsCrop()
    {
        host()->processAction("Crop", "SpecificCorrectionActivated", QString());
        host()->processAction("Horizon", "ModuleActivate", QString());
        m_calls.clear();
        host()->resetBeforeImageOpen();
        QVERIFY(host()->isModuleEnabled("Crop"));
        QVERIFY(!host()->isModuleEnabled("Horizon"));
        QCOMPARE(host()->currentCorrectionId(), QString("Empty_Correction_ID"));
        // One entry for each of the five modules, whether enabled or not.
        QCOMPARE(m_calls.filter("new image").size(), 5);
    }

    void capturedState()
    {
        const QByteArray none = host()->serialize();
        const QVariantMap map = stateMapFromBytes(none);
        // With no current correction the captured value is a null string, not the
        // "Empty_Correction_ID" that currentCorrectionId() returns.
        QVERIFY(map.value("CCorrectionModuleHostCurrentCorrection").toString().isNull());
        QVERIFY(map.contains("Horizon"));

        // Only a group's visibility differs: the states differ.
        QGraphicsItemGroup* group = host()->afterSceneGroup("Crop");
        const QByteArray hidden = host()->serialize();
        group->setVisible(true);
        QVERIFY(!host()->isEqual(hidden, host()->serialize()));

        host()->processAction("Horizon", "SpecificCorrectionActivated", QString());
        const QByteArray horizonCurrent = host()->serialize();
        QSignalSpy changed(host(), &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        host()->deserialize(horizonCurrent, false, QString());
        // Restoring the state already in place must stay silent.
        QCOMPARE(changed.count(), 0);
        host()->deserialize(QByteArray(), false, QString()); // damaged: nothing changes
        QCOMPARE(host()->currentCorrectionId(), QString("Horizon"));
        host()->deserialize(none, false, QString());
        // The spy has counted since before the first restore, so a total of 1 also shows that the
        // damaged bytes raised no signal.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(host()->currentCorrectionId(), QString("Empty_Correction_ID"));
    }

    // The base module: the one-byte switch state, the relayed host signal and the new-image signal.
    void baseModule()
    {
        CTestCorrectionModule module("Crop", 5, nullptr);
        QVERIFY(module.setModuleEnabled(true));
        // The return value tells whether the switch changed, so repeating the same value gives
        // false.
        QVERIFY(!module.setModuleEnabled(true));
        // The qualified call takes the base class's state alone, one byte with 01 for enabled. The
        // test module's full state holds that byte under "baseCorrection", as built below.
        QCOMPARE(module.CBaseCorrectionModule::serialize().toHex(), QByteArray("01"));
        const QByteArray bytes = stateMapToBytes({{"baseCorrection", QByteArray::fromHex("01")}});
        CTestCorrectionModule restored("Crop", 5, nullptr);
        restored.initialize(host());
        QSignalSpy relayed(&restored, &CBaseCorrectionModule::correctionOrModuleStateIsChanged);
        QSignalSpy newImage(&restored, &CBaseCorrectionModule::resetForNewImageSignal);
        restored.deserialize(bytes, false, QString());
        QVERIFY(restored.isModuleEnabled());
        // The restore did switch the module on, but the signal is left to the host, so that one
        // change is not announced by each module as well.
        QCOMPARE(relayed.count(), 0);
        restored.deserialize(QByteArray::fromHex("00000001"), false, QString()); // damaged: unchanged
        QVERIFY(restored.isModuleEnabled());
        emit host()->correctionOrModuleStateIsChanged();
        QCOMPARE(relayed.count(), 1);
        restored.resetForNewImage();
        QCOMPARE(newImage.count(), 1);
    }

    // Activate, change, apply, then undo and redo every step: modules, host and engine follow.
    void moduleEndToEnd()
    {
        CUndoController* undo = CUndoController::instance().get();
        // The activity runs before the command is created, so the command captures the state the
        // activity led to.
        auto step = [&](const QString& activity, const QString& text) {
            host()->processActionAndNotify("Horizon", activity, QString());
            undo->createUndoCommand(text);
        };
        step("SpecificCorrectionActivated", "Activate horizontal correction");
        // The value is set first, because the activity that follows passes it on to the engine.
        m_horizon->setValue(12);
        host()->processActionAndNotify("Horizon", "AdditionalControlTouched", "KeystoningUpDown");
        undo->createUndoCommand("Slider value changed");
        QCOMPARE(engineValue("KeystoningUpDown"), 12.0);
        step("CorrectionApplyed", "Apply horizontal correction");
        QCOMPARE(undo->undoStack()->count(), 3);

        struct Expected {
            bool enabled;
            int value;
            QString current;
            double engine;
        };
        // Entry i is the state after i commands: opened, activated, slider at 12, applied. At 1
        // the slider is still 0, so the engine has no value; at 3 the correction is no longer
        // current but its 12 remains.
        const QList<Expected> history{{false, 0, "Empty_Correction_ID", qQNaN()},
                                      {true, 0, "Horizon", qQNaN()},
                                      {true, 12, "Horizon", 12.0},
                                      {true, 12, "Empty_Correction_ID", 12.0}};
        auto check = [&](int index) {
            const Expected& expected = history[index];
            QCOMPARE(m_horizon->isModuleEnabled(), expected.enabled);
            QCOMPARE(m_horizon->value(), expected.value);
            QCOMPARE(host()->currentCorrectionId(), expected.current);
            const double value = engineValue("KeystoningUpDown");
            // NaN needs a branch of its own, since comparing it with == would fail even when both
            // sides are NaN.
            QVERIFY2(qIsNaN(expected.engine) ? qIsNaN(value) : value == expected.engine,
                     qPrintable(QString("step %1: engine has %2").arg(index).arg(value)));
        };
        // The test stands at entry 3, so three undos visit 2, 1, 0 and the redos visit 1, 2, 3.
        for (int index = 2; index >= 0; --index) {
            undo->undo();
            check(index);
        }
        for (int index = 1; index <= 3; ++index) {
            undo->redo();
            check(index);
        }
    }

private:
    QTemporaryDir m_folder;
    QGraphicsScene m_before;
    QGraphicsScene m_after;
    // The modules hold this list's address and write to it, so it has to outlive their last call.
    QStringList m_calls;
    CTestCorrectionModule* m_horizon = nullptr;
};

ZYX_MODULE_TEST_MAIN(TestCorrectionModuleHost)

#include "tst_correctionModuleHost.moc"
