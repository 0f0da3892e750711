/*
 * Builds Qt mouse and wheel events on the stack and delivers them synchronously, so the receiver
 * has handled each one when the call returns.
 */
#include "viewInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

void sendMouse(QWidget* viewport, int type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(QEvent::Type(type), QPointF(pos), QPointF(viewport->mapToGlobal(pos)), button, buttons,
                      modifiers);
    QApplication::sendEvent(viewport, &event);
}

void sendWheel(QWidget* viewport, const QPoint& pos, int notches, Qt::MouseButtons buttons)
{
    // Qt counts 120 units per wheel notch, so two notches back give an angle delta of -240.
    QWheelEvent event(QPointF(pos), QPointF(viewport->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches), buttons,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

void dragWithLeftButton(QWidget* viewport, const QPoint& from, const QPoint& to, int steps)
{
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Each point is computed from the start, so rounding does not add up: 0 to 100 in 5 steps
    // gives 20, 40, 60, 80, 100.
    for (int i = 1; i <= steps; ++i)
        sendMouse(viewport, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
