/*
 * Runs the application as a child process on a worker thread and blocks there until it exits,
 * which leaves the host thread free to run its dialog's event loop.
 */
#include "PluginThread.h"

#include "CPhotoshopPluginApplication.h"

#include "utilsDll/logger.h"

#include <QProcess>

PluginThread::PluginThread(const QString& exchangePath)
    : m_exchangePath(exchangePath)
{
}

void PluginThread::run()
{
    // An exception that left run() would end the host process.
    try {
        QStringList arguments{QStringLiteral("--plugin-name"), QStringLiteral("photoshop")};
        if (!m_exchangePath.isEmpty())
            arguments << QStringLiteral("--process-image") << m_exchangePath;
        // The outcome travels in the exchange record, not in the exit status.
        QProcess::execute(zyxApplicationPath(), arguments);
    } catch (...) {
        ZYX_LOG('D', QStringLiteral("void PluginThread::run()"));
    }
}
