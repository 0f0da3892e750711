/*
 * Offers the zoom as a horizontal slider whose upper end is fixed and whose lower end and steps
 * follow the controller.
 */
#include "ZoomSlider.h"

#include "ZoomController.h"

#include <QSignalBlocker>

CZoomSlider::CZoomSlider(QWidget* parent)
    : QSlider(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("zoomSlider"));
    setFixedSize(121, 16);
    setFocusPolicy(Qt::StrongFocus);
    setPageStep(10);
    setOrientation(Qt::Horizontal);
    setRange(24, CZoomController::maximumZoom);
    setToolTip(tr("Change zoom"));
    setValue(0);
}

void CZoomSlider::onZoomChanged(int zoom)
{
    const QSignalBlocker blocker(this);
    setValue(zoom);
}

void CZoomSlider::onMinZoomChanged()
{
    setMinimum(CZoomController::instance()->minZoom());
    // Whole-number division: a range of 30 to 200 gives 170 / 20, a step of 8.
    const int step = (maximum() - minimum()) / 20;
    setSingleStep(step);
    setPageStep(step);
}
