/*
 * Draws one link from a pair of pictures and a word and turns clicks and keys on it into
 * linkActivated(). linkRect() measures the link at the widget's left edge, and painting, hovering
 * and the mouse release all use that rectangle, so what is seen is also what reacts. The handlers
 * change the hover flag or the focus and ask for a repaint; paintEvent() then picks the look from
 * both.
 */
#include "LinkPainter.h"

#include "utilsDll/pressedBySpace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

struct LinkPainter::Private {
    bool hovered = false;
    QPixmap icon;
    QPixmap hoverIcon;
    QString text;
};

LinkPainter::LinkPainter(QWidget* parent)
    : QWidget(parent)
    , d(new Private)
{
    setStyleSheet(QStringLiteral("background: transparent;"));
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    setMouseTracking(true);
    // A link is a command: the keyboard reaches it by Tab where its palette lays it out, and Space or
    // Return follows it.
    setFocusPolicy(Qt::StrongFocus);
    setProperty(g_pressedBySpace, true);
}

LinkPainter::~LinkPainter() = default;

void LinkPainter::setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& text)
{
    d->icon = icon;
    d->hoverIcon = hoverIcon;
    d->text = text;
    update();
}

bool LinkPainter::isHovered() const
{
    return d->hovered;
}

// Icons are drawn only as a pair.
bool LinkPainter::iconsCount() const
{
    return !d->icon.isNull() && !d->hoverIcon.isNull();
}

QRect LinkPainter::linkRect() const
{
    // With both icons and a word 14 pixels wide the link is 16 + 4 + 14 = 34 pixels; the gap of 4
    // needs both parts.
    int width = iconsCount() ? iconSize : 0;
    if (!d->text.isEmpty())
        width += (iconsCount() ? 4 : 0) + fontMetrics().horizontalAdvance(d->text);
    return QRect(0, 0, width, height());
}

QRect LinkPainter::textRect() const
{
    const QRect link = linkRect();
    const int textWidth = fontMetrics().horizontalAdvance(d->text);
    return QRect(QPoint(link.right() - textWidth, 0), QPoint(link.right(), height() - 1));
}

void LinkPainter::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // With the keys on it the link looks as under the pointer, rimmed in the accent's light shade as a
    // focused button is.
    const bool lit = d->hovered || hasFocus();
    if (iconsCount())
        painter.drawPixmap(QRect(0, 0, iconSize, iconSize), lit ? d->hoverIcon : d->icon);
    if (!d->text.isEmpty()) {
        painter.setPen(lit ? QColor(255, 255, 255) : QColor(212, 212, 212));
        const QRect text = textRect();
        painter.drawText(text, Qt::AlignLeft, d->text);
        // Two rows above the bottom one: row 17 in a widget 20 pixels high.
        const int underline = text.bottom() - 2;
        painter.drawLine(text.left(), underline, text.right(), underline);
    }
    if (hasFocus()) {
        painter.setPen(QColor(0x88, 0xac, 0xd5));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // smaller rectangle.
        painter.drawRect(linkRect().adjusted(0, 0, -1, -1));
    }
}

void LinkPainter::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Repeats of a held key go on to the base class, so one press follows the link once.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        emit linkActivated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LinkPainter::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void LinkPainter::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void LinkPainter::mouseMoveEvent(QMouseEvent* event)
{
    d->hovered = linkRect().contains(event->pos());
    update();
    QWidget::mouseMoveEvent(event);
}

void LinkPainter::leaveEvent(QEvent* event)
{
    d->hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void LinkPainter::mouseReleaseEvent(QMouseEvent* event)
{
    if (linkRect().contains(event->pos()))
        emit linkActivated();
    QWidget::mouseReleaseEvent(event);
}
