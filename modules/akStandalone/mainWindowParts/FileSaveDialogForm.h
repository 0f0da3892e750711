/*
 * Builds the dialog's widgets in code and leaves public pointers through which the dialog reads
 * and adjusts them. setupUi creates the whole tree, names the objects, sets ranges and starting
 * values, and finishes by calling retranslateUi for the texts. Page order and TIFF row order are
 * part of the contract, since the dialog selects and interprets both by index.
 */
#pragma once
// The save-options dialog's form: a JPEG page (quality slider and field) and a TIFF page (how the file
// is written), over a button row. Texts are translated in the context "FileSaveDialog".

#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "NumberSpinBox.h"
#include "utilsDll/shownNumbers.h"

// Owns nothing: the widgets and layouts end up under the dialog through Qt's parent links and are
// deleted with it. The pointers hold no usable value until setupUi has run.
class Ui_FileSaveDialog
{
public:
    // The dialog's outer layout; its margins are set again for whichever page is shown.
    QVBoxLayout* verticalLayout_2;
    QStackedWidget* stackedWidget;
    QWidget* fileSaveDialogPage_1;
    QVBoxLayout* verticalLayout;
    QLabel* label;
    QHBoxLayout* horizontalLayout;
    QSlider* jpegSlider;
    CNumberSpinBox* jpegSpinBox;
    QWidget* fileSaveDialogPage_2;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout_2;
    QLabel* label_2;
    QComboBox* tiffComboBox;
    QDialogButtonBox* buttonBox;

    // Meant for one call on a dialog that has no layout yet, before any of the pointers is used.
    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("FileSaveDialog"));
        // With the margins of 17 and 13 set below, 307 of the 337 pixels are left for content,
        // enough for the button row's 300. The TIFF margins of 17 and 20 leave exactly 300.
        dialog->setFixedSize(337, 113);
        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(17, 10, 13, 10);

        stackedWidget = new QStackedWidget(dialog);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

        // The JPEG page.
        fileSaveDialogPage_1 = new QWidget();
        fileSaveDialogPage_1->setObjectName(QStringLiteral("fileSaveDialogPage_1"));
        verticalLayout = new QVBoxLayout(fileSaveDialogPage_1);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        // The stretching space on top takes the spare height and pushes the label and its controls
        // to the bottom of the page.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        label = new QLabel(fileSaveDialogPage_1);
        label->setObjectName(QStringLiteral("label"));
        verticalLayout->addWidget(label);
        // Created without a parent; addLayout below hands it to the page's layout.
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        jpegSlider = new QSlider(Qt::Horizontal, fileSaveDialogPage_1);
        jpegSlider->setObjectName(QStringLiteral("jpegSlider"));
        jpegSlider->setMinimumWidth(240);
        jpegSlider->setMaximumWidth(240);
        // The dialog also reads these bounds back to hold the stored quality within them.
        jpegSlider->setRange(5, 100);
        jpegSlider->setValue(80);
        horizontalLayout->addWidget(jpegSlider);
        horizontalLayout->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        jpegSpinBox = new CNumberSpinBox(fileSaveDialogPage_1);
        jpegSpinBox->setObjectName(QStringLiteral("jpegSpinBox"));
        // At least 50 wide, and as wide as "100 %" needs in the dialog's font and style sheet.
        jpegSpinBox->setFixedHeight(20);
        jpegSpinBox->setNarrowestWidth(50);
        // Must match the slider's range, because the two mirror each other: with a field ending at
        // 90, a slider moved to 95 would be pulled back to 90.
        jpegSpinBox->setRange(5, 100);
        jpegSpinBox->setValue(80);
        horizontalLayout->addWidget(jpegSpinBox);
        // Takes the width left over, so slider and field stay together at the left.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
        // The first page added gets index 0, by which the JPEG options select it; the stack also
        // becomes the page's parent.
        stackedWidget->addWidget(fileSaveDialogPage_1);

        // The TIFF page.
        fileSaveDialogPage_2 = new QWidget();
        fileSaveDialogPage_2->setObjectName(QStringLiteral("fileSaveDialogPage_2"));
        verticalLayout_3 = new QVBoxLayout(fileSaveDialogPage_2);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        // The label stands above its list, as on the JPEG page, so that the rows, which name the depth
        // the picture is converted to, read whole in every language.
        verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        label_2 = new QLabel(fileSaveDialogPage_2);
        label_2->setObjectName(QStringLiteral("label_2"));
        verticalLayout_3->addWidget(label_2);
        verticalLayout_3->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        tiffComboBox = new QComboBox(fileSaveDialogPage_2);
        tiffComboBox->setObjectName(QStringLiteral("tiffComboBox"));
        tiffComboBox->setMinimumWidth(147);
        tiffComboBox->setFixedHeight(23);
        tiffComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Three empty rows are enough here: retranslateUi fills them by index, and setItemText
        // adds no row that is missing.
        tiffComboBox->addItem(QString());
        tiffComboBox->addItem(QString());
        tiffComboBox->addItem(QString());
        horizontalLayout_2->addWidget(tiffComboBox);
        verticalLayout_3->addLayout(horizontalLayout_2);
        // Added second, hence index 1, which the TIFF options select and tiffOptionsAmount tests
        // for.
        stackedWidget->addWidget(fileSaveDialogPage_2);

        verticalLayout_2->addWidget(stackedWidget);
        verticalLayout_2->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setMinimumWidth(300);
        buttonBox->setMaximumSize(300, 22);
        // The box starts empty; the dialog adds its own Cancel and OK after setupUi.
        buttonBox->setStandardButtons(QDialogButtonBox::NoButton);
        verticalLayout_2->addWidget(buttonBox);

        // Comes after every widget exists, since it writes to the labels, the field and the rows.
        retranslateUi(dialog);
        stackedWidget->setCurrentIndex(0);
        // Finds children by object name, so it has to follow the naming and parenting above.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Replaces texts and leaves the quality and the selected row alone. It also empties the window
    // title, so a title has to be set after this call, as both option functions do.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QString());
        label->setText(QCoreApplication::translate("FileSaveDialog", "JPEG quality:"));
        // The percent sign as the language writes it after a number ("80 %" in German and French).
        jpegSpinBox->setSuffix(ZYX_zox2::shownPercent(QString()));
        label_2->setText(QCoreApplication::translate("FileSaveDialog", "TIFF format:"));
        tiffComboBox->setItemText(0, QCoreApplication::translate("FileSaveDialog", "converted to 8 bits/channel, compressed"));
        tiffComboBox->setItemText(1, QCoreApplication::translate("FileSaveDialog", "converted to 8 bits/channel"));
        tiffComboBox->setItemText(2, QCoreApplication::translate("FileSaveDialog", "normal"));
    }
};
