#pragma once
// One standalone program per user data folder: a second start with image files hands them to the
// program already running, which opens them, and ends. The running program answers on the session
// bus under a name made from its data folder, so programs with their own data folders (tests, other
// installations) never take each other's files.

#include <QObject>
#include <QStringList>

class CBaseApplication;

class CRunningInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zyxlabs.zox2.RunningProgram")

public:
    // Hands the files (made absolute here, the receiver's folder differs) to the running program;
    // true when it took them.
    static bool handOver(const QStringList& files);
    // Starts answering second starts; false when another program already answers.
    static bool listen(CBaseApplication* application);
    static QString serviceName();

public slots:
    // Opens the first supported image of the list in the main window, once the call has returned.
    Q_SCRIPTABLE bool HandOverFiles(const QStringList& files);

private:
    explicit CRunningInstance(CBaseApplication* application);

    CBaseApplication* m_application;
};
