// The image-editor launch mode: the picture comes from the exchange record instead of a file, and
// the window state and the result go back into it.

#include "baseApplication.h"
#include "baseMainWindow.h"
#include "windowStateStream.h"

#include "PSHelper.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>

// Starts the image-editor mode from an exchange record and keeps what goes back into it. The
// record is read first, its picture becomes the plugin image, and any stored window state is
// decoded before the engine is created and the window opened. The two stream functions and the two
// plugin data accessors are pairs: a change to the stream version or the Base64 step in one needs
// the same in the other.
void writeVariantMap(const QVariantMap& map, QIODevice* device)
{
    QDataStream stream(device);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
}

void readVariantMap(QVariantMap& map, QIODevice* device)
{
    QDataStream stream(device);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> map;
}

bool isVariantMapValid(const QVariantMap&)
{
    return true;
}

CBaseApplication::AppInitCode CBaseApplication::initializePS(const StringsMap& parameters)
{
    ZYX_TRACE();
    m_pluginData.setFilePath(QDir::toNativeSeparators(parameters.value(QStringLiteral("process-image"))));
    m_pluginImage = loadPluginImage();
    if (!m_pluginImage)
        return eInitFailed;
    // A record without stored state is no failure: m_pluginWindowState stays as it was and the
    // window opens with that.
    if (!m_pluginData.pluginData().isEmpty()) {
        QByteArray bytes = pluginData();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        readVariantMap(m_pluginWindowState, &buffer);
        if (!isVariantMapValid(m_pluginWindowState)) {
            m_pluginData.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_CANCELED);
            startFails();
            ZYX_zox2::CMessageBox::critical(
                m_mainWindow, g_appTitle,
                tr("Parameters of this filter were outdated or corrupted. Please re-record them and try again."),
                QMessageBox::Ok, QMessageBox::NoButton);
            return eInitFailed;
        }
    }
    processEngine();
    // Without a UI the start ends here with the engine created; eInitReady still makes
    // exitStatusForInitCode ask for the event loop.
    if (!m_pluginData.showUI())
        return eInitReady;
    auto* window = qobject_cast<CBaseMainWindow*>(ensureMainWindow());
    if (!window || !window->openImage(m_pluginImage, m_pluginWindowState))
        return eInitFailed;
    ZYX_LOG('D', QStringLiteral("Opened image array size: %1").arg(m_pluginData.pictureSize()));
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return eInitReady;
}

ZyxImagePtr CBaseApplication::loadPluginImage()
{
    ZYX_TRACE();
    if (!m_pluginData.deserializeMap())
        return ZyxImagePtr();
    // Set before the picture is built, so a failure from here on leaves the record saying
    // cancelled unless other code changes it.
    m_pluginData.setExitCode(ZYX_zox2::ZYX_QTAPP_EXIT_CODE_CANCELED);
    ZyxImagePtr image = PSHelper::createBufferImage(m_pluginData, false);
    if (image) {
        onPluginImageLoaded(image);
        image->inputFormatName = QStringLiteral("Buffer");
    }
    return image;
}

QByteArray CBaseApplication::pluginData() const
{
    if (applicationMode() != ePhotoshopMode)
        return QByteArray();
    const QByteArray stored = m_pluginData.pluginData();
    return stored.isEmpty() ? QByteArray() : QByteArray::fromBase64(stored);
}

// Base64 turns the raw stream into plain text: the three bytes "abc" are stored as "YWJj", and
// pluginData() decodes them again. In other modes the call does nothing.
void CBaseApplication::setPluginData(const QByteArray& data)
{
    if (applicationMode() == ePhotoshopMode)
        m_pluginData.setPluginData(data.toBase64());
}

void CBaseApplication::setResultPixelData(const PixelDataPtr& pixels)
{
    m_resultPixelData = pixels;
}

PixelDataPtr CBaseApplication::resultPixelData() const
{
    return m_resultPixelData;
}
