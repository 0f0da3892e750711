/*
 * Judges whether one rule fits a state and builds the state that follows from it. The two steps
 * are separate: applyChanges() checks neither activity nor conditions, so a caller has to ask
 * hasUserActivity() and checkConditions() first. The incoming state is never altered; the result
 * is a new object.
 */
#include "CorrectionsAction.h"

#include "utilsDll/logger.h"

CCorrectionsAction::CCorrectionsAction(const QVector<QString>& userActivities,
                                       const QMap<QString, bool>& changeModuleStates,
                                       const QString& changeCurrentCorrection, const QString& moduleToApply,
                                       const QMap<QString, bool>& conditionModuleStates,
                                       const QString& conditionCurrentCorrection)
    : m_userActivities(userActivities)
    , m_conditionModuleStates(conditionModuleStates)
    , m_conditionCurrentCorrection(conditionCurrentCorrection)
    , m_changeModuleStates(changeModuleStates)
    , m_changeCurrentCorrection(changeCurrentCorrection)
    , m_moduleToApply(moduleToApply)
{
}

bool CCorrectionsAction::hasUserActivity(const QString& userActivity) const
{
    return m_userActivities.contains(userActivity);
}

// The test is for null, not for empty: a condition that is empty but not null is still compared
// with the state. All conditions must hold together, so the first mismatch decides.
int CCorrectionsAction::checkConditions(const CCorrectionsState& state) const
{
    if (m_conditionCurrentCorrection.isNull()) {
        if (m_conditionModuleStates.isEmpty())
            return NoConditions;
    } else if (m_conditionCurrentCorrection != state.currentCorrection()) {
        return ConditionFails;
    }
    const QMap<QString, bool> modules = state.moduleStates();
    for (auto it = m_conditionModuleStates.constBegin(); it != m_conditionModuleStates.constEnd(); ++it) {
        const auto found = modules.constFind(it.key());
        // A module that the state does not list is not taken as disabled; even a condition of
        // false on it fails.
        if (found == modules.constEnd()) {
            ZYX_ASSERT(false);
            return ConditionFails;
        }
        if (found.value() != it.value())
            return ConditionFails;
    }
    return ConditionsHold;
}

CCorrectionsState CCorrectionsAction::applyChanges(const CCorrectionsState& state) const
{
    CCorrectionsState result;
    const QMap<QString, bool> modules = state.moduleStates();
    for (auto it = modules.constBegin(); it != modules.constEnd(); ++it)
        result.setModuleState(it.key(), it.value());
    // Runs after the copy so that the rule wins: A on and B off with the change B on gives A on
    // and B on. Modules new to the state are added.
    for (auto it = m_changeModuleStates.constBegin(); it != m_changeModuleStates.constEnd(); ++it)
        result.setModuleState(it.key(), it.value());
    result.setCurrentCorrection(m_changeCurrentCorrection.isEmpty() ? state.currentCorrection()
                                                                    : m_changeCurrentCorrection);
    // The placeholder is resolved from the incoming state, not from the result: a step from
    // correction A to B names A as the one to apply.
    if (m_moduleToApply.isEmpty())
        result.setModuleToApply(state.moduleToApply());
    else if (m_moduleToApply == g_applyCurrentCorrection)
        result.setModuleToApply(state.currentCorrection());
    else
        result.setModuleToApply(m_moduleToApply);
    return result;
}
