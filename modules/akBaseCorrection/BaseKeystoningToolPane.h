#pragma once
// The common base of the perspective tool panes (keystoning and horizon): the one-row strip under the
// image with the tool's icon and a separator, the module's own swatches in the middle, and Preview,
// Reset and Apply; the tool-colour swatches open a colour dialog, and the Preview button's enabled
// state and the icon belong to the module's saved state.

#include "CBaseCorrectionToolPane.h"

#include <QMap>
#include <QVariant>

class CBaseKeystoningCorrection;
class QHBoxLayout;
class QLabel;
class QPushButton;

class CBaseKeystoningToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT
public:
    CBaseKeystoningToolPane(QWidget* parent, CBaseKeystoningCorrection* module);

    void setCorrectionIcon(const QPixmap& icon);
    // Every tool-colour swatch shows the colour.
    void showToolColor(const QColor& color);

    // A press on a tool-colour swatch, with one of the buttons it answers, lets the user pick the tool
    // colour; the press is consumed whether or not a colour is picked.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onSetPreviewButtonEnabled(bool enabled);
    void onSetPreviewButtonVisible(bool visible);
    virtual void onSerializeToolPaneData(QMap<QString, QVariant>& data);
    virtual void onDeserializeToolPaneData(QMap<QString, QVariant> data);

protected:
    // The pane's settings, its row and the tool's icon and separator; the module adds its swatches.
    QHBoxLayout* beginForm(const char* className, int width);
    // Preview, Reset and Apply, connected; Preview starts hidden and disabled.
    void endForm(QHBoxLayout* row);
    // A 17 x 17 swatch label.
    static QLabel* swatchLabel(QWidget* parent, const char* name, const QString& toolTip);
    static QPixmap swatch(const QColor& color);
    // A colour from a modal dialog; invalid when the user cancels.
    QColor chooseColor();
    // A swatch that shows the tool colour and lets the user pick it with the given mouse buttons.
    void addToolColorSwatch(QLabel* label, Qt::MouseButtons buttons);
    // Appends one blank to the label's tool tip.
    static void markToolTip(QWidget* widget);
    QLabel* correctionIcon() const { return m_correctionIcon; }
    QPushButton* previewButton() const { return m_previewButton; }

private:
    QLabel* m_correctionIcon = nullptr;
    QPushButton* m_previewButton = nullptr;
    QMap<QObject*, Qt::MouseButtons> m_toolColorSwatches;
};
