// The corrections state machine: the shipped rules, every rule's transition and the definition reader.

#include "CorrectionsStateMachine.h"
#include "expectedMessages.h"
#include "userActivities.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the state machine by flattening rules and states into short texts, so that a failed
// comparison prints what differs. The shipped definition is compared with a literal table and then
// run, row by row, through transition. The reader tests write small definitions to a temporary
// file, build a machine from it and describe the rules it holds. Where a definition or rule is at
// fault, expectAssertion is called first and the call that raises the report comes after it. The
// condition results are tested on rules built directly, without a definition.
QString describeModules(const QMap<QString, bool>& modules)
{
    QStringList parts;
    // QMap iterates in key order, so the text does not depend on the order in which modules were
    // read. A map with Crop off and Anamorphosis on gives "Anamorphosis=1,Crop=0".
    for (auto it = modules.constBegin(); it != modules.constEnd(); ++it)
        parts << it.key() + (it.value() ? "=1" : "=0");
    return parts.join(',');
}

// Keeps a null text apart from an empty one. In a rule a null text means that the field was not
// given, so a change of "~" leaves the current correction alone.
QString orNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("~") : text;
}

// One rule as "activities; condition modules; condition current; change modules; change current; apply",
// "~" standing for a null text.
QString describe(const CCorrectionsAction* rule)
{
    QStringList activities;
    for (const QString& activity : rule->userActivities())
        activities << activity;
    // An empty list or map leaves an empty field between the separators. A rule for A without
    // conditions, changes or apply therefore reads "A; ; ~; ; ~; ~", always with six fields.
    return QStringList{activities.join(','), describeModules(rule->conditionModuleStates()),
                       orNull(rule->conditionCurrentCorrection()), describeModules(rule->changeModuleStates()),
                       orNull(rule->changeCurrentCorrection()), orNull(rule->moduleToApply())}
        .join("; ");
}

// Kept in alphabetical order, because transitions() compares this list with the sorted keys of the
// state's map.
const QStringList allModules{"Anamorphosis", "Crop", "Distortion", "Horizon", "Keystoning"};

// Every module in the map, enabled when named in the comma-separated list.
CCorrectionsState stateOf(const QString& enabled, const QString& current)
{
    CCorrectionsState state;
    // An empty text yields no parts, so stateOf("", E) enters all five modules as disabled.
    const QStringList on = enabled.split(',', Qt::SkipEmptyParts);
    // Disabled modules are entered too. A rule condition about a module that the state does not
    // name is reported as a fault, as conditionResults() shows, so leaving one out would change
    // the outcome.
    for (const QString& module : allModules)
        state.setModuleState(module, on.contains(module));
    state.setCurrentCorrection(current);
    return state;
}

// The reverse of stateOf for the enabled modules. The names come out in key order, so expected
// texts must be alphabetical: "Crop,Horizon", not "Horizon,Crop". A disabled module and an absent
// one look alike here.
QString enabledOf(const CCorrectionsState& state)
{
    QStringList on;
    const QMap<QString, bool> modules = state.moduleStates();
    for (auto it = modules.constBegin(); it != modules.constEnd(); ++it)
        if (it.value())
            on << it.key();
    return on.join(',');
}

// The id that stands for no correction, both as the current one and as the one to apply. It is a
// real text and differs from null: a rule changing the current correction to this id clears it,
// while a null change keeps it. The rules for global activities are also filed under it.
const QString E = QStringLiteral("Empty_Correction_ID");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name. The helper in the plain private section is therefore not run as a test.
class TestCorrectionStateMachine : public QObject
{
    Q_OBJECT
private slots:
    // The shipped definition holds exactly the policy below, module by module in rule order.
    void shippedRules()
    {
        // The order of the modules here is free, since the map sorts them, but the order of the
        // rules within a module is compared. As an example, Crop's "ModuleDeactivate; ; Crop;
        // Crop=0; " + E + "; CurrentCorrection" reads: when Crop is current, disable Crop, leave
        // nothing current and apply what was current.
        const QMap<QString, QStringList> expected{
            {E,
             {"resetAndCloseAllTools; ; ~; ; " + E + "; ~", //
              "resetAll; ; ~; ; ~; ~"}},
            {"Anamorphosis",
             {"ModuleActivate,SpecificCorrectionActivated; ; ~; Anamorphosis=1; ~; ~",
              "ModuleDeactivate; ; ~; Anamorphosis=0; ~; ~", //
              "CorrectionApplyed,ModuleReset; ; ~; ; ~; ~",
              "AdditionalControlTouched; Crop=1; " + E + "; ; Crop; ~", //
              "AdditionalControlTouched; ; ~; ; ~; ~"}},
            {"Distortion",
             {"ModuleActivate,SpecificCorrectionActivated; ; ~; Distortion=1; ~; ~",
              "ModuleDeactivate; ; ~; Distortion=0; ~; ~", //
              "CorrectionApplyed,ModuleReset; ; ~; ; ~; ~",
              "AdditionalControlTouched; Crop=1; " + E + "; ; Crop; ~", //
              "AdditionalControlTouched; ; ~; ; ~; ~"}},
            {"Crop",
             {"ModuleActivate; ; ~; Crop=1; ~; ~",
              "SpecificCorrectionActivated; ; ~; Crop=1; Crop; CurrentCorrection",
              "ModuleDeactivate; ; ~; Crop=0; ~; ~",
              "ModuleDeactivate; ; Crop; Crop=0; " + E + "; CurrentCorrection", //
              "ModuleReset; ; ~; ; ~; ~",
              "CorrectionApplyed; ; Crop; ; " + E + "; ~", //
              "AdditionalControlTouched; ; ~; Crop=1; ~; ~",
              "AdditionalControlTouched; ; " + E + "; Crop=1; Crop; ~", //
              "CorrectionReset; ; ~; ; ~; ~"}},
            {"Horizon",
             {"ModuleActivate; ; ~; Horizon=1; ~; ~", //
              "ModuleDeactivate; ; ~; Horizon=0; ~; ~",
              "ModuleDeactivate; ; Horizon; Horizon=0; " + E + "; CurrentCorrection",
              "ModuleReset; ; ~; ; ~; ~", //
              "SpecificCorrectionActivated; ; ~; Horizon=1; Horizon; ~",
              "SpecificCorrectionActivated; ; Keystoning; Horizon=1; Horizon; CurrentCorrection",
              "CorrectionApplyed; ; Horizon; ; " + E + "; CurrentCorrection", //
              "CorrectionReset; ; ~; ; ~; ~",
              "AdditionalControlTouched; Crop=0; " + E + "; Horizon=1; ~; ~",
              "AdditionalControlTouched; Crop=1; " + E + "; Horizon=1; Crop; ~",
              "AdditionalControlTouched; ; ~; Horizon=1; ~; ~"}},
            {"Keystoning",
             {"ModuleActivate; ; ~; Keystoning=1; ~; ~", //
              "ModuleDeactivate; ; ~; Keystoning=0; ~; ~",
              "ModuleDeactivate; ; Keystoning; Keystoning=0; " + E + "; CurrentCorrection",
              "ModuleReset; ; ~; ; ~; ~", //
              "SpecificCorrectionActivated; ; ~; Keystoning=1; Keystoning; ~",
              "SpecificCorrectionActivated; ; Horizon; Keystoning=1; Keystoning; CurrentCorrection",
              "CorrectionApplyed; ; Keystoning; ; " + E + "; CurrentCorrection", //
              "CorrectionReset; ; ~; ; ~; ~",
              "AdditionalControlTouched; Crop=0; " + E + "; Keystoning=1; ~; ~",
              "AdditionalControlTouched; Crop=1; " + E + "; Keystoning=1; Crop; ~",
              "AdditionalControlTouched; ; ~; Keystoning=1; ~; ~"}},
        };
        CCorrectionStateMachine machine;
        // Both lists come from sorted maps, so a missing or an additional module fails here,
        // before the rules are compared.
        QCOMPARE(machine.moduleIds(), expected.keys());
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QStringList read;
            for (const CCorrectionsAction* rule : machine.actions(it.key()))
                read << describe(rule);
            // Compares the whole list at once, so a rule added, dropped or moved within its module
            // fails even when each text is still right.
            QCOMPARE(read, it.value());
        }
    }

    // Every rule of the shipped definition at work, and the activities that no single rule matches.
    void transitions_data()
    {
        // The order of the columns must match the order in which the row lambda streams its
        // values. The test slot then fetches them by name.
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("enabledBefore");
        QTest::addColumn<QString>("currentBefore");
        QTest::addColumn<QString>("enabledAfter");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<QString>("toApply");
        auto row = [](const char* name, const QString& module, const QString& activity, const QString& enabledBefore,
                      const QString& currentBefore, const QString& enabledAfter, const QString& currentAfter,
                      const QString& toApply) {
            QTest::newRow(name) << module << activity << enabledBefore << currentBefore << enabledAfter << currentAfter
                                << toApply;
        };
        // The rule has no apply entry, and the next state then names the empty id as the module to
        // apply. The enabled modules stay as they were, because the rule clears the current
        // correction and nothing else.
        row("reset and close all tools", E, "resetAndCloseAllTools", "Crop,Keystoning", "Keystoning", "Crop,Keystoning", E, E);
        row("reset all", E, "resetAll", "Crop,Horizon", "Horizon", "Crop,Horizon", "Horizon", E);
        // The activity exists under the empty id but not under Crop. Rules are looked up by module
        // first, so nothing matches and the state comes back unchanged.
        row("global reset of a module id: no rule", "Crop", "resetAll", "Crop", "Crop", "Crop", "Crop", E);
        row("anamorphosis on", "Anamorphosis", "ModuleActivate", "", E, "Anamorphosis", E, E);
        // Anamorphosis has no rule that makes it the current correction, so Crop stays current
        // while the module is enabled.
        row("anamorphosis tool", "Anamorphosis", "SpecificCorrectionActivated", "Crop", "Crop", "Anamorphosis,Crop", "Crop", E);
        row("anamorphosis off", "Anamorphosis", "ModuleDeactivate", "Anamorphosis", E, "", E, E);
        row("anamorphosis applied", "Anamorphosis", "CorrectionApplyed", "Anamorphosis", E, "Anamorphosis", E, E);
        row("anamorphosis reset", "Anamorphosis", "ModuleReset", "Anamorphosis", "Horizon", "Anamorphosis", "Horizon", E);
        // Two rules list this activity. The one asking for Crop=1 and no current correction holds
        // here and is preferred to the one without conditions, so Crop becomes current.
        row("anamorphosis slider, crop on", "Anamorphosis", "AdditionalControlTouched", "Crop", E, "Crop", "Crop", E);
        row("anamorphosis slider, crop off", "Anamorphosis", "AdditionalControlTouched", "", E, "", E, E);
        // With Horizon current the conditional rule fails, which leaves the rule without
        // conditions. That one changes nothing.
        row("anamorphosis slider, horizon current", "Anamorphosis", "AdditionalControlTouched", "Crop,Horizon", "Horizon", "Crop,Horizon", "Horizon", E);
        row("anamorphosis tool reset: no rule", "Anamorphosis", "CorrectionReset", "Anamorphosis,Crop", "Crop", "Anamorphosis,Crop", "Crop", E);
        row("distortion on", "Distortion", "ModuleActivate", "", E, "Distortion", E, E);
        row("distortion tool", "Distortion", "SpecificCorrectionActivated", "", "Keystoning", "Distortion", "Keystoning", E);
        row("distortion off", "Distortion", "ModuleDeactivate", "Distortion", E, "", E, E);
        row("distortion applied", "Distortion", "CorrectionApplyed", "Distortion", E, "Distortion", E, E);
        row("distortion reset", "Distortion", "ModuleReset", "Distortion", E, "Distortion", E, E);
        row("distortion slider, crop on", "Distortion", "AdditionalControlTouched", "Crop", E, "Crop", "Crop", E);
        row("distortion slider, crop off", "Distortion", "AdditionalControlTouched", "Distortion", E, "Distortion", E, E);
        row("crop on", "Crop", "ModuleActivate", "", E, "Crop", E, E);
        // "CurrentCorrection" is resolved from the incoming state: Horizon was current, so Horizon
        // is to be applied although Crop is current afterwards.
        row("crop tool from horizon", "Crop", "SpecificCorrectionActivated", "Horizon", "Horizon", "Crop,Horizon", "Crop", "Horizon");
        // The same rule as above with nothing current resolves to the empty id, so there is
        // nothing to apply.
        row("crop tool from nothing", "Crop", "SpecificCorrectionActivated", "", E, "Crop", "Crop", E);
        row("crop off, other current", "Crop", "ModuleDeactivate", "Crop,Horizon", "Horizon", "Horizon", "Horizon", E);
        // Both ModuleDeactivate rules of Crop match here, and the conditional one wins although it
        // stands second in the definition. For the Anamorphosis slider it stands first, so the
        // preference does not rest on document order.
        row("crop off while current", "Crop", "ModuleDeactivate", "Crop", "Crop", "", E, "Crop");
        row("crop reset", "Crop", "ModuleReset", "Crop", "Crop", "Crop", "Crop", E);
        row("crop applied while current", "Crop", "CorrectionApplyed", "Crop", "Crop", "Crop", E, E);
        // The one CorrectionApplyed rule of Crop requires Crop to be current. With Keystoning
        // current no rule is left, and the state stays as it was.
        row("crop applied while not current: no rule", "Crop", "CorrectionApplyed", "Crop,Keystoning", "Keystoning", "Crop,Keystoning", "Keystoning", E);
        row("crop control, other current", "Crop", "AdditionalControlTouched", "Horizon", "Horizon", "Crop,Horizon", "Horizon", E);
        row("crop control, nothing current", "Crop", "AdditionalControlTouched", "", E, "Crop", "Crop", E);
        row("crop tool reset", "Crop", "CorrectionReset", "Crop", "Crop", "Crop", "Crop", E);
        row("horizon on", "Horizon", "ModuleActivate", "", E, "Horizon", E, E);
        row("horizon off, other current", "Horizon", "ModuleDeactivate", "Horizon,Keystoning", "Keystoning", "Keystoning", "Keystoning", E);
        row("horizon off while current", "Horizon", "ModuleDeactivate", "Horizon", "Horizon", "", E, "Horizon");
        row("horizon reset", "Horizon", "ModuleReset", "Horizon", E, "Horizon", E, E);
        // Leaving Crop for Horizon applies nothing, since the conditional rule is about
        // Keystoning. The next row starts from Keystoning and has it applied.
        row("horizon tool from crop", "Horizon", "SpecificCorrectionActivated", "Crop", "Crop", "Crop,Horizon", "Horizon", E);
        row("horizon tool from keystoning", "Horizon", "SpecificCorrectionActivated", "Keystoning", "Keystoning", "Horizon,Keystoning", "Horizon", "Keystoning");
        row("horizon applied while current", "Horizon", "CorrectionApplyed", "Horizon", "Horizon", "Horizon", E, "Horizon");
        row("horizon applied while not current: no rule", "Horizon", "CorrectionApplyed", "Crop,Horizon", "Crop", "Crop,Horizon", "Crop", E);
        row("horizon tool reset", "Horizon", "CorrectionReset", "Horizon", "Horizon", "Horizon", "Horizon", E);
        // With nothing current, the two conditional rules ask for Crop=0 and Crop=1, so exactly
        // one of them holds. If something is current both fail, and the rule without conditions
        // just enables Horizon.
        row("horizon slider, crop off", "Horizon", "AdditionalControlTouched", "", E, "Horizon", E, E);
        row("horizon slider, crop on", "Horizon", "AdditionalControlTouched", "Crop", E, "Crop,Horizon", "Crop", E);
        row("horizon slider, keystoning current", "Horizon", "AdditionalControlTouched", "Keystoning", "Keystoning", "Horizon,Keystoning", "Keystoning", E);
        row("keystoning on", "Keystoning", "ModuleActivate", "", E, "Keystoning", E, E);
        row("keystoning off, other current", "Keystoning", "ModuleDeactivate", "Crop,Keystoning", "Crop", "Crop", "Crop", E);
        row("keystoning off while current", "Keystoning", "ModuleDeactivate", "Keystoning", "Keystoning", "", E, "Keystoning");
        row("keystoning reset", "Keystoning", "ModuleReset", "Keystoning", E, "Keystoning", E, E);
        row("keystoning tool from nothing", "Keystoning", "SpecificCorrectionActivated", "", E, "Keystoning", "Keystoning", E);
        row("keystoning tool from horizon", "Keystoning", "SpecificCorrectionActivated", "Horizon", "Horizon", "Horizon,Keystoning", "Keystoning", "Horizon");
        row("keystoning applied while current", "Keystoning", "CorrectionApplyed", "Keystoning", "Keystoning", "Keystoning", E, "Keystoning");
        row("keystoning tool reset", "Keystoning", "CorrectionReset", "Keystoning", "Keystoning", "Keystoning", "Keystoning", E);
        row("keystoning slider, crop off", "Keystoning", "AdditionalControlTouched", "", E, "Keystoning", E, E);
        row("keystoning slider, crop on", "Keystoning", "AdditionalControlTouched", "Crop", E, "Crop,Keystoning", "Crop", E);
        row("keystoning slider, crop current", "Keystoning", "AdditionalControlTouched", "Crop", "Crop", "Crop,Keystoning", "Crop", E);
        // Activities are compared with their letter case, unlike the element names of the
        // definition, which the reader accepts in any case below the root.
        row("activity in another letter case: no rule", "Keystoning", "moduleactivate", "", E, "", E, E);
        // The empty id has rules for the two global activities and none for ModuleActivate.
        row("module activity of no module: no rule", E, "ModuleActivate", "Crop", "Crop", "Crop", "Crop", E);
    }
    void transitions()
    {
        QFETCH(QString, module);
        QFETCH(QString, activity);
        QFETCH(QString, enabledBefore);
        QFETCH(QString, currentBefore);
        // Shared by the rows, so the shipped definition is read once. This works because
        // transition is const and its result depends on the arguments and the rules alone.
        static const CCorrectionStateMachine machine;
        const CCorrectionsState next = machine.transition(stateOf(enabledBefore, currentBefore), module, activity);
        QTEST(enabledOf(next), "enabledAfter");
        QTEST(next.currentCorrection(), "currentAfter");
        QTEST(next.moduleToApply(), "toApply");
        // enabledOf cannot tell a disabled module from a lost one, so the keys are checked as
        // well: a transition must keep all five in the map.
        QCOMPARE(next.moduleStates().keys(), allModules);
    }

    // Two rules whose conditions both hold choose none, whatever their order.
    void twoHoldingRulesChooseNone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("rules.xml");
        // The first rule asks for Crop to be current and the second for Crop to be disabled. The
        // state below meets both. Choosing the first would enable Crop and choosing the second
        // would clear the current correction, so either choice would differ from the incoming
        // state.
        writeFile(path, "<modules><module name='Crop'><actions>"
                        "<action><userActivities><userActivity>ModuleActivate</userActivity></userActivities>"
                        "<conditions><currentCorrection>Crop</currentCorrection></conditions>"
                        "<changes><moduleActivity name='Crop'>true</moduleActivity></changes></action>"
                        "<action><userActivities><userActivity>ModuleActivate</userActivity></userActivities>"
                        "<conditions><moduleActivity name='Crop'>false</moduleActivity></conditions>"
                        "<changes><currentCorrection>none</currentCorrection></changes></action>"
                        "</actions></module></modules>");
        CCorrectionStateMachine machine(path);
        const CCorrectionsState before = stateOf("", "Crop");
        // A definition with two fitting rules is at fault, and says so.
        ZyxTest::expectAssertion("CorrectionsStateMachine.cpp");
        // The comparison covers the state as a whole, so a change made by either rule would show.
        QVERIFY(machine.transition(before, "Crop", "ModuleActivate") == before);
    }

    // The reader: letter case of names and values, comments, repeated and unknown elements, and the
    // documents it refuses as a whole.
    void reader_data()
    {
        // Each row gives a complete document, the described rules of module M and the number of
        // reports that reading it must raise.
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("rules"); // of module "M"
        // The shipped definition is the program's own: each fault of a definition is reported.
        QTest::addColumn<int>("reports");
        const QByteArray head = "<modules><module name='M'><actions>";
        const QByteArray tail = "</actions></module></modules>";
        auto action = [](const QByteArray& body) { return "<action>" + body + "</action>"; };
        // The spaces around A are deliberate. The expected texts show a bare "A", so the reader
        // must trim the name of an activity.
        const QByteArray acts = "<userActivities><userActivity> A </userActivity></userActivities>";
        // Empty elements count the same as missing ones: the current correction stays null on both
        // sides and the module maps stay empty.
        QTest::newRow("empty conditions and changes") << head + action(acts + "<conditions/><changes></changes>") + tail
                                                      << QStringList{"A; ; ~; ; ~; ~"} << 0;
        // "true" in any letter case enables a module. Other texts, here "yes", "1" and an empty
        // one, read as false and are not reported.
        QTest::newRow("true in any case")
            << head + action(acts + "<changes><moduleActivity name='a'>TRUE</moduleActivity><moduleActivity name='b'>True</moduleActivity>"
                                    "<moduleActivity name='c'>yes</moduleActivity><moduleActivity name='d'>1</moduleActivity>"
                                    "<moduleActivity name='e'></moduleActivity></changes>") + tail
            << QStringList{"A; ; ~; a=1,b=1,c=0,d=0,e=0; ~; ~"} << 0;
        // "NONE" becomes the empty id, while another id keeps its spelling, so "crop" is not
        // turned into "Crop". Of two currentCorrection elements the first one counts.
        QTest::newRow("none in any case, crop as written")
            << head + action(acts + "<conditions><currentCorrection>NONE</currentCorrection></conditions>"
                                    "<changes><currentCorrection>crop</currentCorrection><currentCorrection>Crop</currentCorrection></changes>")
                   + tail
            << QStringList{"A; ; " + E + "; ; crop; ~"} << 0;
        // An empty moduleApply stands for the current correction and is read as
        // "CurrentCorrection". A missing one stays null, as the other rows show.
        QTest::newRow("module apply named and empty")
            << head + action(acts + "<changes><moduleApply>Crop</moduleApply></changes>") + action(acts + "<changes><moduleApply/></changes>") + tail
            << QStringList{"A; ; ~; ; ~; Crop", "A; ; ~; ; ~; CurrentCorrection"} << 0;
        QTest::newRow("comments between actions are skipped")
            << head + "<!-- c -->" + action(acts) + "<!-- d -->" + action(acts) + tail << QStringList{"A; ; ~; ; ~; ~", "A; ; ~; ; ~; ~"} << 0;
        // A comment ahead of the actions element leaves M without rules and raises one report,
        // unlike the comments between actions in the row above.
        QTest::newRow("comment first in a module costs its rules")
            << QByteArray("<modules><module name='M'><!-- c --><actions>") + action(acts) + tail << QStringList() << 1;
        // The two rules for A are dropped, not added to: just the rule for B remains. The
        // repetition raises no report.
        QTest::newRow("a second module of the name replaces the first")
            << head + action(acts) + action(acts) + "</actions></module><module name='M'><actions>" + action("<userActivities><userActivity>B</userActivity></userActivities>") + tail
            << QStringList{"B; ; ~; ; ~; ~"} << 0;
        // Each of the three actions becomes a rule. The second and third have an empty activity
        // list, so no activity can match them.
        QTest::newRow("unknown child ignored, no activities never fires")
            << head + action(acts + "<extra/>") + action("<userActivities/>") + action("") + tail
            << QStringList{"A; ; ~; ; ~; ~", "; ; ~; ; ~; ~", "; ; ~; ; ~; ~"} << 2;
        QTest::newRow("names in any case below the root")
            << QByteArray("<modules><MODULE name='M'><Actions><ACTION><UserActivities><useractivity>A</useractivity></UserActivities>"
                          "<Changes><ModuleActivity name='x'>true</ModuleActivity></Changes></ACTION></Actions></MODULE></modules>")
            << QStringList{"A; ; ~; x=1; ~; ~"} << 0;
        // The later element replaces the earlier one as a whole. The condition on Crop being
        // current is gone and x=1 is left, so the two are not merged.
        QTest::newRow("a later conditions element replaces the first")
            << head + action(acts + "<conditions><currentCorrection>Crop</currentCorrection></conditions>"
                                    "<conditions><moduleActivity name='x'>true</moduleActivity></conditions>") + tail
            << QStringList{"A; x=1; ~; ; ~; ~"} << 0;
        // The root name is compared with its letter case, unlike the names below it. The document
        // is refused as a whole with one report.
        QTest::newRow("root with a capital letter") << QByteArray("<Modules><module name='M'><actions>") + action(acts) + "</actions></module></Modules>"
                                                    << QStringList() << 1;
        // The closing tags are missing. No rule is kept, even though the first action was
        // complete.
        QTest::newRow("not well-formed") << head + action(acts) << QStringList() << 1;
    }
    void reader()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, rules);
        QFETCH(int, reports);
        QTemporaryDir dir;
        const QString path = dir.filePath("rules.xml");
        writeFile(path, document);
        // The expectation must be in place before the constructor runs, because the definition is
        // read there.
        if (reports)
            ZyxTest::expectAssertion("CorrectionsStateMachine.cpp", reports);
        CCorrectionStateMachine machine(path);
        QStringList read;
        // A refused document leaves M without rules. The list is then empty and matches the empty
        // expectation of such a row.
        for (const CCorrectionsAction* rule : machine.actions("M"))
            read << describe(rule);
        QCOMPARE(read, rules);
    }

    void conditionResults()
    {
        // The constructor takes the changes and the module to apply before the conditions: the
        // last two arguments are the condition modules and the condition on the current
        // correction.
        const CCorrectionsAction none({"A"}, {}, QString(), QString(), {}, QString());
        const CCorrectionsAction current({"A"}, {}, QString(), QString(), {}, "Crop");
        const CCorrectionsAction missingModule({"A"}, {}, QString(), QString(), {{"Unknown", true}}, QString());
        // A rule without conditions gives a result of its own, distinct from conditions that hold.
        // That difference is what lets a fitting conditional rule go ahead of an unconditional
        // one. The casts give both sides of QCOMPARE the same type.
        QCOMPARE(none.checkConditions(stateOf("", "Crop")), int(CCorrectionsAction::NoConditions));
        QCOMPARE(current.checkConditions(stateOf("", "Crop")), int(CCorrectionsAction::ConditionsHold));
        QCOMPARE(current.checkConditions(stateOf("", E)), int(CCorrectionsAction::ConditionFails));
        // The host's state names every module the rules look at: a rule about another one is a fault,
        // reported, and its condition fails.
        ZyxTest::expectAssertion("CorrectionsAction.cpp");
        QCOMPARE(missingModule.checkConditions(stateOf("", E)), int(CCorrectionsAction::ConditionFails));
        // Applying the current correction while none is current applies nothing.
        const CCorrectionsAction apply({"A"}, {}, QString(), "CurrentCorrection", {}, QString());
        // "CurrentCorrection" resolves to the incoming current correction, which is the empty id
        // here.
        QCOMPARE(apply.applyChanges(stateOf("", E)).moduleToApply(), E);
    }

private:
    // A failed open is recorded as a test failure, but QVERIFY returns from this helper alone, so
    // the calling test goes on. The file is closed when the helper returns, so the bytes are on
    // disk before a machine reads them.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Creates the application object and runs the test slots. The moc output is included below because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestCorrectionStateMachine)
#include "tst_correctionStateMachine.moc"
