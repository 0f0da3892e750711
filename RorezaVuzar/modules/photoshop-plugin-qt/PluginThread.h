#pragma once
// Runs the application on an exchange record and waits for it on its own thread. The thread's
// finished signal ends the wait dialog on the host thread.

#include <QThread>

class PluginThread : public QThread
{
public:
    explicit PluginThread(const QString& exchangePath);

protected:
    void run() override;

private:
    QString m_exchangePath;
};
