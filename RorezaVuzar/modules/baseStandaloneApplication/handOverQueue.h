#pragma once
// The main window's queue of files that other programs handed over (second starts). A file opens only
// when the window is idle: no open, save or close flow under way, no modal dialog or menu shown and no
// nested event loop running (the open's read ahead, a wait for the engine, a dialog). Then the files
// open one after another in the order they came, each through the usual open flow with its save
// question, so the window ends on the file asked for last and no open runs inside other work.

#include <QObject>
#include <QStringList>
#include <QTimer>

class CBaseMainWindow;

class CHandOverQueue : public QObject
{
    Q_OBJECT

public:
    explicit CHandOverQueue(CBaseMainWindow* window);

    void append(const QStringList& files);
    // The application's event loop starts from here: the window is idle only at its level.
    void mainLoopStarts();

private:
    bool isWindowIdle() const;
    void openNext();

    CBaseMainWindow* m_window;
    QStringList m_files;
    QTimer m_timer;
    // The level of the loop that runs when nothing else does; before the application's loop has
    // started, events are handled at the level the window was made at.
    int m_idleLoopLevel;
};
