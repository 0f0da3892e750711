#pragma once
// What the start screen needs of the recent-files list: the list itself, opening an entry, dropping one.

#include <QString>
#include <QStringList>

class QObject;

class IRecentFilesProviderInterface
{
public:
    // The live list, most recent first; a kept reference sees later changes.
    virtual const QStringList& recentFiles() = 0;
    // Opens one entry; false when its file is gone.
    virtual bool openRecentFile(const QString& path) = 0;
    virtual void removeRecentFile(int index) = 0;
    virtual QObject* object() = 0;
};
