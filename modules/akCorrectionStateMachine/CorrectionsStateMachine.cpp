/*
 * Loads correction rules from an XML file at construction and then answers, for a state, a module
 * and a user activity, which state comes next. Loading goes from the root through each module to
 * its actions, and every action becomes one heap-allocated rule, filed in m_actions under the
 * module's name. The machine owns these rules and frees them in clear(). transition() changes
 * nothing in the machine: the caller passes the current state in and keeps the one returned.
 */
#include "CorrectionsStateMachine.h"

#include "utilsDll/logger.h"

#include <QDomDocument>
#include <QFile>

const QString CCorrectionStateMachine::definitionPath = QStringLiteral(":/other/CorrectionsStateMachine.xml");

namespace {

// Only the node's name is lowered, so lowerName must be given in lower case or it never matches.
// Text and comment nodes fail the element test.
bool hasName(const QDomNode& node, const char* lowerName)
{
    return node.isElement() && node.nodeName().toLower() == QLatin1String(lowerName);
}

// Looks at direct children only. The null element returned when there is none lets callers tell a
// missing element from an empty one.
QDomElement firstChildNamed(const QDomElement& element, const char* lowerName)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (hasName(child, lowerName))
            return child;
    return QDomElement();
}

} // namespace

// If loading fails, there are no rules and transition() hands back every state unchanged.
CCorrectionStateMachine::CCorrectionStateMachine(const QString& path)
{
    load(path);
}

CCorrectionStateMachine::~CCorrectionStateMachine()
{
    clear();
}

// The map holds plain pointers, so the rules must be deleted before the entries go; qAsConst keeps
// the loop from detaching the map.
void CCorrectionStateMachine::clear()
{
    for (const QVector<CCorrectionsAction*>& rules : qAsConst(m_actions))
        qDeleteAll(rules);
    m_actions.clear();
}

CCorrectionsState CCorrectionStateMachine::transition(const CCorrectionsState& state, const QString& moduleId,
                                                      const QString& userActivity) const
{
    const CCorrectionsAction* holding = nullptr;
    const CCorrectionsAction* unconditional = nullptr;
    int holdingCount = 0;
    int unconditionalCount = 0;
    // The loop never stops at the first match, since the counts must show whether a match is the
    // only one. Each pointer keeps the last match and is meaningful only when its count is 1.
    for (const CCorrectionsAction* rule : m_actions.value(moduleId)) {
        if (!rule->hasUserActivity(userActivity))
            continue;
        switch (rule->checkConditions(state)) {
        case CCorrectionsAction::ConditionsHold:
            holding = rule;
            ++holdingCount;
            break;
        case CCorrectionsAction::NoConditions:
            unconditional = rule;
            ++unconditionalCount;
            break;
        default:
            break;
        }
    }
    // A holding conditional rule beats the unconditional ones; document order never breaks a tie.
    if (holdingCount == 1)
        return holding->applyChanges(state);
    // Two holding rules do not fall back to an unconditional one: with counts 2 and 1 neither
    // return is taken, and the state stays as it is.
    if (holdingCount == 0 && unconditionalCount == 1)
        return unconditional->applyChanges(state);
    // Two rules that both fit are a fault of the definition: document order must never choose.
    ZYX_ASSERT(holdingCount == 0 && unconditionalCount == 0);
    // No rule is how the definition says that an activity means nothing here (an apply while another
    // correction is current, say): the corrections stay as they are. Returning an empty state instead
    // would make the host drop the current correction.
    ZYX_LOG('D', QStringLiteral("No corrections rule for %1 of module %2; the corrections stay as they are\n")
                     .arg(userActivity, moduleId));
    return state;
}

// The rules come in document order and still belong to the machine, so the pointers must not be
// deleted or kept beyond its life. An unknown module gives an empty list.
QVector<const CCorrectionsAction*> CCorrectionStateMachine::actions(const QString& moduleId) const
{
    QVector<const CCorrectionsAction*> rules;
    for (const CCorrectionsAction* rule : m_actions.value(moduleId))
        rules.append(rule);
    return rules;
}

void CCorrectionStateMachine::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZYX_ASSERT(false);
        return;
    }
    QDomDocument document;
    if (!document.setContent(&file, false)) {
        ZYX_ASSERT(false);
        return;
    }
    file.close();
    const QDomElement root = document.documentElement();
    // The root name is compared exactly, while the elements below it match in any case.
    if (root.nodeName() != QLatin1String("modules")) {
        ZYX_ASSERT(false);
        return;
    }
    for (QDomElement module = root.firstChildElement(); !module.isNull(); module = module.nextSiblingElement())
        if (hasName(module, "module"))
            readModule(module);
}

void CCorrectionStateMachine::readModule(const QDomElement& module)
{
    // The rules must come first: anything before them, a comment too, costs the module its rules.
    const QDomNode first = module.firstChild();
    if (!hasName(first, "actions")) {
        ZYX_ASSERT(false);
        return;
    }
    QVector<CCorrectionsAction*> rules;
    const QDomElement actions = first.toElement();
    for (QDomElement action = actions.firstChildElement(); !action.isNull(); action = action.nextSiblingElement())
        if (hasName(action, "action"))
            rules.append(readAction(action));
    const QString name = module.attribute(QStringLiteral("name"));
    // A later module of the same name replaces the earlier one, it does not add to it. The old
    // rules are deleted first because insert() would drop the only pointers to them.
    qDeleteAll(m_actions.value(name));
    m_actions.insert(name, rules);
}

// The parts may come in any order, and a repeated part replaces the earlier one. A missing part
// leaves its map empty and its string null, which CCorrectionsAction reads as no condition or no
// change. The caller takes ownership of the rule.
CCorrectionsAction* CCorrectionStateMachine::readAction(const QDomElement& action) const
{
    QVector<QString> userActivities;
    QMap<QString, bool> conditionModules;
    QString conditionCurrent;
    QMap<QString, bool> changeModules;
    QString changeCurrent;
    QString moduleToApply;
    for (QDomElement child = action.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (hasName(child, "useractivities")) {
            userActivities = readUserActivities(child);
        } else if (hasName(child, "conditions")) {
            conditionModules = readModuleActivities(child);
            conditionCurrent = readCurrentCorrection(child);
        } else if (hasName(child, "changes")) {
            changeModules = readModuleActivities(child);
            changeCurrent = readCurrentCorrection(child);
            moduleToApply = readModuleApply(child);
        } else {
            ZYX_ASSERT(false);
        }
    }
    return new CCorrectionsAction(userActivities, changeModules, changeCurrent, moduleToApply, conditionModules,
                                  conditionCurrent);
}

// Blanks are trimmed and runs of them collapsed, so line breaks in the XML do not matter, but case
// is kept: transition() must be given the activity exactly as spelled here.
QVector<QString> CCorrectionStateMachine::readUserActivities(const QDomElement& element) const
{
    QVector<QString> activities;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (hasName(child, "useractivity"))
            activities.append(child.text().simplified());
    ZYX_ASSERT(!activities.isEmpty());
    return activities;
}

// Only the word "true", in any case, means enabled; "1" or an empty element means disabled. When a
// name occurs twice, the last entry counts.
QMap<QString, bool> CCorrectionStateMachine::readModuleActivities(const QDomElement& element) const
{
    QMap<QString, bool> modules;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (hasName(child, "moduleactivity"))
            modules.insert(child.attribute(QStringLiteral("name")),
                           child.text().simplified().toLower() == QLatin1String("true"));
    return modules;
}

// Three outcomes: no element gives a null string, which means no condition or no change; "none" in
// any case gives g_emptyCorrectionId; other text is taken as the id with its case kept.
QString CCorrectionStateMachine::readCurrentCorrection(const QDomElement& element) const
{
    const QDomElement current = firstChildNamed(element, "currentcorrection");
    if (current.isNull())
        return QString();
    const QString text = current.text().simplified();
    return text.toLower() == QLatin1String("none") ? g_emptyCorrectionId : text;
}

// A missing element and an empty one differ: the first gives a null string, so applyChanges()
// keeps the incoming module to apply, while the second stands for the correction that is current
// before the step.
QString CCorrectionStateMachine::readModuleApply(const QDomElement& element) const
{
    const QDomElement apply = firstChildNamed(element, "moduleapply");
    if (apply.isNull())
        return QString();
    const QString text = apply.text().simplified();
    return text.isEmpty() ? g_applyCurrentCorrection : text;
}
