#pragma once
// One call of an engine signal made from a worker thread and run on the GUI thread, the worker waiting
// until it has run. The signal's arguments stay on the worker's stack while the GUI thread reads them.
//
// Qt's blocking queued call already orders the two threads both ways, but it locks inside Qt, where
// ThreadSanitizer cannot see it. The call's data is therefore also handed over, and handed back,
// through one mutex of ours, and Qt carries only an argument-less call, so the checked build reports
// real races only.

#include <QGenericArgument>
#include <QObject>

class CEngineSignalHandOver : public QObject
{
    Q_OBJECT
public:
    // Emits `signal` of `engine` with the arguments in the engine's thread and returns once it has run.
    static void emitAndWait(QObject* engine, const char* signal, QGenericArgument a0, QGenericArgument a1,
                            QGenericArgument a2);

private slots:
    void deliver();

private:
    CEngineSignalHandOver(QObject* engine, const char* signal, QGenericArgument a0, QGenericArgument a1,
                          QGenericArgument a2);

    QObject* m_engine;
    const char* m_signal;
    QGenericArgument m_a0;
    QGenericArgument m_a1;
    QGenericArgument m_a2;
};
