#include "ZoomController.h"

#include <QtGlobal>

#include <memory>

CZoomController* CZoomController::instance()
{
    static const std::unique_ptr<CZoomController> controller(new CZoomController);
    return controller.get();
}

CZoomController::CZoomController()
    : QObject(nullptr)
{
}

void CZoomController::onZoomChanged(int zoom)
{
    const int applied = qBound(m_minZoom, zoom, int(maximumZoom));
    if (applied == m_currentZoom)
        return;
    m_currentZoom = applied;
    emit zoomChanged(m_currentZoom);
}
