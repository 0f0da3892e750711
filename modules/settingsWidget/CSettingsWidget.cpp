/*
 * Builds the column of correction panels and keeps its size, focus and Tab order in step with
 * them. addCorrectionModules() creates the panels, numbers their controls in layout order and
 * passes them in that order to a FocusController, which setOpenToolPane() later extends with the
 * open tool's controls. The numbers are stored as a property on the controls, and showEvent()
 * reads them again to choose where the focus starts. Height changes of a panel travel up as one
 * total.
 */
#include "CSettingsWidget.h"

#include "COutsidePanelWidget.h"
#include "FocusController.h"
#include "layoutOrder.h"

#include "utilsDll/sharedConstants.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

CSettingsWidget::CSettingsWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("settingsWidget"));
    resize(230, 52);
    setMinimumSize(0, 0);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("contentWidget"));
    layout->addWidget(m_contentWidget);
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    m_contentLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
}

void CSettingsWidget::addCorrectionModules(const QList<ICorrectionModuleInterfacePtr>& modules,
                                           ICorrectionModuleHost* host)
{
    for (const ICorrectionModuleInterfacePtr& module : modules) {
        if (!module->isAvailable())
            continue;
        COutsidePanelWidget* panel = module->createOutsidePanelWidget(this);
        // Each panel's saved state gets a key of its own.
        panel->setProperty("GUID", panel->property("GUID").toString() + module->id());
        connect(panel, &COutsidePanelWidget::heightIsChanged, this, &CSettingsWidget::onChildWidgetHeightIsChanged);
        // Connected by name because object() gives a plain QObject. A misspelt signal or slot
        // would show only at run time.
        connect(module->object(), SIGNAL(correctionOrModuleStateIsChanged()), panel,
                SLOT(onCorrectionOrModuleStateChanged()));
        panel->setCorrectionModule(module, host);
        m_contentLayout->addWidget(panel);
    }
    // Takes up the spare height below the panels and so keeps them together at the top. It must be
    // added after the last panel.
    m_contentLayout->addItem(new QSpacerItem(20, 50, QSizePolicy::Fixed, QSizePolicy::Expanding));

    // Each control's place is where the column lays it out: a control added to a palette takes its
    // place among the others, and no two palettes can claim one place.
    int number = 0;
    for (QWidget* control : tabControlsInLayoutOrder(this))
        control->setProperty(g_settingsFocusNumber.toLatin1().constData(), ++number);

    // The map iterates by ascending number, which makes the chain follow the layout order. A
    // QPointer turns null when its control is destroyed.
    QList<QPointer<QObject>> chain;
    for (QWidget* control : numberedControls())
        chain.append(control);
    m_focusController = new FocusController(this, chain);
}

QMap<int, QWidget*> CSettingsWidget::numberedControls() const
{
    QMap<int, QWidget*> controls;
    // findChildren walks the tree in child order.
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QVariant number = widget->property(g_settingsFocusNumber.toLatin1().constData());
        // Widgets that were never numbered return an invalid value and are left out.
        if (number.isValid())
            controls.insert(number.toInt(), widget);
    }
    return controls;
}

void CSettingsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        panel->setMinimumWidth(width());
}

void CSettingsWidget::onChildWidgetHeightIsChanged()
{
    // The sum starts at 2, so panels of 50 and 30 report 82.
    int height = 2;
    for (COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        height += panel->height();
    emit heightIsChanged(height);
}

void CSettingsWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QMap<int, QWidget*> controls = numberedControls();
    // A numbered control that already has the focus keeps it. Otherwise the visible control with
    // the lowest number gets it.
    for (QWidget* control : controls)
        if (control->hasFocus())
            return;
    for (QWidget* control : controls)
        if (control->isVisible()) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void CSettingsWidget::setOpenToolPane(QWidget* pane)
{
    // The controller exists only once addCorrectionModules() has run; before that there is no
    // chain to extend.
    if (!m_focusController)
        return;
    QList<QPointer<QObject>> controls;
    for (QWidget* control : tabControlsInLayoutOrder(pane))
        controls.append(control);
    // Replaces the previous tool's controls and leaves the column's own part of the chain as it
    // was.
    m_focusController->setTail(controls);
}
