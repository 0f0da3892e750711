#pragma once
// The common base of the perspective palettes (keystoning and horizon): a row of checkable tool
// buttons that open and close the module's tools through the state machine and follow the module's
// tool, the additional options (a column of sliders over a line) shown and hidden together, the
// checked state of the palette's buttons as its saved state, and the module's reset reaching the
// sliders.

#include "CBaseCorrectionSettings.h"
#include "CorrectionInfoWidget.h"
#include "SerializableUiImpl.h"

#include <QList>

class CBaseKeystoningCorrection;
class CSlider;
class QFrame;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

class CBaseKeystoningSettings : public CBaseCorrectionSettings, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)
public:
    CBaseKeystoningSettings(CBaseKeystoningCorrection* module, QWidget* parent);

    // The checked state of every tool button and of the buttons added by keepCheckedState, each under
    // "ui." and its object name.
    QByteArray serializeUiState() override;
    // Sets the buttons the state names, without their signals; the others stay as they are.
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }

public slots:
    bool isAdditionalOptionsShown();

protected slots:
    // Hides the information box and shows the module's tool on the buttons.
    void resetWidgetControls() override;
    // The button of the module's tool checked while the module is the current correction; none else.
    void modulesStateWasChanged() override;
    void onShowAdditionalOptions(bool show) override;

protected:
    // One tool of the palette: its button, the module's number for it, the state machine's name for it
    // and the word of its undo texts ("Activate <word> correction", "Apply <word> correction").
    struct ToolButton {
        const char* objectName;
        int width;
        QString toolTip;
        const char* icon;
        int mode;
        const char* specificCorrection;
        const char* undoWord;
    };

    // The palette's column with its settings: the object name when it has none, the size and the GUID
    // its state is kept under.
    QVBoxLayout* beginForm(const char* className, const QSize& size, const char* guid, const char* columnName);
    // The row of tool buttons, their pictures in iconFolder as <icon>.png, -hover, -active and -disabled.
    void addToolRow(QVBoxLayout* column, const QString& iconFolder, const QList<ToolButton>& tools);
    // The additional options' slider column, added to the palette's column.
    QVBoxLayout* addSliderContainer(QVBoxLayout* column);
    // Its range, default and the key of its saved state come from its parameter's declaration.
    CSlider* addSlider(QVBoxLayout* sliders, const char* name);
    // The line under the additional options and the closing stretch.
    void endForm(QVBoxLayout* column);
    QToolButton* toolButton(int mode) const;
    // A further button whose checked state belongs to the palette's saved state.
    void keepCheckedState(QToolButton* button) { m_stateButtons.append(button); }
    CBaseKeystoningCorrection* module() const { return m_module; }

private:
    struct Tool {
        QToolButton* button;
        int mode;
        QString specificCorrection;
        QString undoWord;
    };

    // A check opens the tool and an uncheck applies it, both through the state machine; the other
    // tool buttons are unchecked without their signals. Without a picture the button stays unchecked.
    void activateTool(const Tool& tool, bool checked);

    CBaseKeystoningCorrection* m_module;
    QList<Tool> m_tools;
    QList<QToolButton*> m_stateButtons;
    QWidget* m_sliderContainer = nullptr;
    QFrame* m_line = nullptr;
};
