#pragma once
// How automation scripts name and move the draggable points of the scenes: the perspective tools'
// handles and the crop handles, found by object name.

#include <QPoint>
#include <QString>

class QGraphicsItem;
class QGraphicsScene;

// The item a script means: a perspective handle of the result scene for a name beginning with
// "After", else of the initial scene; failing that a crop handle of that scene and then of the result
// scene. Null when no item bears the name. A perspective handle wins over a crop handle of the same name.
QGraphicsItem* findScriptPoint(const QString& name, QGraphicsScene* initialScene, QGraphicsScene* resultScene);
// Moves the item found above to the scene point through its own script move; true when the item moved or
// already stood at the point, false for null.
bool moveScriptPoint(QGraphicsItem* item, const QPointF& point);
// Fractions of an image's width and height as pixels, each rounded half away from zero; false when a
// product is no finite number that fits an int.
bool fractionsToPixels(int width, int height, float x, float y, QPoint* pixels);
