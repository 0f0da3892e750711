#pragma once
// Output options asked before a standalone save: the JPEG quality, or how a TIFF is written
// (converted to 8 bits and compressed, converted only, or as the source). The last choices are kept in
// the settings store and offered again.

#include "FileSaveDialogForm.h"
#include "baseDialogs/BaseDialog.h"

class CFileSaveDialog : public ZYX_zox2::CBaseDialog
{
    Q_OBJECT
public:
    explicit CFileSaveDialog(QWidget* parent);

    // True when the user accepted; then *quality holds the chosen quality (5..100), which is stored.
    static bool getJpegOptions(QWidget* parent, const QString& fileName, int* quality);
    // True when the user accepted; then the flags hold the choice. "normal" is offered only for a
    // high-bit-depth source; initialRow, when it names an offered row, is preselected.
    static bool getTiffOptions(QWidget* parent, const QString& fileName, bool highBitDepth, bool* tiffCompress,
                               bool* tiffConvert, int initialRow);

    // For scripts: the number of TIFF rows while the TIFF page is shown, else -1.
    Q_INVOKABLE int tiffOptionsAmount();

protected:
    bool canUseInAATSignalService() const override { return true; }

private:
    // Window-modal, with the product style sheet.
    void prepare();

    Ui_FileSaveDialog ui;
};
