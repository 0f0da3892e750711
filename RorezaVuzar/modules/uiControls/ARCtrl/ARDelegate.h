#pragma once
// Draws the separator row of the aspect-ratio list; every other row as usual.

#include <QStyledItemDelegate>

class ARDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ARDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
