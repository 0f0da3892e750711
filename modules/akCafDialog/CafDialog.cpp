/*
 * Runs a modal choice among module rows and, when the checked module is missing or out of date, a
 * download before the choice is accepted. The constructor filters the names, settles the mode and
 * then builds the rows, because the last row's text depends on the mode. A press of the button
 * either answers at once or starts the download, whose signals later end the dialog through accept
 * or reject. The caller's string is filled just before acceptance, so a rejected dialog leaves it
 * empty. The m_downloading flag tells the button and done whether there is a transfer to cancel.
 */
#include "CafDialog.h"

#include "CafItem.h"
#include "cafBackuper.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "moduleDownload.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/redirectionLinks.h"
#include "utilsDll/sharedConstants.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>

#include <QScrollBar>

namespace {

// A download goes into the user's modules folder, where it takes the place of the program's module.
QString downloadTarget(const QString& name)
{
    // The name is appended as it stands, so the folder string has to bring its own trailing
    // separator.
    return cafModulesFolder() + name + QStringLiteral(".caf");
}

// The candidates that may become file names; a database could name anything.
QStringList usableCandidates(const QStringList& ids)
{
    QStringList usable;
    // Refused names are logged and dropped while the rest keep their order; the result can be
    // empty.
    for (const QString& id : ids) {
        if (isValidModuleName(id))
            usable << id;
        else
            ZYX_LOG('E', QStringLiteral("Module name refused: %1").arg(id));
    }
    return usable;
}

} // namespace

// Derives the mode from counts of the candidates' states. One Installed beside two ToBeInstalled
// gives 2; one Installed beside one ToBeUpdated gives 0.
int CCafDialog::selectionMode(const QStringList& ids)
{
    ZYX_ASSERT(!ids.isEmpty());
    int toUpdate = 0;
    int installed = 0;
    for (const QString& id : usableCandidates(ids)) {
        switch (CCafItem::moduleState(id)) {
        case CCafItem::ToBeUpdated:
            ++toUpdate;
            break;
        case CCafItem::Installed:
            ++installed;
            break;
        default:
            break;
        }
    }
    if (toUpdate == 0 && installed == 1)
        return 2;
    if (ids.size() == 1 && toUpdate == 1)
        return 1;
    // A lone installed candidate has already returned 2, so a single id that gets here was refused
    // or is still to be installed.
    ZYX_ASSERT(ids.size() != 1 || installed == 0);
    return 0;
}

CCafDialog::CCafDialog(const QStringList& ids, QString* chosen, QWidget* parent)
    : CBaseDialog(parent, closeButtonOnly())
    , m_chosen(chosen)
    , m_downloadManager(new CDowloadManager)
{
    ui.setupUi(this);
    const QStringList candidates = usableCandidates(ids);
    // The names come from the module database: when it names none that may be used, the dialog offers
    // only the row that applies no module.
    m_mode = candidates.isEmpty() ? 0 : selectionMode(candidates);
    if (m_mode == 1)
        ui.label->setText(tr("An updated version of the following Zyx Optical Module is available."));
    connect(ui.pushButton, &QPushButton::clicked, this, &CCafDialog::onPushButtonPressed);
    // The pointer must be valid and outlive the dialog's use of it. Clearing the string here makes
    // closing without a press of the button an empty answer.
    m_chosen->clear();

    connect(m_downloadManager, &CDowloadManager::downloaded, this, &CCafDialog::onDownloaded);
    connect(m_downloadManager, &CDowloadManager::error, this, &CCafDialog::onDownloadError);
    createItems(candidates);
    adjustHeight();

    // Both values go into one arg call, which fills them in a single pass, so a percent sequence
    // in the address is not taken for a placeholder.
    ui.labelLink->setText(
        QStringLiteral("<html><body><p><a href=\"%1\"><span style=\"font-size:13pt; text-decoration: underline; "
                       "color:#88acd5;\">%2</span></a></p></body></html>")
            .arg(ZYX_zox2::CRedirectionLinks::get(ZYX_zox2::CRedirectionLinks::LinkModules, true),
                 tr("Learn more about Zyx Optical Modules").toHtmlEscaped()));
}

CCafDialog::~CCafDialog()
{
    // A download still running must not put a file in place after the dialog (and the backup of the
    // module being updated) is gone.
    m_downloadManager->disconnect(this);
    m_downloadManager->cancelAll();
    // The manager has no parent, so the dialog frees it; deleteLater keeps it alive until control
    // is back in the event loop, in case one of its own calls is still on the stack.
    m_downloadManager->deleteLater();
}

void CCafDialog::createItems(const QStringList& ids)
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    for (const QString& id : ids) {
        QString text = manager->moduleDescription(id);
        if (text.isEmpty())
            text = id;
        auto* item = new CCafItem(id, text, false, this);
        connect(m_downloadManager, &CDowloadManager::progressChanged, item, &CCafItem::onProgressChanged);
        connect(item, &CCafItem::itemSelected, this, &CCafDialog::onItemSelected);
        m_items << item;
        ui.verticalLayout_2->addWidget(item);
        auto* line = new QFrame(ui.centralWidget);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        ui.verticalLayout_2->addWidget(line);
    }
    addExtraItem();
    // The list cannot be empty here: without candidates, the first row is the extra one.
    m_items.first()->setChecked(true);
}

void CCafDialog::addExtraItem()
{
    const QString text = m_mode == 1 ? tr("Use current version") : tr("None of the above (correction won’t be applied)");
    // The empty module name is what exec skips this row by; being added last is what
    // onPushButtonPressed finds it by.
    auto* item = new CCafItem(QString(), text, true, this);
    connect(item, &CCafItem::itemSelected, this, &CCafDialog::onItemSelected);
    m_items << item;
    ui.verticalLayout_2->addWidget(item);
}

void CCafDialog::adjustHeight()
{
    int height = 0;
    for (const CCafItem* item : qAsConst(m_items))
        height += item->height();
    // Rows are 40 or 60 high: three of 40 give 120 + 15 = 135, while twelve give 480 and stop at
    // 465, so the list scrolls.
    ui.scrollArea->setFixedHeight(height <= 450 ? height + 15 : 465);
    // The scroll area's height feeds the size hint, so it has to be set before these two calls pin
    // the dialog to that hint.
    setMaximumHeight(minimumSizeHint().height());
    setMinimumHeight(minimumSizeHint().height());
}

void CCafDialog::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    setFixedSize(size());
}

void CCafDialog::onItemSelected(CCafItem* selected)
{
    for (CCafItem* item : qAsConst(m_items)) {
        // setChecked is silent; a signal would reach onButtonToggled, which checks the row again.
        if (item != selected)
            item->setChecked(false);
    }
}

int CCafDialog::exec()
{
    if (m_mode != 2)
        return CBaseDialog::exec();
    int installed = 0;
    int toUpdate = 0;
    // The rows exist although they are never shown in this mode, and their states give the answer.
    for (const CCafItem* item : qAsConst(m_items)) {
        if (item->cafName().isEmpty())
            continue;
        if (item->state() == CCafItem::Installed) {
            *m_chosen = item->cafName();
            ++installed;
        } else if (item->state() == CCafItem::ToBeUpdated) {
            ++toUpdate;
        }
    }
    ZYX_ASSERT(installed == 1 && toUpdate == 0 && !m_chosen->isEmpty());
    return QDialog::Accepted;
}

void CCafDialog::done(int result)
{
    // Closed by Escape or the close box while downloading: the download goes too.
    if (m_downloading) {
        // The flag drops before cancelAll, so a Cancelled report that leads through reject back
        // into done finds nothing more to cancel.
        m_downloading = false;
        m_downloadManager->cancelAll();
    }
    CBaseDialog::done(result);
}

void CCafDialog::onPushButtonPressed()
{
    m_chosen->clear();
    if (m_downloading) {
        m_downloading = false;
        m_downloadManager->cancelAll();
        reject();
        return;
    }
    if (m_items.last()->isChecked())
        acceptExtraItem();
    else
        processCheckedItem();
}

void CCafDialog::acceptExtraItem()
{
    // Outside mode 1 this row means no module, so the dialog is rejected with the string empty; in
    // mode 1 the out-of-date module is named and accepted without a download.
    if (m_mode != 1) {
        reject();
        return;
    }
    ZYX_ASSERT(m_items.size() == 2 && m_items.first()->state() == CCafItem::ToBeUpdated);
    *m_chosen = m_items.first()->cafName();
    accept();
}

void CCafDialog::processCheckedItem()
{
    for (CCafItem* item : qAsConst(m_items)) {
        if (!item->isChecked()) {
            // Locking the other rows keeps the choice in place, since onDownloaded reads the
            // checked row again to name the module.
            item->setEnabled(false);
            continue;
        }
        const QString name = item->cafName();
        switch (item->state()) {
        case CCafItem::Installed:
            *m_chosen = name;
            accept();
            return;
        case CCafItem::ToBeUpdated:
            // The backuper has to exist before the download starts, because both work on the same
            // path.
            m_backuper = new CCafBackuper(this, downloadTarget(name));
            Q_FALLTHROUGH();
        case CCafItem::ToBeInstalled: {
            // The check captures the name by value, as it may run after this function has
            // returned.
            const QString id = m_downloadManager->download(cafModuleDownloadUrl(name), downloadTarget(name),
                                                           [name](const QString& file) {
                                                               return isCompleteModuleFile(file, name);
                                                           },
                                                           Zyx::CalibrationModule::kMaxFileBytes);
            if (id.isEmpty()) {
                ZYX_zox2::CMessageBox::critical(
                    this, g_appTitle,
                    tr("The Zyx Optical Module cannot be saved on your disk. Please check that there is enough free space."));
                reject();
                return;
            }
            m_downloading = true;
            ui.pushButton->setText(tr("Cancel"));
            break;
        }
        default:
            ZYX_ASSERT(false);
            break;
        }
    }
}

void CCafDialog::onDownloaded()
{
    for (const CCafItem* item : qAsConst(m_items)) {
        if (item->isChecked()) {
            *m_chosen = item->cafName();
            break;
        }
    }
    // Only an update creates a backuper; restoring is switched off once the new file has arrived.
    if (m_backuper)
        m_backuper->setRestore(false);
    m_downloading = false;
    accept();
}

void CCafDialog::onDownloadError(const QString&, CDowloadManager::DownloadError error)
{
    // Cleared before reject, so that done does not cancel a download that has already ended.
    m_downloading = false;
    const QString title = g_appTitle;
    switch (error) {
    case CDowloadManager::FileError:
        ZYX_zox2::CMessageBox::critical(this, title,
                                        tr("The download failed because the file cannot be written on disk."));
        break;
    case CDowloadManager::NetworkError:
        ZYX_zox2::CMessageBox::critical(
            this, title, tr("The download failed because of a network connection issue. Please try again."));
        break;
    case CDowloadManager::DamagedData:
        ZYX_zox2::CMessageBox::critical(
            this, title, tr("The downloaded file is not a complete Zyx Optical Module. Please try again."));
        break;
    case CDowloadManager::TooLarge:
        ZYX_zox2::CMessageBox::critical(
            this, title, tr("The download was stopped because the file is larger than a Zyx Optical Module can be."));
        break;
    case CDowloadManager::Cancelled:
        break;
    }
    reject();
}

// The one bounds check behind the script methods: a bad index gives null, which they turn into an
// empty string, false, -1 or no click.
CCafItem* CCafDialog::row(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QString CCafDialog::buttonText() const
{
    return ui.pushButton->text();
}

int CCafDialog::cafCount() const
{
    return m_items.size();
}

// Gives the row's description; the module name comes from cafID and is empty for the extra row.
QString CCafDialog::cafName(int index) const
{
    const CCafItem* item = row(index);
    return item ? item->text() : QString();
}

QString CCafDialog::cafID(int index) const
{
    const CCafItem* item = row(index);
    return item ? item->cafName() : QString();
}

int CCafDialog::cafState(int index) const
{
    const CCafItem* item = row(index);
    // -1 lies outside the State values 0 to 2; the extra row reports its default, ToBeInstalled.
    return item ? item->state() : -1;
}

bool CCafDialog::isChecked(int index) const
{
    const CCafItem* item = row(index);
    return item && item->isChecked();
}

void CCafDialog::clickCaf(int index)
{
    if (CCafItem* item = row(index))
        item->click();
}

void CCafDialog::clickOK()
{
    // Takes the same path as a user's press, so during a download it cancels.
    ui.pushButton->click();
}
