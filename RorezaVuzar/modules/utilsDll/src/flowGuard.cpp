/*
 * Forwards questions about running flows to one registered guard, which is not owned here. With
 * none set, work runs at once and every turn is granted.
 */
#include "utilsDll/flowGuard.h"

#include <QPointer>

namespace ZYX_zox2 {

namespace {
// The GUI thread alone shows boxes and runs flows.
IFlowGuard* g_guard = nullptr;
} // namespace

void setFlowGuard(IFlowGuard* guard)
{
    g_guard = guard;
}

void removeFlowGuard(IFlowGuard* guard)
{
    // A guard that was already replaced must not unset its successor.
    if (g_guard == guard)
        g_guard = nullptr;
}

void runWhenNoFlow(QObject* context, const std::function<void()>& work)
{
    if (!g_guard) {
        work();
        return;
    }
    const QPointer<QObject> alive(context);
    // Tells a context destroyed while waiting from one never given.
    const bool hadContext = context != nullptr;
    g_guard->runWhenNoFlow([alive, hadContext, work] {
        if (!hadContext || alive)
            work();
    });
}

bool isInsideAFlowsWait()
{
    return g_guard && g_guard->isInsideAFlowsWait();
}

bool takeCallTurn(const QString& callName)
{
    return !g_guard || g_guard->takeCallTurn(callName);
}

} // namespace ZYX_zox2
