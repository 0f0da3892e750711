/*
 * Builds the perspective palette and carries its sliders' values to the engine. The sliders speak
 * in terms of the picture as the user sees it, so sliderValueChanged passes key and value through
 * adaptToImageRotation before handing them on. Intensity takes a path of its own, which also keeps
 * the Full and Natural buttons in step with the slider. The buttons, the shortcuts and the Return
 * key all end in onFullIntensity or onNaturalIntensity, which set the intensity slider. buildForm
 * has to run first in the constructor, because the rest of it uses the widgets made there.
 */
#include "KeystoningSettings.h"

#include "CSlider.h"
#include "CorrectionInfoWidget.h"
#include "CustomUndoCommands.h"
#include "DeclaredSlider.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "KeystoningCorrection.h"
#include "userActivities.h"

#include <utilsDll/logger.h>
#include <utilsDll/settings.h>
#include <utilsDll/sharedConstants.h>
#include <utilsDll/storedNumber.h>

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// These are compared with the names given to the sliders in the constructor, which come from the
// same engine parameters.
const QString kUpDown = QString::fromLatin1(Zyx::Keys::kKeystoningUpDown);
const QString kLeftRight = QString::fromLatin1(Zyx::Keys::kKeystoningLeftRight);
const QString kIntensityKey = QString::fromLatin1(Zyx::Keys::kKeystoningBlendingIntensity);

QToolButton* presetButton(QWidget* parent, const char* name, int width, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 25);
    // Reached by Tab where the column lays it out.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCheckable(true);
    button->setText(text);
    return button;
}
} // namespace

CKeystoningSettings::CKeystoningSettings(CKeystoningCorrection* module, QWidget* parent)
    : CBaseKeystoningSettings(module, parent)
    , m_module(module)
{
    buildForm();
    const struct {
        CSlider* slider;
        QString label;
        const Zyx::Parameter& parameter;
    } sliders[] = {{m_sliderUpDown, tr("Up / Down"), Zyx::Keys::kKeystoningUpDown},
                   {m_sliderLeftRight, tr(" Left / Right"), Zyx::Keys::kKeystoningLeftRight},
                   {m_sliderRatio, tr("Horizontal / Vertical ratio"), Zyx::Keys::kKeystoningHVRatio},
                   {m_sliderIntensity, tr("Intensity"), Zyx::Keys::kKeystoningBlendingIntensity}};
    for (const auto& s : sliders) {
        // Ranges and names are set in a loop of their own before any slider is connected, so this
        // setup does not reach sliderValueChanged and the engine.
        s.slider->setParameters(declaredSlider(s.parameter, s.label));
        s.slider->setParameterName(QString::fromLatin1(s.parameter.key));
    }
    for (const auto& s : sliders) {
        connect(s.slider, &CSlider::parameterChanged, this, &CKeystoningSettings::sliderValueChanged);
        connect(s.slider, &CSlider::valueChangedManually, this, &CKeystoningSettings::onSliderValueChangedManually);
    }
    // The filter lets Return press the button; see eventFilter.
    m_naturalButton->installEventFilter(this);
    connect(m_naturalButton, &QToolButton::clicked, this, &CKeystoningSettings::onNaturalIntensity);
    // Set by hand here because the sliders got their first values before they were connected, so
    // updatePresetButtons has not run.
    m_naturalButton->setChecked(naturalIntensity() == m_sliderIntensity->value());
    m_fullButton->installEventFilter(this);
    connect(m_fullButton, &QToolButton::clicked, this, &CKeystoningSettings::onFullIntensity);
    m_fullButton->setChecked(m_sliderIntensity->value() == 100);
    auto* natural = new QAction(tr("Natural"), this);
    natural->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
    connect(natural, &QAction::triggered, this, &CKeystoningSettings::onNaturalIntensity);
    // The shortcut works only once the action belongs to a widget; being a child object is not
    // enough.
    addAction(natural);
    auto* full = new QAction(tr("Full"), this);
    full->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2));
    connect(full, &QAction::triggered, this, &CKeystoningSettings::onFullIntensity);
    addAction(full);
    QToolButton* pointTool = toolButton(CKeystoningCorrection::EightPoints);
    pointTool->setToolTip(pointTool->toolTip() + QLatin1Char(' '));
}

void CKeystoningSettings::buildForm()
{
    QVBoxLayout* column = beginForm("CKeystoningSettings", QSize(327, 156), "{29BF2760-C65B-4834-95DC-34C98D54025B}",
                                    "verticalLayout_2");
    setStyleSheet(QString());
    // The identifiers such as VerticalCorrection must match kToolIds in the module, where
    // activateSpecificCorrection looks them up; one that matches nothing opens no tool.
    addToolRow(column, QStringLiteral(":/icons/perspective/"),
               {{"verticalTool", 39, tr("Make vertical lines parallel"), "perspective-vertical",
                 CKeystoningCorrection::VerticalLines, "VerticalCorrection", "vertical"},
                {"horizontalTool", 38, tr("Make horizontal lines parallel"), "perspective-horizontal",
                 CKeystoningCorrection::HorizontalLines, "HorizontalCorrection", "horizontal"},
                {"rectTool", 38, tr("Make a rectangle"), "perspective-rectangle", CKeystoningCorrection::Rectangle,
                 "RectangleCorrection", "rectangle"},
                {"pointTool", 38, tr("8 points"), "perspective-8-points", CKeystoningCorrection::EightPoints,
                 "8PointsCorrection", "8 points"}});
    toolButton(CKeystoningCorrection::Rectangle)->setIconSize(QSize(39, 35));

    auto* presets = new QHBoxLayout;
    presets->setObjectName(QStringLiteral("horizontalLayout_2"));
    presets->setSpacing(0);
    presets->setContentsMargins(-1, 6, -1, -1);
    m_fullButton = presetButton(this, "toolButtonFull", 77, tr("Full"));
    m_naturalButton = presetButton(this, "toolButtonNatural", 76, tr("Natural"));
    keepCheckedState(m_fullButton);
    keepCheckedState(m_naturalButton);
    presets->addWidget(m_fullButton);
    presets->addWidget(m_naturalButton);
    presets->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(presets);

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("keystoningInfoContainer"));
    info->setStyleSheet(QStringLiteral("background: transparent;"));
    // Stays empty until showInfoWidget puts the message here, between the presets and the sliders.
    m_infoLayout = new QVBoxLayout(info);
    m_infoLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    m_infoLayout->setSpacing(0);
    m_infoLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(info);

    QVBoxLayout* sliders = addSliderContainer(column);
    sliders->setSpacing(0);
    m_sliderUpDown = addSlider(sliders, "sliderUpDown");
    m_sliderLeftRight = addSlider(sliders, "sliderLeftRight");
    m_sliderRatio = addSlider(sliders, "sliderHorizontalVerticalRatio");
    m_sliderIntensity = addSlider(sliders, "keystoningSliderIntensity");
    endForm(column);
}

// Read from the settings at each call, so a changed preference counts from the next click or
// comparison.
int CKeystoningSettings::naturalIntensity()
{
    return ZYX_zox2::readStoredNumber(g_naturalIntensity, ZYX_zox2::g_naturalIntensityField);
}

// Rewrites key and value in place for a picture turned by quarter turns; other keys pass through
// untouched. At rotation 1, left/right 10 becomes up/down -10, while up/down 10 becomes left/right
// 10. Rotation 2 keeps the key and flips the sign. Rotation 3 undoes rotation 1: left/right 10
// becomes up/down 10.
void CKeystoningSettings::adaptToImageRotation(int rotation, QString* key, int* value)
{
    const bool upDown = *key == kUpDown;
    const bool leftRight = *key == kLeftRight;
    if (!upDown && !leftRight)
        return;
    switch (rotation) {
    case 1:
        *key = upDown ? kLeftRight : kUpDown;
        *value = upDown ? *value : -*value;
        break;
    case 2: *value = -*value; break;
    case 3:
        *key = upDown ? kLeftRight : kUpDown;
        *value = upDown ? -*value : *value;
        break;
    default: break;
    }
}

// Passes 1 through the rotation as if it were a slider value, so what comes back is the sign to
// multiply by. At rotation 3, up/down gives the left/right key and -1. Without a module, host or
// engine the key is unchanged and the sign is 1.
QString CKeystoningSettings::engineKeyOf(const QString& sliderKey, int* sign) const
{
    QString key = sliderKey;
    *sign = 1;
    ICorrectionModuleHost* h = m_module ? m_module->host() : nullptr;
    if (IProcessEngine* engine = h ? h->processEngine() : nullptr)
        adaptToImageRotation(engine->getCurrentImageRotation(), &key, sign);
    return key;
}

void CKeystoningSettings::sliderValueChanged(const QString& key, int value)
{
    QString mappedKey = key;
    int mappedValue = value;
    ICorrectionModuleHost* h = m_module ? m_module->host() : nullptr;
    IProcessEngine* engine = h ? h->processEngine() : nullptr;
    ZYX_ASSERT(engine);
    if (engine)
        adaptToImageRotation(engine->getCurrentImageRotation(), &mappedKey, &mappedValue);
    // Intensity is set on the module directly and returns before setChangedBySlider, so moving it
    // does not mark the perspective as changed by a slider. Rotation has no effect on its key or
    // value.
    if (key == kIntensityKey) {
        if (h)
            h->processActionAndNotify(moduleId(), g_userActivityAdditionalControlTouched, QStringLiteral("slider"));
        if (!mappedKey.isEmpty())
            m_module->setEngineParameter(mappedKey, mappedValue);
        updatePresetButtons(value);
        return;
    }
    CBaseCorrectionSettings::sliderValueChanged(mappedKey, mappedValue);
    // A slider set back by a reset or to the engine's values is no change by the user.
    if (!isResettingControls() && !isActualizingControls())
        m_module->setChangedBySlider();
}

void CKeystoningSettings::updatePresetButtons(int intensity)
{
    m_naturalButton->setChecked(naturalIntensity() == intensity);
    m_fullButton->setChecked(intensity == 100);
}

// The undo command is pushed before the slider moves. If the slider already has the value, nothing
// is pushed, so clicking an active preset leaves no empty undo step.
void CKeystoningSettings::applyPreset(int value, const QString& undoText)
{
    if (m_sliderIntensity->value() != value) {
        emit onPushUndoCommand(new CSliderCustomUndoCommnd(undoText, kIntensityKey));
        m_sliderIntensity->setValue(value, true);
    }
}

void CKeystoningSettings::onNaturalIntensity()
{
    applyPreset(naturalIntensity(), QStringLiteral("Natural intensity applied"));
    // A click toggles a checkable button, so clicking the active preset would uncheck it, and the
    // unmoved slider would not correct that. Setting both also leaves one button checked when the
    // stored natural intensity is 100 and the comparison matches both.
    m_naturalButton->setChecked(true);
    m_fullButton->setChecked(false);
}

void CKeystoningSettings::onFullIntensity()
{
    applyPreset(100, QStringLiteral("Full intensity applied"));
    // Set by hand for the same reasons as in onNaturalIntensity.
    m_naturalButton->setChecked(false);
    m_fullButton->setChecked(true);
}

// A second call does nothing while a message is registered, so messages do not pile up in the
// layout.
void CKeystoningSettings::showInfoWidget()
{
    if (infoWidget())
        return;
    auto* box = new CorrectionInfoWidget(this);
    setInfoWidget(box);
    m_infoLayout->addWidget(box);
    box->setText(tr("EXIF data present in this image did not allow for a fully automated correction. Please use the "
                    "“Horizontal / Vertical ratio” slider to more accurately recover the proportions of the image."));
    box->setLink(QPixmap(QStringLiteral(":/icons/correctionInfo/palette-message-ic-choose.png")),
                 QPixmap(QStringLiteral(":/icons/correctionInfo/palette-message-ic-choose-hover.png")), tr("OK"));
    connect(box, &CorrectionInfoWidget::linkActivated, this, &CKeystoningSettings::onInfoLinkWasClicked);
}

// Makes Return click the preset button that has the focus, which runs the same slot as the mouse.
// The event type is tested first because the cast to QKeyEvent is valid for key events alone.
// Keypad Enter has a different key code and is not matched.
bool CKeystoningSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
        && (watched == m_fullButton || watched == m_naturalButton))
        static_cast<QToolButton*>(watched)->click();
    // The event is passed on even after a click, so the button still receives it.
    return false;
}
#include "utilsDll/storedNumber.h"
