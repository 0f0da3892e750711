// Parameter changes and the processing trigger.
#include "CEutils.h"
#include "CPETaskManager.h"
#include "CProcessEngine.h"
#include "EnginePoolTask.h"
#include "EngineStateFormat.h"
#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

#include <QMap>

#include <cstring>

namespace {

// Collects a dictionary's entries into a map ordered by QString.
class CustomApplier : public Zyx::Dictionary::Applier
{
public:
    bool Apply(const std::string& key, const Zyx::Value& value) override
    {
        // The size is passed along because a std::string may hold zero bytes, at which a plain
        // char pointer would end the key.
        m_map.insert(QString::fromUtf8(key.data(), int(key.size())), value);
        return true;
    }
    QMap<QString, Zyx::Value> m_map;
};

} // namespace

// The five setters share one rule: store and process only when the stored value differs.
void CProcessEngine::storeChangedProperty(const std::string& key, const Zyx::Value& value, bool adjust)
{
    // The value goes in first because the adjustment works on m_currentDictionary, and the signal
    // goes out last so that a listener reading the parameters finds them adjusted. It is emitted
    // without a loaded picture too, since the result of arming is ignored.
    m_currentDictionary.SetValueForKey(key, value);
    queueLoResTask(false);
    if (adjust)
        adjustCurrentDictionary();
    processChange();
    emit ceParamsChanged();
}

void CProcessEngine::onCEPropertyIntChanged(const QString& propertyName, int val)
{
    ZYX_TRACE();
    const std::string key = ceKey(propertyName);
    // The held value is what gets compared: if a range ends at 100 and 100 is stored, a request
    // for 150 is held to 100 and causes no work.
    const Zyx::Value held = heldToDeclaredRange(key, Zyx::Value(val));
    const Zyx::Value stored = m_currentDictionary.GetValueForKey(key);
    if (stored.IsValid() && stored.AsInt() == held.AsInt())
        return;
    storeChangedProperty(key, held, false);
}

void CProcessEngine::onCEPropertyFloatChanged(const QString& propertyName, float val)
{
    ZYX_TRACE();
    const std::string key = ceKey(propertyName);
    const Zyx::Value stored = m_currentDictionary.GetValueForKey(key);
    // Widening a float is exact, so the same float sent twice compares equal: 0.1f becomes about
    // 0.1000000015 and matches itself, though not a stored double 0.1.
    const double widened = heldToDeclaredRange(key, Zyx::Value(double(val))).AsDouble();
    // Exact comparison: NaN on either side always differs.
    if (stored.IsValid() && stored.AsDouble() == widened)
        return;
    storeChangedProperty(key, Zyx::Value(widened), false);
}

void CProcessEngine::onCEPropertyStringChanged(const QString& propertyName, const QString& val)
{
    ZYX_TRACE();
    const std::string key = ceKey(propertyName);
    const std::string text = ceKey(val);
    const Zyx::Value stored = m_currentDictionary.GetValueForKey(key);
    if (stored.IsValid() && text.compare(stored.AsCStr()) == 0)
        return;
    storeChangedProperty(key, Zyx::Value(text), true);
}

void CProcessEngine::onCEPropertyBoolChanged(const QString& propertyName, bool val)
{
    ZYX_TRACE();
    const std::string key = ceKey(propertyName);
    const Zyx::Value stored = m_currentDictionary.GetValueForKey(key);
    if (stored.IsValid() && stored.AsBool() == val)
        return;
    // Switches and texts have the dictionary adjusted after the store; numbers and arrays skip
    // that step.
    storeChangedProperty(key, Zyx::Value(val), true);
}

void CProcessEngine::onCEPropertyValueArrayChanged(const QString& propertyName, const Zyx::ValueArray& array)
{
    ZYX_TRACE();
    const std::string key = ceKey(propertyName);
    const Zyx::Value stored = m_currentDictionary.GetValueForKey(key);
    if (stored.IsValid() && stored.AsValueArray() == array)
        return;
    storeChangedProperty(key, Zyx::Value(array), false);
}

// Takes the entry out and does no more: no task is queued, the timer is not armed and
// ceParamsChanged is not emitted, so a caller that wants new previews requests them itself.
void CProcessEngine::removeCEProperty(const QString& propertyName)
{
    ZYX_TRACE();
    m_currentDictionary.RemoveValueForKey(ceKey(propertyName));
}

// Queues both previews without comparing anything, for callers that need a render although no
// parameter differs. ceParamsChanged is not emitted.
void CProcessEngine::forceProcessImage()
{
    ZYX_TRACE();
    queueLoResTask(false);
    queueLoResTask(true);
    adjustCurrentDictionary();
    processChange();
}

bool CProcessEngine::addCEDictionaryParameters(Zyx::Dictionary dictionary)
{
    ZYX_TRACE();
    // Held before the comparison, so that an out-of-range entry is compared in the form in which
    // it would be stored.
    dictionary = heldToDeclaredRanges(std::move(dictionary));
    CustomApplier incoming;
    dictionary.Apply(incoming);
    CustomApplier current;
    m_currentDictionary.Apply(current);

    bool changed = false;
    // Only incoming keys are looked at, and the first difference ends the loop. With A=1 and B=2
    // stored, an incoming A=1 alone changes nothing, because the merge below would leave B in
    // place.
    for (auto it = incoming.m_map.constBegin(); it != incoming.m_map.constEnd() && !changed; ++it) {
        auto stored = current.m_map.constFind(it.key());
        changed = stored == current.m_map.constEnd() || stored.value() != it.value();
    }
    if (!changed)
        return false;

    m_currentDictionary.AddEntriesFromDictionary(dictionary);
    queueLoResTask(false);
    adjustCurrentDictionary();
    processChange();
    emit ceParamsChanged();
    // False has two meanings: nothing differed, or the entries were stored while no picture is
    // loaded.
    return isPictureLoaded();
}

void CProcessEngine::setNormolizedKeystoningPointsOnOriginalImage(QVector<QPointF> points)
{
    ZYX_TRACE();
    if (points.size() == m_normalisedKeystoningPoints.size()) {
        bool equal = true;
        // A NaN coordinate fails this test and so counts as a change; two empty lists count as
        // equal.
        for (int i = 0; i < points.size() && equal; ++i)
            equal = qAbs(points.at(i).x() - m_normalisedKeystoningPoints.at(i).x()) <= 1e-12
                && qAbs(points.at(i).y() - m_normalisedKeystoningPoints.at(i).y()) <= 1e-12;
        if (equal)
            return;
    }
    for (const QPointF& point : points)
        ZYX_ASSERT(point.x() >= 0.0 && point.x() <= 1.0 && point.y() >= 0.0 && point.y() <= 1.0);
    m_normalisedKeystoningPoints = points;
    queueLoResTask(false);
    adjustCurrentDictionary();
    processChange();
    emit ceParamsChanged();
}

QVector<QPointF> CProcessEngine::getNormolizedKeystoningPointsOnOriginalImage()
{
    return m_normalisedKeystoningPoints;
}

// Skips the pause only while a fresh image still waits for its first preview or tile. Later
// requests are gathered by the pause, and any parameter change ends the fresh state through
// processChange.
bool CProcessEngine::processImage()
{
    return armProcessing(m_freshImage && (m_firstPreviewPending || m_firstTilePending));
}

// Gives the whole interval the timer was started with, not the time left: 0 for immediate work, -1
// when nothing is armed.
int CProcessEngine::armedProcessingWait() const
{
    return m_processingTimer.isActive() ? m_processingTimer.interval() : -1;
}

bool CProcessEngine::processCommandNow()
{
    return armProcessing(true);
}

// Starts the timer and leaves the work to its timeout, so no task is started inside this call. The
// rotation entries are updated even when no picture is loaded and false is returned.
bool CProcessEngine::armProcessing(bool now)
{
    updateOutputRotationEntries();
    if (!isPictureLoaded())
        return false;
    // A new request starts the pause again; what waited is no longer due before it has passed. Input
    // can put the work off only so far: the pause ends at most kLongestProcessingWaitMs after the request
    // that began the wait, however many follow it.
    m_tasksDue = false;
    if (now) {
        m_processingWait.invalidate();
        m_processingTimer.start(0);
        return true;
    }
    // The clock keeps running while the timer is active, so a burst of requests is measured from
    // its first one. An immediate request leaves the clock invalid, and the next paused one starts
    // it afresh.
    if (!m_processingTimer.isActive() || !m_processingWait.isValid())
        m_processingWait.start();
    // With 30 ms left and a longer pause, the timer gets 30; once the limit has passed, the
    // negative rest is clamped to 0.
    const qint64 left = kLongestProcessingWaitMs - m_processingWait.elapsed();
    m_processingTimer.start(int(std::clamp<qint64>(left, 0, kProcessingPauseMs)));
    return true;
}

// The fresh flag must fall before processImage reads it, or a dragged slider would skip the pause.
void CProcessEngine::processChange()
{
    m_freshImage = false;
    processImage();
}

void CProcessEngine::doProcessImage()
{
    ZYX_TRACE();
    // The wait has ended: the next request begins another.
    m_processingWait.invalidate();
    if (!isPictureLoaded())
        return;
    // One task at a time, whatever the pool's size: the running task's end starts the next one.
    if (isProcessingActive()) {
        // Nothing is taken from the queue here; onTaskEnded sees the flag and arms the timer
        // again.
        m_tasksDue = true;
        return;
    }
    // No task runs: the full pixels of the opened file take the place of its coarse ones now.
    if (m_openStage.isFullImageDue() && !putFullImageInPlace())
        return;
    // The points live apart from the dictionaries and enter only task dictionaries.
    ZYX_ASSERT(!m_initialDictionary.GetValueForKey(Zyx::Keys::kKeystoningPoints).IsValid());
    ZYX_ASSERT(!m_currentDictionary.GetValueForKey(Zyx::Keys::kKeystoningPoints).IsValid());
    m_currentDictionary.SetValueForKey(Zyx::Keys::kKeystoningKeepOriginalSize, Zyx::Value(false));

    bool more = false;
    if (QRunnable* task = m_taskManager->getTaskToProcessAndRemoveIt(more, isFullImagePending()))
        m_poolTask->start(task);
    // Remembers whether the manager reported further work, which onTaskEnded then starts without a
    // new request.
    m_tasksDue = more;
}

// An active timer is left alone: restarting it at 0 would cut short the pause of a newer request.
void CProcessEngine::onTaskEnded()
{
    if (m_tasksDue && !m_processingTimer.isActive())
        m_processingTimer.start(0);
}

// Answers true as soon as a difference is found or the states cannot be compared. Differing
// initial dictionaries alone do not count; they only have to be present.
bool CProcessEngine::isImageProcessingNeeded(QByteArray oldProcessEngineState, QByteArray newProcessEngineState)
{
    ZYX_TRACE();
    auto complete = [](const EngineStateRecord& state) {
        return state.hasInitial && state.hasResult && state.hasRotation;
    };
    // A state that does not read back cannot be compared: process to be safe.
    EngineStateRecord before;
    const bool beforeRead = readEngineState(oldProcessEngineState, before);
    ZYX_ASSERT(beforeRead);
    if (!beforeRead || !complete(before))
        return true;
    EngineStateRecord after;
    const bool afterRead = readEngineState(newProcessEngineState, after);
    ZYX_ASSERT(afterRead);
    // Equal counts are settled before the loop, which uses one index for both lists.
    if (!afterRead || before.keystoningPoints.size() != after.keystoningPoints.size())
        return true;
    for (int i = 0; i < before.keystoningPoints.size(); ++i) {
        if (qAbs(before.keystoningPoints.at(i).x() - after.keystoningPoints.at(i).x()) > 1e-12
            || qAbs(before.keystoningPoints.at(i).y() - after.keystoningPoints.at(i).y()) > 1e-12)
            return true;
    }
    if (!complete(after))
        return true;
    if (before.result != after.result)
        return true;
    return before.rotation != after.rotation;
}
