#pragma once
// The parts of the append combo: the inner combo box that draws its current text elided, the
// delegate that draws the separator rows, and the line edit of an entry.

#include "CHintLineEdit.h"

#include <QComboBox>
#include <QStyledItemDelegate>

class AppendCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit AppendCombo(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class AppendComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AppendComboDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Hint and pattern come from the owner of the combo.
class AppendComboEdit : public CHintLineEdit
{
    Q_OBJECT

public:
    explicit AppendComboEdit(QWidget* parent = nullptr);
};
