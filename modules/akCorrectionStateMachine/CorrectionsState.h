#pragma once
// The state of the corrections as the state machine sees it: which modules are enabled, which
// correction is current, and which correction must be applied before the new state takes effect.

#include "correctionModuleIds.h"

#include <QMap>
#include <QString>

class CCorrectionsState
{
public:
    void setModuleState(const QString& moduleId, bool enabled) { m_moduleStates.insert(moduleId, enabled); }
    void setCurrentCorrection(const QString& id) { m_currentCorrection = id; }
    void setModuleToApply(const QString& id) { m_moduleToApply = id; }

    QMap<QString, bool> moduleStates() const { return m_moduleStates; }
    QString currentCorrection() const { return m_currentCorrection; }
    QString moduleToApply() const { return m_moduleToApply; }

    bool operator==(const CCorrectionsState& other) const
    {
        return m_moduleStates == other.m_moduleStates && m_currentCorrection == other.m_currentCorrection
            && m_moduleToApply == other.m_moduleToApply;
    }

private:
    QMap<QString, bool> m_moduleStates;
    QString m_currentCorrection = g_emptyCorrectionId;
    QString m_moduleToApply = g_emptyCorrectionId;
};
