/*
 * Holds the caller while the file named by an environment variable exists; a ".held" file beside
 * it shows that the wait has begun.
 */
#include "utilsDll/testHold.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>

void holdWhileTestFileExists(const char* variable)
{
    const QString hold = qEnvironmentVariable(variable);
    if (hold.isEmpty() || !QFileInfo::exists(hold))
        return;
    QFile held(hold + QStringLiteral(".held"));
    held.open(QIODevice::WriteOnly);
    held.close();
    QElapsedTimer elapsed;
    elapsed.start();
    // A hold file left behind ends the wait after two minutes.
    while (QFileInfo::exists(hold) && elapsed.elapsed() < 120000)
        QThread::msleep(20);
    held.remove();
}
