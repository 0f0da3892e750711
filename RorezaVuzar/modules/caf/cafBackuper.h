#pragma once
// Keeps a module file safe while its update downloads: the backuper puts the old file back when it is
// destroyed, unless told that the new one is good.

#include <QObject>
#include <QString>

class CCafBackuper : public QObject
{
public:
    CCafBackuper(QObject* parent, const QString& filePath);
    ~CCafBackuper() override;
    // False keeps the file that is in place when the backuper goes.
    void setRestore(bool restore) { m_restore = restore; }

private:
    bool m_restore = true;
    QString m_filePath;
    QString m_backupPath;
};
