#include "handOverReceiver.h"

#include "utilsDll/logger.h"

#include <QDeadlineTimer>
#include <QFile>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

std::atomic<int> CHandOverReceiver::s_callsHeld{0};

CHandOverReceiver::CHandOverReceiver(const Supported& supported)
    : m_supported(supported)
{
    // Calls come on the bus's threads, which were running before this object was made: what the
    // constructor wrote is theirs once they have taken the lock after it.
    const std::lock_guard<std::mutex> published(m_mutex);
}

bool CHandOverReceiver::isReadableFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    return ::stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::access(name.constData(), R_OK) == 0;
}

QStringList CHandOverReceiver::takeWaiting()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    QStringList files;
    files.swap(m_waiting);
    return files;
}

void CHandOverReceiver::stopTaking()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_taking = false;
    m_holding = false;
    m_decided.notify_all();
}

void CHandOverReceiver::holdAnswers()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_holding = true;
}

void CHandOverReceiver::resumeTaking()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_holding = false;
    m_decided.notify_all();
}

bool CHandOverReceiver::stopTakingUnlessFilesWait(bool collected)
{
    std::unique_lock<std::mutex> lock(m_mutex);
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
    Supported supported;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        supported = m_supported;
    }
    QStringList taken;
    for (const QString& file : files) {
        if (!supported(file))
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
        std::unique_lock<std::mutex> lock(m_mutex);
        // The answer is given while the sender still waits long enough to take it.
        const auto answerBy = std::chrono::steady_clock::now()
            + std::chrono::milliseconds(qBound<qint64>(
                0, senderGivesUpAt - kLeastWaitLeftMs - QDeadlineTimer::current().deadline(), kLongestHoldMs));
        if (m_holding && m_taking) {
            ZYX_LOG('D', QStringLiteral("Files of a second start wait for the window's decision to close: ")
                             + files.join(QLatin1String(", ")));
            ++s_callsHeld;
            m_decided.wait_until(lock, answerBy, [this] { return !(m_holding && m_taking); });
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
