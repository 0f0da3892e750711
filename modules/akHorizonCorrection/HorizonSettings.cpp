#include "HorizonSettings.h"

#include "CSlider.h"
#include "HorizonCorrection.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "baseApplication.h"
#include "userActivities.h"

#include <QDataStream>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kHorizontalKey = QStringLiteral("ui.horizonHTool");
const QString kVerticalKey = QStringLiteral("ui.horizonVTool");

QToolButton* levelButton(QWidget* parent, const char* name, int width, const QString& toolTip, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 35);
    button->setIconSize(QSize(width, 35));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setToolTip(toolTip);
    // The looks of a level button: normal, hovered, checked and disabled.
    const QString base = QStringLiteral(":/icons/horizon/") + QLatin1String(icon);
    QIcon looks(base + QStringLiteral(".png"));
    looks.addFile(base + QStringLiteral("-hover.png"), QSize(), QIcon::Active, QIcon::Off);
    looks.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Normal, QIcon::On);
    looks.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Active, QIcon::On);
    looks.addFile(base + QStringLiteral("-disabled.png"), QSize(), QIcon::Disabled, QIcon::Off);
    button->setIcon(looks);
    return button;
}
} // namespace

CHorizonSettings::CHorizonSettings(CHorizonCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent)
    , m_moduleId(module->id())
    , m_module(module)
{
    buildForm();
    CSliderParameters parameters;
    parameters.label = tr("Rotation");
    parameters.minimum = -900;
    parameters.maximum = 900;
    parameters.defaultValue = 0;
    parameters.singleStep = 1;
    parameters.decimal = true;
    parameters.multiplier = 1.0;
    m_angleSlider->setParameters(parameters);
    connect(m_horizontalTool, &QToolButton::toggled, this, &CHorizonSettings::activateHorizontalTool);
    connect(m_verticalTool, &QToolButton::toggled, this, &CHorizonSettings::activateVerticalTool);
    connect(m_angleSlider, &CSlider::parameterChanged, this, &CHorizonSettings::rotationAngleChanged);
    connect(m_angleSlider, &CSlider::valueChangedManually, this, &CHorizonSettings::onSliderValueChangedManually);
    connect(module, &CHorizonCorrection::onRotationAngleWasChanged, this, &CHorizonSettings::setRotationAngle);
}

void CHorizonSettings::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CHorizonSettings"));
    resize(271, 81);
    setMinimumSize(0, 0);
    setProperty("GUID", QStringLiteral("{9E3D2A90-051D-4364-AADF-E7E13B79FF5A}"));
    setWindowTitle(QStringLiteral("Form"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QHBoxLayout;
    tools->setObjectName(QStringLiteral("horizontalLayout"));
    tools->setSpacing(0);
    m_horizontalTool = levelButton(this, "horizonHTool", 39, tr("Horizontal level"), "level-horizontal");
    m_verticalTool = levelButton(this, "horizonVTool", 38, tr("Vertical level"), "level-vertical");
    tools->addWidget(m_horizontalTool);
    tools->addWidget(m_verticalTool);
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(tools);

    m_sliderContainer = new QWidget(this);
    m_sliderContainer->setObjectName(QStringLiteral("widget"));
    auto* sliders = new QVBoxLayout(m_sliderContainer);
    sliders->setObjectName(QStringLiteral("verticalLayout"));
    sliders->setContentsMargins(0, -1, 0, 6);
    m_angleSlider = new CSlider(m_sliderContainer);
    m_angleSlider->setObjectName(QStringLiteral("angleSlider"));
    m_angleSlider->setStyleSheet(QString());
    m_angleSlider->setProperty("RegExp",
                               QStringLiteral("^((\\-?90((\\.|\\,)0)?)|(\\-?[0-8]?[0-9]?((\\.|\\,)[0-9])?))$"));
    m_angleSlider->setProperty("FocusOrder", QStringLiteral("24,25"));
    m_angleSlider->setProperty("GUID", QStringLiteral("{458CC6CE-F79A-4561-A117-E4151AE9F56D}"));
    sliders->addWidget(m_angleSlider);
    column->addWidget(m_sliderContainer);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    column->addWidget(m_line);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void CHorizonSettings::activateTool(QToolButton* button, QToolButton* other, bool checked, const QString& specificId,
                                    const QString& activatedText, const QString& appliedText)
{
    IProcessEngine* engine = getProcessEngine();
    if (!engine || !engine->isPictureLoaded()) {
        const QSignalBlocker blocker(button);
        button->setChecked(false);
        return;
    }
    ICorrectionModuleHost* h = host();
    if (checked) {
        {
            const QSignalBlocker blocker(other);
            other->setChecked(false);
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

void CHorizonSettings::activateHorizontalTool(bool checked)
{
    activateTool(m_horizontalTool, m_verticalTool, checked, QStringLiteral("HorizontalCorrection"),
                 QStringLiteral("Activate horizontal correction"), QStringLiteral("Apply horizontal correction"));
}

void CHorizonSettings::activateVerticalTool(bool checked)
{
    activateTool(m_verticalTool, m_horizontalTool, checked, QStringLiteral("VerticalCorrection"),
                 QStringLiteral("Activate vertical correction"), QStringLiteral("Apply vertical correction"));
}

void CHorizonSettings::modulesStateWasChanged()
{
    const QSignalBlocker horizontal(m_horizontalTool);
    const QSignalBlocker vertical(m_verticalTool);
    m_horizontalTool->setChecked(false);
    m_verticalTool->setChecked(false);
    if (!host() || host()->currentCorrectionId() != m_moduleId)
        return;
    if (m_module->correctionMode() == CHorizonCorrection::HorizontalLevel)
        m_horizontalTool->setChecked(true);
    else if (m_module->correctionMode() == CHorizonCorrection::VerticalLevel)
        m_verticalTool->setChecked(true);
}

void CHorizonSettings::resetWidgetControls()
{
    modulesStateWasChanged();
}

void CHorizonSettings::rotationAngleChanged(const QString& key, int value)
{
    m_module->setRotationAngle(value / 10.0);
    sliderValueChanged(key, value);
}

void CHorizonSettings::setRotationAngle(double degrees)
{
    m_angleSlider->setValue(int(degrees * 10.0), false);
}

void CHorizonSettings::onShowAdditionalOptions(bool show)
{
    m_sliderContainer->setVisible(show);
    m_line->setVisible(show);
}

bool CHorizonSettings::isAdditionalOptionsShown()
{
    return m_sliderContainer->isVisible() && m_line->isVisible();
}

QByteArray CHorizonSettings::serializeUiState()
{
    QVariantMap map;
    map.insert(kHorizontalKey, m_horizontalTool->isChecked());
    map.insert(kVerticalKey, m_verticalTool->isChecked());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << map;
    return bytes;
}

void CHorizonSettings::deserializeUiState(const QByteArray& state)
{
    QVariantMap map;
    QDataStream in(state);
    in >> map;
    const struct {
        QToolButton* button;
        QString key;
    } buttons[] = {{m_horizontalTool, kHorizontalKey}, {m_verticalTool, kVerticalKey}};
    for (const auto& b : buttons) {
        if (!map.contains(b.key))
            continue;
        const QSignalBlocker blocker(b.button);
        b.button->setChecked(map.value(b.key).toBool());
    }
}
