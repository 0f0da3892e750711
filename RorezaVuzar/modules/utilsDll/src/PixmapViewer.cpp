/*
 * Shows a pixmap, an optional text and an optional shadow in a widget. Setters store their value
 * in the private d object, and paintEvent() hands the contents rectangle to d->paint(), which
 * draws into the rectangle that pixmapRect() works out. The shadow uses that same rectangle but is
 * drawn on the parent widget, from an event filter installed there. The filter therefore has to
 * follow both the shadow setting and each change of parent.
 */
#include "utilsDll/PixmapViewer.h"

#include "utilsDll/GuiUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// A mandatory size counts once neither side is negative, so 0 x 0 is used as given; one negative
// side is enough to fall back to the pixmap's own size.
QSizeF CPixmapViewer::pimpl::referenceSize() const
{
    if (mandatoryPixmapSize.width() >= 0 && mandatoryPixmapSize.height() >= 0)
        return mandatoryPixmapSize;
    return pixmap.size();
}

// Fits the reference size into the container and centres it. A reference of 200 x 100 in a 100 x
// 100 container becomes 100 x 50 at y offset 25 with Qt::KeepAspectRatio; in 400 x 300 it stays
// 200 x 100 at offset (100, 100).
QRectF CPixmapViewer::pimpl::pixmapRect(const QRectF& container) const
{
    const QSizeF reference = referenceSize();
    qreal width = container.width();
    qreal height = container.height();
    // A container with a negative side, or with both sides 0, says nothing about the room, so the
    // reference size stands in for it.
    if (width < 0 || height < 0 || (width == 0 && height == 0)) {
        width = reference.width();
        height = reference.height();
    }
    if (aspectRatio == Qt::IgnoreAspectRatio || pixmap.isNull())
        return QRectF(container.x(), container.y(), width, height);
    QSizeF size = reference;
    // Never enlarged beyond the reference size.
    if (width <= reference.width() || height <= reference.height())
        size = reference.scaled(width, height, aspectRatio);
    return QRectF(container.x() + (width - size.width()) / 2, container.y() + (height - size.height()) / 2,
                  size.width(), size.height());
}

void CPixmapViewer::pimpl::paint(QPainter* painter, const QWidget* widget, const QRectF& container)
{
    if (!painter || !widget)
        return;
    const QRectF r = pixmapRect(container);
    if (!pixmap.isNull()) {
        QPixmap source = pixmap;
        if (!widget->isEnabled()) {
            // The greyed pixmap is made by the style at the first disabled paint and kept;
            // setPixmap() empties it so that it is made anew from the new pixmap.
            if (disabledPixmap.isNull()) {
                QStyleOption option;
                option.initFrom(widget);
                disabledPixmap = widget->style() ? widget->style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option)
                                                 : pixmap;
            }
            source = disabledPixmap;
        }
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawPixmap(r, source, QRectF(source.rect()));
    }
    // Without a pixmap r is the whole container, so the text is then centred in the full contents
    // area.
    if (!text.isEmpty()) {
        const QPen previous = painter->pen();
        painter->setPen(widget->palette().color(QPalette::Text));
        painter->drawText(r, Qt::AlignCenter, text);
        painter->setPen(previous);
    }
}

CPixmapViewer::CPixmapViewer(QWidget* parent)
    : QWidget(parent)
    , d(new pimpl)
{
    if (parent && d->showShadow)
        parent->installEventFilter(this);
}

CPixmapViewer::~CPixmapViewer()
{
    delete d;
}

bool CPixmapViewer::showShadow() const { return d->showShadow; }
Qt::AspectRatioMode CPixmapViewer::aspectRatio() const { return d->aspectRatio; }
QPixmap CPixmapViewer::pixmap() const { return d->pixmap; }
QSize CPixmapViewer::mandatoryPixmapSize() const { return d->mandatoryPixmapSize; }
QString CPixmapViewer::text() const { return d->text; }

void CPixmapViewer::setShowShadow(bool show)
{
    if (show == d->showShadow)
        return;
    d->showShadow = show;
    if (QWidget* parent = parentWidget()) {
        if (show)
            parent->installEventFilter(this);
        else
            parent->removeEventFilter(this);
        parent->update();
    }
}

void CPixmapViewer::setAspectRatio(Qt::AspectRatioMode mode)
{
    if (mode == d->aspectRatio)
        return;
    d->aspectRatio = mode;
    update();
}

void CPixmapViewer::setPixmap(const QPixmap& pixmap)
{
    d->pixmap = pixmap;
    d->disabledPixmap = QPixmap();
    updateGeometry();
    update();
}

void CPixmapViewer::setMandatoryPixmapSize(const QSize& size)
{
    if (size == d->mandatoryPixmapSize)
        return;
    d->mandatoryPixmapSize = size;
    update();
}

void CPixmapViewer::setText(const QString& text)
{
    // Shown at the next repaint.
    d->text = text;
}

QSize CPixmapViewer::minimumSizeHint() const
{
    return QSize(100, 100);
}

QSize CPixmapViewer::sizeHint() const
{
    return minimumSizeHint();
}

// The old parent is still parentWidget() during ParentAboutToChange, the last moment to take the
// filter off it. The new one is known at ParentChange, after the base class has handled the event.
bool CPixmapViewer::event(QEvent* event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget() && d->showShadow)
        parentWidget()->installEventFilter(this);
    return result;
}

bool CPixmapViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !d->showShadow || watched != parentWidget())
        return QWidget::eventFilter(watched, event);
    QWidget* parent = parentWidget();
    // The parent paints itself first; the shadow goes over its background.
    parent->removeEventFilter(this);
    // The filter is off during this call because sendEvent() runs the parent's filters as well,
    // and this function would call itself without end.
    QCoreApplication::sendEvent(parent, event);
    parent->installEventFilter(this);
    const QRectF r = d->pixmapRect(QRectF(contentsRect()));
    const QRect rounded(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
    const QPoint topLeft = mapTo(parent, rounded.topLeft());
    // The corner is the last pixel inside: x 10 and width 50 give 59, from which QRect(topLeft,
    // bottomRight) gets its width of 50 back.
    const QPoint bottomRight =
        mapTo(parent, QPoint(rounded.x() + rounded.width() - 1, rounded.y() + rounded.height() - 1));
    QPainter painter(parent);
    drawShadowRect(&painter, QRect(topLeft, bottomRight));
    return false;
}

void CPixmapViewer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    d->paint(&painter, this, QRectF(contentsRect()));
}
