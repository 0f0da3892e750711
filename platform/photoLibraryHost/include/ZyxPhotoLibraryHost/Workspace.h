#pragma once
// Launching applications and hearing when they have started and ended.
#include <QObject>
#include <QStringList>

class QProcess;

class Workspace : public QObject
{
    Q_OBJECT
public:
    static Workspace* shared();

    // Starts a new instance of the program; its process ID, or 0 with the reason.
    qint64 launchApplication(const QString& program, const QStringList& arguments, QString* error);
    // Brings the application's windows to the front (the desktop decides whether it may).
    void activate(qint64 pid);

signals:
    void applicationLaunched(qint64 pid);
    void applicationTerminated(qint64 pid);

private:
    explicit Workspace(QObject* parent = nullptr);
};
