// The main window and the metadata the open left out of a picture (its reading cost past the ceiling,
// the installation lacks the program that checks it, a colour profile read as sRGB): told when the
// picture opens, asked about before a save writes the picture without it.

#include "mainWindow.h"

#include "IProcessEngine.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QFileInfo>

namespace {

// The framework's own sentences, one a line, below the window's headline.
QString withNotes(const QString& headline, const QStringList& notes)
{
    return headline + QStringLiteral("\n\n") + notes.join(QLatin1Char('\n'));
}

bool isSameFile(const QString& one, const QString& other)
{
    return !one.isEmpty() && !other.isEmpty()
        && QFileInfo(one).absoluteFilePath() == QFileInfo(other).absoluteFilePath();
}

} // namespace

void CMainWindow::tellLeftOutMetadata()
{
    IProcessEngine* processEngine = engine();
    const QStringList notes = processEngine ? processEngine->leftOutMetadataNotes() : QStringList();
    if (notes.isEmpty())
        return;
    const QString headline =
        processEngine->isMetadataLeftOut()
            ? tr("The camera data and color profile of this picture were left out when it was opened. A save "
                 "will not hold them.")
            : tr("Part of this picture’s metadata was left out when it was opened. A save will not hold it.");
    ZYX_zox2::CMessageBox::warning(this, g_appTitle, withNotes(headline, notes));
}

bool CMainWindow::confirmSaveWithoutLeftOutMetadata(const QString& path)
{
    IProcessEngine* processEngine = engine();
    const QStringList notes = processEngine ? processEngine->leftOutMetadataNotes() : QStringList();
    if (notes.isEmpty())
        return true;
    QString text = processEngine->isMetadataLeftOut()
                       ? tr("The camera data and color profile of the original will not be in the saved file.")
                       : tr("Part of the original’s metadata will not be in the saved file.");
    text = withNotes(text, notes);
    // Written over the original, the metadata is gone for good.
    if (isSameFile(path, sourceFilePath()))
        text += QStringLiteral("\n\n") + tr("The saved file replaces the original: what was left out will be lost.");
    text += QStringLiteral("\n\n") + tr("Do you want to save the picture all the same?");
    ZYX_LOG('D', QStringLiteral("Asked before the save: ") + notes.join(QLatin1Char(' ')));
    if (ZYX_zox2::CMessageBox::yesNoMessage(this, g_appTitle, text, QMessageBox::No) == QMessageBox::Yes)
        return true;
    ZYX_LOG('D', QStringLiteral("Not saved: the user keeps the metadata the save would not hold"));
    return false;
}

void CMainWindow::logSaveWithoutLeftOutMetadata()
{
    IProcessEngine* processEngine = engine();
    const QStringList notes = processEngine ? processEngine->leftOutMetadataNotes() : QStringList();
    if (!notes.isEmpty())
        ZYX_LOG('W', QStringLiteral("Saved without what the open left out: ") + notes.join(QLatin1Char(' ')));
}
