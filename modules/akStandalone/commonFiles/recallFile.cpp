#include "recallFile.h"

#include "snapshotFile.h"

#include "utilsDll/dataLocations.h"

#include <QFileInfo>
#include <QtConcurrent>

CRecallFile::CRecallFile(QObject* parent)
    : QObject(parent)
    , m_path(ZYX_zox2::recallFilePath())
{
    m_pool.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<Read>::finished, this, &CRecallFile::onRead);
}

CRecallFile::~CRecallFile()
{
    m_watcher.waitForFinished();
}

CRecallFile::Read CRecallFile::read(const QString& path)
{
    Read result;
    result.holdsSnapshot = readSnapshotFile(path, &result.state, &result.stamp);
    if (result.holdsSnapshot) {
        const QFileInfo file(path);
        result.taken = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    } else {
        result.state.clear();
    }
    return result;
}

void CRecallFile::refresh()
{
    if (m_watcher.isRunning() || (m_known && ZYX_zox2::FileStamp::of(m_path) == m_stamp))
        return;
    m_watcher.setFuture(QtConcurrent::run(&m_pool, &CRecallFile::read, m_path));
}

void CRecallFile::onRead()
{
    const Read result = m_watcher.result();
    // Written by the window while it was read: what the window wrote is what the file holds.
    const ZYX_zox2::FileStamp now = ZYX_zox2::FileStamp::of(m_path);
    if (m_known && m_stamp == now && result.stamp != now)
        return;
    m_known = true;
    m_stamp = result.stamp;
    m_holdsSnapshot = result.holdsSnapshot;
    m_state = result.state;
    m_taken = result.taken;
    emit changed();
    // Changed while it was read: read again.
    refresh();
}

bool CRecallFile::isCurrent() const
{
    return m_known && !m_watcher.isRunning() && ZYX_zox2::FileStamp::of(m_path) == m_stamp;
}

void CRecallFile::written(const QByteArray& state)
{
    // A read under way read the file before this write: its answer is stale, the next look reads again.
    m_known = true;
    m_stamp = ZYX_zox2::FileStamp::of(m_path);
    m_holdsSnapshot = true;
    m_state = state;
    m_taken = QDateTime::currentDateTime();
    emit changed();
}
