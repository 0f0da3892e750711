#include "LinkPainter.h"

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
    setMouseTracking(true);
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
    if (iconsCount())
        painter.drawPixmap(QRect(0, 0, iconSize, iconSize), d->hovered ? d->hoverIcon : d->icon);
    if (d->text.isEmpty())
        return;
    painter.setPen(d->hovered ? QColor(255, 255, 255) : QColor(212, 212, 212));
    const QRect text = textRect();
    painter.drawText(text, Qt::AlignLeft, d->text);
    const int underline = text.bottom() - 2;
    painter.drawLine(text.left(), underline, text.right(), underline);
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
