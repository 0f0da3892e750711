/*
 * Frames one correction module's palette with a header: an on/off box, an expand box, a reset
 * button and a button for additional options. User actions go to the host as activities and, for
 * switching and resetting, to the undo controller as steps, while the palette hears of changes
 * through signals connected by name. setCorrectionModule() has to run before the panel can send
 * activities, since it supplies both module and host. Expansion and hidden options persist in the
 * settings per module; a separate byte form carries the header state for snapshots.
 */
#include "COutsidePanelWidget.h"

#include "CUndoController.h"
#include "IProcessEngine.h"
#include "stateMapBytes.h"
#include "applicationInterface.h"
#include "userActivities.h"

#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <QEvent>
#include <QResizeEvent>

namespace {

// The first two are prefixes completed with the module's id in the settings; the other four name
// entries of the serialized state. Changing any of them orphans values already stored.
const QString expandedKey = QStringLiteral("app_correctionExpanded");
const QString optionsHiddenKey = QStringLiteral("app_correctionAdditionalOptions");
const QString enabledStateKey = QStringLiteral("ui.checkBoxEnabled");
const QString optionsHiddenStateKey = QStringLiteral("m_isAdditionalOptionsHiden");
const QString buttonHiddenStateKey = QStringLiteral("m_isAdditionalOptionsButtonHiden");
const QString headerControlStateKey = QStringLiteral("m_isAdditionalHeaderControlEnabled");

// arg() replaces every %1, so "show-options" yields show-options.png, show-options-hover.png and
// so on; each look needs all five images.
QString optionsButtonStyle(const QString& look)
{
    return QStringLiteral("QToolButton{background: url(:/icons/additionalOptions/%1.png);}"
                          "QToolButton:hover{background: url(:/icons/additionalOptions/%1-hover.png);}"
                          "QToolButton:disabled{background: url(:/icons/additionalOptions/%1-disabled.png);}"
                          "QToolButton:focus{background: url(:/icons/additionalOptions/%1-focus.png);}"
                          "QToolButton:pressed{background: url(:/icons/additionalOptions/%1-active.png);}")
        .arg(look);
}

} // namespace

COutsidePanelWidget::COutsidePanelWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    ui.setupUi(this);
    ui.additionalHeaderControl->hide();
    // The starting states are set before the connections below, so no handler runs for them; the
    // expandable parts are therefore shown by hand.
    ui.checkBoxEnabled->setChecked(false);
    ui.checkBoxExpanded->setChecked(true);
    ui.central->show();
    ui.expandingWidget->show();
    ui.pushButtonReset->installEventFilter(this);

    connect(ui.pushButtonReset, &QPushButton::pressed, this, &COutsidePanelWidget::onReset);
    connect(ui.checkBoxExpanded, &QCheckBox::toggled, this, &COutsidePanelWidget::onSetExpanded);
    connect(ui.toolButtonAdditionalOptions, &QToolButton::clicked, this,
            &COutsidePanelWidget::onHideShowAdditionalOptions);
    // clicked, unlike toggled, is not emitted by setChecked(), so code that updates this box sends
    // no activity and creates no undo step. The expand box uses toggled because restoring it from
    // the settings must also show or hide the content.
    connect(ui.checkBoxEnabled, &QCheckBox::clicked, this, &COutsidePanelWidget::onModuleEnabled);
    connect(ui.additionalHeaderControl, &QPushButton::clicked, this,
            &COutsidePanelWidget::additionalHeaderButtonClicked);
    CUndoController* undo = CUndoController::instance().get();
    connect(this, &COutsidePanelWidget::onCreateUndoCommand, undo,
            QOverload<const QString&>::of(&CUndoController::createUndoCommand));
}

COutsidePanelWidget::~COutsidePanelWidget()
{
    // The child widgets are deleted by the base destructor, after this body, so the box can still
    // be read here.
    ZYX_zox2::CSettings settings(nullptr);
    settings.setValue(expandedKey + moduleId(), ui.checkBoxExpanded->isChecked());
    settings.setValue(optionsHiddenKey + moduleId(), m_isAdditionalOptionsHiden);
}

QString COutsidePanelWidget::moduleId() const
{
    return m_module ? m_module->id() : QString();
}

// Returns the palette, or null. Null for a missing module or host leaves the panel untouched; null
// because the module made no palette still leaves the title, module and host set.
QWidget* COutsidePanelWidget::setCorrectionModule(ICorrectionModuleInterfacePtr module, ICorrectionModuleHost* host)
{
    ZYX_ASSERT(module && host);
    if (!module || !host)
        return nullptr;
    setObjectName(module->id() + QStringLiteral("Pane"));
    m_host = host;
    m_module = module;

    QWidget* palette = module->createSettingsWidget(this);
    if (palette) {
        ui.verticalLayout->addWidget(palette);
        // A palette may be any widget: it hears and tells what it has slots and signals for.
        const auto has = [palette](const char* method) { return palette->metaObject()->indexOfMethod(method) >= 0; };
        // The names are looked up at run time, so renaming a palette's slot or changing its
        // signature drops the connection without a compile error. These connections must precede
        // the settings restore below, or the palette would miss its first showAdditionalOptions.
        if (has("onShowAdditionalOptions(bool)"))
            connect(this, SIGNAL(showAdditionalOptions(bool)), palette, SLOT(onShowAdditionalOptions(bool)));
        if (has("onToolWasActivated(bool)"))
            connect(this, SIGNAL(toolWasActivated(bool)), palette, SLOT(onToolWasActivated(bool)));
        if (has("onAdditionalHeaderButtonClicked()"))
            connect(this, SIGNAL(additionalHeaderButtonClicked()), palette, SLOT(onAdditionalHeaderButtonClicked()));
        if (has("enableAdditionalHeaderControl(bool)"))
            connect(palette, SIGNAL(enableAdditionalHeaderControl(bool)), this,
                    SLOT(onEnableAdditionalHeaderControl(bool)));
        if (has("onResetForNewImage()"))
            connect(module->object(), SIGNAL(resetForNewImageSignal()), palette, SLOT(onResetForNewImage()));
        // An invalid value means the palette has no such property, and the button stays as it is.
        // Otherwise true shows the button and false hides it, with the flag holding the opposite.
        const QVariant controller = palette->property("ShowHideController");
        if (controller.isValid()) {
            ui.toolButtonAdditionalOptions->setVisible(controller.toBool());
            m_isAdditionalOptionsButtonHiden = !controller.toBool();
            if (palette->metaObject()->indexOfSignal("showHideAvailable(bool)") >= 0)
                connect(palette, SIGNAL(showHideAvailable(bool)), this, SLOT(showHideExpandButton(bool)));
        }
    }
    ui.labelWidgetName->setText(module->moduleDisplayName());

    ZYX_zox2::CSettings settings(nullptr);
    ui.checkBoxExpanded->setChecked(ZYX_zox2::choiceOf(settings.value(expandedKey + module->id()), true));
    // The toggle below flips the flag back to the stored value and tells the palette.
    m_isAdditionalOptionsHiden = !ZYX_zox2::choiceOf(settings.value(optionsHiddenKey + module->id()), false);
    // With true stored, the flag enters as false, becomes true in the call, and the palette is
    // told false, meaning not shown.
    onHideShowAdditionalOptions();
    return palette;
}

void COutsidePanelWidget::sendActivity(const QString& activity)
{
    if (m_host)
        m_host->processActionAndNotify(moduleId(), activity, QString());
}

void COutsidePanelWidget::onHideShowAdditionalOptions()
{
    // The old hidden flag equals the new shown state, so it is what the signal carries: hidden
    // before (true) gives flag false and showAdditionalOptions(true).
    const bool wasHidden = m_isAdditionalOptionsHiden;
    m_isAdditionalOptionsHiden = !wasHidden;
    emit showAdditionalOptions(wasHidden);
    ui.toolButtonAdditionalOptions->setStyleSheet(
        optionsButtonStyle(m_isAdditionalOptionsHiden ? QStringLiteral("show-options") : QStringLiteral("hide-options")));
    // The button keeps no hover look after its click.
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers before it returns, so an event on the stack is fine here.
    QCoreApplication::sendEvent(ui.toolButtonAdditionalOptions, &leave);
}

void COutsidePanelWidget::onSetExpanded(bool expanded)
{
    // Coming from the box's own toggle, the states already agree. A direct call has to set the
    // box, and the blocker stops toggled from running this slot a second time.
    if (ui.checkBoxExpanded->isChecked() != expanded) {
        const QSignalBlocker blocker(ui.checkBoxExpanded);
        ui.checkBoxExpanded->setChecked(expanded);
    }
    ui.central->setVisible(expanded);
    ui.expandingWidget->setVisible(expanded);
}

bool COutsidePanelWidget::isExpanded()
{
    return ui.checkBoxExpanded->isChecked();
}

void COutsidePanelWidget::onModuleEnabled(bool checked)
{
    // The host processes the switch before the undo step is requested. The palette is told only
    // once a picture is loaded.
    sendActivity(checked ? g_userActivityModuleActivate : g_userActivityModuleDeactivate);
    emit onCreateUndoCommand(checked ? tr("Module enabled") : tr("Module disabled"));
    IProcessEngine* engine = m_host ? m_host->processEngine() : nullptr;
    if (engine && engine->isPictureLoaded())
        emit toolWasActivated(checked);
}

void COutsidePanelWidget::onReset()
{
    IProcessEngine* engine = getProcessEngine();
    // Read before the reset, which may itself alter the answer. With an unchanged picture and
    // another module's correction current, the activity is still sent but no undo step is made.
    const bool changedBefore = engine && engine->isPictureChanged();
    sendActivity(g_userActivityModuleReset);
    if (changedBefore || (m_host && m_host->currentCorrectionId() == moduleId()))
        emit onCreateUndoCommand(tr("Reset module"));
}

void COutsidePanelWidget::onCorrectionOrModuleStateChanged()
{
    if (m_host) {
        // The host's answer overrides the box without signals from it. The palette is told
        // afterwards even if nothing changed, so its slot must tolerate repeats.
        const QSignalBlocker blocker(ui.checkBoxEnabled);
        ui.checkBoxEnabled->setChecked(m_host->isModuleEnabled(moduleId()));
    }
    emit toolWasActivated(ui.checkBoxEnabled->isChecked());
}

// Changes only the display and the palette: the host gets no activity and no undo step is
// requested.
void COutsidePanelWidget::showSwitchedOff()
{
    {
        const QSignalBlocker blocker(ui.checkBoxEnabled);
        ui.checkBoxEnabled->setChecked(false);
    }
    emit toolWasActivated(false);
}

void COutsidePanelWidget::showHideExpandButton(bool shown)
{
    ui.toolButtonAdditionalOptions->setVisible(shown);
    // The flag has to follow the visibility, as serializeUiState() saves the flag; isVisible()
    // would also be false whenever a parent is hidden.
    m_isAdditionalOptionsButtonHiden = !shown;
}

void COutsidePanelWidget::onEnableAdditionalHeaderControl(bool enabled)
{
    ui.additionalHeaderControl->setEnabled(enabled);
}

bool COutsidePanelWidget::isModuleEnabled()
{
    // Both the module and the box must say enabled, so a panel without a module or one shown as
    // off reports false.
    return m_module && m_module->isModuleEnabled() && ui.checkBoxEnabled->isChecked();
}

bool COutsidePanelWidget::isAdditionalHeaderControlEnabled()
{
    return ui.additionalHeaderControl->isEnabled();
}

bool COutsidePanelWidget::isAdditionalHeaderControlVisible()
{
    return ui.additionalHeaderControl->isVisible();
}

void COutsidePanelWidget::clickAdditionalHeaderControl()
{
    // click() does nothing on a disabled button; otherwise it leads to
    // additionalHeaderButtonClicked, as a user's click does.
    ui.additionalHeaderControl->click();
}

bool COutsidePanelWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The reset button's hover and press looks are drawn by the panel.
    if (watched == ui.pushButtonReset && event->type() != QEvent::Paint)
        update();
    // Events are only observed, so the button still handles them. Paint is left out above because
    // updating the panel can repaint the button, which would then request yet another update.
    return QWidget::eventFilter(watched, event);
}

void COutsidePanelWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A change of width alone, such as 300x200 to 400x200, emits nothing.
    if (event->size().height() != event->oldSize().height())
        emit heightIsChanged();
}

QByteArray COutsidePanelWidget::serializeUiState()
{
    // The expanded state is not part of this map; it is kept only in the settings. Entries added
    // here also belong in the check of missing keys in deserializeUiState().
    QVariantMap state;
    state.insert(enabledStateKey, ui.checkBoxEnabled->isChecked());
    state.insert(optionsHiddenStateKey, m_isAdditionalOptionsHiden);
    state.insert(buttonHiddenStateKey, m_isAdditionalOptionsButtonHiden);
    state.insert(headerControlStateKey, ui.additionalHeaderControl->isEnabled());
    return stateMapToBytes(state);
}

void COutsidePanelWidget::deserializeUiState(const QByteArray& bytes)
{
    const QVariantMap state = stateMapFromBytes(bytes);
    // The state may come from a snapshot file on disk, damaged or written by another build: a missing
    // entry is read as false and the restore goes on with the others.
    const QString missing = missingStateKeys(
        state, {enabledStateKey, optionsHiddenStateKey, buttonHiddenStateKey, headerControlStateKey});
    if (!missing.isEmpty())
        ZYX_LOG('W', QStringLiteral("Panel %1: UI state without %2, read as false").arg(id(), missing));
    {
        const QSignalBlocker blocker(ui.checkBoxEnabled);
        // A stored true counts only if the module can be enabled now. The host is sent no activity
        // by this restore.
        ui.checkBoxEnabled->setChecked(state.value(enabledStateKey).toBool() && canEnableModule());
    }
    // Forced hiding wins over the state: a stored false still hides the button when it applies.
    m_isAdditionalOptionsButtonHiden =
        state.value(buttonHiddenStateKey).toBool() || isAdditionalOptionsButtonForcedHidden();
    ui.toolButtonAdditionalOptions->setVisible(!m_isAdditionalOptionsButtonHiden);
    // Stored inverted because the call below flips it: a stored true goes in as false and comes
    // out as true, with style and palette updated on the way.
    m_isAdditionalOptionsHiden = !state.value(optionsHiddenStateKey).toBool();
    onHideShowAdditionalOptions();
    ui.additionalHeaderControl->setEnabled(state.value(headerControlStateKey).toBool());
    // Sent last, so the palette hears of its options before it is switched on or off.
    emit toolWasActivated(ui.checkBoxEnabled->isChecked());
}
