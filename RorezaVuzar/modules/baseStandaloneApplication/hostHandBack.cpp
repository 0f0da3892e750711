// The main window's hand-back of the result to the image editor that started the application.

#include "baseMainWindow.h"

#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/pluginDataStructure.h"
#include "utilsDll/sharedConstants.h"

#include <QBuffer>
#include <QLocalSocket>

namespace {
// Hands the edited result back through the application object, not through the socket: the
// connection carries no data and only shows that the host's exchange server still answers. The
// window state goes into the plugin data first, then the engine's processed pixels are stored as
// the result. In other launch modes saving is refused and the window stays open.
constexpr int kHostWaitMs = 30000;
} // namespace

bool CBaseMainWindow::saveOpenedFile()
{
    ZYX_TRACE();
    if (!m_application || m_application->applicationMode() != IApplicationInterface::ePhotoshopMode) {
        ZYX_LOG('D', QStringLiteral("Saving to a file belongs to the document flows"));
        return false;
    }
    const bool ok = doSaveImageToPS();
    // Set before close(), so that whatever the closing runs already sees the outcome; the window
    // closes after a failed save too.
    setImageSaved(ok);
    close();
    return ok;
}

bool CBaseMainWindow::doSaveImageToPS()
{
    ZYX_TRACE();
    QLocalSocket socket;
    socket.connectToServer(ZYX_zox2::exchangeServerName(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(kHostWaitMs)) {
        ZYX_zox2::CMessageBox::yesNoMessage(this, g_appTitle,
                                            tr("Photoshop has been crashed. Would you like to save image to the file?"),
                                            QMessageBox::No);
        return false;
    }
    socket.disconnectFromServer();
    // The disconnect may already be complete, and Qt warns when asked to wait on an unconnected
    // socket.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kHostWaitMs);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    writeVariantMap(getWindowState(), &buffer);
    m_application->setPluginData(buffer.data());
    IProcessEngine* engine = m_application->processEngine();
    m_application->setResultPixelData(engine->processOpenedImageForPS());
    engine->setCurrentDictionaryAsSaveDictionary();
    return true;
}
