#include "viewResources.h"

#include <QStringList>

static void initViewArtwork()
{
    Q_INIT_RESOURCE(viewArtwork);
}

void ensureViewResources()
{
    static const bool done = (initViewArtwork(), true);
    Q_UNUSED(done);
}

QList<QPixmap> previewShadowPixmaps()
{
    ensureViewResources();
    static const QStringList names = {"left-top", "left", "left-bottom", "bottom",
                                      "right-bottom", "right", "right-top", "top"};
    QList<QPixmap> pixmaps;
    for (const QString& name : names)
        pixmaps.append(QPixmap(QStringLiteral(":/icons/previewShadow/preview-shadow-%1.png").arg(name)));
    return pixmaps;
}
