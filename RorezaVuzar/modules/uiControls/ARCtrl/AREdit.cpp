/*
 * Gives a hinting line edit the ratio rule built by ARModel.
 */
#include "AREdit.h"

#include "ARModel.h"

AREdit::AREdit(QWidget* parent)
    : CHintLineEdit(parent)
{
    setHint(tr("Enter ratio (W/H)"));
    setRule(ARModel::newCustomRatioRule());
}
