/*
 * Loads the eight pieces counterclockwise from the top-left corner; a missing resource gives a
 * null pixmap, so later positions stay put.
 */
#include "viewResources.h"

#include <QStringList>

QList<QPixmap> previewShadowPixmaps()
{
    static const QStringList names = {"left-top", "left", "left-bottom", "bottom",
                                      "right-bottom", "right", "right-top", "top"};
    QList<QPixmap> pixmaps;
    for (const QString& name : names)
        pixmaps.append(QPixmap(QStringLiteral(":/icons/previewShadow/preview-shadow-%1.png").arg(name)));
    return pixmaps;
}
