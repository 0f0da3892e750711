/*
 * Keeps one pair of scroll fractions per view in a process-wide map; storing a pair moves nothing
 * until onUpdateViewPosition pushes every pair to its view.
 */
#include "PositionController.h"

#include "IViewInterface.h"

#include <memory>

CPositionController* CPositionController::instance()
{
    static const std::shared_ptr<CPositionController> controller(new CPositionController);
    return controller.get();
}

void CPositionController::addView(IViewInterface* view)
{
    m_positions[view] = QPointF(0.5, 0.5);
}

void CPositionController::setViewPosition(IViewInterface* view, double x, double y)
{
    m_positions[view] = QPointF(x, y);
}

QPointF CPositionController::viewPosition(IViewInterface* view)
{
    return m_positions[view];
}

void CPositionController::onUpdateViewPosition()
{
    // Each key is dereferenced, so a view must leave the map before it dies.
    for (auto it = m_positions.cbegin(); it != m_positions.cend(); ++it)
        it.key()->changePreviewPosition(it.value().x(), it.value().y());
}
