#include "layoutOrder.h"

#include <QGridLayout>
#include <QLayout>
#include <QSet>
#include <QWidget>

namespace {

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

void walkWidget(QWidget* widget, QList<QWidget*>& found, QSet<QWidget*>& seen);

// A grid's items by row, then by column; any other layout's in the order it holds them.
QList<QLayoutItem*> itemsInReadingOrder(QLayout* layout)
{
    QList<QLayoutItem*> items;
    for (int i = 0; i < layout->count(); ++i)
        items.append(layout->itemAt(i));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        auto cell = [grid](QLayoutItem* item) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rowSpan, &columnSpan);
            return qMakePair(row, column);
        };
        std::stable_sort(items.begin(), items.end(),
                         [&cell](QLayoutItem* a, QLayoutItem* b) { return cell(a) < cell(b); });
    }
    // A row laid out from right to left is read from its right end.
    if (layout->parentWidget() && layout->parentWidget()->layoutDirection() == Qt::RightToLeft)
        if (auto* box = qobject_cast<QBoxLayout*>(layout))
            if (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft)
                std::reverse(items.begin(), items.end());
    return items;
}

void walkLayout(QLayout* layout, QList<QWidget*>& found, QSet<QWidget*>& seen)
{
    for (QLayoutItem* item : itemsInReadingOrder(layout)) {
        if (QWidget* widget = item->widget())
            walkWidget(widget, found, seen);
        else if (QLayout* inner = item->layout())
            walkLayout(inner, found, seen);
    }
}

void walkWidget(QWidget* widget, QList<QWidget*>& found, QSet<QWidget*>& seen)
{
    if (seen.contains(widget))
        return;
    seen.insert(widget);
    if (takesTab(widget)) {
        // A control's own parts (a combo box's edit field, a spin box's) are reached through it.
        found.append(widget);
        return;
    }
    if (QLayout* layout = widget->layout())
        walkLayout(layout, found, seen);
    // Children no layout places (a stacked page not laid out, a widget moved by hand).
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            walkWidget(child, found, seen);
}

} // namespace

QList<QWidget*> tabControlsInLayoutOrder(QWidget* root)
{
    QList<QWidget*> found;
    QSet<QWidget*> seen;
    if (root)
        walkWidget(root, found, seen);
    if (!found.isEmpty() && found.first() == root)
        found.removeFirst();
    return found;
}

void setTabOrderFromLayout(QWidget* root)
{
    const QList<QWidget*> controls = tabControlsInLayoutOrder(root);
    for (int i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}
