#pragma once
// The eight preview-shadow pieces of the shared library's artwork, in the order the shadow painter takes them.

#include <QList>
#include <QPixmap>

QList<QPixmap> previewShadowPixmaps();
