#include "utilsDll/pluginDataStructure.h"

#include "utilsDll/logger.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>

#include <limits>

namespace ZYX_zox2 {

const char* const HOST_APP_NAME = "HostAppName";
const char* const HOST_APP_VERSION = "HostAppVersion";

namespace {

const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kDepth = QStringLiteral("depth");
const QString kPictureSize = QStringLiteral("pictureSize");
const QString kExitCode = QStringLiteral("exitCode");
const QString kExif = QStringLiteral("exif");
const QString kIccProfile = QStringLiteral("IccProfile");
const QString kShowUI = QStringLiteral("showUI");
const QString kImageFileName = QStringLiteral("imgFileName");
const QString kPluginData = QStringLiteral("pPluginData");
const QString kImageSuffix = QStringLiteral("-image");
const QString kImageTmpSuffix = QStringLiteral("-image-tmp");
constexpr int kHandshakeTimeoutMs = 30000;

// Both sides write and read the map in Qt 4.8's stream format, whatever Qt builds them.
void prepareStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_4_8);
}

void unmapAndClose(QFile& file, char*& mapping)
{
    if (mapping && file.isOpen())
        file.unmap(reinterpret_cast<uchar*>(mapping));
    file.close();
    mapping = nullptr;
}

} // namespace

QString exchangeServerName()
{
    // Qt makes the folder when the variable is unset and refuses one the user does not own alone.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/ZyxPhotoShop");
}

qint64 exchangePictureSize(qint64 width, qint64 height, qint64 depth)
{
    if (width <= 0 || height <= 0 || (depth != 8 && depth != 16))
        return -1;
    // Each factor is checked against the limit before the next multiplication, so nothing overflows.
    const qint64 limit = std::numeric_limits<qint32>::max();
    const qint64 rowBytes = width * 3 * depth / 8;
    if (rowBytes > limit || height > limit / rowBytes)
        return -1;
    return rowBytes * height;
}

// ---- PhotoshopDataStructure ----

PhotoshopDataStructure::PhotoshopDataStructure() = default;

PhotoshopDataStructure::PhotoshopDataStructure(const QString& path)
    : m_fileName(path)
    , m_inputPictureFile(path + kImageSuffix)
    , m_settingsFile(path)
{
}

PhotoshopDataStructure::~PhotoshopDataStructure() = default;

void PhotoshopDataStructure::setFilePath(const QString& path)
{
    m_fileName = path;
    m_inputPictureFile.setFileName(path + kImageSuffix);
    m_settingsFile.setFileName(path);
}

void PhotoshopDataStructure::setInputPicture(char* data, qint64 size, int width, int height, int depth)
{
    m_map.insert(kHeight, height);
    m_map.insert(kWidth, width);
    m_map.insert(kDepth, depth);
    m_pInputPicture = data;
    m_map.insert(kPictureSize, size);
}

char* PhotoshopDataStructure::inputPicture()
{
    return m_pInputPicture;
}

char* PhotoshopDataStructure::createOutputPicture(int width, int height)
{
    ZYX_TRACE();
    const qint64 size = exchangePictureSize(width, height, m_map.value(kDepth).toInt());
    if (size <= 0) {
        ZYX_LOG('D', QStringLiteral("Refused output picture %1 x %2").arg(width).arg(height));
        return nullptr;
    }
    unmapAndClose(m_outputPictureFile, m_pOutputPicture);
    m_outputPictureFile.setFileName(m_fileName + kImageSuffix);
    if (!m_outputPictureFile.open(QIODevice::ReadWrite))
        return nullptr;
    m_map.insert(kHeight, height);
    m_map.insert(kWidth, width);
    m_map.insert(kPictureSize, int(size));
    // The blocks are reserved now: a mapping over a file the disk cannot hold would fault on the
    // first write instead of failing here.
    if (!m_outputPictureFile.resize(size) || posix_fallocate(m_outputPictureFile.handle(), 0, size) != 0) {
        ZYX_LOG('D', QStringLiteral("No room for the output picture: ") + m_outputPictureFile.fileName());
        m_outputPictureFile.close();
        m_outputPictureFile.remove();
        return nullptr;
    }
    m_pOutputPicture = reinterpret_cast<char*>(m_outputPictureFile.map(0, size));
    return m_pOutputPicture;
}

qint64 PhotoshopDataStructure::pictureSize() const
{
    ZYX_ASSERT(m_map.contains(kPictureSize));
    return m_map.value(kPictureSize).toLongLong();
}

int PhotoshopDataStructure::pictureHeight() const
{
    ZYX_ASSERT(m_map.contains(kHeight));
    return m_map.value(kHeight).toInt();
}

int PhotoshopDataStructure::pictureWidth() const
{
    ZYX_ASSERT(m_map.contains(kWidth));
    return m_map.value(kWidth).toInt();
}

int PhotoshopDataStructure::pictureDepth() const
{
    ZYX_ASSERT(m_map.contains(kDepth));
    return m_map.value(kDepth).toInt();
}

void PhotoshopDataStructure::setPluginData(const char* data, uint size)
{
    setPluginData(QByteArray(data, int(size)));
}

void PhotoshopDataStructure::setPluginData(const QByteArray& data)
{
    m_map.insert(kPluginData, data);
}

QByteArray PhotoshopDataStructure::pluginData() const
{
    return m_map.value(kPluginData).toByteArray();
}

int PhotoshopDataStructure::exitCode() const
{
    ZYX_ASSERT(m_map.contains(kExitCode));
    return m_map.value(kExitCode, ZYX_QTAPP_EXIT_CODE_FAILED).toInt();
}

void PhotoshopDataStructure::setExitCode(int code)
{
    m_map.insert(kExitCode, code);
}

void PhotoshopDataStructure::setExif(const QString& text)
{
    m_map.insert(kExif, text);
}

QString PhotoshopDataStructure::exif()
{
    ZYX_ASSERT(m_map.contains(kExif));
    // An absent key is added with an invalid value, as it has always been written back.
    return m_map[kExif].toString();
}

void PhotoshopDataStructure::setIccProfile(char* data, int size)
{
    m_map.insert(kIccProfile, QByteArray(data, size));
}

QByteArray PhotoshopDataStructure::iccProfile()
{
    return m_map[kIccProfile].toByteArray();
}

void PhotoshopDataStructure::setShowUI(bool show)
{
    m_map.insert(kShowUI, show);
}

bool PhotoshopDataStructure::showUI()
{
    ZYX_ASSERT(m_map.contains(kShowUI));
    return m_map[kShowUI].toBool();
}

void PhotoshopDataStructure::setImageFileName(const std::string& name)
{
    m_map.insert(kImageFileName, QString::fromUtf8(name.data(), int(name.size())));
}

QString PhotoshopDataStructure::imageFileName() const
{
    ZYX_ASSERT(m_map.contains(kImageFileName));
    return m_map.value(kImageFileName).toString();
}

void PhotoshopDataStructure::setHostAppName(const QString& name)
{
    m_map.insert(QLatin1String(HOST_APP_NAME), name);
}

QString PhotoshopDataStructure::hostAppName() const
{
    ZYX_ASSERT_X(m_map.contains(QLatin1String(HOST_APP_NAME)));
    return m_map.value(QLatin1String(HOST_APP_NAME)).toString();
}

void PhotoshopDataStructure::setHostAppVersion(const QString& version)
{
    m_map.insert(QLatin1String(HOST_APP_VERSION), version);
}

QString PhotoshopDataStructure::hostAppVersion() const
{
    ZYX_ASSERT_X(m_map.contains(QLatin1String(HOST_APP_VERSION)));
    return m_map.value(QLatin1String(HOST_APP_VERSION)).toString();
}

bool PhotoshopDataStructure::readMapFile(bool* fileError)
{
    *fileError = false;
    m_settingsFile.setFileName(m_fileName);
    if (!m_settingsFile.open(QIODevice::ReadOnly))
        return false;
    if (m_settingsFile.size() > kMaxExchangeMapFileSize) {
        ZYX_LOG('D', QStringLiteral("Exchange map file too large: ") + m_fileName);
        m_settingsFile.close();
        m_map.clear();
        *fileError = true;
        return true;
    }
    QDataStream stream(&m_settingsFile);
    prepareStream(stream);
    m_map.clear();
    stream >> m_map; // Qt empties the map when the stream runs short or is damaged
    *fileError = m_settingsFile.error() != QFileDevice::NoError;
    m_settingsFile.close();
    return true;
}

bool PhotoshopDataStructure::pictureKeysMatch(qint64 size) const
{
    bool widthOk = false, heightOk = false, depthOk = false, sizeOk = false;
    const int width = m_map.value(kWidth).toInt(&widthOk);
    const int height = m_map.value(kHeight).toInt(&heightOk);
    const int depth = m_map.value(kDepth).toInt(&depthOk);
    const qint64 stored = m_map.value(kPictureSize).toLongLong(&sizeOk);
    if (!widthOk || !heightOk || !depthOk || !sizeOk)
        return false;
    const qint64 expected = exchangePictureSize(width, height, depth);
    return expected > 0 && expected == stored && stored == size;
}

char* PhotoshopDataStructure::mapPictureFile(QFile& file)
{
    if (!file.open(QIODevice::ReadWrite))
        return nullptr;
    if (!pictureKeysMatch(file.size())) {
        ZYX_LOG('D', QStringLiteral("Pixel file %1 of %2 bytes does not match the record (%3 x %4, depth %5, size %6)")
                         .arg(file.fileName())
                         .arg(file.size())
                         .arg(m_map.value(kWidth).toString(), m_map.value(kHeight).toString(),
                              m_map.value(kDepth).toString(), m_map.value(kPictureSize).toString()));
        return nullptr;
    }
    return reinterpret_cast<char*>(file.map(0, file.size()));
}

// ---- PSDataStructure ----

PSDataStructure::PSDataStructure()
{
    ZYX_TRACE();
}

PSDataStructure::PSDataStructure(const QString& path)
    : PhotoshopDataStructure(path)
{
    ZYX_TRACE();
}

PSDataStructure::~PSDataStructure()
{
    ZYX_TRACE();
    clear();
}

void PSDataStructure::clear()
{
    ZYX_TRACE();
    if (!m_fileName.isEmpty() && QFile::exists(m_fileName))
        QFile::remove(m_fileName);
    if (m_inputPictureFile.isOpen())
        unmapAndClose(m_inputPictureFile, m_pInputPicture);
    if (!m_inputPictureFile.fileName().isEmpty() && m_inputPictureFile.exists()) {
        m_inputPictureFile.remove();
        m_pInputPicture = nullptr;
    }
    m_map.clear();
}

bool PSDataStructure::serializeMap()
{
    ZYX_TRACE();
    if (m_fileName.isEmpty())
        return false;
    // A record whose keys promise another amount of pixels than the buffer holds is never written.
    if (!m_pInputPicture || !pictureKeysMatch(m_map.value(kPictureSize).toLongLong())) {
        ZYX_LOG('D', QStringLiteral("Refused to write a record whose picture keys do not agree"));
        return false;
    }
    m_settingsFile.setFileName(m_fileName);
    if (!m_settingsFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    {
        QDataStream stream(&m_settingsFile);
        prepareStream(stream);
        stream << m_map;
    }
    const bool mapError = m_settingsFile.error() != QFileDevice::NoError;
    m_settingsFile.close();
    if (mapError)
        return false;
    m_inputPictureFile.setFileName(m_fileName + kImageSuffix);
    if (!m_inputPictureFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 size = m_map.value(kPictureSize).toLongLong();
    const bool written = m_inputPictureFile.write(m_pInputPicture, size) == size
        && m_inputPictureFile.error() == QFileDevice::NoError && m_inputPictureFile.flush();
    m_inputPictureFile.close();
    return written;
}

bool PSDataStructure::deserializeMap()
{
    ZYX_TRACE();
    if (m_fileName.isEmpty()) {
        ZYX_LOG('D', QStringLiteral("return retVal;"));
        return false;
    }
    ZYX_LOG('D', QStringLiteral(" if(!m_fileName.isEmpty())"));
    bool fileError = false;
    if (!readMapFile(&fileError)) {
        ZYX_LOG('D', QStringLiteral("return false;"));
        return false;
    }
    ZYX_LOG('D', QStringLiteral("if(m_settingsFile.open(QIODevice::ReadOnly))"));
    if (fileError) {
        ZYX_LOG('D', QStringLiteral("return false;"));
        return false;
    }
    ZYX_LOG('D', QStringLiteral("if(exitCode() == ZYX_QTAPP_EXIT_CODE_SUCCESS)"));
    if (m_map.value(kExitCode, ZYX_QTAPP_EXIT_CODE_FAILED).toInt() != ZYX_QTAPP_EXIT_CODE_SUCCESS) {
        ZYX_LOG('D', QStringLiteral("return true;"));
        return true;
    }
    ZYX_LOG('D', QStringLiteral("ZYX_QTAPP_EXIT_CODE_SUCCESS"));
    if (m_inputPictureFile.isOpen())
        unmapAndClose(m_inputPictureFile, m_pInputPicture);
    m_inputPictureFile.setFileName(m_fileName + kImageSuffix);
    m_pInputPicture = mapPictureFile(m_inputPictureFile);
    if (!m_pInputPicture || m_inputPictureFile.error() != QFileDevice::NoError) {
        unmapAndClose(m_inputPictureFile, m_pInputPicture);
        m_map.insert(kPictureSize, 0);
        m_map.insert(kExitCode, int(ZYX_QTAPP_EXIT_CODE_FAILED));
        ZYX_LOG('D', QStringLiteral("return retVal;"));
        return false;
    }
    ZYX_LOG('D', QStringLiteral("if(QFile::NoError == m_inputPictureFile.error())"));
    ZYX_LOG('D', QStringLiteral("return retVal;"));
    return true;
}

// ---- PluginDataStructure ----

PluginDataStructure::PluginDataStructure() = default;

PluginDataStructure::PluginDataStructure(const QString& path)
    : PhotoshopDataStructure(path)
{
}

PluginDataStructure::~PluginDataStructure()
{
    ZYX_TRACE();
    // Without a record (every launch mode but the image editor's) there is nobody to answer.
    if (m_fileName.isEmpty())
        return;
    QLocalSocket socket;
    socket.connectToServer(exchangeServerName(), QIODevice::ReadWrite);
    if (socket.waitForConnected(kHandshakeTimeoutMs)) {
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kHandshakeTimeoutMs);
        if (m_map.value(kExitCode, ZYX_QTAPP_EXIT_CODE_FAILED).toInt() != ZYX_QTAPP_EXIT_CODE_SUCCESS)
            clear();
        return;
    }
    // The plug-in side is gone: nobody will read or remove the record's files.
    if (QFile::exists(m_fileName))
        QFile::remove(m_fileName);
    clear();
}

void PluginDataStructure::clear()
{
    ZYX_TRACE();
    if (m_inputPictureFile.isOpen())
        unmapAndClose(m_inputPictureFile, m_pInputPicture);
    if (!m_inputPictureFile.fileName().isEmpty() && m_inputPictureFile.exists()) {
        m_inputPictureFile.remove();
        m_pInputPicture = nullptr;
    }
    if (m_outputPictureFile.isOpen())
        unmapAndClose(m_outputPictureFile, m_pOutputPicture);
    if (!m_outputPictureFile.fileName().isEmpty() && m_outputPictureFile.exists()) {
        m_outputPictureFile.remove();
        m_pOutputPicture = nullptr;
    }
}

bool PluginDataStructure::serializeMap()
{
    ZYX_TRACE();
    if (m_fileName.isEmpty())
        return false;
    // Written beside P and renamed over it: a write that fails half-way leaves the plug-in side's
    // own record (exit code 3) in place.
    QSaveFile settings(m_fileName);
    if (!settings.open(QIODevice::WriteOnly)) {
        QFile::remove(m_fileName);
        return false;
    }
    unmapAndClose(m_inputPictureFile, m_pInputPicture);
    if (!m_inputPictureFile.fileName().isEmpty())
        m_inputPictureFile.remove();
    if (!m_pOutputPicture || !m_outputPictureFile.unmap(reinterpret_cast<uchar*>(m_pOutputPicture))) {
        ZYX_LOG('D', QStringLiteral("if(!m_outputPictureFile.unmap((uchar*)m_pOutputPicture))"));
        setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
        m_outputPictureFile.close();
        if (!m_outputPictureFile.fileName().isEmpty())
            m_outputPictureFile.remove();
    }
    m_pOutputPicture = nullptr;
    m_outputPictureFile.close();
    {
        QDataStream stream(&settings);
        prepareStream(stream);
        stream << m_map;
    }
    return settings.commit();
}

bool PluginDataStructure::deserializeMap()
{
    ZYX_TRACE();
    if (m_fileName.isEmpty())
        return false;
    bool fileError = false;
    if (!readMapFile(&fileError))
        return false;
    if (m_inputPictureFile.isOpen())
        unmapAndClose(m_inputPictureFile, m_pInputPicture);
    m_inputPictureFile.setFileName(m_fileName + kImageSuffix);
    m_inputPictureFile.rename(m_fileName + kImageTmpSuffix);
    m_pInputPicture = mapPictureFile(m_inputPictureFile);
    return m_pInputPicture != nullptr;
}

} // namespace ZYX_zox2
