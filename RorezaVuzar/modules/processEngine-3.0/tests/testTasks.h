/*
 * Lets a test watch how the engine schedules tasks without depending on image work. The engine
 * calls processImage on a worker, where the task counts itself as running and may block on the
 * gate, and sendResult afterwards counts it as finished. The counters are shared by all instances
 * and nothing in the class resets them, so a test has to set them to zero before it counts.
 */
#pragma once

#include "CBaseProcessEngineTask.h"

#include <ZyxFramework/PixelData.h>

#include <QAtomicInt>
#include <QSemaphore>

// A task that does no pixel work: it can hold its worker until released, and counts how many tasks of its
// kind run at the same moment.
class CTestTask : public CBaseProcessEngineTask
{
    Q_OBJECT
public:
    static QAtomicInt running;
    static QAtomicInt mostAtOnce;
    static QAtomicInt finished;

    CTestTask(CProcessEngine& engine, const QString& id, int priority, QSemaphore* gate = nullptr,
              int* discarded = nullptr)
        : CBaseProcessEngineTask(engine, 0, QRect())
        , m_priority(priority)
        , m_gate(gate)
        , m_discarded(discarded)
    {
        m_taskId = id;
    }

    int priority() const override { return m_priority; }
    void onDiscarded() override
    {
        // Counts into an int owned by the test, which must outlive the task.
        if (m_discarded)
            ++*m_discarded;
    }

protected:
    PixelDataPtr processImage(const Zyx::Dictionary&, int* width, int* height) override
    {
        const int now = running.fetchAndAddOrdered(1) + 1;
        int most = mostAtOnce.loadAcquire();
        // Raises the maximum without a lock: if another worker changed it in between, the exchange
        // fails, the new value is read and compared again. With now = 3 and a stored 2 that became
        // 4, the loop ends and 4 stays.
        while (now > most && !mostAtOnce.testAndSetOrdered(most, now))
            most = mostAtOnce.loadAcquire();
        // The task is already counted as running here, so tasks held at the gate show up in
        // mostAtOnce.
        if (m_gate)
            m_gate->acquire();
        running.fetchAndAddOrdered(-1);
        *width = 4;
        *height = 4;
        return PixelDataPtr(Zyx::PixelData::Create(pixelType(), pixelLayout(), 4, 4), Zyx::ObjectReleaser());
    }
    void sendResult(PixelDataPtr, const QSize&) override { finished.fetchAndAddOrdered(1); }
    Zyx::Dictionary getDictionary() override { return Zyx::Dictionary(); }
    Zyx::Target* getTarget(const Zyx::Dictionary&) override { return nullptr; }
    Zyx::SampleLayout pixelLayout() const override { return Zyx::kSampleLayoutInterleavedRGB; }
    Zyx::SampleType pixelType() const override { return Zyx::kSampleTypeUInt8; }

private:
    int m_priority;
    QSemaphore* m_gate;
    int* m_discarded;
};
