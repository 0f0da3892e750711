#pragma once

#include <QObject>
#include <QPointer>

#include <map>

namespace ZYX_zox2 {

// The per-thread worker behind CDelayedCall: owns the timers of one thread.
class CDelayedInvoker : public QObject
{
public:
    CDelayedInvoker() = default;
    ~CDelayedInvoker() override;

    void invoke(int msec, QObject* object, const char* member, bool singleShot);
    void discard(QObject* object, const char* member);
    bool isActive(QObject* object, const char* member) const;
    void startNewTimer(int msec, QObject* object, const char* member, bool singleShot);

    // Number of pending entries; lets tests check that nothing is left behind.
    int pendingCount() const { return int(m_timers.size()); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Entry
    {
        QPointer<QObject> object;
        const char* member;
        bool singleShot;
    };

    void eraseIndexPair(QObject* object, int timerId);

    std::map<int, Entry> m_timers;
    // std::multimap keeps pairs of one object in insertion order.
    std::multimap<QObject*, int> m_index;
};

} // namespace ZYX_zox2
