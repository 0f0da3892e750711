#include "cafBackuper.h"

#include <QFile>

CCafBackuper::CCafBackuper(QObject* parent, const QString& filePath)
    : QObject(parent)
    , m_filePath(filePath)
{
    if (QFile::exists(filePath)) {
        m_backupPath = filePath + QStringLiteral("backUp");
        QFile::remove(m_backupPath);
        QFile::copy(filePath, m_backupPath);
    }
}

CCafBackuper::~CCafBackuper()
{
    if (m_restore) {
        QFile::setPermissions(m_filePath, QFile::permissions(m_filePath) | QFileDevice::WriteOwner);
        QFile::remove(m_filePath);
        QFile::copy(m_backupPath, m_filePath);
    }
    QFile::setPermissions(m_backupPath, QFile::permissions(m_backupPath) | QFileDevice::WriteOwner);
    QFile::remove(m_backupPath);
}
