// The passive items around the crop rectangle: the mask, the size label and the grid lines.
#include "CropGraphicsItems.h"

#include "CropGeometry.h"
#include "stateMapBytes.h"

#include "utilsDll/imageSizeText.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QRegion>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

const QString kShowImageSizeKey = QStringLiteral("showImageSize");

// Rounded to the nearest integer, halves upward.
int nearestInteger(double v)
{
    // A plain cast would cut towards zero: -1.7 has to become -2, but int(-1.7 + 0.5) is -1.
    return int(std::floor(v + 0.5));
}

QRect roundedRect(const QRectF& r)
{
    // Size is rounded apart from position, so the same size gives the same pixels wherever the
    // rectangle lies.
    return QRect(nearestInteger(r.x()), nearestInteger(r.y()), nearestInteger(r.width()), nearestInteger(r.height()));
}

bool showImageSize()
{
    return ZYX_zox2::getSettingsChoice(kShowImageSizeKey, true);
}

// The state of a mask or label: rectangle and position as fractions of the scene.
QByteArray proportionalState(const QGraphicsItem& item, const QRectF& cropRect)
{
    // Fractions let the state be restored on a scene of another size: x = 200 in a scene 1000 wide
    // is stored as 0.2 and comes back as 100 in one 500 wide. The item must be in a scene whose
    // sides are not zero.
    QVariantMap map;
    const QGraphicsScene* scene = item.scene();
    ZYX_ASSERT(scene);
    const QRectF s = scene ? scene->sceneRect() : QRectF();
    ZYX_ASSERT(s.width() != 0 && s.height() != 0);
    map.insert(QStringLiteral("rect"), QRectF(cropRect.x() / s.width(), cropRect.y() / s.height(),
                                              cropRect.width() / s.width(), cropRect.height() / s.height()));
    map.insert(QStringLiteral("pos"), QPointF(item.x() / s.width(), item.y() / s.height()));
    map.insert(QStringLiteral("visible"), item.isVisible());
    return stateMapToBytes(map);
}

// The inverse of the division in proportionalState().
QRectF scaled(const QRectF& r, const QRectF& s)
{
    return QRectF(r.x() * s.width(), r.y() * s.height(), r.width() * s.width(), r.height() * s.height());
}

QPointF scaled(const QPointF& p, const QRectF& s)
{
    return QPointF(p.x() * s.width(), p.y() * s.height());
}

} // namespace

// ---- Mask ----

CCropOverlayRect::CCropOverlayRect(const QString& name, QGraphicsItem* parent)
    : QGraphicsRectItem(parent)
    , m_name(name)
{
    // Lower than the size label's 600, which keeps the label above the mask when both have the
    // same parent.
    setZValue(500);
}

void CCropOverlayRect::onCropRectChanged(QRectF rect)
{
    // The item's own rectangle spans the whole scene; the crop is kept apart in m_cropRect, as the
    // hole that paint() leaves open.
    if (scene())
        setRect(scene()->sceneRect());
    m_cropRect = rect;
}

void CCropOverlayRect::setBackgroundOpacity(int value)
{
    // The value works inversely to the alpha: 100 gives 155, 255 gives a fully transparent mask,
    // and 0 or less gives solid black.
    m_maskAlpha = value < 1 ? 255 : 255 - qMin(value, 255);
    update();
}

void CCropOverlayRect::sceneRectChanged()
{
    // The flag works once: it is cleared before hiding, so later scene changes leave the mask
    // alone until it is set again.
    if (!m_hideOnNextSceneRectChange)
        return;
    m_hideOnNextSceneRectChange = false;
    hide();
}

void CCropOverlayRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_cropRect.width() <= 0 || m_cropRect.height() <= 0 || !scene())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setClipping(true);
    const QRect s = roundedRect(scene()->sceneRect());
    // The mask reaches 2 units past the scene on each side, so rounding leaves no uncovered strip
    // at the edge, and the hole is 1 unit larger than the crop, which keeps the mask off its
    // border.
    const QRect outer(s.x() - 2, s.y() - 2, s.width() + 4, s.height() + 4);
    const QRect c = roundedRect(m_cropRect);
    const QRect hole(c.x() - 1, c.y() - 1, c.width() + 2, c.height() + 2);
    painter->setClipRegion(QRegion(outer).subtracted(QRegion(hole)), Qt::ReplaceClip);
    painter->fillRect(outer, QColor(0, 0, 0, m_maskAlpha));
    painter->restore();
}

QByteArray CCropOverlayRect::toByteArray() const
{
    return proportionalState(*this, m_cropRect);
}

void CCropOverlayRect::restoreState(const QByteArray& state)
{
    const QVariantMap map = stateMapFromBytes(state);
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    setRect(s);
    m_cropRect = scaled(map.value(QStringLiteral("rect")).toRectF(), s);
    const QRectF again = scene() ? scene()->sceneRect() : QRectF();
    // Resizing the mask must not have changed the scene, because the position below is scaled by
    // the size read before.
    ZYX_ASSERT(cropFuzzyEqualRect(again, s));
    setPos(scaled(map.value(QStringLiteral("pos")).toPointF(), s));
    setVisible(map.value(QStringLiteral("visible")).toBool());
}

// ---- Size label ----

CCropSizeLabel::CCropSizeLabel(QGraphicsItemGroup* group, const QString& name)
    : m_font(QStringLiteral("Lucida Sans Unicode"), 11)
    , m_name(name)
{
    group->addToGroup(this);
    setRect(0, 0, 70, 20);
    setZValue(600);
    // The label keeps its size on screen at any zoom. Its rectangle is therefore in view pixels
    // while its position is in scene units, and updatePosition() converts between the two.
    setFlags(ItemIgnoresTransformations);
    QPen pen(QColor(242, 242, 242));
    pen.setCosmetic(true);
    setPen(pen);
    setBrush(QBrush(QColor(242, 242, 242)));
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(2000);
    connect(&m_hideTimer, &QTimer::timeout, this, &CCropSizeLabel::onHideTimer);
    if (!showImageSize())
        hide();
}

QString CCropSizeLabel::text() const
{
    return ZYX_zox2::sizeToString(QSize(nearestInteger(m_cropRect.width()), nearestInteger(m_cropRect.height())));
}

void CCropSizeLabel::onCropRectChanged(QRectF rect)
{
    m_cropRect = rect;
    updateSize();
    updatePosition();
    showForAWhile();
}

void CCropSizeLabel::updateSize()
{
    // Ten pixels of padding around the text, and never narrower than 70: a text of 50 gives 70,
    // one of 90 gives 100.
    const int w = QFontMetrics(m_font).horizontalAdvance(text()) + 10;
    setRect(0, 0, w < 71 ? 70 : w, 20);
}

QPointF CCropSizeLabel::shownZoom() const
{
    QPointF zoom(1, 1);
    if (!scene())
        return zoom;
    // The zoom of the view the user sees the whole picture in: the loupe's, or a hidden view's of the same
    // scene, would put the label off that view's edge.
    QList<QGraphicsView*> views = scene()->views();
    views.erase(std::remove_if(views.begin(), views.end(), [](const QGraphicsView* view) { return isLoupeView(view); }),
                views.end());
    const bool anyShown =
        std::any_of(views.cbegin(), views.cend(), [](const QGraphicsView* view) { return view->isVisible(); });
    // Hidden views count only when none is shown, and the last one that qualifies wins. Mapping
    // (100, 100) and dividing by 100 reads the scale of both axes; with no view left it stays at
    // 1.
    for (const QGraphicsView* view : qAsConst(views)) {
        if (!anyShown || view->isVisible())
            zoom = view->transform().map(QPointF(100, 100)) / 100;
    }
    return zoom;
}

void CCropSizeLabel::updatePosition()
{
    // Remembered so that paint() and showForAWhile() can tell when the label was placed for
    // another zoom.
    m_placedForZoom = shownZoom();
    const double sx = m_placedForZoom.x();
    const double sy = m_placedForZoom.y();
    ZYX_ASSERT(sx != 0 && sy != 0);
    if (sx == 0 || sy == 0)
        return;
    // Ten screen pixels beyond the crop's right bottom corner; at a zoom of 0.5 that is 20 scene
    // units.
    QPointF position = QPointF(m_cropRect.right(), m_cropRect.bottom()) + QPointF(10 / sx, 10 / sy);
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    const double lw = rect().width();
    const double lh = rect().height();
    // Where the label would cross the scene's edge it moves inside the crop, each axis on its own.
    // For a width of 70 the shift is 10 - 90 = -80, so it ends 10 pixels short of the corner.
    const double dx = position.x() + lw / sx > s.width() ? -20 - lw : 0;
    const double dy = position.y() + lh / sy > s.height() ? -20 - lh : 0;
    position += QPointF(dx / sx, dy / sy);
    // The label sits in the module's group; positions are given in the scene.
    setPos(parentItem() ? parentItem()->mapFromScene(position) : position);
}

void CCropSizeLabel::showForAWhile()
{
    if (showImageSize()) {
        if (shownZoom() != m_placedForZoom)
            updatePosition();
        // Starting again gives the label its full two seconds after the latest change.
        m_hideTimer.stop();
        m_hideTimer.start();
        show();
    }
    if (isVisible())
        update();
}

void CCropSizeLabel::onHideTimer()
{
    hide();
}

void CCropSizeLabel::refreshUnits()
{
    // The size goes first, because the placement reads the label's width.
    updateSize();
    updatePosition();
}

void CCropSizeLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_cropRect.width() <= 0 || m_cropRect.height() <= 0)
        return;
    // Shown at a zoom it was not placed for: placed again once this paint is done.
    if (shownZoom() != m_placedForZoom)
        QTimer::singleShot(0, this, &CCropSizeLabel::refreshUnits);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen());
    painter->setBrush(brush());
    painter->drawRoundedRect(rect(), 10, 10, Qt::RelativeSize);
    painter->setPen(QColor(66, 66, 66));
    painter->setFont(m_font);
    painter->drawText(rect(), Qt::AlignCenter, text());
    painter->restore();
}

QByteArray CCropSizeLabel::toByteArray() const
{
    return proportionalState(*this, m_cropRect);
}

void CCropSizeLabel::restoreState(const QByteArray& state)
{
    ZYX_ASSERT(scene());
    const QVariantMap map = stateMapFromBytes(state);
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    m_cropRect = scaled(map.value(QStringLiteral("rect")).toRectF(), s);
    // The stored position is already in the parent's coordinates, so it needs no mapping from the
    // scene here.
    setPos(scaled(map.value(QStringLiteral("pos")).toPointF(), s));
    setVisible(map.value(QStringLiteral("visible")).toBool());
}

// ---- Grid lines ----

CLine::CLine()
{
    m_contrastPen.setColor(Qt::black);
    m_contrastPen.setCosmetic(true);
}

void CLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The line is mapped to device coordinates by hand and drawn without a transform, so zoom does
    // not affect the pens. The transform has to be read before the reset. Black goes down first
    // and shows wherever the line's own pen leaves gaps.
    const QTransform t = painter->worldTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->save();
    painter->resetTransform();
    const QLineF l = t.map(line());
    painter->setPen(m_contrastPen);
    painter->drawLine(l);
    painter->setPen(pen());
    painter->drawLine(l);
    painter->restore();
}
