/*
 * Builds the widget tree of the loupe panel and keeps raw pointers to its parts. setupUi() creates
 * everything under the caller's widget, from the outer layout inwards, and ends with
 * retranslateUi(), which fills in the texts. The pointers are uninitialised until setupUi() has
 * run; afterwards the widgets belong to their Qt parents, so a user of the form must not delete
 * them or use them once the panel is gone. No signals are connected here: the form gives structure
 * and start values, not behaviour.
 */
#pragma once
// The loupe panel's form: header with the expand box, title and zoom choice; the loupe view in its
// frame; the "Show only while using tools" box.

#include "loupeGraphicsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

class Ui_loupeWidget
{
public:
    QVBoxLayout* verticalLayout;
    QWidget* contentWidget;
    QVBoxLayout* verticalLayout_2;
    QWidget* header;
    QHBoxLayout* header_2;
    QCheckBox* checkBoxExpanded;
    QLabel* label;
    QComboBox* comboBox;
    QWidget* expandedWidget;
    QVBoxLayout* verticalLayout_3;
    QWidget* graphicsViewLoupeWidget;
    QGridLayout* gridLayout;
    CLoupeGraphicsView* graphicsViewLoupe;
    QCheckBox* checkBoxAdvancedMode;

    // Call it once per panel, on a widget without a layout, since a QWidget accepts just one. Each
    // child gets its parent in the constructor, which settles ownership, and is then added to a
    // layout, which settles its place.
    void setupUi(QWidget* loupeWidget)
    {
        // A name the caller has already given is kept, so style sheet selectors and lookups by
        // that name go on working.
        if (loupeWidget->objectName().isEmpty())
            loupeWidget->setObjectName(QStringLiteral("loupeWidget"));
        loupeWidget->resize(311, 202);
        loupeWidget->setMinimumSize(0, 0);
        loupeWidget->setStyleSheet(QString());
        verticalLayout = new QVBoxLayout(loupeWidget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 6, 0);
        contentWidget = new QWidget(loupeWidget);
        contentWidget->setObjectName(QStringLiteral("contentWidget"));
        contentWidget->setMinimumSize(0, 0);
        contentWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        verticalLayout_2 = new QVBoxLayout(contentWidget);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(6, 0, 6, 2);

        header = new QWidget(contentWidget);
        header->setObjectName(QStringLiteral("header"));
        header->setFixedHeight(30);
        header_2 = new QHBoxLayout(header);
        header_2->setObjectName(QStringLiteral("header_2"));
        header_2->setSpacing(0);
        header_2->setContentsMargins(0, 0, 0, 0);
        checkBoxExpanded = new QCheckBox(header);
        checkBoxExpanded->setObjectName(QStringLiteral("checkBoxExpanded"));
        checkBoxExpanded->setMinimumSize(10, 8);
        checkBoxExpanded->setFocusPolicy(Qt::NoFocus);
        header_2->addWidget(checkBoxExpanded);
        label = new QLabel(header);
        label->setObjectName(QStringLiteral("label"));
        header_2->addWidget(label);
        // The stretching spacer takes the spare width and so keeps the zoom choice at the right
        // edge; the layout owns it.
        header_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        comboBox = new QComboBox(header);
        // The two entries are created empty to fix their indexes, 0 for 100% and 1 for 200%;
        // retranslateUi() sets the texts by index, so both must exist before it runs.
        comboBox->addItem(QString());
        comboBox->addItem(QString());
        comboBox->setObjectName(QStringLiteral("comboBox"));
        comboBox->setMinimumWidth(55);
        comboBox->setFocusPolicy(Qt::NoFocus);
        header_2->addWidget(comboBox);
        verticalLayout_2->addWidget(header);

        // Everything below the header hangs under this one widget, so hiding it leaves just the 30
        // pixel header.
        expandedWidget = new QWidget(contentWidget);
        expandedWidget->setObjectName(QStringLiteral("expandedWidget"));
        verticalLayout_3 = new QVBoxLayout(expandedWidget);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setContentsMargins(0, 0, 0, 6);
        graphicsViewLoupeWidget = new QWidget(expandedWidget);
        graphicsViewLoupeWidget->setObjectName(QStringLiteral("graphicsViewLoupeWidget"));
        gridLayout = new QGridLayout(graphicsViewLoupeWidget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setContentsMargins(3, 1, 3, 5);
        graphicsViewLoupe = new CLoupeGraphicsView(graphicsViewLoupeWidget);
        graphicsViewLoupe->setObjectName(QStringLiteral("graphicsViewLoupe"));
        graphicsViewLoupe->setFixedHeight(135);
        // Without a focus policy, a click here leaves the keyboard focus where it was.
        graphicsViewLoupe->setFocusPolicy(Qt::NoFocus);
        gridLayout->addWidget(graphicsViewLoupe, 0, 0);
        verticalLayout_3->addWidget(graphicsViewLoupeWidget);
        checkBoxAdvancedMode = new QCheckBox(expandedWidget);
        checkBoxAdvancedMode->setObjectName(QStringLiteral("checkBoxAdvancedMode"));
        checkBoxAdvancedMode->setEnabled(true);
        // A start value for the bare form; the test of a fresh installation expects the box
        // checked once a CLoupeWidget has been built.
        checkBoxAdvancedMode->setChecked(false);
        checkBoxAdvancedMode->setFocusPolicy(Qt::NoFocus);
        verticalLayout_3->addWidget(checkBoxAdvancedMode);
        verticalLayout_2->addWidget(expandedWidget);
        verticalLayout->addWidget(contentWidget);
        retranslateUi(loupeWidget);
    }

    // Can be called again after a language change, as it replaces texts and leaves the selection
    // and check states alone. A text without a translation appears as written here.
    void retranslateUi(QWidget* loupeWidget)
    {
        loupeWidget->setWindowTitle(QStringLiteral("Form"));
        label->setText(QCoreApplication::translate("loupeWidget", "Loupe"));
        comboBox->setItemText(0, QCoreApplication::translate("loupeWidget", "100%"));
        comboBox->setItemText(1, QCoreApplication::translate("loupeWidget", "200%"));
        checkBoxAdvancedMode->setText(QCoreApplication::translate("loupeWidget", "Show only while using tools"));
    }
};
