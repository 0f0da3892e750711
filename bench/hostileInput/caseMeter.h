#pragma once
// What one hostile case costs the program: the peak resident memory above the resident memory at the
// case's start, and the longest time the GUI thread went without answering a 10 ms timer. The peak is
// the kernel's high-water mark, reset at the start through /proc/self/clear_refs; where the kernel
// refuses that, a thread samples the resident memory every millisecond instead.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

class CCaseMeter : public QObject
{
public:
    CCaseMeter();
    ~CCaseMeter() override;

    void start();
    void stop();

    // Never below 0: the kernel's resident counts are summed from per-thread counts with a little lag.
    double peakAboveStartMiB() const { return std::max(0L, m_peakKiB - m_startKiB) / 1024.0; }
    double startMiB() const { return m_startKiB / 1024.0; }
    double longestGapMs() const { return m_longestGapNs / 1e6; }
    // "high-water mark" or "sampling": how the last peak was taken.
    const char* method() const { return m_highWaterMark ? "high-water mark" : "sampling every 1 ms"; }

private:
    void tick();
    void stopSampler();

    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_lastTickNs = 0;
    qint64 m_longestGapNs = 0;
    long m_startKiB = 0;
    long m_peakKiB = 0;
    bool m_highWaterMark = false;
    std::thread m_sampler;
    std::atomic<bool> m_sampling{false};
    std::atomic<long> m_sampledPeakKiB{0};
};
