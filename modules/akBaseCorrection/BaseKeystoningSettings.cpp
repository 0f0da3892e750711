/*
 * Builds a palette of checkable tool buttons, with sliders below them, and keeps the buttons in
 * step with the module's chosen tool. A derived palette calls beginForm, addToolRow,
 * addSliderContainer, addSlider and endForm, since later steps use the column and the container
 * made by earlier ones. A click goes through activateTool to the host, and modulesStateWasChanged
 * brings the module's state back to the buttons. Both block the buttons' signals, so a button
 * checked by code does not count as a click.
 */
#include "BaseKeystoningSettings.h"

#include "BaseKeystoningCorrection.h"
#include "CSlider.h"
#include "ICorrectionModuleHost.h"
#include "IProcessEngine.h"
#include "ItemStateMap.h"
#include "applicationInterface.h"
#include "paletteToolButton.h"
#include "userActivities.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {
// The object name is part of the saved state: a button named "abc" is stored as "ui.abc". Names
// must therefore differ within a palette, and a renamed button no longer finds its saved entry.
QString stateKey(const QToolButton* button)
{
    return QStringLiteral("ui.") + button->objectName();
}
} // namespace

// The host is read from the module here, so a palette created before the module's initialize
// passes a null host to its base.
CBaseKeystoningSettings::CBaseKeystoningSettings(CBaseKeystoningCorrection* module, QWidget* parent)
    : CBaseCorrectionSettings(module->host(), module->id(), parent)
    , m_module(module)
{
    connect(module, SIGNAL(resetModuleUI()), this, SLOT(moduleReseted()));
}

// To be called once per palette: the column becomes the widget's own layout, and Qt does not
// accept a second one. An object name set earlier is kept.
QVBoxLayout* CBaseKeystoningSettings::beginForm(const char* className, const QSize& size, const char* guid,
                                                const char* columnName)
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String(className));
    resize(size);
    setMinimumSize(0, 0);
    setProperty("GUID", QLatin1String(guid));
    setWindowTitle(QStringLiteral("Form"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QLatin1String(columnName));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

void CBaseKeystoningSettings::addToolRow(QVBoxLayout* column, const QString& iconFolder, const QList<ToolButton>& tools)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    for (const ToolButton& tool : tools) {
        QToolButton* button = paletteToolButton(this, QLatin1String(tool.objectName), QSize(tool.width, 35));
        button->setToolTip(tool.toolTip);
        // The looks of a tool button: normal, hovered, checked and disabled.
        const QString base = iconFolder + QLatin1String(tool.icon);
        QIcon looks(base + QStringLiteral(".png"));
        looks.addFile(base + QStringLiteral("-hover.png"), QSize(), QIcon::Active, QIcon::Off);
        looks.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Normal, QIcon::On);
        looks.addFile(base + QStringLiteral("-active.png"), QSize(), QIcon::Active, QIcon::On);
        looks.addFile(base + QStringLiteral("-disabled.png"), QSize(), QIcon::Disabled, QIcon::Off);
        button->setIcon(looks);
        row->addWidget(button);
        // The lambda below keeps its own copy of this entry, because a reference into m_tools
        // could dangle when the list grows.
        const Tool added{button, tool.mode, QLatin1String(tool.specificCorrection), QLatin1String(tool.undoWord)};
        m_tools.append(added);
        m_stateButtons.append(button);
        connect(button, &QToolButton::toggled, this, [this, added](bool checked) { activateTool(added, checked); });
    }
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
}

QVBoxLayout* CBaseKeystoningSettings::addSliderContainer(QVBoxLayout* column)
{
    m_sliderContainer = new QWidget(this);
    m_sliderContainer->setObjectName(QStringLiteral("widget"));
    auto* sliders = new QVBoxLayout(m_sliderContainer);
    sliders->setObjectName(QStringLiteral("verticalLayout"));
    // The -1 leaves the top margin to the widget style, while the other three are fixed.
    sliders->setContentsMargins(0, -1, 0, 6);
    column->addWidget(m_sliderContainer);
    return sliders;
}

// Sliders are children of the container, so addSliderContainer has to come first;
// onShowAdditionalOptions then shows or hides them all together.
CSlider* CBaseKeystoningSettings::addSlider(QVBoxLayout* sliders, const char* name)
{
    auto* slider = new CSlider(m_sliderContainer);
    slider->setObjectName(QLatin1String(name));
    slider->setStyleSheet(QString());
    sliders->addWidget(slider);
    return slider;
}

void CBaseKeystoningSettings::endForm(QVBoxLayout* column)
{
    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    column->addWidget(m_line);
    // The expanding spacer takes the spare height, which keeps the tools and sliders at the top of
    // the palette.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

QToolButton* CBaseKeystoningSettings::toolButton(int mode) const
{
    for (const Tool& tool : m_tools) {
        if (tool.mode == mode)
            return tool.button;
    }
    return nullptr;
}

void CBaseKeystoningSettings::activateTool(const Tool& tool, bool checked)
{
    // The blockers last until the function returns. Without them, unchecking the other buttons
    // below would re-enter this function and apply those tools as well.
    std::vector<QSignalBlocker> blockers;
    for (const Tool& t : m_tools)
        blockers.emplace_back(t.button);
    IProcessEngine* engine = getProcessEngine();
    if (!engine || !engine->isPictureLoaded()) {
        // Without a picture the click is taken back: the button ends unchecked, the host hears
        // nothing and no undo step is made.
        tool.button->setChecked(false);
        return;
    }
    ICorrectionModuleHost* h = host();
    if (checked) {
        for (const Tool& t : m_tools) {
            if (t.button != tool.button)
                t.button->setChecked(false);
        }
        if (h)
            h->processActionAndNotify(moduleId(), g_userActivitySpecificCorrectionActivated, tool.specificCorrection);
        // The undo step is requested after the host has acted, here and in the branch below. For
        // an undoWord "abc" the texts are "Activate abc correction" and "Apply abc correction".
        emit onCreateUndoCommand(QStringLiteral("Activate %1 correction").arg(tool.undoWord));
    } else {
        if (h)
            h->processActionAndNotify(moduleId(), g_userActivityCorrectionApplyed, QString());
        emit onCreateUndoCommand(QStringLiteral("Apply %1 correction").arg(tool.undoWord));
    }
}

void CBaseKeystoningSettings::modulesStateWasChanged()
{
    std::vector<QSignalBlocker> blockers;
    for (const Tool& t : m_tools) {
        blockers.emplace_back(t.button);
        // All buttons are cleared first, so if another module is current or the mode matches no
        // tool, none stays checked.
        t.button->setChecked(false);
    }
    if (!host() || host()->currentCorrectionId() != moduleId())
        return;
    if (QToolButton* button = toolButton(m_module->correctionMode()))
        button->setChecked(true);
}

void CBaseKeystoningSettings::resetWidgetControls()
{
    CBaseCorrectionSettings::resetWidgetControls();
    // Runs after the base reset so that the buttons end up showing the module's actual tool.
    modulesStateWasChanged();
}

void CBaseKeystoningSettings::onShowAdditionalOptions(bool show)
{
    m_sliderContainer->setVisible(show);
    m_line->setVisible(show);
}

// isVisible() is also false while the palette itself is hidden, so the answer holds only for a
// palette on screen.
bool CBaseKeystoningSettings::isAdditionalOptionsShown()
{
    return m_sliderContainer->isVisible() && m_line->isVisible();
}

QByteArray CBaseKeystoningSettings::serializeUiState()
{
    QVariantMap map;
    for (const QToolButton* button : m_stateButtons)
        map.insert(stateKey(button), button->isChecked());
    return writeStateMap(map);
}

void CBaseKeystoningSettings::deserializeUiState(const QByteArray& state)
{
    const QVariantMap map = readStateMap(state);
    for (QToolButton* button : m_stateButtons) {
        if (!map.contains(stateKey(button)))
            continue;
        // Restoring only changes how the button looks. With its signals blocked, activateTool does
        // not run, so no tool is started and no undo step is made. A button without an entry keeps
        // its state.
        const QSignalBlocker blocker(button);
        button->setChecked(map.value(stateKey(button)).toBool());
    }
}
