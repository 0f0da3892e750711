/*
 * Paints a centred, wrapped hint over a widget, in a grey derived from the stored scene
 * background. It appears only in application mode 1, while no picture is loaded or the preview is
 * empty.
 */
#include "StartTextDrawer.h"

#include "applicationInterface.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/storedNumber.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

void CStartTextDrawer::draw(QPaintEvent* event, QWidget* device, bool previewEmpty, bool pictureLoaded)
{
    auto* application = dynamic_cast<IApplicationInterface*>(QCoreApplication::instance());
    if (!application || application->applicationMode() != 1 || (pictureLoaded && !previewEmpty))
        return;
    paintText(device);
    // The event is optional; without one the text is still painted.
    if (event)
        event->accept();
}

void CStartTextDrawer::paintText(QWidget* device)
{
    QPainter painter(device);
    painter.setClipRect(QRect(0, 0, device->width(), device->height()), Qt::ReplaceClip);
    const int value = ZYX_zox2::readStoredNumber(g_sceneBackgroundColor, ZYX_zox2::g_backgroundGreyField);
    // The shift keeps the text apart from the background, and the modulo wraps bright values to
    // dark ones: 200 gives 308 % 255 = 53.
    const int grey = (value + 108) % 255;
    painter.setFont(QFont(QStringLiteral("Lucida Grande"), 23));
    painter.setPen(QPen(QColor(grey, grey, grey, 255)));
    painter.drawText(device->rect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                     QCoreApplication::translate("CStartTextDrawer", "Drag & drop picture here to start editing"));
}
