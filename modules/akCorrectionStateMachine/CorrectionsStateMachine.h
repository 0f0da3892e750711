#pragma once
// Turns a user activity on a module into the next state of the corrections. The rules are data, read
// once from the shipped definition; the machine keeps no state between calls.

#include "CorrectionsAction.h"

#include <QObject>

class QDomElement;

class CCorrectionStateMachine : public QObject
{
    Q_OBJECT
public:
    static const QString definitionPath;

    // Reads the rules from the given definition (the shipped one unless a test names another).
    explicit CCorrectionStateMachine(const QString& path = definitionPath);
    ~CCorrectionStateMachine() override;

    // The next state. An activity with no single matching rule leaves the incoming state as it was.
    CCorrectionsState transition(const CCorrectionsState& state, const QString& moduleId,
                                 const QString& userActivity) const;

    // The rules of a module, in document order (empty for an id without rules).
    QVector<const CCorrectionsAction*> actions(const QString& moduleId) const;
    QStringList moduleIds() const { return m_actions.keys(); }

private:
    void load(const QString& path);
    void readModule(const QDomElement& module);
    CCorrectionsAction* readAction(const QDomElement& action) const;
    QVector<QString> readUserActivities(const QDomElement& element) const;
    QMap<QString, bool> readModuleActivities(const QDomElement& element) const;
    QString readCurrentCorrection(const QDomElement& element) const;
    QString readModuleApply(const QDomElement& element) const;
    void clear();

    QMap<QString, QVector<CCorrectionsAction*>> m_actions;
};
