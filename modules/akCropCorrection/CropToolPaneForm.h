/*
 * Lays out the crop tool pane as one horizontal strip: icon, separator, grid check box, opacity
 * label and slider, then the Reset and Apply buttons. setupUi creates the widgets and finishes
 * with retranslateUi, which sets the translated texts and can run again alone. The pointers have
 * no value before setupUi, so connections to the widgets can only be made after it.
 */
#pragma once
// The form of the crop tool pane; the application style sheet selects its widgets by object name.

#include "CropOverlayOpacitySlider.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

// The pane owns the widgets through Qt's parent link; these pointers dangle once it is destroyed.
class Ui_CCropToolPane
{
public:
    QHBoxLayout* horizontalLayout;
    QLabel* correctionIcon;
    QFrame* verticalLine;
    QCheckBox* checkBoxShowGrid;
    QLabel* label;
    CropOverlayOpacitySlider* slBackgroundOpacity;
    QPushButton* resetButton;
    QPushButton* applyButton;

    void setupUi(QFrame* pane)
    {
        pane->setObjectName(QStringLiteral("CCropToolPane"));
        pane->resize(803, 39);
        pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Caps the height at 39, so the size given to resize is only a starting width. The 35
        // pixel icon fits because the layout's top and bottom margins are 0.
        pane->setFixedHeight(39);
        pane->setStyleSheet(QString());
        pane->setFrameShadow(QFrame::Sunken);
        horizontalLayout = new QHBoxLayout(pane);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(6);
        // Ties the pane's minimum size to what its contents need, so it cannot be squeezed until
        // the widgets overlap.
        horizontalLayout->setSizeConstraint(QLayout::SetMinimumSize);
        horizontalLayout->setContentsMargins(0, 0, 9, 0);
        correctionIcon = new QLabel(pane);
        correctionIcon->setObjectName(QStringLiteral("correctionIcon"));
        correctionIcon->setFixedSize(35, 35);
        correctionIcon->setPixmap(QPixmap(QStringLiteral(":/icons/crop/crop-no-border.png")));
        correctionIcon->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(correctionIcon);
        verticalLine = new QFrame(pane);
        verticalLine->setObjectName(QStringLiteral("verticalLine"));
        verticalLine->setFrameShape(QFrame::VLine);
        verticalLine->setFrameShadow(QFrame::Sunken);
        verticalLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        horizontalLayout->addWidget(verticalLine);
        horizontalLayout->addItem(new QSpacerItem(12, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        checkBoxShowGrid = new QCheckBox(pane);
        checkBoxShowGrid->setObjectName(QStringLiteral("checkBoxShowGrid"));
        // Right-to-left direction puts the box to the right of its caption.
        checkBoxShowGrid->setLayoutDirection(Qt::RightToLeft);
        // Set before CCropToolPane connects to toggled, so this default neither emits showGrid nor
        // gets written to the settings.
        checkBoxShowGrid->setChecked(true);
        horizontalLayout->addWidget(checkBoxShowGrid);
        // Gives way first when the view is narrow, so that the buttons at the pane's end stay in view.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
        label = new QLabel(pane);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout->addWidget(label);
        slBackgroundOpacity = new CropOverlayOpacitySlider(pane);
        slBackgroundOpacity->setObjectName(QStringLiteral("slBackgroundOpacity"));
        horizontalLayout->addWidget(slBackgroundOpacity);
        // Being Expanding, this spacer takes surplus width ahead of the Preferred one before the
        // label, and so pushes the buttons towards the right end.
        horizontalLayout->addItem(new QSpacerItem(12, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        resetButton = new QPushButton(pane);
        resetButton->setObjectName(QStringLiteral("resetButton"));
        resetButton->setMinimumHeight(25);
        resetButton->setFocusPolicy(Qt::StrongFocus);
        horizontalLayout->addWidget(resetButton);
        applyButton = new QPushButton(pane);
        applyButton->setObjectName(QStringLiteral("applyButton"));
        applyButton->setMinimumHeight(25);
        applyButton->setFocusPolicy(Qt::StrongFocus);
        horizontalLayout->addWidget(applyButton);
        retranslateUi(pane);
    }

    // Changes texts only; the grid check mark and the slider value stay as they are, and toggled
    // is not emitted.
    void retranslateUi(QFrame* pane)
    {
        pane->setWindowTitle(QStringLiteral("Form"));
        checkBoxShowGrid->setText(QCoreApplication::translate("CCropToolPane", "Show grid"));
        label->setText(QCoreApplication::translate("CCropToolPane", "Mask opacity"));
        resetButton->setText(QCoreApplication::translate("CCropToolPane", "Reset"));
        applyButton->setText(QCoreApplication::translate("CCropToolPane", "Apply"));
    }
};
