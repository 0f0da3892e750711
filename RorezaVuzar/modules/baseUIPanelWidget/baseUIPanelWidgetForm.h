/*
 * Builds the widget tree of a correction panel in one call and leaves pointers to its parts for
 * the panel's code to wire up. A frame fills the panel and stacks three parts: a header of fixed
 * height, a body that takes the spare height, and a footer of fixed height. Nothing is connected
 * here and no state is kept. The pointers mean nothing before setupUi() has run, so it has to come
 * before any other use of the form.
 */
#pragma once
// The form of a correction panel: header (expand arrow, module switch, name, extra button, reset),
// body for the palette and a footer with the additional-options button. The application style sheet
// selects these widgets by their object names.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

class Ui_baseUIPanelWidget
{
public:
    // The widgets and layouts belong to Qt's parent tree under the panel; they are deleted with
    // it, and these pointers then dangle.
    QVBoxLayout* verticalLayout_3;
    QFrame* panelWidget;
    QVBoxLayout* verticalLayout_2;
    QWidget* header;
    QHBoxLayout* horizontalLayout;
    QCheckBox* checkBoxExpanded;
    QCheckBox* checkBoxEnabled;
    QLabel* labelWidgetName;
    QPushButton* additionalHeaderControl;
    QPushButton* pushButtonReset;
    QWidget* central;
    QVBoxLayout* verticalLayout;
    QWidget* expandingWidget;
    QHBoxLayout* horizontalLayout_3;
    QToolButton* toolButtonAdditionalOptions;

    // Meant for one call on each panel: a widget holds one layout, and a second call would
    // overwrite the pointers to the first set of widgets.
    void setupUi(QWidget* panel)
    {
        // A name given by the caller beforehand is kept, and with it any style rule that selects
        // the panel by that name.
        if (panel->objectName().isEmpty())
            panel->setObjectName(QStringLiteral("baseUIPanelWidget"));
        panel->resize(261, 135);
        panel->setProperty("GUID", QStringLiteral("{CDE1FBB4-15D8-4F00-A3B7-B6C1F87602CE}"));
        verticalLayout_3 = new QVBoxLayout(panel);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        panelWidget = new QFrame(panel);
        panelWidget->setObjectName(QStringLiteral("panelWidget"));
        panelWidget->setLineWidth(0);
        verticalLayout_2 = new QVBoxLayout(panelWidget);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        header = new QWidget(panelWidget);
        header->setObjectName(QStringLiteral("header"));
        header->setFixedHeight(30);
        horizontalLayout = new QHBoxLayout(header);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(4);
        // The margins of 3 above and below leave 24 of the header's 30 pixels, enough for the
        // buttons, which are 21 high.
        horizontalLayout->setContentsMargins(4, 3, 8, 3);
        checkBoxExpanded = new QCheckBox(header);
        checkBoxExpanded->setObjectName(QStringLiteral("checkBoxExpanded"));
        checkBoxExpanded->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        checkBoxExpanded->setMaximumWidth(10);
        // As with the other controls of this form, Tab passes the arrow by and a click leaves the
        // keyboard focus where it was.
        checkBoxExpanded->setFocusPolicy(Qt::NoFocus);
        horizontalLayout->addWidget(checkBoxExpanded);
        checkBoxEnabled = new QCheckBox(header);
        checkBoxEnabled->setObjectName(QStringLiteral("checkBoxEnabled"));
        checkBoxEnabled->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        checkBoxEnabled->setFixedSize(11, 12);
        checkBoxEnabled->setFocusPolicy(Qt::NoFocus);
        horizontalLayout->addWidget(checkBoxEnabled);
        labelWidgetName = new QLabel(header);
        labelWidgetName->setObjectName(QStringLiteral("labelWidgetName"));
        // A placeholder that shows until the panel's owner sets another name.
        labelWidgetName->setText(QStringLiteral("BaseUiWidgetName"));
        horizontalLayout->addWidget(labelWidgetName);
        // The expanding spacer takes the spare width, which keeps the name at the left and the two
        // buttons at the right edge.
        horizontalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        additionalHeaderControl = new QPushButton(header);
        additionalHeaderControl->setObjectName(QStringLiteral("additionalHeaderControl"));
        additionalHeaderControl->setFixedSize(22, 21);
        additionalHeaderControl->setIconSize(QSize(22, 21));
        additionalHeaderControl->setFocusPolicy(Qt::NoFocus);
        horizontalLayout->addWidget(additionalHeaderControl);
        pushButtonReset = new QPushButton(header);
        pushButtonReset->setObjectName(QStringLiteral("pushButtonReset"));
        pushButtonReset->setFixedSize(22, 21);
        pushButtonReset->setIconSize(QSize(12, 12));
        pushButtonReset->setFocusPolicy(Qt::NoFocus);
        // The context and the source text together are the key of the translation: changing either
        // one loses the translated tooltip.
        pushButtonReset->setToolTip(QCoreApplication::translate("baseUIPanelWidget", "Reset correction"));
        horizontalLayout->addWidget(pushButtonReset);
        verticalLayout_2->addWidget(header);

        central = new QWidget(panelWidget);
        central->setObjectName(QStringLiteral("central"));
        // The header and the footer have fixed heights, so extra height of the panel goes to the
        // body.
        central->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        verticalLayout = new QVBoxLayout(central);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        // A margin of -1 leaves that side at the style's default; only the top and bottom are set
        // here. The layout starts empty.
        verticalLayout->setContentsMargins(-1, 3, -1, 0);
        verticalLayout_2->addWidget(central);

        expandingWidget = new QWidget(panelWidget);
        expandingWidget->setObjectName(QStringLiteral("expandingWidget"));
        expandingWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The same height as the button inside, which fits because this layout has no margins.
        expandingWidget->setFixedHeight(19);
        horizontalLayout_3 = new QHBoxLayout(expandingWidget);
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(0);
        horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
        horizontalLayout_3->addItem(new QSpacerItem(233, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
        toolButtonAdditionalOptions = new QToolButton(expandingWidget);
        toolButtonAdditionalOptions->setObjectName(QStringLiteral("toolButtonAdditionalOptions"));
        toolButtonAdditionalOptions->setFixedSize(20, 19);
        toolButtonAdditionalOptions->setIconSize(QSize(20, 19));
        toolButtonAdditionalOptions->setFocusPolicy(Qt::NoFocus);
        horizontalLayout_3->addWidget(toolButtonAdditionalOptions);
        verticalLayout_2->addWidget(expandingWidget);

        verticalLayout_3->addWidget(panelWidget);
        panel->setWindowTitle(QStringLiteral("Form"));
    }
};
