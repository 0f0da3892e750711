/*
 * Paints rows in the standard style, except those whose data names their own row as a separator.
 */
#include "ARDelegate.h"

#include "separatorPainting.h"

ARDelegate::ARDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void ARDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.isValid()) {
        bool ok = false;
        const int separatorRow = index.data(Qt::UserRole + 1).toInt(&ok);
        // Without ok, row 0 would match when it has no number, as toInt then gives 0.
        if (ok && separatorRow == index.row()) {
            paintComboSeparator(painter, option.rect);
            return;
        }
    }
    QStyledItemDelegate::paint(painter, option, index);
}
