#pragma once
// Asks the user for the camera-original file of the open image when the image has lost its shooting
// data: the EXIF data of the chosen file become the image's external EXIF data, and the dialog closes
// accepted when that worked. The chosen file is only read.

#include "FileSelectionForExifDialogForm.h"
#include "zyximageproxy.h"

#include "baseDialogs/BaseDialog.h"

class CFileSelectionForExifDialog : public ZYX_zox2::CBaseDialog
{
    Q_OBJECT
public:
    CFileSelectionForExifDialog(const ZyxImagePtr& image, QWidget* parent = nullptr);

    // An automation script that prepared the original file (nativeDialogs.setOriginalFileName) answers
    // without the dialog being shown; otherwise the dialog is shown as for a user.
    int exec() override;

public slots:
    // For automation scripts, which find the dialog as "FileSelectionForExifDialog".
    void clickOnShowExplanatoryCheckBox();
    bool isExplanatoryTextVisible() const;
    // Opens the given file as if the user had chosen it, without a file dialog or an error box.
    void openFile(const QString& fileName);
    void clickOnCancel();
    bool isFileLoadedSuccessfully() const { return m_fileLoaded; }
    bool isDialogVisible() const { return isVisible(); }

protected:
    bool canUseInAATSignalService() const override { return true; }
    // The style sheet that reaches the dialog by then may change its fonts: measured again.
    void showEvent(QShowEvent* event) override;

private slots:
    void onLoadExifData();
    void onShowExplanatoryCheckBox(bool checked);

private:
    QString startFolder() const;
    void fitHeightToText();

    Ui_FileSelectionForExifDialog ui;
    ZyxImagePtr m_image;
    QString m_presetFileName;
    bool m_fileLoaded = false;
};
