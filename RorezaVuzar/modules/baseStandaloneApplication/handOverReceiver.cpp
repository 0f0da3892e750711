#include "handOverReceiver.h"

#include "utilsDll/logger.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMutexLocker>

#include <sys/stat.h>
#include <unistd.h>

std::atomic<int> CHandOverReceiver::s_callsHeld{0};

CHandOverReceiver::CHandOverReceiver(const Supported& supported)
    : m_supported(supported)
{
}

bool CHandOverReceiver::isReadableFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    return ::stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::access(name.constData(), R_OK) == 0;
}

QStringList CHandOverReceiver::takeWaiting()
{
    QMutexLocker lock(&m_mutex);
    QStringList files;
    files.swap(m_waiting);
    return files;
}

void CHandOverReceiver::stopTaking()
{
    QMutexLocker lock(&m_mutex);
    m_taking = false;
    m_holding = false;
    m_decided.wakeAll();
}

void CHandOverReceiver::holdAnswers()
{
    QMutexLocker lock(&m_mutex);
    m_holding = true;
}

void CHandOverReceiver::resumeTaking()
{
    QMutexLocker lock(&m_mutex);
    m_holding = false;
    m_decided.wakeAll();
}

bool CHandOverReceiver::stopTakingUnlessFilesWait(bool collected)
{
    QMutexLocker lock(&m_mutex);
    if (collected || !m_waiting.isEmpty())
        return true;
    m_taking = false;
    return false;
}

bool CHandOverReceiver::HandOverFiles(const QStringList& files, qint64 senderGivesUpAt)
{
    // The sender's moment is any number the bus brings: only the clock's own reading is added to, so
    // nothing overflows (a moment far in the past would otherwise wrap round into the future).
    if (senderGivesUpAt < QDeadlineTimer::current().deadline() + kLeastWaitLeftMs) {
        ZYX_LOG('D', QStringLiteral("Files of a second start that no longer waits, not taken: ") + files.join(QLatin1String(", ")));
        return false;
    }
    QStringList taken;
    for (const QString& file : files) {
        if (!m_supported(file))
            continue;
        // The second start tells the user what it cannot open, as any start does.
        if (!isReadableFile(file)) {
            ZYX_LOG('D', QStringLiteral("File of a second start that cannot be opened, not taken: ") + file);
            return false;
        }
        taken << file;
    }
    if (taken.isEmpty())
        return false;
    {
        QMutexLocker lock(&m_mutex);
        // The answer is given while the sender still waits long enough to take it.
        // (A negative time would make the timer wait for ever.)
        const QDeadlineTimer answerBy(qBound<qint64>(
            0, senderGivesUpAt - kLeastWaitLeftMs - QDeadlineTimer::current().deadline(), kLongestHoldMs));
        if (m_holding && m_taking) {
            ZYX_LOG('D', QStringLiteral("Files of a second start wait for the window's decision to close: ")
                             + files.join(QLatin1String(", ")));
            ++s_callsHeld;
            while (m_holding && m_taking && !answerBy.hasExpired())
                m_decided.wait(&m_mutex, answerBy);
            --s_callsHeld;
        }
        if (!m_taking || m_holding) {
            ZYX_LOG('D', QStringLiteral("Files of a second start not taken: the window closes or may close: ")
                             + files.join(QLatin1String(", ")));
            return false;
        }
        m_waiting += taken;
    }
    emit filesWaiting();
    return true;
}
