/*
 * Builds a window of fixed size as one column: a heading, the release notes and a row of buttons
 * pushed to the right. setupUi creates the widgets, nests the layouts and ends with retranslateUi,
 * which supplies the texts. The member pointers hold nothing usable until setupUi has run, so the
 * dialog's constructor calls it before touching them. Qt's parent chain owns the objects, which is
 * why nothing here deletes them.
 */
#pragma once
// The update dialog's form: widgets, layout and texts (translated in the context
// "CheckForUpdateDialog").

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

class Ui_CheckForUpdateDialog
{
public:
    QVBoxLayout* verticalLayout_2;
    QVBoxLayout* verticalLayout;
    QVBoxLayout* verticalLayout_3;
    QLabel* topLabel;
    QWidget* description_widget;
    QVBoxLayout* verticalLayout_4;
    QTextBrowser* description;
    QWidget* widget;
    QHBoxLayout* horizontalLayout;
    QSpacerItem* horizontalSpacer;
    QPushButton* pbRemindMeLater;
    QPushButton* pbUpdate;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("CheckForUpdateDialog"));
        dialog->resize(550, 340);
        // Equal minimum and maximum sizes stop the user from resizing the window; resize alone
        // would not.
        dialog->setMinimumSize(550, 340);
        dialog->setMaximumSize(550, 340);

        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        // Created without a parent because the dialog already has its top layout; addLayout adopts
        // it at the end.
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(20);
        verticalLayout->setContentsMargins(30, 30, 30, 20);

        verticalLayout_3 = new QVBoxLayout();
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        // setContentsMargins takes all four sides, so the current ones are read first and just the
        // bottom becomes 10. With the column's spacing of 20, the notes start 30 pixels below the
        // heading.
        int left = 0, top = 0, right = 0, bottom = 0;
        verticalLayout_3->getContentsMargins(&left, &top, &right, &bottom);
        verticalLayout_3->setContentsMargins(left, top, right, 10);
        topLabel = new QLabel(dialog);
        topLabel->setObjectName(QStringLiteral("topLabel"));
        verticalLayout_3->addWidget(topLabel);
        verticalLayout->addLayout(verticalLayout_3);

        description_widget = new QWidget(dialog);
        description_widget->setObjectName(QStringLiteral("description_widget"));
        verticalLayout_4 = new QVBoxLayout(description_widget);
        verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
        verticalLayout_4->setSpacing(0);
        verticalLayout_4->setContentsMargins(1, 1, 1, 1);
        description = new QTextBrowser(description_widget);
        description->setObjectName(QStringLiteral("description"));
        // Keeps Tab and clicks from taking the focus off the buttons, so Return still reaches
        // them.
        description->setFocusPolicy(Qt::NoFocus);
        description->setFrameShape(QFrame::NoFrame);
        description->setFrameShadow(QFrame::Plain);
        description->setLineWidth(0);
        description->setHtml(QString());
        description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                             | Qt::LinksAccessibleByKeyboard);
        verticalLayout_4->addWidget(description);
        verticalLayout->addWidget(description_widget);

        widget = new QWidget(dialog);
        widget->setObjectName(QStringLiteral("widget"));
        horizontalLayout = new QHBoxLayout(widget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        // Takes up the spare width, which keeps the buttons at the right edge.
        horizontalSpacer = new QSpacerItem(231, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        pbRemindMeLater = new QPushButton(widget);
        pbRemindMeLater->setObjectName(QStringLiteral("pbRemindMeLater"));
        // Holds until the dialog's constructor sets a fixed width of text plus 60: a text 50
        // pixels wide then gives 110, below this minimum.
        pbRemindMeLater->setMinimumWidth(122);
        horizontalLayout->addWidget(pbRemindMeLater);
        pbUpdate = new QPushButton(widget);
        pbUpdate->setObjectName(QStringLiteral("pbUpdate"));
        pbUpdate->setMinimumWidth(122);
        pbUpdate->setDefault(true);
        horizontalLayout->addWidget(pbUpdate);
        verticalLayout->addWidget(widget);

        verticalLayout_2->addLayout(verticalLayout);

        retranslateUi(dialog);
    }

    // Needs the widgets to exist, so setupUi calls it last. Calling it again puts the plain
    // translation back into topLabel, and a "%1" that the constructor had replaced with the
    // version would show again.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("CheckForUpdateDialog", "New update available"));
        topLabel->setText(QCoreApplication::translate("CheckForUpdateDialog", "A NEW UPDATE IS AVAILABLE"));
        pbRemindMeLater->setText(QCoreApplication::translate("CheckForUpdateDialog", "Remind me later"));
        pbUpdate->setText(QCoreApplication::translate("CheckForUpdateDialog", "Update"));
    }
};
