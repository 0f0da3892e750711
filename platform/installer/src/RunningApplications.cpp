/*
 * Lists the calling user's processes by walking /proc and names each one from the desktop
 * application that has the same executable. The map from executable to application is built first,
 * so each process costs one lookup; a process without a match takes the name the kernel keeps for
 * it.
 */
#include "ZyxInstaller/RunningApplications.h"

#include "ZyxInstaller/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <unistd.h>

namespace RunningApplications {

QList<RunningApplication> all()
{
    QHash<QString, DesktopApplication> byProgram;
    for (const DesktopApplication& app : DesktopApplications::all()) {
        // When several entries share an executable, the first one listed gives the name.
        if (app.opens() && !byProgram.contains(app.executable))
            byProgram.insert(app.executable, app);
    }

    QList<RunningApplication> running;
    const QDir proc(QStringLiteral("/proc"));
    const uint me = getuid();
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // Entries such as "sys" fail the number parse; this process leaves itself out.
        if (!numeric || pid == getpid())
            continue;
        const QFileInfo info(proc.filePath(entry));
        if (info.ownerId() != me)
            continue;
        RunningApplication app;
        app.pid = pid;
        // The exe link resolves to the program's real path, so only an application stored under
        // that same path matches.
        const QString program = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).canonicalFilePath();
        const auto known = byProgram.constFind(program);
        if (known != byProgram.cend()) {
            app.name = known->name;
            app.bundleIdentifier = known->bundleIdentifier;
        } else {
            QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly))
                app.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        running.append(app);
    }
    return running;
}

} // namespace RunningApplications
