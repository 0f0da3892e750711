/*
 * Asks for JPEG quality or TIFF layout with one dialog class whose two pages share a form. The
 * constructor fills both pages from the settings; each static function then builds a dialog on the
 * stack, picks its page, runs it modally and, on acceptance, hands the choice back and stores it.
 * A cancelled dialog leaves the caller's outputs and the settings untouched.
 */
#include "FileSaveDialog.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"
#include "utilsDll/storedNumber.h"

#include <QPushButton>

namespace {

const QString g_jpegQualityKey = QStringLiteral("appJPEGCompression");
const QString g_tiffRowKey = QStringLiteral("appTIFFParams");

} // namespace

CFileSaveDialog::CFileSaveDialog(QWidget* parent)
    : ZYX_zox2::CBaseDialog(parent, closeButtonOnly())
{
    ui.setupUi(this);
    setWindowModality(Qt::WindowModal);
    {
        // Held to the fields' own bounds; without a stored value they keep what the form gives them.
        const int quality = ZYX_zox2::readStoredNumber(g_jpegQualityKey, ui.jpegSlider->minimum(),
                                                       ui.jpegSlider->maximum(), ui.jpegSlider->value());
        // Slider and field are not connected yet, so each is given the value itself.
        ui.jpegSlider->setValue(quality);
        ui.jpegSpinBox->setValue(quality);
        ui.tiffComboBox->setCurrentIndex(
            ZYX_zox2::readStoredRow(g_tiffRowKey, ui.tiffComboBox->count(), ui.tiffComboBox->currentIndex()));
    }
    // Both buttons carry the same role, so the box's own signals could not tell OK from Cancel;
    // their clicks are connected directly below.
    QPushButton* cancel = ui.buttonBox->addButton(tr("Cancel"), QDialogButtonBox::NoRole);
    QPushButton* ok = ui.buttonBox->addButton(tr("OK"), QDialogButtonBox::NoRole);
    for (QPushButton* button : {cancel, ok}) {
        button->setMinimumSize(95, 23);
        button->setMaximumSize(1000, 23);
    }
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The two connections form a loop that ends by itself: setting a value already held emits no
    // valueChanged.
    connect(ui.jpegSlider, &QSlider::valueChanged, ui.jpegSpinBox, &QSpinBox::setValue);
    connect(ui.jpegSpinBox, qOverload<int>(&QSpinBox::valueChanged), ui.jpegSlider, &QSlider::setValue);
}

void CFileSaveDialog::prepare()
{
    setWindowModality(Qt::WindowModal);
    ZYX_zox2::setCustomStyleSheet(this, false, QString());
}

bool CFileSaveDialog::getJpegOptions(QWidget* parent, const QString&, int* quality)
{
    CFileSaveDialog dialog(parent);
    dialog.prepare();
    dialog.setWindowTitle(tr("JPEG Options"));
    dialog.ui.stackedWidget->setCurrentIndex(0);
    dialog.ui.jpegSlider->setMinimumWidth(230);
    dialog.ui.jpegSlider->setMaximumWidth(230);
    dialog.ui.verticalLayout_2->setContentsMargins(17, 10, 13, 15);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *quality = dialog.ui.jpegSlider->value();
    ZYX_zox2::CSettings().setValue(g_jpegQualityKey, *quality);
    return true;
}

bool CFileSaveDialog::getTiffOptions(QWidget* parent, const QString&, bool highBitDepth, bool* tiffCompress,
                                     bool* tiffConvert, int initialRow)
{
    CFileSaveDialog dialog(parent);
    dialog.prepare();
    dialog.setWindowTitle(tr("TIFF Options"));
    dialog.ui.stackedWidget->setCurrentIndex(1);
    QComboBox* rows = dialog.ui.tiffComboBox;
    // Row 2 is the last, so removing it leaves rows 0 and 1 with the numbers the flags below are
    // derived from.
    if (!highBitDepth)
        rows->removeItem(2);
    dialog.ui.verticalLayout_2->setContentsMargins(17, 10, 20, 20);
    // Checked against the shortened list: an initialRow of 2 is ignored without a high bit depth.
    if (initialRow >= 0 && initialRow < rows->count())
        rows->setCurrentIndex(initialRow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Row 0 gives compress and convert, row 1 convert alone, row 2 neither.
    const int row = rows->currentIndex();
    *tiffCompress = row == 0;
    *tiffConvert = row == 0 || row == 1;
    // A row chosen under a script does not replace the stored one.
    if (!ZYX_zox2::CScripting::getInstance()->isScriptingMode())
        ZYX_zox2::CSettings().setValue(g_tiffRowKey, row);
    return true;
}

int CFileSaveDialog::tiffOptionsAmount()
{
    return ui.stackedWidget->currentIndex() == 1 ? ui.tiffComboBox->count() : -1;
}
