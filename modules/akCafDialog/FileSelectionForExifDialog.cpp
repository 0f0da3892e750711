/*
 * A user's click and a script's call meet in the same button clicks, so onLoadExifData() is the
 * one place where a chosen file is read. exec() first asks CNativeDialogs for a prepared name and
 * shows the window only when there is none. onLoadExifData() takes m_presetFileName or asks for a
 * file, stores its folder for the next time, loads the EXIF data and closes the dialog with the
 * outcome in m_fileLoaded. fitHeightToText() has to run again whenever the visible texts or their
 * fonts change.
 */
#include "FileSelectionForExifDialog.h"

#include "CGlobalStrings.h"
#include "cafOriginalExif.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/settings.h"

#include <QFileInfo>

namespace {

const char* const kOriginalFileFolderKey = "defaultOpenedDirForExifOriginalFile";

} // namespace

CFileSelectionForExifDialog::CFileSelectionForExifDialog(const ZyxImagePtr& image, QWidget* parent)
    : CBaseDialog(parent, closeButtonOnly())
    , m_image(image)
{
    ui.setupUi(this);
    // The form adds Open before Cancel; the reversed direction puts Open on the right in a
    // left-to-right interface, while the tab order still begins with Open.
    ui.bottomLayout->setDirection(QBoxLayout::RightToLeft);
    ui.explanationWidget->hide();
    connect(ui.showExplanatoryCheckBox, &QCheckBox::clicked, this, &CFileSelectionForExifDialog::onShowExplanatoryCheckBox);
    connect(ui.openPushButton, &QPushButton::clicked, this, &CFileSelectionForExifDialog::onLoadExifData);
    connect(ui.cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    fitHeightToText();
    ui.openPushButton->setFocus();
}

int CFileSelectionForExifDialog::exec()
{
    QString prepared;
    if (!ZYX_zox2::CNativeDialogs::getInstance()->takeOriginalFileName(&prepared))
        return CBaseDialog::exec();
    // The hidden dialog is answered by a button click, whose accept() or reject() sets the result
    // that is returned below. A prepared but empty name stands for a cancelled choice and must not
    // reach openFile(), where an empty name would open the file dialog.
    setResult(QDialog::Rejected);
    if (prepared.isEmpty())
        clickOnCancel();
    else
        openFile(prepared);
    return result();
}

void CFileSelectionForExifDialog::clickOnShowExplanatoryCheckBox()
{
    ui.showExplanatoryCheckBox->click();
}

bool CFileSelectionForExifDialog::isExplanatoryTextVisible() const
{
    return ui.explanationWidget->isVisible();
}

void CFileSelectionForExifDialog::openFile(const QString& fileName)
{
    m_presetFileName = fileName;
    ui.openPushButton->click();
}

void CFileSelectionForExifDialog::clickOnCancel()
{
    ui.cancelPushButton->click();
}

void CFileSelectionForExifDialog::onShowExplanatoryCheckBox(bool checked)
{
    // The visibility changes first, because a layout leaves hidden widgets out of its size hint
    // and the height would otherwise be measured for the previous state.
    ui.explanationWidget->setVisible(checked);
    fitHeightToText();
}

void CFileSelectionForExifDialog::showEvent(QShowEvent* event)
{
    fitHeightToText();
    CBaseDialog::showEvent(event);
}

void CFileSelectionForExifDialog::fitHeightToText()
{
    // The width is fixed; the height is what the wrapped texts of the current language need at that
    // width, with or without the explanation.
    // A row of fixed height takes its size hint, which for wrapped text is not measured at the width the
    // row gets: each label is given the height its text needs at the width the dialog leaves it.
    ensurePolished();
    ui.explanationWidget->ensurePolished();
    QLayout* lay = layout();
    const QMargins outer = lay->contentsMargins();
    const QMargins inner = ui.explanationWidget->layout()->contentsMargins();
    const int textWidth = width() - outer.left() - outer.right();
    for (QLabel* label : {ui.mainTextLabel, ui.explanatoryTextLabel}) {
        label->ensurePolished();
        const int labelWidth = label == ui.mainTextLabel ? textWidth : textWidth - inner.left() - inner.right();
        label->setFixedHeight(label->heightForWidth(labelWidth));
    }
    // Both layouts cache their size hints; without invalidating the inner and then the outer one,
    // the total below could still hold the old label heights.
    ui.explanationWidget->layout()->invalidate();
    lay->invalidate();
    setFixedHeight(lay->totalSizeHint().height());
}

// The folder of the last chosen file comes first, then the folder of the image's own EXIF file,
// then the pictures folder. A null image or an empty name leads to the last.
QString CFileSelectionForExifDialog::startFolder() const
{
    const QVariant remembered = ZYX_zox2::getSettingsValue(QLatin1String(kOriginalFileFolderKey));
    if (remembered.isValid() && !remembered.toString().isEmpty())
        return remembered.toString();
    const QString exifFile = m_image ? m_image->exifFileName() : QString();
    return exifFile.isEmpty() ? ZYX_zox2::picturesLocation() : QFileInfo(exifFile).absolutePath();
}

void CFileSelectionForExifDialog::onLoadExifData()
{
    QString file = m_presetFileName;
    if (file.isEmpty()) {
        const QString filter = g_globalStrings ? g_globalStrings->openFileWithRawFilter()
                                               : CGlobalStrings().openFileWithRawFilter();
        file = ZYX_zox2::CNativeDialogs::getInstance()->getOpenFileName(
            this, tr("Load original image"), startFolder(), filter, nullptr, {});
    }
    if (file.isEmpty()) {
        m_fileLoaded = false;
        reject();
        return;
    }
    // Stored before the load, so the next file dialog starts in this folder even if the file turns
    // out to have no usable data.
    ZYX_zox2::setSettingsValue(QLatin1String(kOriginalFileFolderKey), QFileInfo(file).absolutePath());
    // Read off the GUI thread: the file's metadata check may take long, the dialog goes on painting.
    const bool loaded = m_image && loadExifOffGuiThread(m_image, file);
    if (!loaded && m_presetFileName.isEmpty())
        ZYX_zox2::CMessageBox::warning(this, tr("Error"), tr("The file does not contain any valid EXIF data."));
    // Set before accept() or reject(), so that code run by the dialog's closing already reads the
    // right outcome.
    m_fileLoaded = loaded;
    if (loaded)
        accept();
    else
        reject();
}
