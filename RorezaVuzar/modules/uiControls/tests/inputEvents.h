#pragma once
// Input the tests send as the platform would: wheel turns, the mouse entering and leaving a widget,
// choosing a combo row by opening its popup list and clicking the row; keys typed one by one come from
// typedKeys.h.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include "typedKeys.h"

inline void sendWheel(QWidget* target, int delta)
{
    const QPoint pos = target->rect().center();
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A wheel turn over the widget's centre as the platform delivers one: to its window at the pointer, as an
// event of the window system, which Qt hands to the widget under the pointer and on to its parents while
// none takes it (a turn sent to a widget itself stops there).
inline void turnWheelOver(QWidget* target, int delta)
{
    QWidget* window = target->window();
    const QPoint global = target->mapToGlobal(target->rect().center());
    QWheelEvent turn(window->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    QApplication::instance()->notify(window->windowHandle(), &turn);
}

inline void sendEnter(QWidget* target)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(target->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(target, &event);
}

inline void sendLeave(QWidget* target)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(target, &event);
}

inline bool chooseComboRow(QComboBox* combo, int row)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        return false;
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    return QTest::qWaitFor([view] { return !view->isVisible(); });
}
