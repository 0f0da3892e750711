#pragma once
// The strip under the image while a keystoning tool is open: the tool's icon, its line-colour
// swatches (one page for the four-point tools, one for the eight-point tool), Preview, Reset, Apply.

#include "CBaseCorrectionToolPane.h"

#include <QMap>
#include <QVariant>

class CKeystoningCorrection;
class QLabel;
class QPushButton;
class QStackedWidget;

class CKeystoningToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT
public:
    CKeystoningToolPane(QWidget* parent, CKeystoningCorrection* module);
    ~CKeystoningToolPane() override;

    void setCorrectionIcon(const QPixmap& icon);
    void showToolColor(const QColor& color);
    void showHorizontalLinesColor(const QColor& color);
    // 0 for the four-point tools, 1 for the eight-point tool; larger values are ignored.
    void setToolPage(int index);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void horizontalColorChanged(QColor color);

public slots:
    void onSetPreviewButtonEnabled(bool enabled);
    void onSetPreviewButtonVisible(bool visible);
    void onSerializeToolPaneData(QMap<QString, QVariant>& data);
    void onDeserializeToolPaneData(QMap<QString, QVariant> data);

private:
    void buildForm();

    QLabel* m_correctionIcon = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_colorPicker = nullptr;
    QLabel* m_verticalColorPicker = nullptr;
    QLabel* m_horizontalColorPicker = nullptr;
    QLabel* m_verticalLinesColorImage = nullptr;
    QLabel* m_horizontalLinesColorImage = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_applyButton = nullptr;
};
