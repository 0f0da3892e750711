/*
 * Builds the crop palette's widget tree in code: a row with the tool button, a grid with the
 * correction type and aspect ratio, and a row with the constrain check box, stacked in one
 * vertical layout. setupUi creates everything and ends with retranslateUi, which fills in the
 * texts. retranslateUi may run again on its own for another language, but not before setupUi,
 * because the pointers have no value until then. No signal is connected here; that is left to the
 * user of the form.
 */
#pragma once
// The form of the crop palette; automation scripts and the style sheet find its widgets by object name.

#include "ARCtrl/ARWidget.h"
#include "paletteToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

// Holds plain pointers and needs no destructor: the widgets are children of the palette or of
// widget, and Qt deletes them with their parent.
class Ui_CCropSettings
{
public:
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout;
    QToolButton* cropTool;
    QWidget* widget;
    QGridLayout* gridLayout;
    QLabel* label;
    QComboBox* comboBoxCorrectionType;
    QLabel* label_2;
    ARWidget* comboBoxAspectRatio;
    QHBoxLayout* horizontalLayout_2;
    QCheckBox* cbConstrainToImage;

    // Meant to run once per palette: Qt refuses a second layout on a widget that already has one,
    // and every pointer would be overwritten.
    void setupUi(QWidget* palette)
    {
        // A name given by the creator is kept; only an unnamed palette gets the default.
        if (palette->objectName().isEmpty())
            palette->setObjectName(QStringLiteral("CCropSettings"));
        palette->resize(357, 112);
        palette->setProperty("ShowHideController", false);
        palette->setProperty("GUID", QStringLiteral("{102A7329-383D-42DC-91DD-B7CF9E0C6E5D}"));
        verticalLayout_3 = new QVBoxLayout(palette);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        cropTool = paletteToolButton(palette, QStringLiteral("cropTool"), QSize(39, 35));
        horizontalLayout->addWidget(cropTool);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addLayout(horizontalLayout);

        widget = new QWidget(palette);
        widget->setObjectName(QStringLiteral("widget"));
        gridLayout = new QGridLayout(widget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(8);
        // Only the default top margin is kept, so the margins have to be read before they are
        // replaced.
        const QMargins margins = gridLayout->contentsMargins();
        gridLayout->setContentsMargins(0, margins.top(), 0, 0);
        label = new QLabel(widget);
        label->setObjectName(QStringLiteral("label"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridLayout->addWidget(label, 0, 1);
        comboBoxCorrectionType = new QComboBox(widget);
        comboBoxCorrectionType->setObjectName(QStringLiteral("comboBoxCorrectionType"));
        comboBoxCorrectionType->setFocusPolicy(Qt::WheelFocus);
        // The two empty entries reserve rows 0 and 1 for retranslateUi, which sets texts by index;
        // setItemText ignores a row that does not exist. Row 0 is Auto and row 1 is Manual, so the
        // order carries meaning.
        comboBoxCorrectionType->addItem(QString());
        comboBoxCorrectionType->addItem(QString());
        gridLayout->addWidget(comboBoxCorrectionType, 0, 2);
        gridLayout->addItem(new QSpacerItem(0, 0), 1, 0);
        label_2 = new QLabel(widget);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridLayout->addWidget(label_2, 1, 1);
        comboBoxAspectRatio = new ARWidget(widget);
        comboBoxAspectRatio->setObjectName(QStringLiteral("comboBoxAspectRatio"));
        // Focus comes by click only, so Tab does not stop on this widget itself, unlike the combo
        // box above.
        comboBoxAspectRatio->setFocusPolicy(Qt::ClickFocus);
        gridLayout->addWidget(comboBoxAspectRatio, 1, 2);
        // Column 1 keeps stretch 0 and stays near the width of its labels, while columns 0 and 2
        // divide the rest about 1 to 5: of 300 pixels, about 50 become the left gap and 250 go to
        // the controls.
        gridLayout->setColumnStretch(0, 1);
        gridLayout->setColumnStretch(2, 5);
        verticalLayout_3->addWidget(widget);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        const QMargins defaults = horizontalLayout_2->contentsMargins();
        horizontalLayout_2->setContentsMargins(defaults.left(), 6, defaults.right(), defaults.bottom());
        cbConstrainToImage = new QCheckBox(palette);
        cbConstrainToImage->setObjectName(QStringLiteral("cbConstrainToImage"));
        horizontalLayout_2->addWidget(cbConstrainToImage);
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addLayout(horizontalLayout_2);
        // Takes the surplus height, so the rows stay together at the top of a tall palette.
        verticalLayout_3->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        retranslateUi(palette);
    }

    // Touches texts only, so the selected row and the check mark survive a language change.
    // Translations are looked up by the context CCropSettings and the exact source string;
    // changing either one loses the translation until the translation files match.
    void retranslateUi(QWidget* palette)
    {
        palette->setWindowTitle(QStringLiteral("Form"));
        cropTool->setToolTip(QCoreApplication::translate("CCropSettings", "Crop (C)"));
        cropTool->setText(QString());
        label->setText(QCoreApplication::translate("CCropSettings", "Correction"));
        comboBoxCorrectionType->setItemText(0, QCoreApplication::translate("CCropSettings", "Auto"));
        comboBoxCorrectionType->setItemText(1, QCoreApplication::translate("CCropSettings", "Manual"));
        label_2->setText(QCoreApplication::translate("CCropSettings", "Aspect ratio"));
        cbConstrainToImage->setText(QCoreApplication::translate("CCropSettings", "Constrain to image"));
    }
};
