#pragma once
// The controls the keyboard reaches by Tab inside a widget, in the order its layouts place them: row by
// row and, in a row, from its start, as the eye reads the widget. A control's place in a Tab order comes
// from here, so that a control added anywhere takes its place without any number typed by hand.

#include <QList>

class QWidget;

// Every descendant that takes the focus by Tab (and hands it to no other), in layout order; one that no
// layout places comes after those that one does, in child order.
QList<QWidget*> tabControlsInLayoutOrder(QWidget* root);

// Qt's Tab order among the widget's controls made the layout order, for a dialog whose keyboard walk
// must follow what the eye reads; the last control leads back to the first.
void setTabOrderFromLayout(QWidget* root);
