#include "KeystoningSettings.h"

#include "CEKeyNames.h"
#include "CSlider.h"
#include "CorrectionInfoWidget.h"
#include "CustomUndoCommands.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "ItemStateMap.h"
#include "KeystoningCorrection.h"
#include "baseApplication.h"
#include "userActivities.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>
#include <utilsDll/logger.h>
#include <utilsDll/settings.h>

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {
const QString kUpDown = QString::fromLatin1(g_ceKeyNames[CEKey::KeystoningUpDown]);
const QString kLeftRight = QString::fromLatin1(g_ceKeyNames[CEKey::KeystoningLeftRight]);
const QString kIntensityKey = QString::fromLatin1(Zyx::Keys::kKeystoningBlendingIntensity);

QToolButton* toolButton(QWidget* parent, const char* name, int width, const QString& toolTip, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 35);
    button->setIconSize(QSize(width, 35));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setToolTip(toolTip);
    // The looks of a tool button: normal, hovered, checked and disabled.
    const QString base = QStringLiteral(":/icons/perspective/") + QLatin1String(icon);
    QIcon looks(base + QStringLiteral(".png"));
    looks.addFile(base + QStringLiteral("-hover.png"), QSize(), QIcon::Active, QIcon::Off);
    looks.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Normal, QIcon::On);
    looks.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Active, QIcon::On);
    looks.addFile(base + QStringLiteral("-disabled.png"), QSize(), QIcon::Disabled, QIcon::Off);
    button->setIcon(looks);
    return button;
}

QToolButton* presetButton(QWidget* parent, const char* name, int width, const QString& text, const QString& focusNumber)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 25);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setCheckable(true);
    button->setText(text);
    button->setProperty("settingsFocusNumber", focusNumber);
    return button;
}

CSlider* slider(QWidget* parent, const char* name, const char* focusOrder, const char* guid)
{
    auto* s = new CSlider(parent);
    s->setObjectName(QLatin1String(name));
    s->setStyleSheet(QString());
    s->setProperty("FocusOrder", QLatin1String(focusOrder));
    s->setProperty("GUID", QLatin1String(guid));
    return s;
}
} // namespace

CKeystoningSettings::CKeystoningSettings(CKeystoningCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent)
    , m_moduleId(module->id())
    , m_module(module)
{
    buildForm();
    const struct {
        CSlider* slider;
        QString label;
        int minimum, maximum, defaultValue;
        QString key;
    } sliders[] = {{m_sliderUpDown, tr("Up / Down"), -125, 125, 0, kUpDown},
                   {m_sliderLeftRight, tr(" Left / Right"), -125, 125, 0, kLeftRight},
                   {m_sliderRatio, tr("Horizontal / Vertical Ratio"), -100, 100, 0,
                    QString::fromLatin1(Zyx::Keys::kKeystoningHVRatio)},
                   {m_sliderIntensity, tr("Intensity"), 0, 100, 100, kIntensityKey}};
    for (const auto& s : sliders) {
        CSliderParameters parameters;
        parameters.label = s.label;
        parameters.minimum = s.minimum;
        parameters.maximum = s.maximum;
        parameters.defaultValue = s.defaultValue;
        s.slider->setParameters(parameters);
        s.slider->setParameterName(s.key);
    }
    connect(m_verticalTool, &QToolButton::toggled, this, &CKeystoningSettings::activateVerticalTool);
    connect(m_horizontalTool, &QToolButton::toggled, this, &CKeystoningSettings::activateHorizontalTool);
    connect(m_rectTool, &QToolButton::toggled, this, &CKeystoningSettings::activateRectTool);
    connect(m_pointTool, &QToolButton::toggled, this, &CKeystoningSettings::activate8pointsTool);
    for (const auto& s : sliders) {
        connect(s.slider, &CSlider::parameterChanged, this, &CKeystoningSettings::sliderValueChanged);
        connect(s.slider, &CSlider::valueChangedManually, this, &CKeystoningSettings::onSliderValueChangedManually);
    }
    m_naturalButton->installEventFilter(this);
    connect(m_naturalButton, &QToolButton::clicked, this, &CKeystoningSettings::onNaturalIntensity);
    m_naturalButton->setChecked(naturalIntensity() == m_sliderIntensity->value());
    m_fullButton->installEventFilter(this);
    connect(m_fullButton, &QToolButton::clicked, this, &CKeystoningSettings::onFullIntensity);
    m_fullButton->setChecked(m_sliderIntensity->value() == 100);
    auto* natural = new QAction(tr("Natural"), this);
    natural->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
    connect(natural, &QAction::triggered, this, &CKeystoningSettings::onNaturalIntensity);
    addAction(natural);
    auto* full = new QAction(tr("Full"), this);
    full->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2));
    connect(full, &QAction::triggered, this, &CKeystoningSettings::onFullIntensity);
    addAction(full);
    m_pointTool->setToolTip(m_pointTool->toolTip() + QLatin1Char(' '));
}

void CKeystoningSettings::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CKeystoningSettings"));
    resize(327, 156);
    setMinimumSize(0, 0);
    setStyleSheet(QString());
    setProperty("GUID", QStringLiteral("{29BF2760-C65B-4834-95DC-34C98D54025B}"));
    setWindowTitle(QStringLiteral("Form"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QHBoxLayout;
    tools->setObjectName(QStringLiteral("horizontalLayout"));
    tools->setSpacing(0);
    m_verticalTool = toolButton(this, "verticalTool", 39, tr("Force vertical parallel"), "perspective-vertical");
    m_horizontalTool = toolButton(this, "horizontalTool", 38, tr("Force horizontal parallel"), "perspective-horizontal");
    m_rectTool = toolButton(this, "rectTool", 38, tr("Force Rectangle"), "perspective-rectangle");
    m_pointTool = toolButton(this, "pointTool", 38, tr("8 points"), "perspective-8-points");
    m_rectTool->setIconSize(QSize(39, 35));
    for (QToolButton* b : toolButtons())
        tools->addWidget(b);
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(tools);

    auto* presets = new QHBoxLayout;
    presets->setObjectName(QStringLiteral("horizontalLayout_2"));
    presets->setSpacing(0);
    presets->setContentsMargins(-1, 6, -1, -1);
    m_fullButton = presetButton(this, "toolButtonFull", 77, tr("Full"), QStringLiteral("14"));
    m_naturalButton = presetButton(this, "toolButtonNatural", 76, tr("Natural"), QStringLiteral("15"));
    presets->addWidget(m_fullButton);
    presets->addWidget(m_naturalButton);
    presets->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(presets);

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("keystoningInfoContainer"));
    info->setStyleSheet(QStringLiteral("background: transparent;"));
    m_infoLayout = new QVBoxLayout(info);
    m_infoLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    m_infoLayout->setSpacing(0);
    m_infoLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(info);

    m_sliderContainer = new QWidget(this);
    m_sliderContainer->setObjectName(QStringLiteral("widget"));
    auto* sliders = new QVBoxLayout(m_sliderContainer);
    sliders->setObjectName(QStringLiteral("verticalLayout"));
    sliders->setSpacing(0);
    sliders->setContentsMargins(0, -1, 0, 6);
    m_sliderUpDown = slider(m_sliderContainer, "sliderUpDown", "16,17", "{4AF511D8-2266-496C-B94E-D5B821F36D71}");
    m_sliderLeftRight = slider(m_sliderContainer, "sliderLeftRight", "18,19", "{0A2CB85E-2C2E-4C11-B509-A83EB75BFDB6}");
    m_sliderRatio = slider(m_sliderContainer, "sliderHorizontalVerticalRatio", "20,21",
                           "{60EB1476-43AE-435F-81AC-EFCC139420A6}");
    m_sliderIntensity = slider(m_sliderContainer, "keystoningSliderIntensity", "22,23",
                               "{AA0878D1-300A-4C8F-809B-B13CF149BB1F}");
    for (CSlider* s : {m_sliderUpDown, m_sliderLeftRight, m_sliderRatio, m_sliderIntensity})
        sliders->addWidget(s);
    column->addWidget(m_sliderContainer);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    column->addWidget(m_line);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

QList<QToolButton*> CKeystoningSettings::toolButtons() const
{
    return {m_verticalTool, m_horizontalTool, m_rectTool, m_pointTool};
}

int CKeystoningSettings::naturalIntensity()
{
    ZYX_zox2::CSettings settings(nullptr);
    return settings.value(QStringLiteral("natural.intensity"), 75).toInt();
}

void CKeystoningSettings::activateTool(QToolButton* button, bool checked, const QString& specificId,
                                       const QString& activatedText, const QString& appliedText)
{
    std::vector<QSignalBlocker> blockers;
    for (QToolButton* b : toolButtons())
        blockers.emplace_back(b);
    IProcessEngine* engine = getProcessEngine();
    if (!engine || !engine->isPictureLoaded()) {
        button->setChecked(false);
        return;
    }
    ICorrectionModuleHost* h = host();
    if (checked) {
        for (QToolButton* b : toolButtons()) {
            if (b != button)
                b->setChecked(false);
        }
        if (h)
            h->processActionAndNotify(m_moduleId, g_userActivitySpecificCorrectionActivated, specificId);
        emit onCreateUndoCommand(activatedText);
    } else {
        if (h)
            h->processActionAndNotify(m_moduleId, g_userActivityCorrectionApplyed, QString());
        emit onCreateUndoCommand(appliedText);
    }
}

void CKeystoningSettings::activateHorizontalTool(bool checked)
{
    activateTool(m_horizontalTool, checked, QStringLiteral("HorizontalCorrection"),
                 QStringLiteral("Activate horizontal correction"), QStringLiteral("Apply horizontal correction"));
}

void CKeystoningSettings::activateVerticalTool(bool checked)
{
    activateTool(m_verticalTool, checked, QStringLiteral("VerticalCorrection"),
                 QStringLiteral("Activate vertical correction"), QStringLiteral("Apply vertical correction"));
}

void CKeystoningSettings::activateRectTool(bool checked)
{
    activateTool(m_rectTool, checked, QStringLiteral("RectangleCorrection"),
                 QStringLiteral("Activate rectangle correction"), QStringLiteral("Apply rectangle correction"));
}

void CKeystoningSettings::activate8pointsTool(bool checked)
{
    activateTool(m_pointTool, checked, QStringLiteral("8PointsCorrection"),
                 QStringLiteral("Activate 8 points correction"), QStringLiteral("Apply 8 points correction"));
}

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

void CKeystoningSettings::sliderValueChanged(const QString& key, int value)
{
    QString mappedKey = key;
    int mappedValue = value;
    ICorrectionModuleHost* h = m_module ? m_module->host() : nullptr;
    IProcessEngine* engine = h ? h->processEngine() : nullptr;
    ZYX_ASSERT(engine);
    if (engine)
        adaptToImageRotation(engine->getCurrentImageRotation(), &mappedKey, &mappedValue);
    if (key == kIntensityKey) {
        if (h)
            h->processActionAndNotify(m_moduleId, g_userActivityAdditionalControlTouched, QStringLiteral("slider"));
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
    m_naturalButton->setChecked(true);
    m_fullButton->setChecked(false);
}

void CKeystoningSettings::onFullIntensity()
{
    applyPreset(100, QStringLiteral("Full intensity applied"));
    m_naturalButton->setChecked(false);
    m_fullButton->setChecked(true);
}

void CKeystoningSettings::modulesStateWasChanged()
{
    std::vector<QSignalBlocker> blockers;
    for (QToolButton* b : toolButtons()) {
        blockers.emplace_back(b);
        b->setChecked(false);
    }
    if (!host() || host()->currentCorrectionId() != m_module->id())
        return;
    switch (m_module->correctionMode()) {
    case CKeystoningCorrection::HorizontalLines: m_horizontalTool->setChecked(true); break;
    case CKeystoningCorrection::VerticalLines: m_verticalTool->setChecked(true); break;
    case CKeystoningCorrection::Rectangle: m_rectTool->setChecked(true); break;
    case CKeystoningCorrection::EightPoints: m_pointTool->setChecked(true); break;
    default: break;
    }
}

void CKeystoningSettings::resetWidgetControls()
{
    CBaseCorrectionSettings::resetWidgetControls();
    modulesStateWasChanged();
}

void CKeystoningSettings::onShowAdditionalOptions(bool show)
{
    m_sliderContainer->setVisible(show);
    m_line->setVisible(show);
}

bool CKeystoningSettings::isAdditionalOptionsShown()
{
    return m_sliderContainer->isVisible() && m_line->isVisible();
}

void CKeystoningSettings::showInfoWidget()
{
    if (infoWidget())
        return;
    auto* box = new CorrectionInfoWidget(this);
    setInfoWidget(box);
    m_infoLayout->addWidget(box);
    box->setText(tr("EXIF data present in this image did not allow for a fully automated correction. Please use the "
                    "\"Ratio\" slider to more accurately recover the proportions of the image."));
    box->setLink(QPixmap(QStringLiteral(":/icons/correctionInfo/palette-message-ic-choose.png")),
                 QPixmap(QStringLiteral(":/icons/correctionInfo/palette-message-ic-choose-hover.png")), tr("OK"));
    connect(box, &CorrectionInfoWidget::linkActivated, this, &CKeystoningSettings::onInfoLinkWasClicked);
}

bool CKeystoningSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
        && (watched == m_fullButton || watched == m_naturalButton))
        static_cast<QToolButton*>(watched)->click();
    return false;
}

namespace {
const char* const kUiKeys[] = {"ui.verticalTool", "ui.horizontalTool", "ui.rectTool", "ui.pointTool",
                               "ui.toolButtonFull", "ui.toolButtonNatural"};
}

QByteArray CKeystoningSettings::serializeUiState()
{
    const QToolButton* buttons[] = {m_verticalTool, m_horizontalTool, m_rectTool, m_pointTool, m_fullButton,
                                    m_naturalButton};
    QVariantMap map;
    for (int i = 0; i < 6; ++i)
        map.insert(QLatin1String(kUiKeys[i]), buttons[i]->isChecked());
    return writeStateMap(map);
}

void CKeystoningSettings::deserializeUiState(const QByteArray& state)
{
    const QVariantMap map = readStateMap(state);
    QToolButton* buttons[] = {m_verticalTool, m_horizontalTool, m_rectTool, m_pointTool, m_fullButton, m_naturalButton};
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker blocker(buttons[i]);
        if (map.contains(QLatin1String(kUiKeys[i])))
            buttons[i]->setChecked(map.value(QLatin1String(kUiKeys[i])).toBool());
    }
}
