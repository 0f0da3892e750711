// Point mapping between the opened image and the initial and result outputs.
#include "CProcessEngine.h"


#include <ZyxCorrectionEngine/Target.h>

#include <mutex>

namespace {

// Names of the two coordinate spaces handed to the target; forward mapping runs from the first to
// the second.
const char* const kInputSpace = "InputImage";
const char* const kOutputSpace = "OutputImage";

} // namespace

// Maps points through one stage, between the opened image and that stage's output. The filter
// decides which corrections take part; StageAll leaves the parameters whole.
QVector<QPointF> CProcessEngine::projectStage(bool initialStage, const QVector<QPointF>& points, bool forward,
                                              int filter, const CorrectionTypesMask& corrections)
{
    // The result stage sees the keystoning points as the result preview does; preparing takes the
    // query mutex itself, so it happens before the stage locks it.
    Zyx::Dictionary parameters = initialStage ? m_initialDictionary : prepareDictionary(m_currentDictionary, nullptr);
    if (filter == StageExcluding)
        parameters = removeCorrectionsFromDictionary(parameters, corrections);
    else if (filter == StageOnly)
        parameters = extractCorrectionsFromDictionary(parameters, corrections);

    // Targets of the mapping's own: the tools and the views map points on every move and press, also while
    // a render of a large picture holds the preview targets.
    std::lock_guard<std::mutex> lock(m_queryMutex);
    // Each stage has its own target, so a mapping that crosses both stages does not keep swapping
    // the parameters of a single one. Without a target the points come back unmapped.
    Zyx::Target* target = reusedTarget(initialStage ? m_initialMappingTarget : m_resultMappingTarget, parameters);
    if (!target)
        return points;
    QVector<QPointF> mapped;
    mapped.reserve(points.size());
    const char* from = forward ? kInputSpace : kOutputSpace;
    const char* to = forward ? kOutputSpace : kInputSpace;
    for (const QPointF& point : points) {
        // x and y start as the point itself, so they hold defined values whatever the call writes.
        // Coordinates pass through float, which keeps about seven digits: 16777217 becomes
        // 16777216.
        float x = float(point.x()), y = float(point.y());
        target->ProjectPointCoordinates(0, from, to, float(point.x()), float(point.y()), x, y);
        mapped.append(QPointF(x, y));
    }
    return mapped;
}

// The opened image is the common ground between the two outputs. InitialToResult first maps the
// points back through the initial stage, then forward through the result stage, with the same
// filter on both. The inner call has released the query mutex before the outer one locks it.
QVector<QPointF> CProcessEngine::mapPointsFiltered(const QVector<QPointF>& points, int mode, int filter,
                                                   const CorrectionTypesMask& corrections)
{
    switch (mode) {
    case PointMappingMode::InitialToResult:
        return projectStage(false, projectStage(true, points, false, filter, corrections), true, filter, corrections);
    case PointMappingMode::ResultToInitial:
        return projectStage(true, projectStage(false, points, false, filter, corrections), true, filter, corrections);
    case PointMappingMode::InitialToInput:
        return projectStage(true, points, false, filter, corrections);
    case PointMappingMode::InputToInitial:
        return projectStage(true, points, true, filter, corrections);
    case PointMappingMode::ResultToInput:
        return projectStage(false, points, false, filter, corrections);
    case PointMappingMode::InputToResult:
        return projectStage(false, points, true, filter, corrections);
    default:
        // An unknown mode leaves the points as they are.
        return points;
    }
}

QVector<QPointF> CProcessEngine::mapPoints(QVector<QPointF> points, int mode)
{
    // The mask is empty because StageAll does not read it.
    return mapPointsFiltered(points, mode, StageAll, CorrectionTypesMask());
}

QVector<QPointF> CProcessEngine::mapPointsExcluding(QVector<QPointF> points, int mode,
                                                    const CorrectionTypesMask& corrections)
{
    return mapPointsFiltered(points, mode, StageExcluding, corrections);
}

QVector<QPointF> CProcessEngine::mapPointsOnly(QVector<QPointF> points, int mode,
                                               const CorrectionTypesMask& corrections)
{
    return mapPointsFiltered(points, mode, StageOnly, corrections);
}

QPointF CProcessEngine::mapPoint(QPointF point, int mode)
{
    // The single-point forms wrap the point in a list of one; value(0) would give a default point
    // instead of failing if the list came back empty.
    return mapPoints(QVector<QPointF>{point}, mode).value(0);
}

QPointF CProcessEngine::mapPointExcluding(QPointF point, int mode, const CorrectionTypesMask& corrections)
{
    return mapPointsExcluding(QVector<QPointF>{point}, mode, corrections).value(0);
}

QPointF CProcessEngine::mapPointOnly(QPointF point, int mode, const CorrectionTypesMask& corrections)
{
    return mapPointsOnly(QVector<QPointF>{point}, mode, corrections).value(0);
}
