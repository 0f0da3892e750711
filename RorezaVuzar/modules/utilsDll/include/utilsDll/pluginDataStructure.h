#pragma once
// The exchange record between the image editor's plug-in side and the application.
//
// A record is a key/value map written to a map file P (a QDataStream of QMap<QString, QVariant> in
// Qt 4.8's stream format, nothing else in the file) plus a raw pixel file P-image: interleaved RGB,
// three samples of "depth" bits per pixel, rows packed, no header. The plug-in side writes both,
// starts the application with P and waits; the application renames P-image to P-image-tmp, maps it
// and works on it in place, and, when the image was saved for the host, writes the result into a new
// P-image and rewrites P with exit code 0. Every other outcome leaves P as the plug-in side wrote it
// (exit code 3).
//
// Both sides check every size before they map or allocate: a pixel file is used only when its size is
// exactly "pictureSize" and "pictureSize" is exactly width x height x 3 x depth / 8 for a width and
// height above 0 and a depth of 8 or 16; anything else is refused and nothing is mapped.
//
// The record lives in a folder only the user can enter (ExchangeFolder). Every file of it is made
// afresh (never opened through a link or over a file that is already there) with access for the
// user alone, and is used only when it is a plain file of the user's own.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QVariant>

#include <string>

class QLocalServer;

namespace ZYX_zox2 {

// The application's exit codes as the record carries them.
enum {
    ZYX_QTAPP_EXIT_CODE_SUCCESS = 0,
    ZYX_QTAPP_EXIT_CODE_CANCELED = 3,
    ZYX_QTAPP_EXIT_CODE_FAILED = -1,
};

extern const char* const HOST_APP_NAME;
extern const char* const HOST_APP_VERSION;

// The local server the plug-in side keeps while it waits for the application on the record at
// `recordPath`, as a full path usable by QLocalServer and QLocalSocket, in the user's runtime folder
// ($XDG_RUNTIME_DIR): "ZyxPhotoShop-" and the record's UUID where that fits in a local socket's path
// (107 bytes), else "Z" and five letters derived from the UUID. Both sides derive it from the record
// alone; one per record, so that two exchanges of one user never take each other's server.
QString exchangeServerName(const QString& recordPath);

// Opens the plug-in side's server for the record; false, with the reason in `why`, when the runtime
// folder's path is too long for any local socket in it or the server cannot listen.
bool listenForExchange(QLocalServer& server, const QString& recordPath, QString* why);

// A folder for one exchange that only the user can enter (mode 0700), made under the user's runtime
// folder ($XDG_RUNTIME_DIR), or under the temporary folder when there is none; removed with what is
// left in it.
class ExchangeFolder
{
public:
    ExchangeFolder();
    ~ExchangeFolder();
    ExchangeFolder(const ExchangeFolder&) = delete;
    ExchangeFolder& operator=(const ExchangeFolder&) = delete;

    // Empty when the folder could not be made.
    QString path() const { return m_path; }
    // Where exchange folders are made; the volume whose free space the exchange needs.
    static QString parentFolder();

private:
    QString m_path;
};

// Whether `folder` is a folder of the user's own that nobody else may enter.
bool isPrivateFolder(const QString& folder);

// The pixel-file size of a picture, or -1 when the geometry is not one a record can carry (width or
// height not above 0, depth other than 8 or 16, or a size beyond what a 32-bit size field can express).
qint64 exchangePictureSize(qint64 width, qint64 height, qint64 depth);

// The largest map file either side reads; a bigger file is refused before it is read.
constexpr qint64 kMaxExchangeMapFileSize = 256 * 1024 * 1024;

class PhotoshopDataStructure
{
public:
    PhotoshopDataStructure();
    explicit PhotoshopDataStructure(const QString& path);
    virtual ~PhotoshopDataStructure();

    virtual void setFilePath(const QString& path);
    virtual bool serializeMap() = 0;
    virtual bool deserializeMap() = 0;
    // The buffer is neither copied nor owned: it must stay valid until serializeMap has written it.
    virtual void setInputPicture(char* data, qint64 size, int width, int height, int depth);
    virtual char* inputPicture();
    // Makes, sizes and maps P-image for a result of this size at the record's depth; null when the
    // size is not one a record can carry or the file cannot be made or mapped.
    virtual char* createOutputPicture(int width, int height);
    virtual qint64 pictureSize() const;
    virtual int pictureHeight() const;
    virtual int pictureWidth() const;
    virtual int pictureDepth() const;
    virtual void setPluginData(const char* data, uint size);
    virtual void setPluginData(const QByteArray& data);
    virtual QByteArray pluginData() const;
    virtual int exitCode() const;
    virtual void setExitCode(int code);
    virtual void setExif(const QString& text);
    virtual QString exif();
    virtual void setIccProfile(char* data, int size);
    virtual QByteArray iccProfile();
    virtual void setShowUI(bool show);
    virtual bool showUI();
    virtual void setImageFileName(const std::string& name);
    virtual QString imageFileName() const;

    void setHostAppName(const QString& name);
    QString hostAppName() const;
    void setHostAppVersion(const QString& version);
    QString hostAppVersion() const;

    QString fileName() const { return m_fileName; }
    // The record's keys and values, as they would be written.
    const QMap<QString, QVariant>& map() const { return m_map; }

protected:
    // A pixel file and its mapping.
    struct PictureFile
    {
        QString path;
        int fd = -1;
        qint64 size = 0;
    };

    // Reads the map from P into m_map (replacing it); false when P cannot be opened, is no plain file
    // of the user's, or is larger than kMaxExchangeMapFileSize. A short or damaged map comes back empty.
    bool readMapFile();
    // Whether the picture keys describe exactly `size` bytes of pixels.
    bool pictureKeysMatch(qint64 size) const;
    // Maps the file (already named) whole as the picture the keys describe; null when it does not
    // open, is no plain file of the user's, its size or the keys disagree, or it cannot be mapped.
    char* mapPictureFile(PictureFile& file);
    // Unmaps and closes the file; the name stays.
    static void closePicture(PictureFile& file, char*& mapping);

    char* m_pInputPicture = nullptr;
    char* m_pOutputPicture = nullptr;
    QMap<QString, QVariant> m_map;
    QString m_fileName;
    PictureFile m_inputPictureFile;
    PictureFile m_outputPictureFile;
};

// The plug-in side: writes the record before the application runs and reads the result after it.
class PSDataStructure : public PhotoshopDataStructure
{
public:
    PSDataStructure();
    explicit PSDataStructure(const QString& path);
    ~PSDataStructure() override;

    // Removes P, P-image and P-image-tmp (left by an application that was stopped mid-run) and
    // empties the map.
    void clear();
    // Makes P and P-image afresh; false when either name is taken.
    bool serializeMap() override;
    // Reads P; on exit code 0 maps P-image, where the result pixels then are. A pixel file that does
    // not match the result's keys is refused: "pictureSize" 0, exit code -1, false.
    bool deserializeMap() override;
};

// The application side: reads the picture, hands back the result, and at its end checks that the
// plug-in side still waits before it cleans up.
class PluginDataStructure : public PhotoshopDataStructure
{
public:
    PluginDataStructure();
    explicit PluginDataStructure(const QString& path);
    ~PluginDataStructure() override;

    // Removes the input and output pixel files; P and the map stay.
    void clear();
    bool serializeMap() override;
    // Reads P from a private folder, renames P-image to P-image-tmp (refused when the new name is
    // taken) and maps it.
    bool deserializeMap() override;
};

} // namespace ZYX_zox2
