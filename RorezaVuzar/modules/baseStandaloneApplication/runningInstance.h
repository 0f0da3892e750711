#pragma once
// One standalone program per user data folder: a second start with image files hands them to the
// program already running, which opens them, and ends. The running program answers on the session
// bus under a name made from its data folder, so programs with their own data folders (tests, other
// installations) never take each other's files.
//
// A start takes the name at its beginning, before it loads a picture, so which program runs is
// decided before either does long work; the answer comes from a thread of its own (see
// handOverReceiver.h), and an image handed over during the start opens once the start has ended. A
// second start waits for the answer a bounded time: without one (the running program stopped or
// hung) it opens the files in a window of its own and logs why.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

class CBaseApplication;
class CHandOverReceiver;

class CRunningInstance : public QObject
{
    Q_OBJECT

public:
    // How long a second start waits for the running program's answer. The answer does not wait for
    // the running program's GUI thread, so only a program that cannot run at all keeps it waiting.
    static constexpr int kWaitForTheAnswerMs = 10000;

    // Hands the files (made absolute here, the receiver's folder differs) to the running program;
    // true when it took them.
    static bool handOver(const QStringList& files);
    // Takes the name for this program and starts answering; null when another program holds it or
    // there is no session bus.
    static CRunningInstance* claim(CBaseApplication* application);
    static QString serviceName();

    // Gives the name up.
    ~CRunningInstance() override;

    // The start has ended with the main window: an image handed over meanwhile opens now, later ones
    // as they come.
    void startEnded();

private:
    explicit CRunningInstance(CBaseApplication* application);
    void open(const QString& image);

    CBaseApplication* m_application;
    QThread m_thread;
    CHandOverReceiver* m_receiver = nullptr;
    QString m_waitingImage;
    bool m_startEnded = false;
};
