#pragma once
// The outcome of one update check.

#include <QMetaType>
#include <QString>

struct SCheckForUpdateData
{
    QString releaseNotes; // decoded from Base64 UTF-8
    QString newVersion;
    QString downloadURL;
    QString errorString;  // fault string of a failed check
    QString result;       // "NoError", "NoUpdateFound" or whatever the service said
};

Q_DECLARE_METATYPE(SCheckForUpdateData)
