#pragma once
// The base of every palette: slider moves become engine parameters and "AdditionalControlTouched"
// activities, manual moves become merging slider undo steps, resets send the sliders' defaults, and an
// optional information box explains an image whose EXIF data did not allow an automatic correction. Its
// sliders show what the engine holds, whoever set it (a script through the engine as well).

#include <QHash>
#include <QPointer>
#include <QWidget>

class CSlider;
class CUndoCommand;
class CorrectionInfoWidget;
class ICorrectionModuleHost;

class CBaseCorrectionSettings : public QWidget
{
    Q_OBJECT
public:
    CBaseCorrectionSettings(ICorrectionModuleHost* host, const QString& moduleId, QWidget* parent = nullptr);

    Q_INVOKABLE virtual bool isInfoWidgetShown();
    Q_INVOKABLE virtual QString infoWidgetMessage();
    // Hides the information box; palettes reset their own controls and call this.
    virtual void resetWidgetControls();
    virtual CorrectionInfoWidget* infoWidget() { return m_infoWidget; }
    // Palettes with an information message create and fill their box here, once.
    virtual void showInfoWidget() {}
    // True while the sliders are being set back to their defaults.
    bool isResettingControls() const { return m_resetting; }
    // True while the sliders are being set to the engine's values.
    bool isActualizingControls() const { return m_actualizing; }
    QString moduleId() const { return m_moduleId; }

signals:
    void onCreateUndoCommand(const QString& text);
    void onPushUndoCommand(CUndoCommand* command);
    void enableAdditionalHeaderControl(bool enabled);

public slots:
    virtual void onToolWasActivated(bool activated);
    virtual void onAdditionalHeaderButtonClicked() {}
    virtual void onResetForNewImage() { m_infoLinkClicked = false; }

protected slots:
    virtual void modulesStateWasChanged() = 0;
    // Every slider reports its value again, without any activity.
    virtual void actualizeSlidersVAlue();
    // Sets every slider back to its default; the values reach the engine without any activity.
    virtual void moduleReseted();
    virtual void sliderValueChanged(const QString& key, int value);
    virtual void onShowAdditionalOptions(bool shown) = 0;
    virtual void onSliderValueChangedManually(const QString& key, const QString& sliderId);
    virtual void onInfoLinkWasClicked();
    // Sets each slider that sets an engine parameter, silently, to a new value the engine holds for it,
    // while the palette's correction is on.
    void followEngine();

protected:
    // Whether the slider shows the engine's value now: of two sliders for one parameter (one for each
    // way of correcting), the one in use.
    virtual bool followsEngine(const CSlider*) const { return true; }
    // The engine's key for the slider's, and the sign between their values, where the palette maps them.
    virtual QString engineKeyOf(const QString& sliderKey, int* sign) const
    {
        *sign = 1;
        return sliderKey;
    }
    ICorrectionModuleHost* host() const { return m_host; }
    // For palettes that create their box in showInfoWidget.
    void setInfoWidget(CorrectionInfoWidget* widget) { m_infoWidget = widget; }
    // Set once the user has dismissed the information box; cleared for each new image.
    bool isInfoLinkClicked() const { return m_infoLinkClicked; }
    void setInfoLinkClicked(bool clicked) { m_infoLinkClicked = clicked; }

private:
    ICorrectionModuleHost* m_host;
    bool m_infoLinkClicked = false;
    QPointer<CorrectionInfoWidget> m_infoWidget;
    bool m_resetting = false;
    bool m_actualizing = false;
    QString m_moduleId;
    // The engine's values of the sliders' parameters as it last told them, by the engine's key.
    QHash<QString, double> m_engineValues;
};
