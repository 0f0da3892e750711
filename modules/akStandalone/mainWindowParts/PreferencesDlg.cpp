/*
 * Shows the stored preferences for editing and writes them back on Save. Both constructors end in
 * build(), which sets up the form, adds Save and Cancel, loads the stored values and connects the
 * controls; after that the edits live in the widgets until accept() stores them. Update checks go
 * through one interface pointer, whether the object behind it is the dialog's own or was given by
 * the caller. Two pieces of state link separate input events: statisticsLabelPressed carries a
 * press on the statistics sentence to a delayed toggle, and lastSliderRelease serves the
 * double-click test of all three sliders.
 */
#include "PreferencesDlg.h"

#include "layoutOrder.h"

#include "UpdateCheckControl.h"
#include "applicationCrashWatcher.h"
#include "crashReporter.h"
#include "baseApplication.h"
#include "baseDialogs/AboutDlg.h"
#include "checkForUpdateManager.h"
#include "crashReporter.h"
#include "baseDialogs/messageBox.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/redirectionLinks.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {

// Two clicks on a slider closer than this are a double click.
const int g_doubleClickMs = 99;

// One call of arg() fills all three %1 marks, so a slider value of 64 gives rgb(64, 64, 64), a
// neutral grey. The selector needs the object names preferencesDlg and labelColorPicker that the
// form sets; renaming either leaves the sample uncoloured.
const char* const g_colorSampleSheet =
    "#preferencesDlg QLabel#labelColorPicker{background-color: rgb(%1, %1, %1);border-width: 3px;border-image: "
    "url(:/icons/colorPickerLabelBorder.png) 3 3 3 3 stretch stretch;}";
// Worn by the statistics box while the pointer is over the sentence beside it. The box's own
// :hover state does not match then, so the plain checked and unchecked states carry the hover
// images here. Between rules of equal weight the later one wins, so their order matters.
const char* const g_hoveredStatisticsBoxSheet =
    "QCheckBox{background-color: transparent;font-size: 13px;color: #E5E5E5;}"
    "QCheckBox::indicator:unchecked{image: url(:/icons/checkBox/checkbox_uncheck_hover.png);}"
    "QCheckBox::indicator:unchecked:hover{image: url(:/icons/checkBox/checkbox_uncheck_hover.png);}"
    "QCheckBox::indicator:unchecked:pressed{image: url(:/icons/checkBox/checkbox_uncheck_pressed.png);}"
    "QCheckBox::indicator:unchecked:disabled{image: url(:/icons/checkBox/checkbox_uncheck_disabled.png);}"
    "QCheckBox::indicator:checked{image: url(:/icons/checkBox/checkbox_check_hover.png);}"
    "QCheckBox::indicator:checked:hover{image: url(:/icons/checkBox/checkbox_check_hover.png);}"
    "QCheckBox::indicator:checked:pressed{image: url(:/icons/checkBox/checkbox_check_pressed.png);}"
    "QCheckBox::indicator:unchecked:focus{image: url(:/icons/checkBox/checkbox_uncheck_focus.png);}"
    "QCheckBox::indicator:checked:focus{image: url(:/icons/checkBox/checkbox_check_focus.png);}"
    "QCheckBox::indicator:checked:disabled{image: url(:/icons/checkBox/checkbox_check_disabled.png);}";

// The dialog's own update manager, as the dialog sees it.
class CManagerUpdateCheck : public IUpdateCheckControl
{
public:
    // The dialog becomes the manager's QObject parent and deletes it, so this adapter must not.
    explicit CManagerUpdateCheck(QObject* dialog)
        : manager(new CCheckForUpdateManager(dialog))
    {
    }
    // The automatic check is read and set through static functions, so it does not belong to this
    // one manager; forcing and cancelling a check do.
    bool isAutoCheck() const override { return CCheckForUpdateManager::isAutoCheck(); }
    void setAutoCheck(bool autoCheck) override { CCheckForUpdateManager::setAutoCheck(autoCheck); }
    void onForceCheckForUpdate() override { manager->onForceCheckForUpdate(); }
    void onCancelCheckForUpdate() override { manager->onCancelCheckForUpdate(); }

private:
    // A child of the dialog.
    CCheckForUpdateManager* manager;
};

// The crash reporter stays on only while both the stored consent and the box allow it.
void applyCrashReportChoice(bool enabled)
{
    // With the box ticked and consent already stored, nothing happens here. With the box cleared,
    // or ticked while the stored consent is still no, the reporter is turned off. This function
    // never turns it on.
    if (!(enabled && ZYX_zox2::isCrashReportSent()))
        disableCrashReporter();
}

} // namespace

// Defined here so that the form's header needs no include of the redirection links.
QString Ui_preferencesDlg::improvementPage()
{
    return ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkImprovementProgram, true);
}

CPreferencesDlg::CPreferencesDlg(QWidget* parent)
    : CPreferencesDlg(parent, nullptr)
{
}

// A null updateCheck_ makes the dialog create and own its update control. One that is given is
// kept as a plain pointer and called when the dialog ends, so it must live at least that long.
CPreferencesDlg::CPreferencesDlg(QWidget* parent, IUpdateCheckControl* updateCheck_)
    : ZYX_zox2::CBaseDialog(parent, closeButtonOnly())
    , mainWindow(parent)
    , updateCheck(updateCheck_)
{
    // This must come before build(), which reads the automatic-check state through updateCheck
    // without testing it for null.
    if (!updateCheck) {
        ownUpdateCheck.reset(new CManagerUpdateCheck(this));
        updateCheck = ownUpdateCheck.get();
    }
    build();
}

// Defaulted here and not in the header, because destroying ownUpdateCheck needs the complete
// IUpdateCheckControl, which the header only declares.
CPreferencesDlg::~CPreferencesDlg() = default;

void CPreferencesDlg::build()
{
    // Remembered so that accept() can tell whether the user picked another language.
    openingLanguageRow = ZYX_zox2::CLanguageManager::instance()->currentLanguageIndex();
    ui.setupUi(this);

    // The two buttons are not part of the form. They go into its last row after the about button
    // and a stretch, which puts them at the far end. Their texts are looked up in the translation
    // context "preferences", while the form uses "preferencesDlg".
    pushButtonSave = new QPushButton(this);
    pushButtonSave->setObjectName(QStringLiteral("pushButtonSave"));
    pushButtonSave->setMinimumSize(100, 25);
    pushButtonSave->setText(QCoreApplication::translate("preferences", "Save"));
    pushButtonSave->setAutoDefault(true);
    pushButtonSave->setDefault(true);
    pushButtonSave->setFocus();
    connect(pushButtonSave, &QPushButton::clicked, this, &CPreferencesDlg::accept);
    pushButtonCancel = new QPushButton(this);
    pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    pushButtonCancel->setMinimumSize(100, 25);
    pushButtonCancel->setText(QCoreApplication::translate("preferences", "Cancel"));
    connect(pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui.horizontalLayout->addWidget(pushButtonCancel);
    ui.horizontalLayout->addSpacing(10);
    ui.horizontalLayout->addWidget(pushButtonSave);
    // The statistics sentence is reached by Tab: Space changes the box beside it, as a click on its words
    // does, and Return follows its link.
    ui.sendStatisticsLabel->setFocusPolicy(Qt::StrongFocus);
    // Tab goes row by row as the dialog reads, its own buttons last.
    setTabOrderFromLayout(this);

    // The model comes first, since a row can be selected only once the box has rows.
    ui.languageComboBox->setModel(ZYX_zox2::CLanguageManager::instance()->model());
    ui.languageComboBox->setCurrentIndex(openingLanguageRow);

    // The form ticks this box and the two consent boxes by default; the stored choices replace
    // those ticks here and below.
    ui.autoCheckForUpdate->setChecked(updateCheck->isAutoCheck());
    connect(ui.checkForUpdate, &QPushButton::clicked, this, [this] { updateCheck->onForceCheckForUpdate(); });
    // A check started here ends with the dialog.
    connect(this, &QDialog::accepted, this, [this] { updateCheck->onCancelCheckForUpdate(); });
    // Connected to rejected as well as accepted, so both ways of ending the dialog cancel the
    // check.
    connect(this, &QDialog::rejected, this, [this] { updateCheck->onCancelCheckForUpdate(); });

    ui.sendCrashLogCheckbox->setChecked(ZYX_zox2::isCrashReportSent());
    ui.sendStatisticsCheckbox->setChecked(ZYX_zox2::isStatisticSent());
    // From here on eventFilter() sees the label's events before the label does.
    ui.sendStatisticsLabel->installEventFilter(this);

    ZYX_zox2::CSettings settings;
    // The slider is set before its signal is connected, so this call does not colour the sample;
    // the direct call of onColorSliderChanged() below does.
    ui.colorSlider->setValue(ZYX_zox2::readStoredNumber(g_sceneBackgroundColor, ZYX_zox2::g_backgroundGreyField));
    connect(ui.colorSlider, &QSlider::valueChanged, this, &CPreferencesDlg::onColorSliderChanged);
    connect(ui.colorSlider, &QSlider::sliderPressed, this, &CPreferencesDlg::onSliderColorPressed);
    connect(ui.colorSlider, &QSlider::sliderReleased, this, &CPreferencesDlg::onSliderColorReleased);
    onColorSliderChanged(ui.colorSlider->value());

    // Slider and spin box drive each other without looping, because setValue() emits valueChanged
    // only on a real change. Dragging the slider to 50 sets the spin box to 50, which sets the
    // slider to 50 again, and there it stops.
    connect(ui.gridOverlaySizeSlider, &QSlider::valueChanged, ui.gridOverlaySizeSpin, &QSpinBox::setValue);
    connect(ui.gridOverlaySizeSpin, qOverload<int>(&QSpinBox::valueChanged), ui.gridOverlaySizeSlider,
            &QSlider::setValue);
    connect(ui.gridOverlaySizeSlider, &QSlider::sliderPressed, this, &CPreferencesDlg::onSliderGridPressed);
    connect(ui.gridOverlaySizeSlider, &QSlider::sliderReleased, this, &CPreferencesDlg::onSliderGridReleased);
    const int gridSize = ZYX_zox2::readStoredNumber(g_gridOverlaySize, ZYX_zox2::g_gridOverlaySizeField);
    // Both are set on purpose. If the slider already stands at the stored number, its setValue()
    // emits nothing, and the spin box would keep the default the form gave it.
    ui.gridOverlaySizeSlider->setValue(gridSize);
    ui.gridOverlaySizeSpin->setValue(gridSize);

    connect(ui.naturalIntensitySlider, &QSlider::valueChanged, ui.naturalIntensitySpin, &QSpinBox::setValue);
    connect(ui.naturalIntensitySpin, qOverload<int>(&QSpinBox::valueChanged), ui.naturalIntensitySlider,
            &QSlider::setValue);
    connect(ui.naturalIntensitySlider, &QSlider::sliderPressed, this, &CPreferencesDlg::onSliderNaturalPressed);
    connect(ui.naturalIntensitySlider, &QSlider::sliderReleased, this, &CPreferencesDlg::onSliderNaturalReleased);
    const int natural = ZYX_zox2::readStoredNumber(g_naturalIntensity, ZYX_zox2::g_naturalIntensityField);
    ui.naturalIntensitySlider->setValue(natural);
    ui.naturalIntensitySpin->setValue(natural);

    ui.checkBoxShowImageSize->setChecked(ZYX_zox2::choiceOf(settings.value(g_showImageSize), true));
}

void CPreferencesDlg::showEvent(QShowEvent* event)
{
    // The width is fixed here and not in build(), so the size hint is taken when the dialog is
    // shown, with its texts and stored values in place. The height was already fixed by the form.
    ZYX_zox2::CBaseDialog::showEvent(event);
    ZYX_zox2::centerDialogOnDesktop(this);
    const int width = sizeHint().width();
    setMinimumWidth(width);
    setMaximumWidth(width);
}

void CPreferencesDlg::accept()
{
    ZYX_zox2::setStatisticSent(ui.sendStatisticsCheckbox->isChecked());
    ZYX_zox2::CLanguageManager::instance()->changeLanguage(ui.languageComboBox->currentIndex());
    updateCheck->setAutoCheck(ui.autoCheckForUpdate->isChecked());
    // Weighed against the consent stored before this Save: a consent given now acts from the next start.
    applyCrashReportChoice(ui.sendCrashLogCheckbox->isChecked());
    ZYX_zox2::setCrashReportSent(ui.sendCrashLogCheckbox->isChecked());
    // Rows are compared, not names: picking another language and then returning to the opening row
    // shows no message.
    if (ui.languageComboBox->currentIndex() != openingLanguageRow)
        ZYX_zox2::CMessageBox::information(
            this, QStringLiteral("Zyx Orthix 2"),
            tr("The selected language will be taken into account after the next application start."),
            QMessageBox::Ok);
    {
        // The block ends this settings object before the main window is called, so none opened by
        // this function exists while the window's slot runs.
        ZYX_zox2::CSettings settings;
        settings.setValue(g_sceneBackgroundColor, ui.colorSlider->value());
    }
    // The parent may be null or a widget without this slot; looking the slot up first keeps Qt
    // from warning about a failed call. Both places must spell the name alike, since the compiler
    // checks neither.
    if (mainWindow && mainWindow->metaObject()->indexOfMethod("setBackgroundColor(int)") >= 0)
        QMetaObject::invokeMethod(mainWindow, "setBackgroundColor", Q_ARG(int, ui.colorSlider->value()));
    ZYX_zox2::CSettings settings;
    settings.setValue(g_gridOverlaySize, ui.gridOverlaySizeSlider->value());
    settings.setValue(g_naturalIntensity, ui.naturalIntensitySlider->value());
    onColorSliderChanged(ui.colorSlider->value());
    settings.setValue(g_showImageSize, ui.checkBoxShowImageSize->isChecked());
    settings.sync();
    // Called last, so the values are stored before the dialog closes and the handlers of accepted
    // run.
    ZYX_zox2::CBaseDialog::accept();
}

bool CPreferencesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Makes the sentence act as the text of the box beside it. Apart from Return and Enter, events
    // go on to the base class's filter after the work here.
    if (watched == ui.sendStatisticsLabel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) {
                statisticsLabelPressed = true;
                ui.sendStatisticsCheckbox->setDown(true);
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Takes the link's target from the label's text, between the double quotes after
                // href=. The form writes the link in that shape, so a change of quoting there must
                // be made here too.
                const QRegularExpressionMatch link =
                    QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(ui.sendStatisticsLabel->text());
                if (link.hasMatch())
                    on_sendStatisticsLabel_linkActivated(link.captured(1));
                // The key is consumed even when no link was found. Passed on, it could reach the
                // dialog's default button and trigger Save.
                return true;
            }
            if (key == Qt::Key_Space) {
                statisticsLabelPressed = true;
                ui.sendStatisticsCheckbox->setDown(true);
            }
            break;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            if (statisticsLabelPressed) {
                ui.sendStatisticsCheckbox->setDown(false);
                // The label has not yet seen this release. The zero timer lets it handle the
                // release first: if the click was on the link, linkActivated clears
                // statisticsLabelPressed and the delayed slot leaves the box alone. Toggling right
                // here would change the consent on each click of the link.
                QTimer::singleShot(0, this, &CPreferencesDlg::onStatisticsLabelClicked);
            }
            break;
        case QEvent::Enter:
            ui.sendStatisticsCheckbox->setStyleSheet(QLatin1String(g_hoveredStatisticsBoxSheet));
            break;
        case QEvent::Leave:
            // An empty sheet gives the box back the look it inherits. Leaving also drops a press
            // still pending, so a toggle that is already queued does nothing.
            ui.sendStatisticsCheckbox->setStyleSheet(QString());
            ui.sendStatisticsCheckbox->setDown(false);
            statisticsLabelPressed = false;
            break;
        default:
            break;
        }
    }
    return ZYX_zox2::CBaseDialog::eventFilter(watched, event);
}

void CPreferencesDlg::onStatisticsLabelClicked()
{
    // The flag is tested again because a link activation or a Leave event may have cleared it
    // since the release.
    if (statisticsLabelPressed)
        ui.sendStatisticsCheckbox->toggle();
    statisticsLabelPressed = false;
}

// Reached in two ways: from the label's linkActivated signal, connected by name in setupUi(), and
// directly from eventFilter() on Return or Enter.
void CPreferencesDlg::on_sendStatisticsLabel_linkActivated(const QString& link)
{
    statisticsLabelPressed = false;
    QDesktopServices::openUrl(QUrl(link));
}

void CPreferencesDlg::on_aboutButton_clicked()
{
    ZYX_zox2::CAboutDlg about(this);
    about.myExec();
}

void CPreferencesDlg::onColorSliderChanged(int value)
{
    ui.labelColorPicker->setStyleSheet(QString::fromLatin1(g_colorSampleSheet).arg(value));
}

bool CPreferencesDlg::isDoubleClick() const
{
    // Measures from the last release to this press. A release at 12:00:00.000 and a press at
    // 12:00:00.080 give 80, a double click; a press at 12:00:00.120 gives 120 and is not. Before
    // the first release the time is null, so the first press never counts.
    return !lastSliderRelease.isNull() && lastSliderRelease.msecsTo(QTime::currentTime()) <= g_doubleClickMs;
}

void CPreferencesDlg::onSliderColorPressed()
{
    if (isDoubleClick())
        ui.colorSlider->setValue(defaultBackgroundGrey);
}

void CPreferencesDlg::onSliderColorReleased()
{
    lastSliderRelease = QTime::currentTime();
}

void CPreferencesDlg::onSliderGridPressed()
{
    // Setting the slider is enough here, because the connection made in build() carries the value
    // to the spin box.
    if (isDoubleClick())
        ui.gridOverlaySizeSlider->setValue(defaultGridSize);
}

void CPreferencesDlg::onSliderGridReleased()
{
    lastSliderRelease = QTime::currentTime();
}

void CPreferencesDlg::onSliderNaturalPressed()
{
    if (isDoubleClick()) {
        ui.naturalIntensitySpin->setValue(defaultNaturalIntensity);
        ui.naturalIntensitySlider->setValue(defaultNaturalIntensity);
    }
}

void CPreferencesDlg::onSliderNaturalReleased()
{
    lastSliderRelease = QTime::currentTime();
}
