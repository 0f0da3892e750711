/*
 * Tracks whether the mouse is over the button and draws that state as keyboard focus.
 */
#include "CHoveredButton.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

CHoveredButton::CHoveredButton(QWidget* parent)
    : QPushButton(parent)
{
}

bool CHoveredButton::event(QEvent* event)
{
    // Hover events arrive only where the owner or the style switches them on.
    if (event->type() == QEvent::HoverEnter)
        m_hovered = true;
    else if (event->type() == QEvent::HoverLeave)
        m_hovered = false;
    return QPushButton::event(event);
}

void CHoveredButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Overwrites the flag from initStyleOption both ways, so real keyboard focus without hover is
    // not drawn.
    option.state.setFlag(QStyle::State_HasFocus, m_hovered);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}
