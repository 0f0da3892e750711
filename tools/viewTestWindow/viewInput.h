#pragma once
// Real input events for the views' viewports, with the button state a drag carries.

#include <QPoint>
#include <Qt>

class QWidget;

void sendMouse(QWidget* viewport, int type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// One wheel notch forward (positive) or back (negative) at pos.
void sendWheel(QWidget* viewport, const QPoint& pos, int notches, Qt::MouseButtons buttons = Qt::NoButton);
// Press, moves in steps to the end point, release; the left button is held throughout.
void dragWithLeftButton(QWidget* viewport, const QPoint& from, const QPoint& to, int steps = 5);
