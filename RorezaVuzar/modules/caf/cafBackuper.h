#pragma once
// Keeps a module file safe while its update downloads: the backuper puts the old file back when it is
// destroyed, unless told that the new one is good; the deleter removes a file when it is destroyed.

#include <QObject>
#include <QString>

class CCafBackuper : public QObject
{
public:
    CCafBackuper(QObject* parent, const QString& filePath);
    ~CCafBackuper() override;
    // False keeps the file that is in place when the backuper goes.
    void setRestore(bool restore) { m_restore = restore; }
    // Where the copy is kept; empty when the file did not exist (or could not be copied).
    QString backupPath() const { return m_backupPath; }

private:
    bool m_restore = true;
    QString m_filePath;
    bool m_existed = false;
    QString m_backupPath;
};

class CCafDeleter : public QObject
{
public:
    CCafDeleter(QObject* parent, const QString& filePath);
    ~CCafDeleter() override;

private:
    QString m_filePath;
};
