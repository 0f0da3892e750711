/*
 * Builds the about box's widget tree by hand and fills in its texts. setupUi lays out a row of
 * three parts: a picture, a strip with the vertical label, and a column with a black panel above a
 * gray one. It calls retranslateUi once all the labels exist, then connects the Close button.
 * CAboutDlg runs setupUi first in its constructor and afterwards replaces the placeholders and
 * some of the styles through the public pointers.
 */
#pragma once
// The about box's form: widgets, layout and texts (translated in the context "aboutDlg").

#include "utilsDll/VerticalLabel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Holds plain pointers and owns nothing: the widgets and layouts belong to the dialog through Qt's
// parent chain, so deleting this object leaves them alive until the dialog goes.
class Ui_aboutDlg
{
public:
    // None of these pointers has a value until setupUi has run.
    QHBoxLayout* horizontalLayout;
    QLabel* label;
    QWidget* verticalWidget;
    QVBoxLayout* verticalLayout_4;
    CVerticalLabel* verticalLabel;
    QVBoxLayout* verticalLayout;
    QWidget* blackWidget;
    QVBoxLayout* verticalLayout_2;
    QLabel* label_2;
    QLabel* label_3;
    QLabel* label_1;
    QLabel* aboutLabel;
    QHBoxLayout* horizontalLayout_2;
    QLabel* lbVisitZyxHomePage;
    QLabel* label_6;
    QWidget* grayWidget;
    QVBoxLayout* verticalLayout_3;
    QLabel* lbVisitZyxPatentsPage;
    QHBoxLayout* horizontalLayout_3;
    QPushButton* buttonClose;

    void setupUi(QDialog* aboutDlg)
    {
        // CBaseDialog registers the dialog with the script runner under this name, so scripts
        // depend on it.
        aboutDlg->setObjectName(QStringLiteral("aboutDlg"));
        aboutDlg->resize(540, 508);
        // Equal minimum and maximum sizes keep the user from resizing the box. The heights further
        // down count on the 508: 362 for the black panel leaves 146 for the gray one.
        aboutDlg->setMinimumSize(540, 508);
        aboutDlg->setMaximumSize(540, 508);
        aboutDlg->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

        horizontalLayout = box<QHBoxLayout>(aboutDlg, "horizontalLayout");
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        label = named<QLabel>(aboutDlg, "label");
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label->setPixmap(QPixmap(QStringLiteral(":/icons/aboutDialog/line-left.png")));
        horizontalLayout->addWidget(label);

        verticalWidget = named<QWidget>(aboutDlg, "verticalWidget");
        // Same gray as the lower right panel, so the part of the strip below the label runs on
        // into it.
        verticalWidget->setStyleSheet(QStringLiteral("background:#262626"));
        verticalLayout_4 = box<QVBoxLayout>(verticalWidget, "verticalLayout_4");
        verticalLayout_4->setContentsMargins(0, 0, 0, 0);
        verticalLabel = named<CVerticalLabel>(verticalWidget, "verticalLabel");
        verticalLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The height of 362 equals that of the black panel, so both end on the same line.
        verticalLabel->setFixedSize(44, 362);
        verticalLabel->setStyleSheet(QStringLiteral("color:#ffffff;background:black"));
        verticalLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        verticalLabel->setMargin(0);
        verticalLayout_4->addWidget(verticalLabel);
        // Takes up the remaining 146 pixels of height and so holds the label at the top.
        verticalLayout_4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        horizontalLayout->addWidget(verticalWidget);

        // Created without a parent, unlike the layouts made by box: a widget takes just one
        // top-level layout, and the dialog already has its own. addLayout below hands over the
        // ownership.
        verticalLayout = new QVBoxLayout;
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        horizontalLayout->addLayout(verticalLayout);

        blackWidget = named<QWidget>(aboutDlg, "blackWidget");
        blackWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        blackWidget->setMinimumSize(0, 362);
        // 16777215 is Qt's own upper limit for a widget's size, so the width stays free and only
        // the height is fixed.
        blackWidget->setMaximumSize(16777215, 362);
        blackWidget->setStyleSheet(QStringLiteral("background:black"));
        verticalLayout_2 = box<QVBoxLayout>(blackWidget, "verticalLayout_2");
        // Left, top, right, bottom: of the 362 pixels of height, 362 - 48 - 22 = 292 remain for
        // the content.
        verticalLayout_2->setContentsMargins(0, 48, 24, 22);
        label_2 = named<QLabel>(blackWidget, "label_2");
        label_2->setPixmap(QPixmap(QStringLiteral(":/icons/aboutDialog/ZYX.png")));
        verticalLayout_2->addWidget(label_2);
        verticalLayout_2->addItem(new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
        label_3 = named<QLabel>(blackWidget, "label_3");
        label_3->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // font() gives the label's current font to copy, so only the point size changes and the
        // family stays.
        QFont tagline = label_3->font();
        tagline.setPointSize(12);
        label_3->setFont(tagline);
        label_3->setStyleSheet(QStringLiteral("color: #ffffff"));
        verticalLayout_2->addWidget(label_3);
        verticalLayout_2->addItem(new QSpacerItem(0, 32, QSizePolicy::Minimum, QSizePolicy::Fixed));
        label_1 = named<QLabel>(blackWidget, "label_1");
        label_1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The form's "Lucida Sans" is not on Linux: the desktop's sans stands in.
        QFont productName(QStringLiteral("Noto Sans"), 8);
        productName.setKerning(false);
        label_1->setFont(productName);
        label_1->setStyleSheet(QStringLiteral("color: #747474"));
        verticalLayout_2->addWidget(label_1);
        aboutLabel = named<QLabel>(blackWidget, "aboutLabel");
        aboutLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QFont small = aboutLabel->font();
        small.setPointSize(8);
        aboutLabel->setFont(small);
        aboutLabel->setStyleSheet(QStringLiteral("color: #747474"));
        verticalLayout_2->addWidget(aboutLabel);
        horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        lbVisitZyxHomePage = named<QLabel>(blackWidget, "lbVisitZyxHomePage");
        lbVisitZyxHomePage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        lbVisitZyxHomePage->setStyleSheet(QStringLiteral("color: #747474"));
        lbVisitZyxHomePage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The label opens a clicked link itself instead of emitting linkActivated, so no slot is
        // needed.
        lbVisitZyxHomePage->setOpenExternalLinks(true);
        lbVisitZyxHomePage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        horizontalLayout_2->addWidget(lbVisitZyxHomePage);
        // Absorbs the spare width, which pushes the picture in label_6 to the right edge.
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        label_6 = named<QLabel>(blackWidget, "label_6");
        label_6->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        label_6->setPixmap(QPixmap(QStringLiteral(":/icons/aboutDialog/RQ.png")));
        horizontalLayout_2->addWidget(label_6);
        verticalLayout_2->addLayout(horizontalLayout_2);
        verticalLayout->addWidget(blackWidget);

        grayWidget = named<QWidget>(aboutDlg, "grayWidget");
        grayWidget->setStyleSheet(QStringLiteral("background:#262626"));
        verticalLayout_3 = box<QVBoxLayout>(grayWidget, "verticalLayout_3");
        verticalLayout_3->setContentsMargins(0, 0, 40, 16);
        lbVisitZyxPatentsPage = named<QLabel>(grayWidget, "lbVisitZyxPatentsPage");
        lbVisitZyxPatentsPage->setFont(QFont(QStringLiteral("Noto Sans"), 9));
        lbVisitZyxPatentsPage->setStyleSheet(QStringLiteral("color:#747474"));
        // The box cannot grow in width, and CAboutDlg appends a second paragraph to this text, so
        // it has to wrap.
        lbVisitZyxPatentsPage->setWordWrap(true);
        lbVisitZyxPatentsPage->setOpenExternalLinks(true);
        lbVisitZyxPatentsPage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        verticalLayout_3->addWidget(lbVisitZyxPatentsPage);
        horizontalLayout_3 = new QHBoxLayout;
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(0);
        // Keeps the Close button at the right, 40 pixels from the edge through the panel's margin.
        horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        buttonClose = named<QPushButton>(grayWidget, "buttonClose");
        buttonClose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttonClose->setFixedSize(98, 25);
        // Enter closes the box even when the focus is not on a button.
        buttonClose->setDefault(true);
        horizontalLayout_3->addWidget(buttonClose);
        verticalLayout_3->addLayout(horizontalLayout_3);
        verticalLayout->addWidget(grayWidget);

        // Has to come after the last widget is created, since it writes through the label and
        // button pointers.
        retranslateUi(aboutDlg);
        // reject() ends in the finished signal, which is what stops the event loop in
        // CAboutDlg::myExec.
        QObject::connect(buttonClose, &QPushButton::clicked, aboutDlg, &QDialog::reject);
        // Connects slots named on_<object name>_<signal>. CAboutDlg declares none, but one added
        // later would be connected here, provided the object names stay as they are.
        QMetaObject::connectSlotsByName(aboutDlg);
    }

    // Sets the raw texts, placeholders included. Calling it again would undo what CAboutDlg has
    // put into the title and labels, such as the version-dependent patents text and an appended
    // product name.
    void retranslateUi(QDialog* aboutDlg)
    {
        aboutDlg->setWindowTitle(QCoreApplication::translate("aboutDlg", "About %1"));
        verticalLabel->setText(QCoreApplication::translate("aboutDlg", "\u00a9 2026 Zyx Labs. All rights reserved."));
        label_3->setText(QCoreApplication::translate("aboutDlg", "Straight lines, true proportions."));
        label_1->setText(QCoreApplication::translate("aboutDlg", "Zyx Orthix 2"));
        lbVisitZyxHomePage->setText(QCoreApplication::translate("aboutDlg", "www.zyxlabs.com"));
        // %1 appears twice; CAboutDlg fills it with QString::replace, which changes both places at
        // once.
        lbVisitZyxPatentsPage->setText(QCoreApplication::translate(
            "aboutDlg", "%1 and the %1 logo are trademarks of Zyx Labs. All other trademarks are the property "
                        "of their respective owners."));
        buttonClose->setText(QCoreApplication::translate("aboutDlg", "Close"));
    }

private:
    // Passing the parent to the constructor settles ownership, so T needs a constructor that takes
    // a parent widget alone.
    template <class T>
    static T* named(QWidget* parent, const char* name)
    {
        T* widget = new T(parent);
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    // A layout constructed with a widget installs itself on it, so use this once per widget. Zero
    // spacing replaces the style's default, leaving the gaps to the margins and spacer items.
    template <class T>
    static T* box(QWidget* parent, const char* name)
    {
        T* layout = new T(parent);
        layout->setObjectName(QLatin1String(name));
        layout->setSpacing(0);
        return layout;
    }
};
