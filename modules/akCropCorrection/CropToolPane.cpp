/*
 * Connects the pane's controls to its signals and slots, and keeps the grid choice in the
 * application settings, written by setShowGrid on each toggle and read back by restoreShowGrid.
 */
#include "CropToolPane.h"

#include "utilsDll/settings.h"

namespace {

const QString kShowGridKey = QStringLiteral("cropPanelShowGrid");

} // namespace

CCropToolPane::CCropToolPane(QWidget* parent, ICorrectionModuleHost* host, const QString& moduleId)
    : CBaseCorrectionToolPane(parent, host, moduleId)
{
    ui.setupUi(this);
    connect(ui.checkBoxShowGrid, &QCheckBox::toggled, this, &CCropToolPane::showGrid);
    connect(ui.checkBoxShowGrid, &QCheckBox::toggled, this, &CCropToolPane::setShowGrid);
    connect(ui.applyButton, &QPushButton::clicked, this, &CCropToolPane::apply);
    connect(ui.resetButton, &QPushButton::clicked, this, &CCropToolPane::reset);
    connect(ui.slBackgroundOpacity, &CropOverlayOpacitySlider::valueChanged, this,
            &CCropToolPane::backgroundOpacityChanged);
}

// Also runs as a slot of toggled; this cannot loop, because setChecked emits nothing when the
// state is unchanged.
void CCropToolPane::setShowGrid(bool show)
{
    ui.checkBoxShowGrid->setChecked(show);
    ZYX_zox2::setSettingsValue(kShowGridKey, ui.checkBoxShowGrid->isChecked());
}

void CCropToolPane::restoreShowGrid()
{
    ui.checkBoxShowGrid->setChecked(
        ZYX_zox2::getSettingsChoice(kShowGridKey, ui.checkBoxShowGrid->isChecked()));
}
