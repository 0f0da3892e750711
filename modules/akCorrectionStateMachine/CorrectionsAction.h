#pragma once
// One rule of the corrections state-machine definition: the activities that trigger it, the conditions
// on the incoming state and the changes that make the next state.

#include "CorrectionsState.h"

#include <QVector>

// The module-to-apply text that names the correction current before the step.
static const QString g_applyCurrentCorrection = QStringLiteral("CurrentCorrection");

class CCorrectionsAction
{
public:
    enum ConditionResult { ConditionsHold = 0, NoConditions = 1, ConditionFails = 2 };

    CCorrectionsAction(const QVector<QString>& userActivities, const QMap<QString, bool>& changeModuleStates,
                       const QString& changeCurrentCorrection, const QString& moduleToApply,
                       const QMap<QString, bool>& conditionModuleStates, const QString& conditionCurrentCorrection);
    CCorrectionsAction(const CCorrectionsAction&) = delete;
    CCorrectionsAction& operator=(const CCorrectionsAction&) = delete;

    bool hasUserActivity(const QString& userActivity) const;
    int checkConditions(const CCorrectionsState& state) const;
    CCorrectionsState applyChanges(const CCorrectionsState& state) const;

    QVector<QString> userActivities() const { return m_userActivities; }
    QMap<QString, bool> conditionModuleStates() const { return m_conditionModuleStates; }
    QString conditionCurrentCorrection() const { return m_conditionCurrentCorrection; }
    QMap<QString, bool> changeModuleStates() const { return m_changeModuleStates; }
    QString changeCurrentCorrection() const { return m_changeCurrentCorrection; }
    QString moduleToApply() const { return m_moduleToApply; }

private:
    QVector<QString> m_userActivities;
    QMap<QString, bool> m_conditionModuleStates;
    // A null string means no condition on the current correction.
    QString m_conditionCurrentCorrection;
    QMap<QString, bool> m_changeModuleStates;
    // Empty leaves the current correction as it is.
    QString m_changeCurrentCorrection;
    // Empty keeps the incoming one; g_applyCurrentCorrection means the incoming current correction.
    QString m_moduleToApply;
};
