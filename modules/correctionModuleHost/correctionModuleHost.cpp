/*
 * Holds the registered correction modules, the one correction that is current, and a graphics
 * group per module on the before and after scenes. A user's action enters through processAction,
 * which collects the modules' switches, asks the state machine for the next state, carries that
 * state out and then performs the action itself. Saving and restoring goes module by module
 * through ISerializableInterface, with the current correction's id stored beside them. The scenes
 * must be set with initialize before a group is asked for, because a group joins its scene only
 * when it is created.
 */
#include "correctionModuleHost.h"

#include "IProcessEngine.h"
#include "stateMapBytes.h"
#include "applicationInterface.h"

#include "utilsDll/logger.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>

#include <algorithm>

namespace {

// The one place the host is kept. The static is built on the first call, so no other static's
// initialization order matters to it.
boost::shared_ptr<CCorrectionModuleHost>& sharedHost()
{
    static boost::shared_ptr<CCorrectionModuleHost> host;
    return host;
}

// These keys share one map with the module ids, so no module may have an id equal to one of them.
// Bytes saved under another spelling of the current correction's key would restore the modules but
// leave the current correction as it is.
const QString currentCorrectionKey = QStringLiteral("CCorrectionModuleHostCurrentCorrection");
const QString beforeVisibilityKey = QStringLiteral("beforeGroupeVisibility");
const QString afterVisibilityKey = QStringLiteral("afterGroupeVisibility");
// A higher Z is drawn on top, so on the after scene the module groups at 1000 lie above both top
// groups at 500.
const qreal moduleGroupZ = 1000;
const qreal topGroupZ = 500;

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Creates the host on first use, and again on the first call after releaseInstance. Callers get a
// plain pointer that they do not own and that dangles once releaseInstance has run.
CCorrectionModuleHost* CCorrectionModuleHost::instance()
{
    if (!sharedHost())
        sharedHost().reset(new CCorrectionModuleHost);
    return sharedHost().get();
}

void CCorrectionModuleHost::releaseInstance()
{
    sharedHost().reset();
}

// Asks without creating, unlike instance(), which makes a host as a side effect.
bool CCorrectionModuleHost::hasInstance()
{
    return bool(sharedHost());
}

CCorrectionModuleHost::~CCorrectionModuleHost()
{
    // Groups belong to their scenes; take them out of the scenes that still exist.
    for (QGraphicsItemGroup* group : qAsConst(m_beforeGroups))
        if (m_beforeScene) {
            // removeItem hands the group's ownership back to the caller, so it must be deleted
            // here. A scene that is gone has already deleted its items, which is why the group is
            // touched only while the scene is there.
            m_beforeScene->removeItem(group);
            delete group;
        }
    for (QGraphicsItemGroup* group : qAsConst(m_afterGroups))
        if (m_afterScene) {
            m_afterScene->removeItem(group);
            delete group;
        }
}

// Groups that already exist are not moved to the new scenes.
void CCorrectionModuleHost::initialize(QGraphicsScene* before, QGraphicsScene* after)
{
    m_beforeScene = before;
    m_afterScene = after;
}

void CCorrectionModuleHost::addCorrectionModule(ICorrectionModuleInterfacePtr module)
{
    if (!module)
        return;
    // The module is initialized before it is listed, so module() does not find it during its own
    // initialize. Its id is read once, here, and lookups compare this stored copy; of two modules
    // with the same id, module() finds the one added first.
    module->initialize(this);
    m_modules.append(qMakePair(module->id(), module));
}

QList<ICorrectionModuleInterfacePtr> CCorrectionModuleHost::correctionModules() const
{
    QList<ICorrectionModuleInterfacePtr> modules;
    for (const auto& entry : m_modules)
        modules.append(entry.second);
    // Modules of equal index keep the order they were added in: indices 3, 1, 3 come out as 1, the
    // first 3, the second 3. Only the returned list is sorted.
    std::stable_sort(modules.begin(), modules.end(),
                     [](const ICorrectionModuleInterfacePtr& a, const ICorrectionModuleInterfacePtr& b) {
                         return a->moduleIndex() < b->moduleIndex();
                     });
    return modules;
}

ICorrectionModuleInterfacePtr CCorrectionModuleHost::moduleByObject(QObject* object)
{
    for (const auto& entry : qAsConst(m_modules))
        if (entry.second->object() == object)
            return entry.second;
    return ICorrectionModuleInterfacePtr();
}

// The map is taken by reference so that a group made here is stored in the caller's member and
// found by the next call for the same id.
QGraphicsItemGroup* CCorrectionModuleHost::sceneGroup(const QString& moduleId,
                                                      QMap<QString, QGraphicsItemGroup*>& groups,
                                                      QGraphicsScene* scene)
{
    ZYX_ASSERT(scene);
    QGraphicsItemGroup* group = groups.value(moduleId);
    if (!group) {
        // A group starts hidden; its module shows and hides it.
        group = new QGraphicsItemGroup;
        groups.insert(moduleId, group);
        group->setVisible(false);
        if (scene)
            scene->addItem(group);
    }
    group->setZValue(moduleGroupZ);
    // By default a group takes its children's events for itself; with this off, the items inside
    // it receive their own mouse events.
    group->setHandlesChildEvents(false);
    return group;
}

QGraphicsItemGroup* CCorrectionModuleHost::beforeSceneGroup(const QString& moduleId)
{
    return sceneGroup(moduleId, m_beforeGroups, m_beforeScene);
}

QGraphicsItemGroup* CCorrectionModuleHost::afterSceneGroup(const QString& moduleId)
{
    return sceneGroup(moduleId, m_afterGroups, m_afterScene);
}

// The pointer is taken by reference so that the first call fills the caller's member. Both top
// groups have the same Z, so the one created later is drawn above the other, whichever member it
// is. Unlike module groups they start visible, and deactivateAllSceneItems leaves them alone.
QGraphicsItemGroup* CCorrectionModuleHost::topGroup(QGraphicsItemGroup*& group)
{
    if (!group) {
        group = new QGraphicsItemGroup;
        group->setZValue(topGroupZ);
        ZYX_ASSERT(m_afterScene);
        if (m_afterScene)
            m_afterScene->addItem(group);
    }
    return group;
}

// The item becomes a child of the group, which then owns it, and keeps its position on the scene.
void CCorrectionModuleHost::addToTopGroup(QGraphicsItem* item)
{
    topGroup(m_topGroup)->addToGroup(item);
}

void CCorrectionModuleHost::addToSecondTopGroup(QGraphicsItem* item)
{
    topGroup(m_secondTopGroup)->addToGroup(item);
}

void CCorrectionModuleHost::deactivateAllSceneItems()
{
    for (QGraphicsItemGroup* group : qAsConst(m_beforeGroups))
        group->setVisible(false);
    for (QGraphicsItemGroup* group : qAsConst(m_afterGroups))
        group->setVisible(false);
}

IProcessEngine* CCorrectionModuleHost::processEngine()
{
    return getProcessEngine();
}

// The current correction is dropped without being applied, and each module is switched off before
// it is reset. No change signal is emitted from here.
void CCorrectionModuleHost::resetBeforeImageOpen()
{
    deactivateAllSceneItems();
    m_currentCorrection.reset();
    // The crop module keeps its switch across images.
    for (const auto& entry : qAsConst(m_modules)) {
        if (entry.first != g_cropCorrectionId)
            entry.second->setModuleEnabled(false);
        entry.second->resetForNewImage();
    }
}

void CCorrectionModuleHost::setSingleMode()
{
    for (const auto& entry : qAsConst(m_modules))
        entry.second->setSingleMode();
}

void CCorrectionModuleHost::setSplitedMode()
{
    for (const auto& entry : qAsConst(m_modules))
        entry.second->setSplitedMode();
}

ICorrectionModuleInterfacePtr CCorrectionModuleHost::module(const QString& moduleId)
{
    for (const auto& entry : qAsConst(m_modules))
        if (entry.first == moduleId)
            return entry.second;
    return ICorrectionModuleInterfacePtr();
}

bool CCorrectionModuleHost::isModuleEnabled(const QString& moduleId)
{
    const ICorrectionModuleInterfacePtr found = module(moduleId);
    return found && found->isModuleEnabled();
}

QString CCorrectionModuleHost::currentCorrectionId()
{
    return m_currentCorrection ? m_currentCorrection->id() : g_emptyCorrectionId;
}

bool CCorrectionModuleHost::isAnyModuleEnabled()
{
    for (const ICorrectionModuleInterfacePtr& module : correctionModules())
        if (module->isModuleEnabled())
            return true;
    return false;
}

// The signal goes out after the new state is in place, and also when processAction returned early
// for want of a picture.
void CCorrectionModuleHost::processActionAndNotify(const QString& moduleId, const QString& userActivity,
                                                   const QString& argument)
{
    processAction(moduleId, userActivity, argument);
    emit correctionOrModuleStateIsChanged();
}

void CCorrectionModuleHost::processAction(const QString& moduleId, const QString& userActivity,
                                          const QString& argument)
{
    IProcessEngine* engine = processEngine();
    if (!engine || !engine->isPictureLoaded())
        return;
    ZYX_LOG('D', QStringLiteral("*******************************************New action*******************\n"
                                "Module: %1, action: %2, argument:%3\n")
                     .arg(moduleId, userActivity, argument));
    ZYX_LOG('D', QStringLiteral("\nCurrent state of modules:\n"));

    CCorrectionsState state;
    for (const auto& entry : qAsConst(m_modules)) {
        const bool enabled = entry.second->isModuleEnabled();
        ZYX_LOG('D', QStringLiteral("\tModule:%1, state:%2\n").arg(entry.first, flagText(enabled)));
        state.setModuleState(entry.first, enabled);
    }
    const QString currentId = currentCorrectionId();
    ZYX_LOG('D', QStringLiteral("\tCurrent Correction:%1\n").arg(currentId));
    state.setCurrentCorrection(currentId);

    // An outgoing correction has to be applied while m_currentCorrection still points to it, so
    // this comes before the switch below. A moduleToApply that is not the current correction's id
    // is ignored.
    const CCorrectionsState next = m_stateMachine.transition(state, moduleId, userActivity);

    // The correction that was current is applied before another one takes its place.
    if (m_currentCorrection && next.moduleToApply() == m_currentCorrection->id())
        m_currentCorrection->applyCurrentCorrection(nullptr);

    ZYX_LOG('D', QStringLiteral("\nChanging states for modules:\n"));
    if (next.currentCorrection() == g_emptyCorrectionId) {
        ZYX_LOG('D', QStringLiteral("\tCurrent Correction:Empty_correction_ID\n"));
        m_currentCorrection.reset();
    } else {
        ZYX_LOG('D', QStringLiteral("\tCurrent Correction:%1\n").arg(next.currentCorrection()));
        // An id of no registered module yields an empty pointer, which leaves no correction
        // current.
        m_currentCorrection = module(next.currentCorrection());
    }
    // Kept in a local so that both iterators belong to the same map. The map is walked in the
    // order of the ids, not in the order the modules were added.
    const QMap<QString, bool> moduleStates = next.moduleStates();
    for (auto it = moduleStates.constBegin(); it != moduleStates.constEnd(); ++it) {
        // Ids of no registered module are skipped rather than called.
        if (const ICorrectionModuleInterfacePtr target = module(it.key()))
            target->setModuleEnabled(it.value());
        ZYX_LOG('D', QStringLiteral("\tModule:%1, state:%2\n").arg(it.key(), flagText(it.value())));
    }
    ZYX_LOG('D', QStringLiteral("\nMake action for module:\n"));
    // Last, so that the action meets modules that already have their new switches and the new
    // current correction.
    performActivity(moduleId, userActivity, argument);
}

// Two activities reset every module, two need nothing more, and the rest go to the module with the
// given id; if there is none, they are only logged. The argument reaches the module only for a
// specific correction or an additional control.
void CCorrectionModuleHost::performActivity(const QString& moduleId, const QString& userActivity,
                                            const QString& argument)
{
    if (userActivity == g_userActivityResetAndCloseAllTools || userActivity == g_userActivityResetAll) {
        for (const auto& entry : qAsConst(m_modules)) {
            ZYX_LOG('D', QStringLiteral("Reset module:%1, argument:%2\n").arg(entry.first, argument));
            entry.second->resetModule();
        }
        // Reset all leaves the corrections as a fresh open does: no tool, every module but the crop off.
        if (userActivity == g_userActivityResetAll) {
            // This overrides whatever current correction and switches the state machine chose in
            // processAction just before.
            m_currentCorrection.reset();
            for (const auto& entry : qAsConst(m_modules)) {
                if (entry.first != g_cropCorrectionId)
                    entry.second->setModuleEnabled(false);
            }
        }
        return;
    }
    // The switching was already done by processAction's loop over the module states. Without this
    // return both activities would end in the assertion below.
    if (userActivity == g_userActivityModuleActivate || userActivity == g_userActivityModuleDeactivate)
        return;
    const ICorrectionModuleInterfacePtr target = module(moduleId);
    if (userActivity == g_userActivitySpecificCorrectionActivated) {
        ZYX_LOG('D', QStringLiteral("Activate specific correction for module:%1, argument:%2\n").arg(moduleId, argument));
        if (target)
            target->activateSpecificCorrection(argument);
    } else if (userActivity == g_userActivityCorrectionApplyed) {
        ZYX_LOG('D', QStringLiteral("Apply for module:%1, argument:%2\n").arg(moduleId, argument));
        if (target)
            target->applyCurrentCorrection(nullptr);
    } else if (userActivity == g_userActivityModuleReset) {
        ZYX_LOG('D', QStringLiteral("Reset correction for module:%1, argument:%2\n").arg(moduleId, argument));
        if (target)
            target->resetModule();
    } else if (userActivity == g_userActivityAdditionalControlTouched) {
        ZYX_LOG('D', QStringLiteral("Touch additional control for module:%1, argument:%2\n").arg(moduleId, argument));
        if (target)
            target->touchAdditionalControl(argument);
    } else if (userActivity == g_userActivityCorrectionReset) {
        ZYX_LOG('D', QStringLiteral("Reset correction for module module:%1, argument:%2\n").arg(moduleId, argument));
        if (target)
            target->resetCurrentCorrection();
    } else {
        ZYX_ASSERT(false);
    }
}

QByteArray CCorrectionModuleHost::serialize()
{
    QVariantMap state;
    for (const auto& entry : qAsConst(m_modules))
        if (ISerializableInterface* serializable = qobject_cast<ISerializableInterface*>(entry.second->object()))
            state.insert(entry.first, serializable->serialize());
    // No current correction is stored as an empty string rather than as g_emptyCorrectionId;
    // deserialize tests for exactly that.
    state.insert(currentCorrectionKey, m_currentCorrection ? m_currentCorrection->id() : QString());
    // Visibility only makes the bytes differ when a group was shown or hidden.
    for (auto it = m_beforeGroups.constBegin(); it != m_beforeGroups.constEnd(); ++it)
        state.insert(beforeVisibilityKey + it.key(), it.value()->isVisible());
    // deserialize does not read the visibility entries back, so restoring a state shows or hides
    // no group by them.
    for (auto it = m_afterGroups.constBegin(); it != m_afterGroups.constEnd(); ++it)
        state.insert(afterVisibilityKey + it.key(), it.value()->isVisible());
    return stateMapToBytes(state);
}

// A module without an entry in the bytes keeps its present state. Modules are restored before the
// current correction is chosen, and the last parameter is ignored.
void CCorrectionModuleHost::deserialize(const QByteArray& bytes, bool processImage, const QString&)
{
    const QVariantMap state = stateMapFromBytes(bytes);
    for (const auto& entry : qAsConst(m_modules)) {
        const auto found = state.constFind(entry.first);
        if (found == state.constEnd())
            continue;
        if (ISerializableInterface* serializable = qobject_cast<ISerializableInterface*>(entry.second->object()))
            serializable->deserialize(found->toByteArray(), processImage, QString());
    }
    const auto current = state.constFind(currentCorrectionKey);
    if (current == state.constEnd())
        return;
    const QString newId = current->toString();
    // The signal reports a change of the current correction only: when the id stays the same,
    // restored module contents are not announced from here.
    if (m_currentCorrection && m_currentCorrection->id() == newId)
        return;
    if (!m_currentCorrection && newId.isEmpty())
        return;
    // Unlike in processAction, the outgoing correction is not applied first. An unknown id leaves
    // none current, and the signal is still emitted.
    m_currentCorrection = newId.isEmpty() ? ICorrectionModuleInterfacePtr() : module(newId);
    emit correctionOrModuleStateIsChanged();
}
