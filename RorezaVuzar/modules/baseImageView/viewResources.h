#pragma once
// The image view's artwork (shadow pieces, cursors, processing frames, halo), generated at build time.

#include <QList>
#include <QPixmap>

// Registers the artwork resources once; every user calls it before opening a ":/icons/..." path.
void ensureViewResources();
// The eight preview-shadow pieces in the order the shadow painter takes them.
QList<QPixmap> previewShadowPixmaps();
