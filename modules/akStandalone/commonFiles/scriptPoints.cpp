/*
 * Turns an object name into a scene item, moves that item, and turns fractions of an image's size
 * into pixels. The lookup is by concrete type and object name, and the mover tests the same two
 * types, so whatever findScriptPoint returns, moveScriptPoint can move. Nothing is kept between
 * calls.
 */
#include "scriptPoints.h"

#include "CropGraphicsItems.h"
#include "RectangleNode.h"

#include <QGraphicsScene>

#include <cmath>
#include <limits>

namespace {

template <class Item>
Item* itemNamed(const QList<QGraphicsItem*>& items, const QString& name)
{
    for (QGraphicsItem* item : items) {
        auto* found = dynamic_cast<Item*>(item);
        if (found && found->objectName() == name)
            return found;
    }
    return nullptr;
}

bool roundedProduct(int size, float fraction, int* result)
{
    const float product = float(size) * fraction;
    // float(INT_MAX) rounds up to 2147483648, so equality is refused too; the next float below,
    // 2147483520, still fits an int.
    if (!std::isfinite(product) || std::fabs(product) >= float(std::numeric_limits<int>::max()))
        return false;
    *result = int(std::lround(product));
    return true;
}

} // namespace

QGraphicsItem* findScriptPoint(const QString& name, QGraphicsScene* initialScene, QGraphicsScene* resultScene)
{
    QGraphicsScene* scene = name.startsWith(QLatin1String("After")) ? resultScene : initialScene;
    if (!scene)
        return nullptr;
    const QList<QGraphicsItem*> items = scene->items();
    if (CRectangleNode* node = itemNamed<CRectangleNode>(items, name))
        return node;
    QList<QGraphicsItem*> withResult = items;
    // The initial scene's items stay in front, so its crop handle wins over a namesake in the
    // result scene. An "After" name searches the result scene alone.
    if (scene != resultScene && resultScene)
        withResult += resultScene->items();
    return itemNamed<CCropPoint>(withResult, name);
}

bool moveScriptPoint(QGraphicsItem* item, const QPointF& point)
{
    const QPointF before = item ? item->pos() : QPointF();
    if (auto* node = dynamic_cast<CRectangleNode*>(item))
        node->setPosFromScript(point);
    else if (auto* handle = dynamic_cast<CCropPoint*>(item))
        handle->setPosFromScript(point);
    else
        return false;
    // The item's own rules may keep it where it was (a scene without a picture, a handle at its limit):
    // the script learns whether it moved, or already stood at the point.
    return item->pos() != before || item->pos() == point;
}

bool fractionsToPixels(int width, int height, float x, float y, QPoint* pixels)
{
    int px = 0;
    int py = 0;
    // Both products are checked before *pixels is touched, so a failure leaves it as it was.
    if (!roundedProduct(width, x, &px) || !roundedProduct(height, y, &py))
        return false;
    *pixels = QPoint(px, py);
    return true;
}
