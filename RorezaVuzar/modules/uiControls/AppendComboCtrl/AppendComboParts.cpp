/*
 * Paints the closed combo with its text shortened to fit and turns the model's separator rows into
 * drawn lines; the entry's line edit adds nothing to its base class here.
 */
#include "AppendComboParts.h"

#include "AppendComboModel.h"
#include "separatorPainting.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {
// Room kept free of text at the right: the drop-down arrow.
constexpr int arrowRoom = 20;
} // namespace

AppendCombo::AppendCombo(QWidget* parent)
    : QComboBox(parent)
{
}

void AppendCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Only the style option's copy is shortened, so the item's text stays whole: a width of 120
    // leaves 100 pixels for text.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, width() - arrowRoom);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

AppendComboDelegate::AppendComboDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void AppendComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppendComboModel* model = qobject_cast<const AppendComboModel*>(index.model());
    // The cast gives null for another model class, whose rows then paint as usual.
    if (model && model->separatorRows().contains(index.row())) {
        paintComboSeparator(painter, option.rect);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

AppendComboEdit::AppendComboEdit(QWidget* parent)
    : CHintLineEdit(parent)
{
}
