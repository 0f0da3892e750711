#include "caseMeter.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace {

// A "Vm...:" line of /proc/self/status, in KiB; 0 when it is missing.
long statusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(key) + ':';
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// Sets the peak resident memory back to the present one; false where the kernel refuses.
bool resetHighWaterMark()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

} // namespace

CCaseMeter::CCaseMeter()
{
    m_ticks.setTimerType(Qt::PreciseTimer);
    m_ticks.setInterval(10);
    connect(&m_ticks, &QTimer::timeout, this, &CCaseMeter::tick);
}

CCaseMeter::~CCaseMeter()
{
    stopSampler();
}

void CCaseMeter::start()
{
    m_highWaterMark = resetHighWaterMark();
    m_startKiB = statusKiB("VmRSS");
    if (!m_highWaterMark) {
        m_sampledPeakKiB = m_startKiB;
        m_sampling = true;
        m_sampler = std::thread([this] {
            while (m_sampling) {
                const long now = statusKiB("VmRSS");
                long seen = m_sampledPeakKiB;
                while (now > seen && !m_sampledPeakKiB.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    m_longestGapNs = 0;
    m_clock.start();
    m_lastTickNs = 0;
    m_ticks.start();
}

void CCaseMeter::stop()
{
    tick(); // a case that ends while the GUI thread is held counts that time too
    m_ticks.stop();
    stopSampler();
    m_peakKiB = m_highWaterMark ? statusKiB("VmHWM") : long(m_sampledPeakKiB);
}

void CCaseMeter::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_longestGapNs = std::max(m_longestGapNs, now - m_lastTickNs);
    m_lastTickNs = now;
}

void CCaseMeter::stopSampler()
{
    m_sampling = false;
    if (m_sampler.joinable())
        m_sampler.join();
}
