#pragma once
// The strip under the image while the crop tool is current: the grid switch, the mask opacity, Reset
// and Apply.

#include "CBaseCorrectionToolPane.h"
#include "CropToolPaneForm.h"

class CCropToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT
public:
    CCropToolPane(QWidget* parent, ICorrectionModuleHost* host, const QString& moduleId);

    // The stored grid choice; a change reaches showGrid and the grid.
    void restoreShowGrid();
    Ui_CCropToolPane ui;

signals:
    void showGrid(bool show);
    void backgroundOpacityChanged(int value);

public slots:
    void setShowGrid(bool show);
};
