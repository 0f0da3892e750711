/*
 * Fills the strip's row from left to right between the base class's beginForm and endForm, then
 * makes the swatch open the colour dialog.
 */
#include "HorizonToolPane.h"

#include "HorizonCorrection.h"

#include <QHBoxLayout>
#include <QLabel>

CHorizonToolPane::CHorizonToolPane(QWidget* parent, CHorizonCorrection* module)
    : CBaseKeystoningToolPane(parent, module)
{
    QHBoxLayout* row = beginForm("CHorizonToolPane", 539);
    // The icon is stretched to its label's size, whatever the size of the pixmap.
    correctionIcon()->setScaledContents(true);
    row->addItem(new QSpacerItem(12, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
    auto* text = new QLabel(tr("Line color"), this);
    text->setObjectName(QStringLiteral("label_2"));
    row->addWidget(text);
    QLabel* colorPicker = swatchLabel(this, "colorPicker", tr("Line color"));
    row->addWidget(colorPicker);
    // This expanding gap takes up the spare width.
    row->addItem(new QSpacerItem(29, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    endForm(row);
    // Any mouse button opens the colour dialog.
    addToolColorSwatch(colorPicker, Qt::AllButtons);
}
