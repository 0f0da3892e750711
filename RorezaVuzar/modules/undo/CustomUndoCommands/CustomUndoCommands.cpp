#include "CustomUndoCommands.h"

#include "cafModulesFolder.h"

#include "utilsDll/logger.h"
#include "utilsDll/wholeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// A monotonic clock: a change of the wall clock never merges or splits slider steps.
qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

CTimedCustomUndoCommnd::Clock& undoClock()
{
    static CTimedCustomUndoCommnd::Clock current = monotonicMs;
    return current;
}

} // namespace

void CTimedCustomUndoCommnd::setClock(const Clock& newClock)
{
    undoClock() = newClock ? newClock : Clock(monotonicMs);
}

CTimedCustomUndoCommnd::CTimedCustomUndoCommnd(const QString& text, const QString& name)
    : CUndoCommand(text)
    , m_creationTime(undoClock()())
    , m_name(name)
{
}

bool CTimedCustomUndoCommnd::mergeWith(const QUndoCommand* other)
{
    const auto* timed = dynamic_cast<const CTimedCustomUndoCommnd*>(other);
    if (!timed || timed->m_name != m_name)
        return false;
    // The step keeps its own creation time, so a long run of changes opens a new step every 500 ms.
    if (timed->m_creationTime - m_creationTime >= mergeIntervalMs)
        return false;
    mergeAfterStates(timed);
    return true;
}

CSliderCustomUndoCommnd::CSliderCustomUndoCommnd(const QString& text, const QString& name)
    : CTimedCustomUndoCommnd(text, name)
{
}

CGraphicsItemPosChangedByKeyEventCustomUndoCommand::CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
    const QString& text, QGraphicsItem* item)
    : CUndoCommand(text)
    , m_item(item)
{
}

bool CGraphicsItemPosChangedByKeyEventCustomUndoCommand::mergeWith(const QUndoCommand* other)
{
    const auto* moved = dynamic_cast<const CGraphicsItemPosChangedByKeyEventCustomUndoCommand*>(other);
    if (moved && moved->m_item == m_item) {
        mergeAfterStates(moved);
        return true;
    }
    return CUndoCommand::mergeWith(other);
}

CCafDeleteUndoCommand::CCafDeleteUndoCommand(const QString& text, const QString& moduleName)
    : CUndoCommand(text)
    , m_moduleName(moduleName)
{
    // The name is a file's base name; one that reaches outside the modules folder touches no file.
    const bool plainName = !moduleName.isEmpty() && QFileInfo(moduleName).fileName() == moduleName
        && moduleName != QLatin1String("..") && !moduleName.contains(QLatin1Char('\\'));
    // The copy waits in the user's private folder, not in the shared temporary folder.
    const QString backupPath = cafBackupFolder() + moduleName + QStringLiteral(".caf");
    const QString modulePath = cafModulesFolder() + moduleName + QStringLiteral(".caf");
    if (plainName && !cafBackupFolder().isEmpty()) {
        QFile::remove(backupPath);
        if (ZYX_zox2::copyToFreeName(modulePath, backupPath, &m_copyFailure)) {
            m_backupPath = backupPath;
            m_modulePath = modulePath;
            return;
        }
    }
    // Not a fault of the program: the file may be gone or unreadable (another program, a full disk), and
    // a name that reaches elsewhere is refused. The command then touches no file, and the deletion is
    // refused by its caller: undo could not bring the module back.
    ZYX_LOG('E', QStringLiteral("Calibration module \"%1\" could not be copied for undo to %2: %3")
                     .arg(moduleName, backupPath, m_copyFailure));
}

void CCafDeleteUndoCommand::redo()
{
    // Before the base's first-redo check: the file goes when the command is recorded.
    if (touchesFiles())
        QFile::remove(m_modulePath);
    CUndoCommand::redo();
}

void CCafDeleteUndoCommand::undo()
{
    if (touchesFiles()) {
        QFile::remove(m_modulePath);
        ZYX_zox2::copyToFreeName(m_backupPath, m_modulePath);
    }
    CUndoCommand::undo();
}

bool CCafDeleteUndoCommand::mergeWith(const QUndoCommand* other)
{
    const auto* deletion = dynamic_cast<const CCafDeleteUndoCommand*>(other);
    if (deletion && deletion->m_moduleName == m_moduleName) {
        mergeAfterStates(deletion);
        return true;
    }
    return CUndoCommand::mergeWith(other);
}
