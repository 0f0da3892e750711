/*
 * Wraps a horizontal slider whose value is written to the settings store on each change and passed
 * on through valueChanged(). The stored value is read once, while the widget is built, and the
 * tooltip follows the value as a percentage. An event filter on the inner slider turns a double
 * click into a return to the default.
 */
#include "CropOverlayOpacitySlider.h"

#include "utilsDll/settings.h"
#include "utilsDll/shownNumbers.h"
#include "utilsDll/storedNumber.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

const QString kOpacityKey = QStringLiteral("CropOverlayOpacity");
const int kDefaultOpacity = 100;
const int kLeastOpacity = 0;
const int kMostOpacity = 255;

} // namespace

CropOverlayOpacitySlider::CropOverlayOpacitySlider(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(111);
    d.slider = new QSlider(Qt::Horizontal, this);
    d.slider->setRange(kLeastOpacity, kMostOpacity);
    // Set after the range, which would otherwise clamp it, and before the connection, so that
    // loading does not write the value back.
    d.slider->setValue(savedOpacity());
    d.slider->setTickPosition(QSlider::NoTicks);
    d.slider->setTickInterval(0);
    d.slider->installEventFilter(this);
    d.slider->setToolTip(percentText());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d.slider);
    connect(d.slider.data(), &QSlider::valueChanged, this, &CropOverlayOpacitySlider::onValueChanged);
}

int CropOverlayOpacitySlider::savedOpacity()
{
    return ZYX_zox2::readStoredNumber(kOpacityKey, kLeastOpacity, kMostOpacity, kDefaultOpacity);
}

QString CropOverlayOpacitySlider::percentText() const
{
    if (!d.slider)
        return QString();
    // The fraction is cut off: 100 of 255 shows as 39, and only 255 shows as 100.
    const int percent = int(float(d.slider->value() * 100) / 255.0f);
    return QLatin1Char(' ') + ZYX_zox2::shownPercent(percent) + QLatin1Char(' ');
}

void CropOverlayOpacitySlider::setValue(int value)
{
    if (d.slider)
        d.slider->setValue(value);
}

int CropOverlayOpacitySlider::value() const
{
    return d.slider ? d.slider->value() : kDefaultOpacity;
}

void CropOverlayOpacitySlider::onValueChanged(int value)
{
    d.slider->setToolTip(percentText());
    ZYX_zox2::setSettingsValue(kOpacityKey, value);
    emit valueChanged(value);
}

bool CropOverlayOpacitySlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d.slider && event->type() == QEvent::MouseButtonDblClick) {
        d.slider->setValue(kDefaultOpacity);
        // A value already at 100 still goes to the store.
        ZYX_zox2::setSettingsValue(kOpacityKey, kDefaultOpacity);
        // Consumed, so the slider does not also treat the double click as a press on its track.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
