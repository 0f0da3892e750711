#pragma once
// The strip under the image while a keystoning tool is open: the tool's icon, its line-colour
// swatches (one page for the four-point tools, one for the eight-point tool), Preview, Reset, Apply.

#include "BaseKeystoningToolPane.h"

class CKeystoningCorrection;
class QStackedWidget;

class CKeystoningToolPane : public CBaseKeystoningToolPane
{
    Q_OBJECT
public:
    CKeystoningToolPane(QWidget* parent, CKeystoningCorrection* module);

    void showHorizontalLinesColor(const QColor& color);
    // 0 for the four-point tools, 1 for the eight-point tool; larger values are ignored.
    void setToolPage(int index);

    // The horizontal-lines swatch lets the user pick that colour; the tool-colour swatches are the base's.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void horizontalColorChanged(QColor color);

public slots:
    void onSerializeToolPaneData(QMap<QString, QVariant>& data) override;
    void onDeserializeToolPaneData(QMap<QString, QVariant> data) override;

private:
    QStackedWidget* m_stack = nullptr;
    QLabel* m_horizontalColorPicker = nullptr;
};
