#pragma once
// What the palette tests share: the host, the undo controller and the engine of the application, the
// engine's current entries as text, and named children that must exist.

#include "CProcessEngine.h"
#include "CUndoController.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"

#include <QObject>
#include <QRegularExpression>

inline CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

inline CUndoController* undo()
{
    return CUndoController::instance().get();
}

inline CProcessEngine* engine()
{
    return static_cast<CProcessEngine*>(getProcessEngine());
}

// The entry of the engine's current dictionary as written there ("Barrel" with its quotes, 0.5), empty
// when absent. A correction's keys are there only while it is on, its intensities only away from their
// defaults.
inline QString engineEntry(const QString& key)
{
    const QRegularExpressionMatch match =
        QRegularExpression(key + "\\s*=\\s*(\"[^\"]*\"|true|false|[-0-9.eE]+)").match(engine()->getAfterDictionary());
    return match.hasMatch() ? match.captured(1) : QString();
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no %s", name);
    return found;
}
