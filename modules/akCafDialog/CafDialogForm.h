/*
 * Builds the dialog's widget tree: a title band, a scrolling list and a bottom band with a link
 * and a button, divided by separators. setupUi creates everything and ends by setting the texts,
 * so it must run before any member is used. The list starts empty; CCafDialog adds its rows to
 * verticalLayout_2, then sets the scroll area's height and replaces some of the texts.
 */
#pragma once
// The form of the module selection dialog; style sheets and scripts find its widgets by object name.

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

class Ui_CafDialog
{
public:
    // These pointers have no value until setupUi runs. The widgets belong to their Qt parents, so
    // this class deletes nothing.
    QVBoxLayout* verticalLayout;
    QWidget* topWidget;
    QHBoxLayout* horizontalLayout;
    QLabel* label;
    QFrame* modulesSeparator;
    QScrollArea* scrollArea;
    QWidget* centralWidget;
    QVBoxLayout* verticalLayout_2;
    QFrame* modulesSeparator2;
    QWidget* bottomWidget;
    QHBoxLayout* horizontalLayout_2;
    QLabel* labelLink;
    QPushButton* pushButton;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("CafDialog"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setModal(true);
        dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Equal minimum and maximum widths fix the dialog at 563, while 16777215, Qt's largest
        // widget size, leaves the height open for adjustHeight.
        dialog->setMinimumSize(563, 0);
        dialog->setMaximumSize(563, 16777215);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(30, 0, 30, 0);

        topWidget = new QWidget(dialog);
        topWidget->setObjectName(QStringLiteral("topWidget"));
        // This band and the bottom one have fixed heights, so the scroll area alone makes the
        // dialog taller or shorter.
        topWidget->setFixedHeight(70);
        horizontalLayout = new QHBoxLayout(topWidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 10, 0, 0);
        label = new QLabel(topWidget);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout->addWidget(label);
        verticalLayout->addWidget(topWidget);

        modulesSeparator = new QFrame(dialog);
        modulesSeparator->setObjectName(QStringLiteral("modulesSeparator"));
        modulesSeparator->setFrameShape(QFrame::HLine);
        modulesSeparator->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(modulesSeparator);

        scrollArea = new QScrollArea(dialog);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        // A starting height only; adjustHeight replaces it once the rows are known.
        scrollArea->setFixedHeight(80);
        scrollArea->setFocusPolicy(Qt::NoFocus);
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The content follows the viewport's width, which matters because the horizontal scroll
        // bar is off and anything wider could not be reached.
        scrollArea->setWidgetResizable(true);
        centralWidget = new QWidget();
        centralWidget->setObjectName(QStringLiteral("centralWidget"));
        // The width is what the side margins leave: 563 - 30 - 30 = 503.
        centralWidget->setGeometry(0, 0, 503, 80);
        verticalLayout_2 = new QVBoxLayout(centralWidget);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        // Created without a parent, centralWidget passes to the scroll area here; its layout is
        // already in place, as setWidget requires.
        scrollArea->setWidget(centralWidget);
        verticalLayout->addWidget(scrollArea);

        modulesSeparator2 = new QFrame(dialog);
        modulesSeparator2->setObjectName(QStringLiteral("modulesSeparator2"));
        modulesSeparator2->setFrameShape(QFrame::HLine);
        modulesSeparator2->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(modulesSeparator2);

        bottomWidget = new QWidget(dialog);
        bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
        bottomWidget->setFixedHeight(90);
        horizontalLayout_2 = new QHBoxLayout(bottomWidget);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 10);
        labelLink = new QLabel(bottomWidget);
        labelLink->setObjectName(QStringLiteral("labelLink"));
        // Qt opens the address itself, so no slot handles the link.
        labelLink->setOpenExternalLinks(true);
        horizontalLayout_2->addWidget(labelLink);
        // The expanding spacer keeps the link at the left edge and the button at the right.
        horizontalLayout_2->addItem(new QSpacerItem(133, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pushButton = new QPushButton(bottomWidget);
        pushButton->setObjectName(QStringLiteral("pushButton"));
        pushButton->setMinimumSize(122, 25);
        pushButton->setMaximumHeight(25);
        horizontalLayout_2->addWidget(pushButton);
        verticalLayout->addWidget(bottomWidget);

        retranslateUi(dialog);
    }

    // Running this again after the dialog is set up would undo the texts CCafDialog has put in:
    // the mode 1 title, the link's address and "Cancel" on the button.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("CafDialog", "Zyx Optical Module selection"));
        label->setText(QCoreApplication::translate("CafDialog", "WHICH ZYX OPTICAL MODULE CORRESPONDS TO THIS IMAGE?"));
        pushButton->setText(QCoreApplication::translate("CafDialog", "OK"));
        // The "#" target is a placeholder that the CCafDialog constructor overwrites with the real
        // address.
        labelLink->setText(QCoreApplication::translate(
            "CafDialog",
            "<html><body><p><a href=\"#\"><span style=\"font-size:9pt; text-decoration: underline; "
            "color:#88acd5;\">Learn more about Zyx Optical Modules</span></a></p></body></html>"));
    }
};
