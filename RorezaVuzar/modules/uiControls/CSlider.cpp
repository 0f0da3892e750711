#include "CSlider.h"

#include "ValueFieldValidator.h"

#include <utilsDll/logger.h>

#include <QAbstractScrollArea>
#include <QDataStream>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The bar last changed by the wheel or by Up or Down in a text field: coming back to it re-arms
// its wheel, while passing over other sliders during a scroll changes nothing.
// A guarded pointer, so that a new bar built where a deleted one lay is not taken for it.
QPointer<QSlider> g_lastTouchedSlider;

constexpr int msecsPerDay = 24 * 60 * 60 * 1000;
// The text field's least size, and the room the step buttons take beside it.
constexpr int textFieldWidth = 33;
constexpr int textFieldHeight = 18;
constexpr int stepButtonsWidth = 14;
constexpr int textContainerHeight = 22;
// QLineEdit keeps this much room between its contents rectangle and its text on either side.
constexpr int lineEditTextMargin = 2;
constexpr int quickSecondPressMsecs = 99;

QMap<CSlider::ExStyleSheet, QString> defaultStyleSheets()
{
    return {
        {CSlider::LineEditFocused,
         "#sliderLineEditWidget{background-color: #414141;border-width: 2px;border-image: "
         "url(:/icons/comboBoxFocusBorder.png) 2 2 2 2 stretch stretch;}"},
        {CSlider::LineEditUnfocused, "#sliderLineEditWidget{background-color: transparent;}"},
        {CSlider::LineEditHovered, "#sliderLineEditWidget{background-color: #414141;}"},
        {CSlider::LineEditNormal, "#sliderLineEditWidget{background-color: transparent;}"},
        {CSlider::UpButtonHovered,
         "background: url(:/icons/settingsPanel/arrow-up-hovered.png) no-repeat bottom center;"},
        {CSlider::UpButtonNormal, "background: url(:/icons/settingsPanel/arrow-up.png) no-repeat bottom center;"},
        {CSlider::DownButtonHovered,
         "background: url(:/icons/settingsPanel/arrow-down-hovered.png) no-repeat top center;"},
        {CSlider::DownButtonNormal, "background: url(:/icons/settingsPanel/arrow-down.png) no-repeat top center;"},
    };
}

QToolButton* makeStepButton(const char* name, QWidget* parent)
{
    QToolButton* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The wheel's turn along its main direction, in eighths of a degree.
int wheelDelta(const QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    return delta.y() != 0 ? delta.y() : delta.x();
}


// Gives the slider the height its label's lines need at the label's width: one line keeps the row's
// 30 pixels, each further line adds its own height.
void fitHeightToLabel(QWidget* slider, QLabel* label)
{
    if (label->width() <= 0 || label->text().isEmpty())
        return;
    const int oneLine = 30;
    const int height = qMax(oneLine, label->heightForWidth(label->width()) + oneLine - label->fontMetrics().height());
    if (height != slider->minimumHeight() || height != slider->maximumHeight()) {
        slider->setFixedHeight(height);
        // Called while the row lays the label out at its old height, the new height would reach the slider
        // but not the label, whose further lines stayed cut: the row lays itself out again.
        if (QLayout* row = slider->layout())
            row->invalidate();
    }
}

} // namespace

CSlider::CSlider(QWidget* parent)
    : QWidget(parent)
    , m_styleSheets(defaultStyleSheets())
{
    ZYX_TRACE();
    setFocusPolicy(Qt::NoFocus);

    QHBoxLayout* row = new QHBoxLayout(this);
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);

    m_leftSpacer = new QSpacerItem(0, 20);
    m_leftSpacer->changeSize(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_rightSpacer = new QSpacerItem(0, 20);
    m_rightSpacer->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_label = new QLabel(this);
    m_label->setObjectName("sliderLabel");
    // A label longer than its room (some languages need twice the English width) wraps onto a
    // second line instead of being cut; the slider then grows to hold it.
    m_label->setWordWrap(true);
    // Every line of a wrapped label stands against the slider, as one-line labels do.
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->installEventFilter(this);

    m_bar = new QSlider(Qt::Horizontal, this);
    m_bar->setFixedSize(120, 14);

    QWidget* textContainer = new QWidget(this);
    m_textContainer = textContainer;
    textContainer->setObjectName("sliderLineEditWidget");
    textContainer->setFixedSize(textFieldWidth + stepButtonsWidth, textContainerHeight);
    QHBoxLayout* textRow = new QHBoxLayout(textContainer);
    textRow->setSpacing(0);
    textRow->setContentsMargins(0, 0, 0, 0);
    m_text = new QLineEdit(textContainer);
    m_text->setFixedSize(textFieldWidth, textFieldHeight);
    m_validator = new CValueFieldValidator(this);
    m_text->setValidator(m_validator);
    textRow->addWidget(m_text);
    QVBoxLayout* buttons = new QVBoxLayout;
    m_upButton = makeStepButton("sliderUpButton", textContainer);
    m_downButton = makeStepButton("sliderDownButton", textContainer);
    buttons->addWidget(m_upButton);
    buttons->addWidget(m_downButton);
    textRow->addLayout(buttons);

    row->addItem(m_leftSpacer);
    row->addWidget(m_label);
    row->addWidget(m_bar);
    row->addWidget(textContainer);
    row->addItem(m_rightSpacer);

    for (QObject* watched : {static_cast<QObject*>(m_bar), static_cast<QObject*>(m_text),
                             static_cast<QObject*>(m_upButton), static_cast<QObject*>(m_downButton)})
        watched->installEventFilter(this);

    connect(m_upButton, &QToolButton::clicked, this, &CSlider::onUp);
    connect(m_downButton, &QToolButton::clicked, this, &CSlider::onDown);
    connect(m_bar, &QSlider::valueChanged, this, &CSlider::onSliderChanged);
    connect(m_text, &QLineEdit::returnPressed, this, &CSlider::onTextEdited);
    connect(m_bar, &QSlider::sliderPressed, this, &CSlider::onSliderPressed);
    connect(m_bar, &QSlider::sliderReleased, this, &CSlider::onSliderReleased);
}

void CSlider::setParameters(const CSliderParameters& parameters)
{
    ZYX_TRACE();
    setMinimumHeight(30);
    setMaximumHeight(30);

    m_label->setText(parameters.label);
    m_defaultValue = parameters.defaultValue;
    m_decimal = parameters.decimal;
    ZYX_ASSERT(parameters.multiplier > 0);
    m_multiplier = parameters.multiplier;

    m_bar->setSingleStep(parameters.singleStep);
    m_bar->setMaximum(positionOf(parameters.maximum));
    m_bar->setMinimum(positionOf(parameters.minimum));
    m_bar->setPageStep((m_bar->maximum() - m_bar->minimum()) / 20);
    m_bar->setObjectName(objectName() + "_Slider");
    if (!parameters.stateKey.isEmpty())
        setProperty("GUID", parameters.stateKey);

    // The field takes every number of every field the same way, whatever the language: its range only
    // says which end a value beyond it is taken as.
    m_validator->setRange(m_bar->minimum(), m_bar->maximum(), m_decimal ? 1 : 0);
    fitTextFieldToRange();

    setValue(m_defaultValue, false);
}

void CSlider::fitTextFieldToRange()
{
    // The widest text of the range is one of its ends' (the sign is the minimum's, the most digits are
    // one end's), each digit counted as the font's widest, so that every value between fits as well.
    const QLocale numbers = locale();
    const QFontMetrics metrics(m_text->font());
    QChar widestDigit = QLatin1Char('0');
    for (int digit = 0; digit <= 9; ++digit) {
        const QString text = numbers.toString(digit);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widestDigit))
            widestDigit = text.at(0);
    }
    int widest = 0;
    for (int position : {m_bar->minimum(), m_bar->maximum()}) {
        QString text = valueText(position);
        for (QChar& c : text)
            if (c.isDigit())
                c = widestDigit;
        widest = qMax(widest, metrics.horizontalAdvance(text));
    }
    // The line edit scrolls its text unless the text, its cursor and the font's overhangs fit between its
    // margins: a cut-off sign or first digit would read as another number.
    const QMargins textMargins = m_text->textMargins();
    const int leftBearing = qMax(0, -metrics.minLeftBearing());
    const int rightBearing = qMax(0, -metrics.minRightBearing());
    const int contents = widest + 1 + 2 * leftBearing + rightBearing + 2 * lineEditTextMargin + textMargins.left()
        + textMargins.right();
    QStyleOptionFrame frame;
    frame.initFrom(m_text);
    frame.rect = m_text->rect();
    frame.lineWidth = m_text->hasFrame() ? m_text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, m_text) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    frame.features = QStyleOptionFrame::None;
    const int width = qMax(textFieldWidth, m_text->style()
                                               ->sizeFromContents(QStyle::CT_LineEdit, &frame,
                                                                  QSize(contents, metrics.height()), m_text)
                                               .width());
    if (width == m_text->width() && width + stepButtonsWidth == m_textContainer->width())
        return;
    m_text->setFixedSize(width, textFieldHeight);
    m_textContainer->setFixedSize(width + stepButtonsWidth, textContainerHeight);
}

int CSlider::positionOf(int value) const
{
    return int(value * m_multiplier);
}

QString CSlider::valueText(int position) const
{
    if (m_decimal)
        return locale().toString(position / 10.0, 'f', 1);
    return QString("%1").arg(position);
}

void CSlider::setValue(int value, bool emitSignals)
{
    ZYX_TRACE();
    const int position = positionOf(value);
    if (position < m_bar->minimum() || position > m_bar->maximum())
        return;
    if (position == m_bar->value()) {
        const QString text = valueText(position);
        if (m_text->text() != text)
            m_text->setText(text);
        return;
    }
    const bool barBlocked = emitSignals ? m_bar->signalsBlocked() : m_bar->blockSignals(true);
    const bool textBlocked = emitSignals ? m_text->signalsBlocked() : m_text->blockSignals(true);
    m_bar->setValue(position);
    m_text->setText(valueText(position));
    if (!emitSignals && m_friendlySlider && m_friendlySlider->m_bar->value() != position)
        m_friendlySlider->setValue(value, false);
    m_bar->blockSignals(barBlocked);
    m_text->blockSignals(textBlocked);
}

int CSlider::value() const
{
    return int(m_bar->value() / m_multiplier);
}

void CSlider::setParameterName(const QString& name)
{
    m_parameterName = name;
}

QString CSlider::parameterName() const
{
    ZYX_ASSERT(!m_parameterName.isEmpty());
    return m_parameterName;
}

void CSlider::resetToDefault()
{
    ZYX_TRACE();
    m_bar->setValue(positionOf(m_defaultValue));
}

void CSlider::actualizeValue()
{
    emit parameterChanged(m_parameterName, value());
}

void CSlider::emitManualChange()
{
    emit valueChangedManually(m_parameterName, id());
}

void CSlider::onSliderChanged(int position)
{
    const bool blocked = m_text->blockSignals(true);
    m_text->setText(valueText(position));
    m_text->blockSignals(blocked);
    emit parameterChanged(m_parameterName, int(position / m_multiplier));
}

void CSlider::showBarValue()
{
    const bool blocked = m_text->blockSignals(true);
    m_text->setText(valueText(m_bar->value()));
    m_text->setModified(false);
    m_text->blockSignals(blocked);
}

void CSlider::onTextEdited()
{
    ZYX_TRACE();
    const QString text = m_text->text();
    if (text == QString::number(m_bar->value()))
        return;
    onTextChanged(text);
    emitManualChange();
}

void CSlider::onTextChanged(const QString& text)
{
    // Text without a number keeps the value: a slip of the keys must not turn a correction back to zero.
    int position = m_bar->value();
    m_validator->read(text, &position);
    // The field shows what is applied, rounded and within the range, in the slider's locale.
    const bool blocked = m_text->blockSignals(true);
    m_text->setText(valueText(position));
    m_text->blockSignals(blocked);
    m_bar->setValue(position);
}

void CSlider::onUp()
{
    m_bar->setValue(m_bar->value() + 1);
    emitManualChange();
}

void CSlider::onDown()
{
    m_bar->setValue(m_bar->value() - 1);
    emitManualChange();
}

bool CSlider::isQuickSecondPress(const QTime& lastRelease, const QTime& now)
{
    const int release = lastRelease.isValid() ? lastRelease.msecsSinceStartOfDay() : 0;
    const int elapsed = (now.msecsSinceStartOfDay() - release + msecsPerDay) % msecsPerDay;
    return elapsed <= quickSecondPressMsecs;
}

void CSlider::onSliderPressed()
{
    if (isQuickSecondPress(m_lastReleaseTime, QTime::currentTime()))
        m_bar->setValue(positionOf(m_defaultValue));
}

void CSlider::onSliderReleased()
{
    m_lastReleaseTime = QTime::currentTime();
}

void CSlider::setFriendlySlider(CSlider* other)
{
    ZYX_TRACE();
    ZYX_ASSERT(!m_friendlySlider);
    if (!other)
        return;
    ZYX_ASSERT(other->m_parameterName == m_parameterName);
    ZYX_ASSERT(other->m_multiplier == m_multiplier);
    ZYX_ASSERT(other->m_decimal == m_decimal);
    m_friendlySlider = other;
    connect(other->m_bar, &QSlider::valueChanged, this, &CSlider::onFriendlySliderValueChanged);
}

void CSlider::onFriendlySliderValueChanged(int position)
{
    if (position == m_bar->value())
        return;
    const bool barBlocked = m_bar->blockSignals(true);
    const bool textBlocked = m_text->blockSignals(true);
    m_bar->setValue(position);
    m_text->setText(valueText(position));
    m_bar->blockSignals(barBlocked);
    m_text->blockSignals(textBlocked);
}

void CSlider::setVisible(bool visible)
{
    const QVariant hidden = property("Hidden");
    if (hidden.isValid() && hidden.toBool()) {
        if (!m_visible)
            return;
        QWidget::setVisible(false);
        m_visible = false;
        return;
    }
    QWidget::setVisible(visible);
    m_visible = visible;
}

void CSlider::setContentAlignment(int alignment)
{
    if (!m_leftSpacer || !m_rightSpacer)
        return;
    if (alignment == Qt::AlignLeft) {
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_leftSpacer->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_rightSpacer->changeSize(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    } else if (alignment == Qt::AlignRight) {
        m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_leftSpacer->changeSize(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        m_rightSpacer->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        return;
    }
    layout()->invalidate();
}

void CSlider::setStyleSheets(const QMap<ExStyleSheet, QString>& sheets)
{
    ZYX_ASSERT(sheets.size() == 8);
    if (sheets.size() != 8)
        return;
    m_styleSheets = sheets;
    update();
}

void CSlider::setLabelMaximumWidth(int width)
{
    m_label->setMaximumWidth(width);
}

void CSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeightToLabel(this, m_label);
}

QByteArray CSlider::serializeUiState()
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out << qint32(value()) << m_visible;
    return state;
}

void CSlider::deserializeUiState(const QByteArray& state)
{
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_4_8);
    qint32 storedValue = 0;
    bool visible = true;
    in >> storedValue >> visible;
    // A cut-short state changes nothing.
    if (in.status() != QDataStream::Ok)
        return;
    setValue(storedValue, false);
    setVisible(visible);
}

bool CSlider::eventFilter(QObject* watched, QEvent* event)
{
    // The label's width may change while the slider keeps its size (a style or font arriving, the row
    // sharing its room anew): its lines are counted again, so that none is cut.
    if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitHeightToLabel(this, m_label);
    if (watched == m_bar && m_bar->isEnabled())
        return filterBarEvent(event);
    // The field's font, look or locale arriving (the window's style sheet, say) changes what its texts need.
    if (watched == m_text
        && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
            || event->type() == QEvent::Polish || event->type() == QEvent::LocaleChange))
        fitTextFieldToRange();
    if (watched == m_text && m_text->isEnabled())
        return filterTextEvent(event);
    if ((watched == m_upButton || watched == m_downButton) && m_upButton->isEnabled() && m_downButton->isEnabled())
        filterButtonEvent(static_cast<QToolButton*>(watched), event);
    return QWidget::eventFilter(watched, event);
}

bool CSlider::filterBarEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_wheelArmed = true;
        m_positionAtPress = m_bar->value();
        break;
    case QEvent::MouseButtonRelease:
        if (m_bar->value() != m_positionAtPress)
            emitManualChange();
        break;
    case QEvent::Enter:
        if (g_lastTouchedSlider == m_bar) {
            m_wheelArmed = true;
            m_bar->update();
            update();
        }
        break;
    case QEvent::Leave:
        m_wheelArmed = false;
        m_bar->update();
        update();
        break;
    case QEvent::Wheel: {
        QWheelEvent* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheelDelta(wheel);
        if (m_wheelArmed) {
            m_bar->setValue(m_bar->value() + delta / 40);
            g_lastTouchedSlider = m_bar;
            m_bar->setFocus(Qt::OtherFocusReason);
            emitManualChange();
        } else if (m_scrollArea) {
            QScrollBar* bar = m_scrollArea->verticalScrollBar();
            bar->setValue(bar->value() - delta / 8);
        } else {
            // Kept from the bar, which would change the value, and left to the widgets around the slider:
            // the column the slider sits in scrolls, as it does under the pointer anywhere else in it.
            wheel->ignore();
            return true;
        }
        wheel->accept();
        return true;
    }
    default:
        break;
    }
    return false;
}

bool CSlider::filterTextEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        QKeyEvent* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_text->hasAcceptableInput()) {
            // No number to apply (an empty field, a lone sign or mark): the value stays, and the field
            // shows it again, so that what it shows is what the picture has.
            showBarValue();
            m_text->selectAll();
            key->accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape && m_text->isModified()) {
            // Escape gives back the value the field had; unedited, it goes on to the window.
            showBarValue();
            key->accept();
            return true;
        }
        if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
            return false;
        m_bar->setValue(m_bar->value() + (key->key() == Qt::Key_Up ? 1 : -1));
        g_lastTouchedSlider = m_bar;
        key->accept();
        emitManualChange();
        return true;
    }
    case QEvent::ShortcutOverride:
        // An edit's Escape is the field's before it is the window's (which leaves an open tool).
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_text->isModified())
            event->accept();
        break;
    case QEvent::FocusIn:
        setStyleSheet(m_styleSheets.value(LineEditFocused));
        break;
    case QEvent::FocusOut: {
        // Left by Tab or a click, the field takes what was typed, as Return does and as the dialogs'
        // fields do. A popup (the field's own menu) or another window taking the keys leaves the edit
        // where it is; a text without a number gives the value back.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (m_text->isModified() && m_text->hasAcceptableInput())
            onTextEdited();
        showBarValue();
        setStyleSheet(m_styleSheets.value(LineEditUnfocused));
        break;
    }
    case QEvent::Enter:
        if (!m_text->hasFocus())
            setStyleSheet(m_styleSheets.value(LineEditHovered));
        break;
    case QEvent::Leave:
        if (!m_text->hasFocus())
            setStyleSheet(m_styleSheets.value(LineEditNormal));
        break;
    default:
        break;
    }
    return false;
}

void CSlider::filterButtonEvent(QToolButton* button, QEvent* event)
{
    if (event->type() != QEvent::Enter && event->type() != QEvent::Leave)
        return;
    const bool enter = event->type() == QEvent::Enter;
    if (button == m_upButton)
        button->setStyleSheet(m_styleSheets.value(enter ? UpButtonHovered : UpButtonNormal));
    else
        button->setStyleSheet(m_styleSheets.value(enter ? DownButtonHovered : DownButtonNormal));
    update();
    m_text->update();
}
