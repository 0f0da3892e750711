// Named snapshots of the correction parameters: shown as the initial image, refreshed, renamed,
// deleted or recalled as the current parameters.
#include "CProcessEngine.h"

#include "CPETaskManager.h"
#include "CPreviewProcessEngineTasks.h"
#include "utilsDll/logger.h"

void CProcessEngine::queueBothPreviews()
{
    queueLoResTask(false);
    processImage();
    queueLoResTask(true);
    processImage();
}

// A non-empty name shows that snapshot as the initial image. An empty name puts back the initial
// dictionary saved in the backup, or does nothing when none is saved.
void CProcessEngine::createSnaphot(QString name)
{
    ZYX_TRACE();
    if (!name.isEmpty()) {
        // A name already stored keeps its parameters and is merely shown; updateSnapshot is the
        // way to overwrite it.
        if (!m_snapshots.contains(name))
            m_snapshots.insert(name, m_currentDictionary);
        // The saved initial dictionary counts as absent when empty.
        if (m_snapshotBackupDictionary.IsEmpty())
            m_snapshotBackupDictionary = m_initialDictionary;
        // Showing A and then B leaves the backup from before A untouched, so an empty name returns
        // to the original rather than to A.
        m_initialDictionary = m_snapshots.value(name);
    } else {
        if (m_snapshotBackupDictionary.IsEmpty())
            return;
        m_initialDictionary = m_snapshotBackupDictionary;
        // Emptied so that the next named call saves the initial dictionary afresh.
        m_snapshotBackupDictionary.RemoveAllValues();
    }
    calculateImageSize();
    queueBothPreviews();
}

void CProcessEngine::deleteSnapshot(QString name)
{
    ZYX_TRACE();
    if (!name.isEmpty())
        m_snapshots.remove(name);
}

void CProcessEngine::renameSnapshot(QString newName, QString oldName)
{
    ZYX_TRACE();
    // A new name already in use is refused, so a rename cannot overwrite another snapshot; equal
    // names end here too.
    if (newName.isEmpty() || oldName.isEmpty() || !m_snapshots.contains(oldName) || m_snapshots.contains(newName))
        return;
    m_snapshots.insert(newName, m_snapshots.take(oldName));
}

void CProcessEngine::updateSnapshot(QString name, bool isCurrent)
{
    ZYX_TRACE();
    if (name.isEmpty() || !m_snapshots.contains(name))
        return;
    m_snapshots[name] = m_currentDictionary;
    reprocessSnapshot(name, isCurrent);
}

void CProcessEngine::reprocessSnapshot(QString name, bool isCurrent)
{
    ZYX_TRACE();
    // updateSnapshot has stored the parameters by now; the initial image changes only when the
    // snapshot is the current one.
    if (!isCurrent)
        return;
    m_initialDictionary = m_snapshots[name];
    calculateImageSize();
    queueBothPreviews();
}

void CProcessEngine::recallSnapshot(QString name)
{
    ZYX_TRACE();
    if (!name.isEmpty() && !m_snapshots.contains(name))
        return;
    clearResultParams(true);
    m_currentDictionary = name.isEmpty() ? m_snapshotBackupDictionary : m_snapshots.value(name);
    updateOutputRotationEntries();
    calculateImageSize();
    queueLoResTask(false);
    processChange();
    emit snapshotWasRecalled(name, m_currentDictionary);
}
