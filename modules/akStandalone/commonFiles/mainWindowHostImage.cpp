// The main window's side of the image editor's exchange: handing the result back to it.

#include "mainWindow.h"

#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"
#include "utilsDll/pluginDataStructure.h"
#include "utilsDll/sharedConstants.h"

#include <QBuffer>
#include <QLocalSocket>

namespace {
// Checks that the image editor still answers on its local socket, then leaves the window state and
// the processed pixels with the application object; this code writes no image data to the socket.
// The limit is in milliseconds and applies to connecting and disconnecting separately.
constexpr int kImageEditorWaitMs = 30000;
} // namespace

bool CMainWindow::doSaveImageToPS()
{
    ZYX_TRACE();
    QLocalSocket socket;
    const QString record = application()->pluginDataStructure()->fileName();
    socket.connectToServer(ZYX_zox2::exchangeServerName(record), QIODevice::ReadWrite);
    if (!socket.waitForConnected(kImageEditorWaitMs)) {
        // The image editor has gone: offer to keep the result in a file instead.
        if (ZYX_zox2::CMessageBox::yesNoMessage(this, g_appTitle,
                                                tr("Photoshop has closed unexpectedly. Would you like to save the image to a file?"),
                                                QMessageBox::No)
            == QMessageBox::Yes)
            saveOpenedFileAs(-1);
        // False even if the user chose to save to a file: no result was set for the editor.
        return false;
    }
    socket.disconnectFromServer();
    // With nothing left to send, the socket may already be unconnected, and Qt warns about a wait
    // in that state.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kImageEditorWaitMs);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    writeVariantMap(getWindowState(), &buffer);
    CBaseApplication* app = application();
    // The buffer's whole content is taken, wherever its write position stands.
    app->setPluginData(buffer.data());
    IProcessEngine* engine = getProcessEngine();
    app->setResultPixelData(engine->processOpenedImageForPS());
    engine->setCurrentDictionaryAsSaveDictionary();
    return true;
}
