/*
 * Registers two functions with CAFModulesManager that each build a dialog on the stack, run it
 * modally and return its result code; the chosen module's name comes back through chosenName.
 */
#include "calibrationDialogs.h"

#include "CafDialog.h"
#include "FileSelectionForExifDialog.h"
#include "cafModulesManager.h"

void registerCalibrationDialogs()
{
    CAFModulesManager::setModulesDialogRunner([](const QStringList& ids, QString* chosenName, QWidget* parent) {
        CCafDialog dialog(ids, chosenName, parent);
        dialog.setWindowModality(Qt::WindowModal);
        return dialog.exec();
    });
    CAFModulesManager::setOriginalFileDialogRunner([](const ZyxImagePtr& image, QWidget* parent) {
        CFileSelectionForExifDialog dialog(image, parent);
        return dialog.exec();
    });
}
