#pragma once
// The strip under the image while a horizon level tool is open: the tool's icon, the line-colour
// swatch, Preview, Reset and Apply.

#include "CBaseCorrectionToolPane.h"

#include <QMap>
#include <QVariant>

class CHorizonCorrection;
class QLabel;
class QPushButton;

class CHorizonToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT
public:
    CHorizonToolPane(QWidget* parent, CHorizonCorrection* module);
    ~CHorizonToolPane() override;

    void setCorrectionIcon(const QPixmap& icon);
    void showToolColor(const QColor& color);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void selectToolColor();
    void onSetPreviewButtonEnabled(bool enabled);
    void onSetPreviewButtonVisible(bool visible);
    void onSerializeToolPaneData(QMap<QString, QVariant>& data);
    void onDeserializeToolPaneData(QMap<QString, QVariant> data);

private:
    void buildForm();

    QLabel* m_correctionIcon = nullptr;
    QLabel* m_colorPicker = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_applyButton = nullptr;
};
