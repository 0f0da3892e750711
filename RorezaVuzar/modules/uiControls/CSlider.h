#pragma once
// The value control of the correction palettes: a label, a slider bar, a small text field and a pair
// of step buttons for one engine parameter.

#include "IUIControlIntarface.h"
#include "SerializableUiImpl.h"

#include <QMap>
#include <QString>
#include <QTime>
#include <QWidget>

class CValueFieldValidator;
class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QSlider;
class QSpacerItem;
class QToolButton;

struct CSliderParameters
{
    QString label;
    int minimum = 0; // value units
    int maximum = 0; // value units
    int defaultValue = 0; // value units
    int singleStep = 1; // bar positions
    bool decimal = false; // the text shows tenths of a bar position
    double multiplier = 1.0; // bar position = value * multiplier; greater than 0
    QString stateKey; // the key of its saved state ("GUID"); empty: the key set on the slider, if any
};

class CSlider : public QWidget, public IUIControlIntarface, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    // The state style sheets: 0 to 3 are set on the whole slider, 4 to 7 on one step button.
    enum ExStyleSheet {
        LineEditFocused = 0,
        LineEditUnfocused = 1,
        LineEditHovered = 2,
        LineEditNormal = 3,
        UpButtonHovered = 4,
        UpButtonNormal = 5,
        DownButtonHovered = 6,
        DownButtonNormal = 7
    };

    explicit CSlider(QWidget* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keeps the slider hidden while its "Hidden" property is true.
    void setVisible(bool visible) override;

    void setParameterName(const QString& name) override;
    QString parameterName() const override;
    bool setsParameter() const { return !m_parameterName.isEmpty(); }
    void resetToDefault() override;

    QByteArray serializeUiState() override;
    void deserializeUiState(const QByteArray& state) override;
    QWidget* widget() override { return this; }

    // Reads the object name: set it first.
    void setParameters(const CSliderParameters& parameters);
    // A value outside the range is ignored.
    void setValue(int value, bool emitSignals);
    int value() const;
    // The value a reset sets, in value units.
    int defaultValue() const { return m_defaultValue; }
    bool isDecimal() const { return m_decimal; }

    // This slider follows every move of the other one; its own silent setValue pushes to it.
    void setFriendlySlider(CSlider* other);
    // Receives the wheel turns the slider does not take; without it they go on to the widgets around
    // the slider.
    void setScrollArea(QAbstractScrollArea* area) { m_scrollArea = area; }
    // Qt::AlignLeft or Qt::AlignRight: which edge the row sits at.
    void setContentAlignment(int alignment);
    void setStyleSheets(const QMap<ExStyleSheet, QString>& sheets);
    void setLabelMaximumWidth(int width);

    // Whether a bar press at `now` follows the release at `lastRelease` closely enough to reset
    // the slider; an invalid release time counts as midnight.
    static bool isQuickSecondPress(const QTime& lastRelease, const QTime& now);

signals:
    // Every change of the value, whatever made it.
    void parameterChanged(QString name, int value);
    // Changes made by hand; the second argument is the control id.
    void valueChangedManually(QString name, QString controlId);

public slots:
    void actualizeValue();
    void onSliderPressed();
    void onSliderReleased();

private slots:
    void onFriendlySliderValueChanged(int position);
    void onSliderChanged(int position);
    void onTextChanged(const QString& text);
    void onTextEdited();
    void onDown();
    void onUp();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString valueText(int position) const;
    // The field shows the bar's value again, as not edited.
    void showBarValue();
    int positionOf(int value) const;
    // Widens the text field to show every value of the range whole: the widest text the range's ends
    // give in the slider's locale, in the field's font, with the field's margins and frame.
    void fitTextFieldToRange();
    void emitManualChange();
    bool filterBarEvent(QEvent* event);
    bool filterTextEvent(QEvent* event);
    void filterButtonEvent(QToolButton* button, QEvent* event);

    double m_multiplier = 1.0;
    bool m_visible = true;
    QAbstractScrollArea* m_scrollArea = nullptr;
    bool m_wheelArmed = false;
    QTime m_lastReleaseTime;
    QString m_parameterName;
    QSlider* m_bar = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_text = nullptr;
    CValueFieldValidator* m_validator = nullptr;
    QWidget* m_textContainer = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
    int m_defaultValue = 0;
    bool m_decimal = false;
    QSpacerItem* m_leftSpacer = nullptr;
    QSpacerItem* m_rightSpacer = nullptr;
    QMap<ExStyleSheet, QString> m_styleSheets;
    CSlider* m_friendlySlider = nullptr;
    int m_positionAtPress = -1;
};
