/*
 * Starts programs as child processes and reports their start and end through one shared object.
 * Each QProcess deletes itself once its program has ended or failed to start.
 */
#include "ZyxPhotoLibraryHost/Workspace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QVariant>

Workspace::Workspace(QObject* parent) : QObject(parent) {}

Workspace* Workspace::shared()
{
    static Workspace* workspace = new Workspace(QCoreApplication::instance());
    return workspace;
}

qint64 Workspace::launchApplication(const QString& program, const QStringList& arguments, QString* error)
{
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // This fires inside waitForStarted, so listeners hear of the launch before the caller has the
    // process ID.
    connect(process, &QProcess::started, this, [this, process] { emit applicationLaunched(process->processId()); });
    const auto ended = [this, process] {
        // processId() is 0 once the process has ended, hence the copy kept as a property.
        const qint64 pid = process->property("pid").toLongLong();
        process->deleteLater();
        emit applicationTerminated(pid);
    };
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, ended);
    process->start(program, arguments);
    if (!process->waitForStarted(10000)) {
        if (error)
            *error = process->errorString();
        // A failed start emits no finished signal, so the cleanup happens here.
        process->disconnect(this);
        process->deleteLater();
        return 0;
    }
    process->setProperty("pid", process->processId());
    return process->processId();
}

void Workspace::activate(qint64)
{
    // An X11 or Wayland desktop raises a new application's window itself; nothing to ask for.
}
