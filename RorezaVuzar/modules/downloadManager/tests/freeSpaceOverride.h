#pragma once
// While it lives, the download manager sees as much free disk space as a test says.

#include "downloadManager.h"

struct FreeSpaceOverride
{
    explicit FreeSpaceOverride(qint64 bytes)
    {
        CDowloadManager::setFreeSpaceQuery([bytes](const QString&) { return bytes; });
    }
    ~FreeSpaceOverride() { CDowloadManager::setFreeSpaceQuery({}); }
};
