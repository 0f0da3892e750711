#include "CDelayedInvoker.h"

#include <QMetaObject>
#include <QTimerEvent>

#include "utilsDll/logger.h"
#include <QtGlobal>

namespace ZYX_zox2 {

CDelayedInvoker::~CDelayedInvoker()
{
    m_index.clear();
    m_timers.clear();
}

void CDelayedInvoker::invoke(int msec, QObject* object, const char* member, bool singleShot)
{
    if (!object || !member)
        return;
    discard(object, member);
    startNewTimer(msec, object, member, singleShot);
}

void CDelayedInvoker::startNewTimer(int msec, QObject* object, const char* member, bool singleShot)
{
    // Precise: a coarse timer may fire up to 5 % early, before the delay the caller asked for.
    const int id = startTimer(msec, Qt::PreciseTimer);
    if (id <= 0)
        return;
    m_timers[id] = Entry{QPointer<QObject>(object), member, singleShot};
    m_index.emplace(object, id); // lands after any pairs of the same object
}

void CDelayedInvoker::discard(QObject* object, const char* member)
{
    if (!object || m_index.empty())
        return;
    auto range = m_index.equal_range(object);
    for (auto it = range.first; it != range.second;) {
        auto entry = m_timers.find(it->second);
        const bool sameObject = entry != m_timers.end() && entry->second.object.data() == object;
        if (!sameObject) {
            ++it;
            continue;
        }
        if (member && qstrcmp(entry->second.member, member) != 0) {
            ++it;
            continue;
        }
        killTimer(entry->first);
        m_timers.erase(entry);
        it = m_index.erase(it);
        if (member)
            return;
    }
}

bool CDelayedInvoker::isActive(QObject* object, const char* member) const
{
    if (!object || !member)
        return false;
    auto range = m_index.equal_range(object);
    for (auto it = range.first; it != range.second; ++it) {
        auto entry = m_timers.find(it->second);
        if (entry != m_timers.end() && entry->second.object.data() == object
            && qstrcmp(entry->second.member, member) == 0)
            return true;
    }
    return false;
}

void CDelayedInvoker::eraseIndexPair(QObject* object, int timerId)
{
    auto range = m_index.equal_range(object);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == timerId) {
            m_index.erase(it);
            return;
        }
    }
}

void CDelayedInvoker::timerEvent(QTimerEvent* event)
{
    if (!event) {
        QObject::timerEvent(event);
        return;
    }
    const int id = event->timerId();
    auto found = m_timers.find(id);
    if (found == m_timers.end()) {
        QObject::timerEvent(event);
        return;
    }
    // The index is keyed by the raw pointer given to invoke; a destroyed target leaves the key behind.
    QObject* key = nullptr;
    for (const auto& pair : m_index) {
        if (pair.second == id) {
            key = pair.first;
            break;
        }
    }
    QObject* object = found->second.object.data();
    const char* member = found->second.member;
    const bool singleShot = found->second.singleShot;

    // A repeating call whose target is gone can never fire again: drop it instead of ticking forever.
    const bool drop = singleShot || !object;
    if (drop) {
        // Before the call, so that the method may ask for itself again and get a fresh timer.
        m_timers.erase(found);
        eraseIndexPair(key, id);
    }
    if (object) {
        ZYX_ASSERT(member);
        if (member)
            QMetaObject::invokeMethod(object, member);
    }
    if (drop) {
        event->accept();
        killTimer(id);
    }
    QObject::timerEvent(event);
}

} // namespace ZYX_zox2
