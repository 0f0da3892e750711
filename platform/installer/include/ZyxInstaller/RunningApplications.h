#pragma once
// The user's running programs. A process whose program belongs to a desktop entry carries that
// entry's name and bundle identifier; any other process its own command name.
#include <QList>
#include <QString>

struct RunningApplication
{
    qint64 pid = 0;
    QString name;
    QString bundleIdentifier;
};

namespace RunningApplications {
QList<RunningApplication> all();
}
