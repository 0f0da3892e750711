#include "CGroupBox.h"

#include <utilsDll/logger.h>

#include <QMouseEvent>

namespace {
constexpr int foldedHeight = 33;
// Releases at this height or above toggle the box.
constexpr int titleStripBottom = 23;
} // namespace

CGroupBox::CGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    ZYX_TRACE();
    connect(this, &QGroupBox::toggled, this, &CGroupBox::onToggled);
    setChecked(false);
    // A new box starts folded, checkable or not.
    onToggled(false);
}

void CGroupBox::onToggled(bool on)
{
    ZYX_TRACE();
    setMaximumHeight(on ? QWIDGETSIZE_MAX : foldedHeight);
}

void CGroupBox::showEvent(QShowEvent* event)
{
    // A box made checkable after construction shows checked without a toggle: open it to match.
    onToggled(isChecked());
    QGroupBox::showEvent(event);
}

void CGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->pos().y() <= titleStripBottom) {
        setChecked(!isChecked());
        return;
    }
    QGroupBox::mouseReleaseEvent(event);
}
