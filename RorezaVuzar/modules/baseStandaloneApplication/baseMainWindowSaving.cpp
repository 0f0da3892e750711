// The main window's base: the Save and Save As commands and the hand-back of the result to the image
// editor when the window closes.
#include "baseMainWindow.h"

#include "CGlobalStrings.h"
#include "baseApplication.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/nativeWindow.h"
#include "utilsDll/pluginDataStructure.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <ZyxFramework/Image.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

namespace {

const QString g_lastSaveDirKey = QStringLiteral("ZyxLastSaveDir");
const int g_imageEditorWaitMs = 30000;

bool isExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

bool CBaseMainWindow::saveOpenedFile()
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Saving, "Save");
    if (flow.isRefused())
        return false;
    if (m_application->applicationMode() == IApplicationInterface::ePhotoshopMode) {
        const bool ok = doSaveImageToPS();
        // The image editor has gone and the result went to no file either: the window and its
        // corrections stay, so nothing is lost.
        if (!ok && isPictureChanged())
            return false;
        setPictureChanged(false);
        setImageSaved(ok);
        close();
        return ok;
    }
    const QString path = m_targetFilePath.isEmpty() ? m_openedFilePath : m_targetFilePath;
    ZYX_ASSERT(!path.isEmpty());
    // Another program's version of the file is not written over unasked.
    if (isStandalone() && isDocumentFileChangedElsewhere()
        && ZYX_zox2::CMessageBox::yesNoMessage(
               this, g_appTitle,
               tr("The file has been changed by another program since it was opened. Do you want to overwrite it?"),
               QMessageBox::No)
            != QMessageBox::Yes)
        return false;
    const bool ok = doSaveFile(path, -1);
    if (ok) {
        rememberDocumentFile();
        setImageSaved(true);
        setPictureChanged(false);
        if (isPhotoLibraryMode())
            close();
    }
    return ok;
}

void CBaseMainWindow::saveOpenedFileAsSlot()
{
    ZYX_TRACE();
    // The dialog opens 700 ms after the command, once the menu has closed. The flow is under way from the
    // command on: a second Save As is the same one, and an Open or a file handed over meanwhile would
    // change the picture the dialog is for.
    if (m_flowGate->isFlowPromised())
        return;
    // Called from inside another flow's wait (a script's handler of that flow's dialog, say), it would
    // promise a Save As of a picture that flow may replace.
    if (m_flowGate->isInsideAFlowsWait()) {
        ZYX_LOG('W', QStringLiteral("Save As refused: another flow is under way"));
        return;
    }
    m_flowGate->promiseFlow(EDocumentActivity::Saving);
    // The name a script prepared before this command is this Save As's own: one prepared meanwhile is
    // for the command after it, which waits for this one.
    m_saveAsAnswer = ZYX_zox2::CNativeDialogs::getInstance()->takeSaveFileName();
    m_saveAsTimer.start();
}

void CBaseMainWindow::saveOpenedFileAsWithAnswer(const QString& answer)
{
    if (answer.isEmpty()) {
        saveOpenedFileAs();
        return;
    }
    const auto dialogs = ZYX_zox2::CNativeDialogs::getInstance();
    const QString next = dialogs->takeSaveFileName();
    dialogs->setSaveFileName(answer);
    saveOpenedFileAs();
    // A flow that ended before its dialog leaves its answer: it was this command's only. One prepared
    // during the flow is newer than the one kept for the next command.
    const QString duringTheFlow = dialogs->takeSaveFileName();
    if (duringTheFlow != answer && !duringTheFlow.isEmpty())
        dialogs->setSaveFileName(duringTheFlow);
    else if (!next.isEmpty())
        dialogs->setSaveFileName(next);
}

bool CBaseMainWindow::saveOpenedFileAs()
{
    return saveOpenedFileAs(-1);
}

bool CBaseMainWindow::saveOpenedFileAs(int format)
{
    ZYX_TRACE();
    const CFlowScope flow(this, EDocumentActivity::Saving, "Save As");
    if (flow.isRefused())
        return false;
    if (isPhotoLibraryMode())
        return false;
    const QString extension =
        Zyx::GetFileFormat(QFile::encodeName(m_openedFilePath).toStdString()) == 1 ? QStringLiteral(".tif") : QStringLiteral(".jpg");

    QString folder = ZYX_zox2::CSettings().value(g_lastSaveDirKey, QString()).toString();
    if (!isExistingFolder(folder))
        folder = QFileInfo(m_openedFilePath).dir().path();
    if (!isExistingFolder(folder))
        folder = ZYX_zox2::picturesLocation();
    if (!isExistingFolder(folder))
        folder = QCoreApplication::applicationDirPath();

    const QString name = m_openedFilePath.isEmpty()
        ? QStringLiteral("Untitled")
        : QFileInfo(m_openedFilePath).baseName() + g_globalStrings->savedFileNameSuffix() + extension;
    const QString proposed = QDir::toNativeSeparators(QDir::cleanPath(folder + QDir::separator() + name));

    QString selectedFilter;
    if (CGlobalStrings::tiffFileTypes().contains(extension))
        selectedFilter = g_globalStrings->tiffFileFilter();
    else if (CGlobalStrings::jpegFileTypes().contains(extension))
        selectedFilter = g_globalStrings->jpegFileFilter();

    QString answer = ZYX_zox2::CNativeDialogs::getInstance()->getSaveFileName(
        this, tr("Save File As"), proposed, g_globalStrings->saveFileFilter(), &selectedFilter);
    if (answer.isEmpty())
        return false;
    // The chosen file type decides the format of a name typed without one of ours: the file written
    // is then what its name says it is.
    const QString suffix = QLatin1Char('.') + QFileInfo(answer).suffix();
    if (!CGlobalStrings::jpegFileTypes().contains(suffix, Qt::CaseInsensitive)
        && !CGlobalStrings::tiffFileTypes().contains(suffix, Qt::CaseInsensitive)) {
        const QStringList types = fileTypesOfFilter(selectedFilter);
        answer += QLatin1Char('.') + (types.isEmpty() ? extension.mid(1) : types.first());
    }
    if (!doSaveFile(answer, format))
        return false;
    ZYX_zox2::CSettings().setValue(g_lastSaveDirKey, QFileInfo(answer).absoluteDir().absolutePath());
    // From now on the document is the file just written: Save, the caption and the recent images
    // follow it, and the file it came from is never written over.
    m_openedFilePath = answer;
    m_targetFilePath.clear();
    rememberDocumentFile();
    changeCaption(g_appTitle + QStringLiteral(" - ") + QFileInfo(answer).fileName());
    documentSavedAs(answer);
    setImageSaved(true);
    setPictureChanged(false);
    return true;
}

int CBaseMainWindow::saveImageBeforeClosingInImageEditor()
{
    ZYX_TRACE();
    QLocalSocket socket;
    const QString record = application()->pluginDataStructure()->fileName();
    socket.connectToServer(ZYX_zox2::exchangeServerName(record), QIODevice::ReadWrite);
    if (socket.waitForConnected(g_imageEditorWaitMs)) {
        setImageSaved(doSaveImageToPS());
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(g_imageEditorWaitMs);
        return QMessageBox::Save;
    }
    // The image editor has gone: offer to keep the result in a file instead.
    const int answer = ZYX_zox2::CMessageBox::yesNoMessage(
        this, g_appTitle, tr("Photoshop has closed unexpectedly. Would you like to save the image to a file?"), QMessageBox::No);
    if (answer == QMessageBox::Yes && !saveOpenedFileAs(-1))
        return QMessageBox::Cancel;
    setImageSaved(false);
    return QMessageBox::Save;
}
