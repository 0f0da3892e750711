#include "utilsDll/pluginDataStructure.h"

#include "utilsDll/exchangeMapReader.h"
#include "utilsDll/logger.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/un.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// The longest path a local socket may have: the address's path field less its closing zero.
constexpr int kMostLocalSocketPathBytes = int(sizeof(sockaddr_un::sun_path)) - 1;

// Both sides write and read the map in Qt 4.8's stream format, whatever Qt builds them.
void prepareStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_4_8);
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Opens a file of the record without following a link at its name; with O_CREAT the name must be
// free (O_EXCL) and the file is the user's alone. A named pipe at the name does not hold the open (the
// caller then refuses it as no plain file); on a plain file the flag changes nothing.
int openRecordFile(const QString& path, int flags)
{
    if (flags & O_CREAT)
        flags |= O_EXCL;
    int fd = -1;
    do {
        fd = ::open(nativePath(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A plain file of the user's own, with no other name: anything else at a record's name was put
// there by someone else.
bool isOwnPlainFile(int fd, qint64* size)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1)
        return false;
    *size = qint64(info.st_size);
    return true;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool closeChecked(int fd)
{
    return ::close(fd) == 0;
}

// Makes the file afresh with these bytes; false when the name is taken or the write fails.
bool writeNewFile(const QString& path, const char* data, qint64 size)
{
    const int fd = openRecordFile(path, O_WRONLY | O_CREAT);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, data, size);
    return closeChecked(fd) && written;
}

// Writes a new file beside `path` and renames it over `path`: a write that fails half-way leaves
// the old file, and whatever stood at the name (a link included) is replaced, never written through.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    QByteArray name = nativePath(path) + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    if (!closeChecked(fd) || !written || ::rename(name.constData(), nativePath(path).constData()) != 0) {
        ::unlink(name.constData());
        return false;
    }
    return true;
}

void removeName(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(nativePath(path).constData());
}

QByteArray mapBytes(const QMap<QString, QVariant>& map)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    prepareStream(stream);
    stream << map;
    return bytes;
}

// Where the plug-in side's server is.
QString exchangeServerFolder()
{
    // Qt makes the folder when the variable is unset and refuses one the user does not own alone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

QString exchangeServerName(const QString& recordPath)
{
    const QString folder = exchangeServerFolder();
    const QString uuid = QFileInfo(recordPath).fileName();
    // The name that peers of every version use, wherever it fits.
    const QString documented = folder + QStringLiteral("/ZyxPhotoShop-") + uuid;
    if (nativePath(documented).size() <= kMostLocalSocketPathBytes)
        return documented;
    // It never fits in a runtime folder of more than 55 bytes: there both sides use five letters derived
    // from the UUID (25 bits, one in 33 million for two exchanges at once, whose clash is refused, below),
    // which fits in a folder of up to 100 bytes. A peer that only knows the long name failed there anyway.
    const QByteArray digest = QCryptographicHash::hash(uuid.toUtf8(), QCryptographicHash::Sha256);
    quint32 bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = (bits << 8) | quint8(digest.at(i));
    QString shortName = QStringLiteral("/Z");
    for (int i = 0; i < 5; ++i, bits >>= 5)
        shortName += QLatin1Char("abcdefghijklmnopqrstuvwxyz234567"[bits & 31]);
    return folder + shortName;
}

bool listenForExchange(QLocalServer& server, const QString& recordPath, QString* why)
{
    const QString folder = exchangeServerFolder();
    const QString name = exchangeServerName(recordPath);
    // In a folder that only the user can enter the socket needs no access rule of its own. Elsewhere Qt
    // keeps other users out by binding the socket in a new folder beside the name ("XXXXXX/s") and
    // renaming it into place, a path that must fit as well.
    const bool privateFolder = isPrivateFolder(folder);
    const int bindBytes = nativePath(folder).size() + 9;
    const int bytes = privateFolder ? nativePath(name).size() : std::max<int>(nativePath(name).size(), bindBytes);
    if (bytes > kMostLocalSocketPathBytes) {
        *why = QStringLiteral("The path of the folder %1 is too long for the exchange's local socket in it: "
                                "the socket's path would have %2 bytes, at most %3 are possible.")
                   .arg(folder)
                   .arg(bytes)
                   .arg(kMostLocalSocketPathBytes);
        return false;
    }
    server.setSocketOptions(privateFolder ? QLocalServer::NoOptions : QLocalServer::UserAccessOption);
    // Each record has a name of its own: whatever already stands at it (another exchange's server whose
    // short name is the same) is not removed but refused.
    if (!server.listen(name)) {
        *why = QStringLiteral("The local socket %1 cannot be opened: %2.").arg(name, server.errorString());
        return false;
    }
    return true;
}

bool isPrivateFolder(const QString& folder)
{
    struct stat info;
    return ::lstat(nativePath(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString ExchangeFolder::parentFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    return QDir::tempPath();
}

ExchangeFolder::ExchangeFolder()
{
    QByteArray name = nativePath(parentFolder() + QStringLiteral("/zox2-exchange-XXXXXX"));
    if (::mkdtemp(name.data()))  // mode 0700
        m_path = QFile::decodeName(name);
    else
        ZYX_LOG('D', QStringLiteral("No exchange folder under ") + parentFolder());
}

ExchangeFolder::~ExchangeFolder()
{
    // Only the user could put anything here; whatever a run left goes with the folder.
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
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
{
    m_inputPictureFile.path = path + kImageSuffix;
}

PhotoshopDataStructure::~PhotoshopDataStructure()
{
    closePicture(m_inputPictureFile, m_pInputPicture);
    closePicture(m_outputPictureFile, m_pOutputPicture);
}

void PhotoshopDataStructure::setFilePath(const QString& path)
{
    m_fileName = path;
    m_inputPictureFile.path = path + kImageSuffix;
}

void PhotoshopDataStructure::closePicture(PictureFile& file, char*& mapping)
{
    if (mapping)
        ::munmap(mapping, size_t(file.size));
    mapping = nullptr;
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
    file.size = 0;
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
    // A picture this record made before gives way to the new one.
    closePicture(m_outputPictureFile, m_pOutputPicture);
    removeName(m_outputPictureFile.path);
    m_outputPictureFile.path = m_fileName + kImageSuffix;
    // A file already at the name is not ours to fill.
    m_outputPictureFile.fd = openRecordFile(m_outputPictureFile.path, O_RDWR | O_CREAT);
    if (m_outputPictureFile.fd < 0) {
        ZYX_LOG('D', QStringLiteral("Cannot make the output picture: ") + m_outputPictureFile.path);
        m_outputPictureFile.path.clear();
        return nullptr;
    }
    m_map.insert(kHeight, height);
    m_map.insert(kWidth, width);
    m_map.insert(kPictureSize, int(size));
    // The blocks are reserved now: a mapping over a file the disk cannot hold would fault on the
    // first write instead of failing here.
    if (posix_fallocate(m_outputPictureFile.fd, 0, size) != 0) {
        ZYX_LOG('D', QStringLiteral("No room for the output picture: ") + m_outputPictureFile.path);
        closePicture(m_outputPictureFile, m_pOutputPicture);
        removeName(m_outputPictureFile.path);
        m_outputPictureFile.path.clear();
        return nullptr;
    }
    m_outputPictureFile.size = size;
    void* mapping = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_outputPictureFile.fd, 0);
    m_pOutputPicture = mapping == MAP_FAILED ? nullptr : static_cast<char*>(mapping);
    return m_pOutputPicture;
}

// The record comes from a file the other side wrote, or is fresh, or was refused and reads as empty: any
// key may be absent, and each getter answers its default for it.
qint64 PhotoshopDataStructure::pictureSize() const
{
    return m_map.value(kPictureSize).toLongLong();
}

int PhotoshopDataStructure::pictureHeight() const
{
    return m_map.value(kHeight).toInt();
}

int PhotoshopDataStructure::pictureWidth() const
{
    return m_map.value(kWidth).toInt();
}

int PhotoshopDataStructure::pictureDepth() const
{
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
    return m_map[kShowUI].toBool();
}

void PhotoshopDataStructure::setImageFileName(const std::string& name)
{
    m_map.insert(kImageFileName, QString::fromUtf8(name.data(), int(name.size())));
}

QString PhotoshopDataStructure::imageFileName() const
{
    return m_map.value(kImageFileName).toString();
}

void PhotoshopDataStructure::setHostAppName(const QString& name)
{
    m_map.insert(QLatin1String(HOST_APP_NAME), name);
}

QString PhotoshopDataStructure::hostAppName() const
{
    return m_map.value(QLatin1String(HOST_APP_NAME)).toString();
}

void PhotoshopDataStructure::setHostAppVersion(const QString& version)
{
    m_map.insert(QLatin1String(HOST_APP_VERSION), version);
}

QString PhotoshopDataStructure::hostAppVersion() const
{
    return m_map.value(QLatin1String(HOST_APP_VERSION)).toString();
}

bool PhotoshopDataStructure::readMapFile()
{
    m_map.clear();
    const int fd = openRecordFile(m_fileName, O_RDONLY);
    if (fd < 0)
        return false;
    qint64 size = 0;
    if (!isOwnPlainFile(fd, &size) || size > kMaxExchangeMapFileSize) {
        ZYX_LOG('D', QStringLiteral("Exchange map file refused: ") + m_fileName);
        ::close(fd);
        return false;
    }
    QByteArray bytes(int(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    if (done != size)
        return false;
    if (!readExchangeMap(bytes, m_map))
        ZYX_LOG('D', QStringLiteral("Damaged exchange map file: ") + m_fileName);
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

char* PhotoshopDataStructure::mapPictureFile(PictureFile& file)
{
    file.fd = openRecordFile(file.path, O_RDWR);
    if (file.fd < 0)
        return nullptr;
    qint64 size = 0;
    if (!isOwnPlainFile(file.fd, &size) || !pictureKeysMatch(size)) {
        ZYX_LOG('D', QStringLiteral("Pixel file %1 of %2 bytes does not match the record (%3 x %4, depth %5, size %6)")
                         .arg(file.path)
                         .arg(size)
                         .arg(m_map.value(kWidth).toString(), m_map.value(kHeight).toString(),
                              m_map.value(kDepth).toString(), m_map.value(kPictureSize).toString()));
        ::close(file.fd);
        file.fd = -1;
        return nullptr;
    }
    void* mapping = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, file.fd, 0);
    if (mapping == MAP_FAILED) {
        ::close(file.fd);
        file.fd = -1;
        return nullptr;
    }
    file.size = size;
    return static_cast<char*>(mapping);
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
    closePicture(m_inputPictureFile, m_pInputPicture);
    if (!m_fileName.isEmpty()) {
        removeName(m_fileName);
        removeName(m_fileName + kImageSuffix);
        removeName(m_fileName + kImageTmpSuffix);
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
    const QByteArray map = mapBytes(m_map);
    if (!writeNewFile(m_fileName, map.constData(), map.size())) {
        ZYX_LOG('D', QStringLiteral("Cannot make the exchange map file: ") + m_fileName);
        return false;
    }
    m_inputPictureFile.path = m_fileName + kImageSuffix;
    if (!writeNewFile(m_inputPictureFile.path, m_pInputPicture, m_map.value(kPictureSize).toLongLong())) {
        ZYX_LOG('D', QStringLiteral("Cannot make the exchange pixel file: ") + m_inputPictureFile.path);
        return false;
    }
    return true;
}

bool PSDataStructure::deserializeMap()
{
    ZYX_TRACE();
    if (m_fileName.isEmpty()) {
        ZYX_LOG('D', QStringLiteral("return retVal;"));
        return false;
    }
    ZYX_LOG('D', QStringLiteral(" if(!m_fileName.isEmpty())"));
    if (!readMapFile()) {
        ZYX_LOG('D', QStringLiteral("return false;"));
        return false;
    }
    ZYX_LOG('D', QStringLiteral("if(m_settingsFile.open(QIODevice::ReadOnly))"));
    ZYX_LOG('D', QStringLiteral("if(exitCode() == ZYX_QTAPP_EXIT_CODE_SUCCESS)"));
    if (m_map.value(kExitCode, ZYX_QTAPP_EXIT_CODE_FAILED).toInt() != ZYX_QTAPP_EXIT_CODE_SUCCESS) {
        ZYX_LOG('D', QStringLiteral("return true;"));
        return true;
    }
    ZYX_LOG('D', QStringLiteral("ZYX_QTAPP_EXIT_CODE_SUCCESS"));
    closePicture(m_inputPictureFile, m_pInputPicture);
    m_inputPictureFile.path = m_fileName + kImageSuffix;
    m_pInputPicture = mapPictureFile(m_inputPictureFile);
    if (!m_pInputPicture) {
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
    socket.connectToServer(exchangeServerName(m_fileName), QIODevice::ReadWrite);
    if (socket.waitForConnected(kHandshakeTimeoutMs)) {
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kHandshakeTimeoutMs);
        if (m_map.value(kExitCode, ZYX_QTAPP_EXIT_CODE_FAILED).toInt() != ZYX_QTAPP_EXIT_CODE_SUCCESS)
            clear();
        return;
    }
    // The plug-in side is gone: nobody will read or remove the record's files.
    ZYX_LOG('D', QStringLiteral("The plug-in side does not answer on %1 (%2): the record is removed")
                     .arg(socket.serverName(), socket.errorString()));
    removeName(m_fileName);
    clear();
}

void PluginDataStructure::clear()
{
    ZYX_TRACE();
    closePicture(m_inputPictureFile, m_pInputPicture);
    removeName(m_inputPictureFile.path);
    closePicture(m_outputPictureFile, m_pOutputPicture);
    removeName(m_outputPictureFile.path);
}

bool PluginDataStructure::serializeMap()
{
    ZYX_TRACE();
    if (m_fileName.isEmpty())
        return false;
    closePicture(m_inputPictureFile, m_pInputPicture);
    removeName(m_inputPictureFile.path);
    if (!m_pOutputPicture || ::msync(m_pOutputPicture, size_t(m_outputPictureFile.size), MS_SYNC) != 0) {
        ZYX_LOG('D', QStringLiteral("if(!m_outputPictureFile.unmap((uchar*)m_pOutputPicture))"));
        setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
        closePicture(m_outputPictureFile, m_pOutputPicture);
        removeName(m_outputPictureFile.path);
        m_outputPictureFile.path.clear();
    }
    closePicture(m_outputPictureFile, m_pOutputPicture);
    if (!replaceFile(m_fileName, mapBytes(m_map))) {
        // The plug-in side must not read the result as it stood before.
        removeName(m_fileName);
        return false;
    }
    return true;
}

bool PluginDataStructure::deserializeMap()
{
    ZYX_TRACE();
    if (m_fileName.isEmpty())
        return false;
    // A record outside a folder of the user's alone may have been read or planted by someone else.
    if (!isPrivateFolder(QFileInfo(m_fileName).absolutePath())) {
        ZYX_LOG('D', QStringLiteral("Exchange record outside a private folder refused: ") + m_fileName);
        return false;
    }
    if (!readMapFile())
        return false;
    closePicture(m_inputPictureFile, m_pInputPicture);
    const QString image = m_fileName + kImageSuffix;
    const QString tmp = m_fileName + kImageTmpSuffix;
    // The input is moved out of the way of the output; a name that is taken stops the run here, so
    // input and output never share a file.
    if (::renameat2(AT_FDCWD, nativePath(image).constData(), AT_FDCWD, nativePath(tmp).constData(),
                    RENAME_NOREPLACE) != 0) {
        ZYX_LOG('D', QStringLiteral("Cannot move the input picture aside: ") + image);
        m_inputPictureFile.path.clear();
        return false;
    }
    m_inputPictureFile.path = tmp;
    m_pInputPicture = mapPictureFile(m_inputPictureFile);
    return m_pInputPicture != nullptr;
}

} // namespace ZYX_zox2
