#include "cafBackuper.h"

#include "utilsDll/logger.h"
#include "utilsDll/wholeFile.h"

#include "cafModulesFolder.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool removeBackupFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QFile::remove(path);
}

} // namespace

CCafBackuper::CCafBackuper(QObject* parent, const QString& filePath)
    : QObject(parent), m_filePath(filePath), m_existed(QFileInfo(filePath).isFile())
{
    if (!m_existed)
        return;
    // The copy lives in the user's private folder, not beside the module files others may read.
    const QString folder = cafBackupFolder();
    if (folder.isEmpty())
        return;
    const QString backup = folder + QFileInfo(filePath).fileName() + QStringLiteral("backUp");
    removeBackupFile(backup);
    if (ZYX_zox2::copyToFreeName(filePath, backup))
        m_backupPath = backup;
}

CCafBackuper::~CCafBackuper()
{
    if (m_restore) {
        // Only a complete copy may replace what is there: a file that existed but could not be copied
        // stays as it is.
        const bool haveBackup = !m_backupPath.isEmpty() && QFileInfo(m_backupPath).isFile();
        if (haveBackup) {
            // The copy is written over the file whole: a write that fails (a full disk) leaves the file
            // as it was, and the copy stays where it is, named in the log, so that neither is lost.
            QString failure;
            QFile backup(m_backupPath);
            QFile::setPermissions(m_filePath, QFile::permissions(m_filePath) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (!backup.open(QIODevice::ReadOnly)
                || !ZYX_zox2::writeWholeFile(m_filePath, backup.readAll(), &failure)) {
                ZYX_LOG('E', QStringLiteral("The module file %1 could not be put back from its copy %2: %3")
                                 .arg(m_filePath, m_backupPath, failure.isEmpty() ? backup.errorString() : failure));
                return;
            }
        } else if (!m_existed) {
            removeBackupFile(m_filePath);
        }
    }
    removeBackupFile(m_backupPath);
}

CCafDeleter::CCafDeleter(QObject* parent, const QString& filePath) : QObject(parent), m_filePath(filePath) {}

CCafDeleter::~CCafDeleter()
{
    removeBackupFile(m_filePath);
}
