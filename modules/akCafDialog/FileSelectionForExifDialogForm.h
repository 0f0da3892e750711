/*
 * Builds the dialog's widget tree in setupUi(), which ends by calling retranslateUi() to fill in
 * the texts. The column holds the main text, the check box, the explanation it reveals and the row
 * of buttons. The width is pinned, while the height is left open for the dialog class to set once
 * it has measured the texts. Object names and the translation context are plain strings, so
 * renaming one breaks scripts or translations without a compile error.
 */
#pragma once
// The form of the original-file dialog; scripts find its widgets by object name.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// The pointers have no value until setupUi() has run, so nothing may use them earlier. The widgets
// belong to the dialog through Qt's parent chain and are deleted with it; this class deletes
// nothing.
class Ui_FileSelectionForExifDialog
{
public:
    QVBoxLayout* verticalLayout;
    QLabel* mainTextLabel;
    QCheckBox* showExplanatoryCheckBox;
    QWidget* explanationWidget;
    QVBoxLayout* verticalLayout_2;
    QLabel* explanatoryTextLabel;
    QHBoxLayout* bottomLayout;
    QPushButton* openPushButton;
    QPushButton* cancelPushButton;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("FileSelectionForExifDialog"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->resize(530, 315);
        dialog->setMinimumSize(530, 0);
        // Minimum and maximum width are both 530, which fixes the width; 16777215 is Qt's largest
        // widget size and means no limit on the height. With margins of 30 on each side the texts
        // get 530 - 60 = 470 pixels.
        dialog->setMaximumSize(530, 16777215);
        dialog->setFocusPolicy(Qt::TabFocus);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(30, 30, 30, 30);

        mainTextLabel = new QLabel(dialog);
        mainTextLabel->setObjectName(QStringLiteral("mainTextLabel"));
        // A fixed vertical policy keeps the label at its own height, so spare room goes to the
        // elastic spacer above the buttons and not into the text.
        mainTextLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout->addWidget(mainTextLabel);
        verticalLayout->addItem(new QSpacerItem(20, 23, QSizePolicy::Minimum, QSizePolicy::Fixed));

        showExplanatoryCheckBox = new QCheckBox(dialog);
        showExplanatoryCheckBox->setObjectName(QStringLiteral("showExplanatoryCheckBox"));
        showExplanatoryCheckBox->setFocusPolicy(Qt::TabFocus);
        verticalLayout->addWidget(showExplanatoryCheckBox);

        explanationWidget = new QWidget(dialog);
        explanationWidget->setObjectName(QStringLiteral("explanationWidget"));
        explanationWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        verticalLayout_2 = new QVBoxLayout(explanationWidget);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        // The gap of 20 above the explanation is a margin inside its widget, not a spacer in the
        // outer column, so it disappears together with the text when the widget is hidden.
        verticalLayout_2->setContentsMargins(0, 20, 0, 0);
        explanatoryTextLabel = new QLabel(explanationWidget);
        explanatoryTextLabel->setObjectName(QStringLiteral("explanatoryTextLabel"));
        explanatoryTextLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        explanatoryTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // With word wrap the height depends on the width, which is why the dialog measures this
        // label itself instead of relying on the size hint.
        explanatoryTextLabel->setWordWrap(true);
        verticalLayout_2->addWidget(explanatoryTextLabel);
        verticalLayout->addWidget(explanationWidget);
        // The one spacer in the column that can grow: it is at least 20 high and takes up what the
        // fixed rows leave over.
        verticalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));

        bottomLayout = new QHBoxLayout();
        bottomLayout->setObjectName(QStringLiteral("bottomLayout"));
        bottomLayout->setSpacing(10);
        // This expanding spacer and its twin after Cancel share the free width equally, which
        // keeps the two buttons centred.
        bottomLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        openPushButton = new QPushButton(dialog);
        openPushButton->setObjectName(QStringLiteral("openPushButton"));
        openPushButton->setMinimumSize(122, 0);
        openPushButton->setMaximumHeight(25);
        openPushButton->setFocusPolicy(Qt::TabFocus);
        bottomLayout->addWidget(openPushButton);
        cancelPushButton = new QPushButton(dialog);
        cancelPushButton->setObjectName(QStringLiteral("cancelPushButton"));
        cancelPushButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        cancelPushButton->setMinimumSize(122, 0);
        cancelPushButton->setMaximumHeight(25);
        cancelPushButton->setFocusPolicy(Qt::TabFocus);
        bottomLayout->addWidget(cancelPushButton);
        bottomLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(bottomLayout);

        // Tab goes from Open to Cancel and then up to the check box, which differs from the order
        // in which the widgets were created.
        QWidget::setTabOrder(openPushButton, cancelPushButton);
        QWidget::setTabOrder(cancelPushButton, showExplanatoryCheckBox);
        retranslateUi(dialog);
    }

    // Needs the widgets of setupUi(), and can be called again to change the language without
    // rebuilding them. Texts of another length need other label heights, so the dialog has to be
    // measured again afterwards.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("FileSelectionForExifDialog", "Open original image"));
        mainTextLabel->setText(
            QCoreApplication::translate("FileSelectionForExifDialog", "ZYX ORTHIX NEEDS TO OPEN THE ORIGINAL IMAGE FILE"));
        showExplanatoryCheckBox->setText(
            QCoreApplication::translate("FileSelectionForExifDialog", "Why do I need to do that?"));
        // The adjacent literals join into one source text, which is the key of the translation:
        // changing a single character makes existing translations miss.
        explanatoryTextLabel->setText(QCoreApplication::translate(
            "FileSelectionForExifDialog",
            "In order to correct optical distortion, Zyx Orthix requires very precise information about the "
            "shooting parameters. This information is available in the EXIF data of the file taken by your "
            "camera, but it is not present in the current image – possibly because of modification to the "
            "photo in another program.\n\nThe file you will provide here will not be modified. Zyx Orthix "
            "will only retrieve this data."));
        openPushButton->setText(QCoreApplication::translate("FileSelectionForExifDialog", "Open"));
        cancelPushButton->setText(QCoreApplication::translate("FileSelectionForExifDialog", "Cancel"));
    }
};
