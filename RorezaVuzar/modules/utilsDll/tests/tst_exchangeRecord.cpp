// The exchange record with the image editor's plug-in side: both sides over real files, the byte
// format of the map, damaged records, and the closing hand-shake over the local server.

#include <utilsDll/pluginDataStructure.h>

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

using namespace ZYX_zox2;

namespace {

// Byte i is (i * 7 + seed) modulo 256, so seed 8 gives 8, 15, 22 and so on. Neighbouring bytes
// differ, which makes a shifted or partly copied picture show up, and different seeds tell two
// pictures apart.
QByteArray pattern(qint64 size, int seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + seed) & 0xff);
    return bytes;
}

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about the difference ask for existence as well.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing check in here leaves only this helper: the test is marked as failed but its caller
// goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A map file written as the plug-in side writes it, from keys given here.
void writeMap(const QString& path, const QVariantMap& map)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QDataStream stream(&file);
    // The version is fixed because the stream encoding depends on it; the reading side has to use
    // the same one.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
}

// A map file of one entry whose value is `value` (type id, null flag and payload).
QByteArray oneEntryMap(const QString& key, const QByteArray& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    // The stream writes the count and then the key as a byte length followed by UTF-16. For
    // "width" that makes 4 + 4 + 10 = 18 bytes, after which the caller's raw value follows
    // unchecked, so it can be damaged at will.
    stream << quint32(1) << key;
    return bytes + value;
}

// A list holding a list holding ... `depth` times.
QByteArray nestedLists(int depth)
{
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // Each level takes 9 bytes, so 100000 levels and the innermost int make 900009 bytes.
    QByteArray level("\x00\x00\x00\x09\x00\x00\x00\x00\x01", 9); // QVariantList, not null, one element
    QByteArray bytes = level.repeated(depth);
    return bytes + QByteArray("\x00\x00\x00\x02\x00\x00\x00\x00\x01", 9); // innermost: the int 1
}

// A folder for the user alone whose path is `length` bytes long, made in `base`; empty when `base` is
// too long for it.
QString privateFolderOfLength(const QString& base, int length)
{
    // Counted in encoded bytes, less one for the slash. With a base of 14 bytes, a length of 55
    // leaves a name of 40 characters, each a single byte. A name has to be between 1 and 255 bytes
    // long.
    const int nameLength = length - int(QFile::encodeName(base).size()) - 1;
    if (nameLength < 1 || nameLength > 255)
        return QString();
    const QString folder = base + QLatin1Char('/') + QString(nameLength, QLatin1Char('r'));
    if (!QDir().mkdir(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return folder;
}

// For a file of the current user Qt reports the owner's rights a second time as the user's, so an
// exact comparison needs both sets.
QFile::Permissions ownerOnly()
{
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
}

} // namespace

// Plays both sides of the exchange in one process: PSDataStructure is the plug-in side,
// PluginDataStructure the program. A record is a map file P with its pixels in P-image, which the
// program holds as P-image-tmp while it works. Both classes clean up files in their destructors,
// so the inner scopes in these tests decide when files vanish and when the closing hand-shake
// takes place.
class TestExchangeRecord : public QObject
{
    Q_OBJECT

private:
    // Stands in for XDG_RUNTIME_DIR, from which the server names and the exchange folders are
    // made.
    QTemporaryDir m_runtime;
    // Holds the records. Its permissions matter, as a record in a folder open to others is
    // refused.
    QTemporaryDir m_folder;
    // The environment's own value, put back after the last test because the other test classes run
    // in the same process.
    QByteArray m_savedRuntime;

    // A fresh UUID for each record keeps tests apart and also gives each its own server name,
    // which is derived from the file name.
    QString newPath() const
    {
        return m_folder.path() + QLatin1Char('/') + QUuid::createUuid().toString();
    }

    // The plug-in side's record with a picture of this geometry, written to disk.
    QString writeHostRecord(int width, int height, int depth, QByteArray* pixels)
    {
        // An empty return value means that the record could not be written. The pixels are handed
        // out too, with the depth as their seed, so that callers can compare them later.
        const QString path = newPath();
        *pixels = pattern(exchangePictureSize(width, height, depth), depth);
        {
            PSDataStructure host(path);
            host.clear();
            host.setInputPicture(pixels->data(), pixels->size(), width, height, depth);
            host.setImageFileName("/photos/été.psd");
            host.setExif(QStringLiteral("<x:xmpmeta/>"));
            host.setPluginData("\x01\x02", 2);
            host.setShowUI(true);
            host.setHostAppName(QStringLiteral("Adobe Photoshop"));
            host.setHostAppVersion(QStringLiteral("16.0.1"));
            host.setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
            char icc[] = "icc!";
            host.setIccProfile(icc, 4);
            if (!host.serializeMap())
                return QString();
            // The host's destructor removes the files: they are kept aside until it has gone.
            QFile::copy(path, path + QStringLiteral(".keep"));
            // Both files need a copy: the map alone would lead to a record whose pixels are
            // missing.
            QFile::copy(path + QStringLiteral("-image"), path + QStringLiteral("-image.keep"));
        }
        QFile::rename(path + QStringLiteral(".keep"), path);
        QFile::rename(path + QStringLiteral("-image.keep"), path + QStringLiteral("-image"));
        return path;
    }

private slots:
    void initTestCase()
    {
        // The hand-shake's server lives in the runtime folder: one of our own, so that nothing else
        // listening under the name takes part.
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        // Proves that the changed environment is really used before any test listens in it.
        QVERIFY(exchangeServerName(newPath()).startsWith(m_runtime.path()));
    }
    void cleanupTestCase() { qputenv("XDG_RUNTIME_DIR", m_savedRuntime); }

    void mapFileHoldsTheKeysInQt48StreamFormat()
    {
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        QVERIFY(!path.isEmpty());
        const QByteArray bytes = fileBytes(path);
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_4_8);
        quint32 count = 0;
        QString firstKey;
        stream >> count >> firstKey;
        // The picture brings four keys, width, height, depth and pictureSize, and the eight other
        // setters one each.
        QCOMPARE(count, 12u);
        QCOMPARE(firstKey, QStringLiteral("width")); // greatest key first
        quint32 type = 0;
        quint8 isNull = 1;
        // Read as raw stream fields and not through the record class, so a matching mistake in its
        // writer and reader could not hide a changed format.
        qint32 width = 0;
        stream >> type >> isNull >> width;
        QCOMPARE(type, quint32(QVariant::Int));
        QCOMPARE(width, 4);
        QCOMPARE(fileBytes(path + QStringLiteral("-image")), pixels);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-image"));
    }

    void applicationWorksOnTheMappedPictureAndHandsTheResultBack_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("8-bit") << 8;
        QTest::newRow("16-bit") << 16;
    }
    void applicationWorksOnTheMappedPictureAndHandsTheResultBack()
    {
        QFETCH(int, depth);
        QByteArray pixels;
        const QString path = writeHostRecord(5, 4, depth, &pixels);
        QVERIFY(!path.isEmpty());
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName(path));
        // Listening is enough for the program's closing hand-shake to find a plug-in side; the
        // test never takes the connection itself.
        QVERIFY(server.listen(exchangeServerName(path)));

        // Smaller than the input on purpose: at 8 bits the input has 5 * 4 * 3 = 60 bytes and the
        // result 3 * 2 * 3 = 18, so a stale size or picture cannot pass.
        const QByteArray result = pattern(exchangePictureSize(3, 2, depth), 99);
        {
            PluginDataStructure application;
            application.setFilePath(path);
            QVERIFY(application.deserializeMap());
            // Reading takes the pixels over: the file moves to its -tmp name, and P-image becomes
            // free for the result.
            QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
            QVERIFY(QFile::exists(path + QStringLiteral("-image-tmp")));
            QCOMPARE(QByteArray(application.inputPicture(), int(application.pictureSize())), pixels);
            QCOMPARE(application.pictureDepth(), depth);
            QCOMPARE(application.imageFileName(), QStringLiteral("/photos/été.psd"));
            QCOMPARE(application.hostAppVersion(), QStringLiteral("16.0.1"));
            QCOMPARE(application.iccProfile(), QByteArray("icc!"));
            QCOMPARE(application.pluginData(), QByteArray("\x01\x02", 2));
            application.setExitCode(ZYX_QTAPP_EXIT_CODE_SUCCESS);
            application.setPluginData(QByteArray("state"));
            char* out = application.createOutputPicture(3, 2);
            QVERIFY(out);
            // The pointer leads into the new pixel file, so these bytes are the result itself and
            // need no separate write.
            memcpy(out, result.constData(), size_t(result.size()));
            QVERIFY(application.serializeMap());
            QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        } // the hand-shake finds the server and, with exit code 0, leaves the files for the host

        // A new object that knows only the path, so everything checked below must have come
        // through the files.
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), 0);
        QCOMPARE(host.pictureWidth(), 3);
        QCOMPARE(host.pictureHeight(), 2);
        QCOMPARE(host.pictureSize(), qint64(result.size()));
        QCOMPARE(QByteArray(host.inputPicture(), result.size()), result);
        QCOMPARE(host.pluginData(), QByteArray("state"));
        host.clear();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
    }

    void damagedRecordsAreRefusedBeforeAnythingIsMapped_data()
    {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<qint64>("fileSize");
        // The values are variants so that a row can also put a text where a number belongs.
        auto keys = [](QVariant width, QVariant height, QVariant depth, QVariant size) {
            return QVariantMap{{QStringLiteral("width"), width}, {QStringLiteral("height"), height},
                               {QStringLiteral("depth"), depth}, {QStringLiteral("pictureSize"), size},
                               {QStringLiteral("exitCode"), 0}, {QStringLiteral("showUI"), true}};
        };
        // 36 is the right size for 4 by 3 pixels of three 8-bit channels; these first rows change
        // the file by one byte and leave the keys consistent.
        QTest::newRow("pixel file one byte longer") << keys(4, 3, 8, 36) << qint64(37);
        QTest::newRow("pixel file one byte shorter") << keys(4, 3, 8, 36) << qint64(35);
        QTest::newRow("width promises more pixels than the file holds") << keys(40, 3, 8, 36) << qint64(36);
        QTest::newRow("height promises more pixels") << keys(4, 30, 8, 36) << qint64(36);
        QTest::newRow("depth promises more pixels") << keys(4, 3, 16, 36) << qint64(36);
        // The product of two negative sides is positive, so -4 * -3 * 3 gives the expected 36 and
        // only a check of the signs can refuse it.
        QTest::newRow("negative width") << keys(-4, -3, 8, 36) << qint64(36);
        // Size, keys and file agree on zero bytes here, so the zero side itself has to be the
        // reason for refusal.
        QTest::newRow("zero height") << keys(4, 0, 8, 0) << qint64(0);
        // 4 * 3 * 3 * 12 / 8 is 54, which matches the size key and the file; only the depth is
        // wrong.
        QTest::newRow("depth of 12 bits") << keys(4, 3, 12, 54) << qint64(54);
        QTest::newRow("negative size") << keys(4, 3, 8, -36) << qint64(36);
        // 0x10000 * 0x5556 * 3 is 4295098368, which is 2^32 + 131072. In 32 bits just 131072 would
        // remain, exactly what the key and the file say, so the size has to be computed in a wider
        // type.
        QTest::newRow("size wrapped in 32 bits") << keys(0x10000, 0x5556, 8, 131072) << qint64(131072);
        // 0x10000 * 0x8000 * 3 * 2 is three times 2^32, so a 32-bit product would be 0 and agree
        // with the empty file.
        QTest::newRow("size wrapped to nothing") << keys(0x10000, 0x8000, 16, 0) << qint64(0);
        QTest::newRow("width that is no number") << keys(QStringLiteral("four"), 3, 8, 36) << qint64(36);
        QTest::newRow("no picture keys") << QVariantMap{{QStringLiteral("exitCode"), 0}} << qint64(36);
    }
    void damagedRecordsAreRefusedBeforeAnythingIsMapped()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(qint64, fileSize);
        const QByteArray pixels = pattern(fileSize, 1);
        // The application side reading what the plug-in side wrote.
        {
            // Each side gets a record of its own, because the first one's files are removed before
            // the second is tried.
            const QString path = newPath();
            writeMap(path, keys);
            writeBytes(path + QStringLiteral("-image"), pixels);
            PluginDataStructure application(path);
            QVERIFY(!application.deserializeMap());
            QVERIFY(!application.inputPicture());
            QFile::remove(path);
            application.clear();
        }
        // The plug-in side reading what the application handed back: refused, reported as a failure,
        // the pixel file untouched.
        {
            const QString path = newPath();
            writeMap(path, keys);
            writeBytes(path + QStringLiteral("-image"), pixels);
            PSDataStructure host(path);
            QVERIFY(!host.deserializeMap());
            QVERIFY(!host.inputPicture());
            // The map itself says exit code 0; a refused picture has to override it, or the host
            // would take the run for a success without pixels.
            QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_FAILED));
            QCOMPARE(host.pictureSize(), qint64(0));
            QCOMPARE(fileBytes(path + QStringLiteral("-image")), pixels);
        }
    }

    void truncatedOrGarbledMapFilesComeBackEmpty_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QByteArray>("garbage");
        // Four bytes are just the entry count, so the map promises entries and has none.
        QTest::newRow("cut after the count") << 4 << QByteArray();
        // The value -1 stands for half of the file, whatever its length.
        QTest::newRow("cut in the middle") << -1 << QByteArray();
        QTest::newRow("a count of four billion") << 0 << QByteArray("\xff\xff\xff\xff\x00\x00\x00\x02", 8);
        // The length 0xfffffffe is even and thus formally possible for UTF-16; 0xffffffff would
        // not do, as the stream uses it to mark a null string.
        QTest::newRow("a key four gigabytes long") << 0 << QByteArray("\x00\x00\x00\x01\xff\xff\xff\xfe", 8);
        // The key is the one letter w, complete and readable, so the reader gets as far as the
        // type id before it fails.
        QTest::newRow("an unknown value type") << 0
            << QByteArray("\x00\x00\x00\x01\x00\x00\x00\x02\x00w\xff\xff\xff\xf0\x00", 15);
    }
    void truncatedOrGarbledMapFilesComeBackEmpty()
    {
        QFETCH(int, keep);
        QFETCH(QByteArray, garbage);
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        QByteArray bytes = fileBytes(path);
        // A row either cuts the good file in half or keeps its first bytes and appends the
        // garbage; with 0 kept the file is the garbage alone.
        bytes = keep < 0 ? bytes.left(bytes.size() / 2) : bytes.left(keep) + garbage;
        writeBytes(path, bytes);
        {
            PluginDataStructure application(path);
            QVERIFY(!application.deserializeMap());
            QVERIFY(application.map().isEmpty());
            QFile::remove(path);
            application.clear();
        }
        // Written again because the map file was removed above; the host has to see the same bytes
        // as the program did.
        writeBytes(path, bytes);
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap()); // read, but the exit code is gone
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_FAILED));
        QVERIFY(!host.inputPicture());
    }

    // Values Qt's generic reader would follow into huge allocations or deep recursion.
    void hostileMapFilesAreRefusedByBothSides_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // "width" a polygon that claims 2^31 points: 33 bytes.
        QTest::newRow("polygon of 2^31 points")
            << oneEntryMap(QStringLiteral("width"), QByteArray("\x00\x00\x00\x47\x00\x80\x00\x00\x00", 9));
        // Small on disk, but a reader that calls itself for each nested list could run out of
        // stack.
        QTest::newRow("value nested 100000 lists deep") << oneEntryMap(QStringLiteral("width"), nestedLists(100000));
        QTest::newRow("string claiming more bytes than the file")
            << oneEntryMap(QStringLiteral("exif"), QByteArray("\x00\x00\x00\x0a\x00\x7f\xff\xff\xfe", 9));
        // The payload length is 1, which cannot be UTF-16 with its two bytes per character.
        QTest::newRow("string of an odd length")
            << oneEntryMap(QStringLiteral("exif"), QByteArray("\x00\x00\x00\x0a\x00\x00\x00\x00\x01x", 10));
        // The flag is a single byte that stands for a bool, so only 0 and 1 are accepted.
        QTest::newRow("null flag of 2")
            << oneEntryMap(QStringLiteral("width"), QByteArray("\x00\x00\x00\x02\x02\x00\x00\x00\x04", 9));
        // The value is complete after 9 bytes; the tenth belongs to nothing, and the whole file is
        // refused for it.
        QTest::newRow("bytes after the map")
            << oneEntryMap(QStringLiteral("width"), QByteArray("\x00\x00\x00\x02\x00\x00\x00\x00\x04!", 10));
        // Built from a good map of one entry: the last byte of the count becomes 2 and the entry,
        // which is everything after the four count bytes, is appended once more.
        QByteArray twice = oneEntryMap(QStringLiteral("width"), QByteArray("\x00\x00\x00\x02\x00\x00\x00\x00\x04", 9));
        twice[3] = 2;
        twice += twice.mid(4);
        QTest::newRow("one key twice") << twice;
        // 0x2710 is 10000; the file ends right after the count, so it cannot hold the entries it
        // announces.
        QTest::newRow("ten thousand entries") << QByteArray("\x00\x00\x27\x10", 4);
    }
    void hostileMapFilesAreRefusedByBothSides()
    {
        QFETCH(QByteArray, bytes);
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        writeBytes(path, bytes);
        {
            PluginDataStructure application(path);
            QVERIFY(!application.deserializeMap());
            QVERIFY(application.map().isEmpty());
            QVERIFY(!application.inputPicture());
            QFile::remove(path);
            application.clear();
        }
        writeBytes(path, bytes);
        PSDataStructure host(path);
        // The two sides differ here: the program refuses the record, while the host's read returns
        // true with an empty map. The host therefore has to look at the exit code, which then says
        // failed.
        QVERIFY(host.deserializeMap());
        QVERIFY(host.map().isEmpty());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_FAILED));
        QVERIFY(!host.inputPicture());
    }

    // The exchange's folder is one only the user can enter, and every file of the record is the
    // user's alone.
    void exchangeFolderAndFilesAreTheUsersAlone()
    {
        QString folderPath;
        {
            // Declared first and so destroyed last: the record objects below remove their files
            // before the folder goes, and the check after the scope finds it gone.
            const ExchangeFolder folder;
            folderPath = folder.path();
            QVERIFY(!folderPath.isEmpty());
            QCOMPARE(QFileInfo(folderPath).absolutePath(), QFileInfo(m_runtime.path()).absoluteFilePath());
            QVERIFY(isPrivateFolder(folderPath));
            // The execute right is what lets the owner enter a folder; the files further down are
            // compared without it.
            QCOMPARE(QFileInfo(folderPath).permissions(), ownerOnly() | QFile::ExeOwner | QFile::ExeUser);
            const QString path = folderPath + QStringLiteral("/") + QUuid::createUuid().toString();
            QByteArray pixels = pattern(36, 3);
            PSDataStructure host(path);
            host.clear();
            host.setInputPicture(pixels.data(), pixels.size(), 4, 3, 8);
            host.setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
            QVERIFY(host.serializeMap());
            QCOMPARE(QFileInfo(path).permissions(), ownerOnly());
            QCOMPARE(QFileInfo(path + QStringLiteral("-image")).permissions(), ownerOnly());
            PluginDataStructure application(path);
            QVERIFY(application.deserializeMap());
            QVERIFY(application.createOutputPicture(2, 2));
            // The result's pixel file is a new one, made by the other class, so its rights are
            // checked separately from those of the input.
            QCOMPARE(QFileInfo(path + QStringLiteral("-image")).permissions(), ownerOnly());
            application.setExitCode(ZYX_QTAPP_EXIT_CODE_SUCCESS);
            QVERIFY(application.serializeMap());
            QCOMPARE(QFileInfo(path).permissions(), ownerOnly());
            QFile::remove(path);
            application.clear();
        }
        QVERIFY(!QFileInfo::exists(folderPath));

        // A record in a folder others may enter is not read.
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        // Adds read and enter rights for others and leaves the files alone, so the folder is the
        // only possible reason for the refusal.
        QVERIFY(QFile::setPermissions(m_folder.path(), ownerOnly() | QFile::ExeOwner | QFile::ExeUser
                                                            | QFile::ReadOther | QFile::ExeOther));
        PluginDataStructure application(path);
        const bool read = application.deserializeMap();
        // Put back before the checks: a failing one would return and leave the shared folder to
        // the tests that follow.
        QVERIFY(QFile::setPermissions(m_folder.path(), ownerOnly() | QFile::ExeOwner | QFile::ExeUser));
        QVERIFY(!read);
        // A refused record is not taken over either, so the pixels keep their original name.
        QVERIFY(QFile::exists(path + QStringLiteral("-image")));
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-image"));
    }

    // Another user's moves, had the folder been shared: a file or a link planted at each name of the
    // record at the moment it matters. Each side refuses to go on and neither writes through the
    // planted name: the victim file keeps its bytes and no result is reported.
    void plantedNamesStopTheExchange_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("moment");
        // Gives four rows for each kind, which with the two single rows below makes ten.
        for (const bool link : {false, true}) {
            const char* kind = link ? "link" : "file";
            for (const char* suffix : {"", "-image"})
                QTest::addRow("%s at P%s before the plug-in side writes", kind, suffix) << QString::fromLatin1(suffix) << link << "write";
            QTest::addRow("%s at P-image-tmp before the program reads", kind) << "-image-tmp" << link << "read";
            QTest::addRow("%s at P-image before the program's result", kind) << "-image" << link << "result";
        }
        QTest::newRow("link at P before the program reads") << QString() << true << "read";
        QTest::newRow("link at P-image before the plug-in side reads back") << "-image" << true << "readBack";
    }
    void plantedNamesStopTheExchange()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, link);
        QFETCH(QString, moment);
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        // 36 bytes is also the size of the 4 by 3 picture, so the planted content passes a check
        // of the size and has to be refused for other reasons. The seed differs from that of the
        // real pixels.
        const QByteArray victimBytes = pattern(36, 42);
        writeBytes(victim, victimBytes);
        const QString path = newPath();
        const QString planted = path + suffix;
        // Whatever has the name is removed first, since neither the link nor the exchange of a
        // file would work over it. The test calls this at the moment named by the row.
        auto plant = [&] {
            QFile::remove(planted);
            if (link)
                QVERIFY(QFile::link(victim, planted));
            else
                writeBytes(planted, victimBytes);
        };
        QByteArray pixels = pattern(36, 8);
        PSDataStructure host(path);
        host.setInputPicture(pixels.data(), pixels.size(), 4, 3, 8);
        host.setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
        QLocalServer server;
        // With its own server listening, the program's closing hand-shake finds a plug-in side and
        // leaves the record for the checks that follow.
        QVERIFY(server.listen(exchangeServerName(path)));
        if (moment == QLatin1String("write")) {
            plant();
            // The host meets the planted name when it creates its files, so nothing is handed over
            // and the steps for the program are left out.
            QVERIFY(!host.serializeMap());
        } else {
            QVERIFY(host.serializeMap());
            if (moment != QLatin1String("readBack")) {
                PluginDataStructure application(path);
                if (moment == QLatin1String("read")) {
                    plant();
                    QVERIFY(!application.deserializeMap());
                    if (!suffix.isEmpty())
                        QCOMPARE(fileBytes(path + QStringLiteral("-image")), pixels); // the input is left alone
                } else {
                    QVERIFY(application.deserializeMap());
                    plant();
                    // The input was read before the name was taken, so the refusal can only come
                    // from creating the result.
                    QVERIFY(!application.createOutputPicture(4, 3));
                    // The run cannot hand a result back: the record keeps what the plug-in side wrote.
                }
            } else {
                // The program handed back a result; then the pixel file was swapped.
                {
                    PluginDataStructure application(path);
                    QVERIFY(application.deserializeMap());
                    char* out = application.createOutputPicture(4, 3);
                    QVERIFY(out);
                    memset(out, 0x11, 36);
                    application.setExitCode(ZYX_QTAPP_EXIT_CODE_SUCCESS);
                    QVERIFY(application.serializeMap());
                }
                plant();
                // The program reported success, yet the host must not pass that on: the pixels now
                // behind the name are not the ones it wrote.
                QVERIFY(!host.deserializeMap());
                QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_FAILED));
                QVERIFY(!host.inputPicture());
            }
            if (moment != QLatin1String("readBack")) {
                PSDataStructure reader(path);
                QVERIFY(!reader.deserializeMap() || reader.exitCode() != ZYX_QTAPP_EXIT_CODE_SUCCESS);
            }
        }
        QCOMPARE(fileBytes(victim), victimBytes);
        host.clear();
        // Both questions are needed: exists() follows a link and is false for one whose target is
        // gone, while isSymLink() looks at the name itself.
        for (const char* name : {"", "-image", "-image-tmp"})
            QVERIFY(!QFileInfo(path + QLatin1String(name)).exists() && !QFileInfo(path + QLatin1String(name)).isSymLink());
        // Compared a second time because the clean-up must remove a planted link and not touch
        // what it points to.
        QCOMPARE(fileBytes(victim), victimBytes);
    }

    // Two exchanges of one user at once, the second ending first: each program's closing hand-shake
    // finds its own plug-in side, so both results stay for their readers.
    void twoExchangesAtOnceBothKeepTheirResults()
    {
        QByteArray firstPixels, secondPixels;
        const QString first = writeHostRecord(4, 3, 8, &firstPixels);
        const QString second = writeHostRecord(4, 3, 8, &secondPixels);
        // The record object ends with the lambda, so its closing hand-shake happens within this
        // call, while the matching server listens. A picture of 2 by 2 at 8 bits has 12 bytes, all
        // set to the fill value.
        auto handBack = [](const QString& path, char fill) {
            PluginDataStructure application(path);
            QVERIFY(application.deserializeMap());
            char* out = application.createOutputPicture(2, 2);
            QVERIFY(out);
            memset(out, fill, 12);
            application.setExitCode(ZYX_QTAPP_EXIT_CODE_SUCCESS);
            QVERIFY(application.serializeMap());
        };
        // The fill value tells whose result was read; 12 bytes of the other exchange would differ.
        auto readBack = [](const QString& path, char fill) {
            PSDataStructure host(path);
            QVERIFY(host.deserializeMap());
            QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_SUCCESS));
            QCOMPARE(QByteArray(host.inputPicture(), 12), QByteArray(12, fill));
        };
        // Each plug-in side clears a stale server of its own name, then listens while it waits.
        QLocalServer firstServer;
        QLocalServer::removeServer(exchangeServerName(first));
        QVERIFY(firstServer.listen(exchangeServerName(first)));
        {
            // This server closes with the scope, so the first exchange ends when only its own
            // server is left, and a hand-shake with the wrong name would then fail.
            QLocalServer secondServer;
            QLocalServer::removeServer(exchangeServerName(second));
            QVERIFY(secondServer.listen(exchangeServerName(second)));
            handBack(second, 2);
            readBack(second, 2);
        }
        handBack(first, 1);
        readBack(first, 1);
    }

    void outputPictureOnlyForSizesTheRecordCanCarry()
    {
        PluginDataStructure record(newPath());
        // Sets the keys without any pixels. It matters for the depth, which createOutputPicture()
        // is not given and takes from the record: 4 * 3 * 3 makes 36 bytes at 8 bits and 72 at 16.
        record.setInputPicture(nullptr, 10, 1, 1, 8);
        QVERIFY(record.createOutputPicture(4, 3));
        QCOMPARE(record.map().value(QStringLiteral("pictureSize")), QVariant(36));
        QCOMPARE(QFileInfo(record.fileName() + QStringLiteral("-image")).size(), qint64(36));
        record.setInputPicture(nullptr, 10, 1, 1, 16);
        QVERIFY(record.createOutputPicture(4, 3));
        QCOMPARE(record.pictureSize(), qint64(72));
        // Beyond a 32-bit size: refused, the keys keep the last good picture.
        QVERIFY(!record.createOutputPicture(0x10000, 0x8000));
        QVERIFY(!record.createOutputPicture(-4, 3));
        // A refused size must leave the keys alone, or they would describe a picture that the file
        // does not hold.
        QCOMPARE(record.pictureWidth(), 4);
        QCOMPARE(record.pictureSize(), qint64(72));
        record.clear();
    }

    void freshRecordAnswersDefaultsAndAddsInvalidKeys()
    {
        PluginDataStructure record;
        QCOMPARE(record.exitCode(), -1);
        QCOMPARE(record.pictureSize(), qint64(0));
        QCOMPARE(record.pictureDepth(), 0);
        QVERIFY(record.pluginData().isEmpty());
        // Without a path there is nothing to write to or read from, and both calls report that.
        QVERIFY(!record.serializeMap());
        QVERIFY(!record.deserializeMap());
        // Shows that the getters asked so far give their defaults without adding a key.
        QVERIFY(record.map().isEmpty());
        QVERIFY(!record.showUI());
        QVERIFY(record.exif().isEmpty());
        QVERIFY(record.iccProfile().isEmpty());
        // One key each from showUI(), exif() and iccProfile(): these three leave an invalid value
        // behind when their key is absent.
        QCOMPARE(record.map().size(), 3);
        QVERIFY(!record.map().value(QStringLiteral("showUI")).isValid());
    }

    void applicationWithoutResultWritesExitCode3AndNoPixelFile()
    {
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName(path));
        QVERIFY(server.listen(exchangeServerName(path)));
        {
            PluginDataStructure application(path);
            QVERIFY(application.deserializeMap());
            // The program claims success but never made an output picture, so serializeMap()
            // writes the cancelled code in its place. The host is thereby never told to fetch
            // pixels that do not exist.
            application.setExitCode(ZYX_QTAPP_EXIT_CODE_SUCCESS);
            QVERIFY(application.serializeMap());
        }
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
    }

    // A local socket's path has at most 107 bytes. The server's name is the documented
    // "ZyxPhotoShop-{UUID}" where that fits, a short name derived from the UUID where it does not, and
    // in a runtime folder too long even for that the plug-in side is told why before anything starts.
    void handshakeInARuntimeFolderOfEveryLength_data()
    {
        // The limit is 107 = folder + 1 for the slash + name. The documented name has 13 bytes of
        // prefix and 38 of UUID with braces, 51 in all, so 55 + 1 + 51 just fits. The short name
        // of 6 bytes fits up to 100 + 1 + 6, and a folder of 101 bytes has no room for it.
        QTest::addColumn<int>("folderBytes");
        QTest::addColumn<int>("nameBytes");  // after the folder and its slash; 0: refused
        QTest::newRow("55 bytes: the documented name") << 55 << 51;
        QTest::newRow("56 bytes: the short name") << 56 << 6;
        QTest::newRow("100 bytes: the short name") << 100 << 6;
        QTest::newRow("101 bytes: refused") << 101 << 0;
    }
    void handshakeInARuntimeFolderOfEveryLength()
    {
        QFETCH(int, folderBytes);
        QFETCH(int, nameBytes);
        // Made in /tmp, whatever the temporary folder: the shortest row needs a base of fewer than 55 bytes.
        QTemporaryDir base(QStringLiteral("/tmp/zx-XXXXXX"));
        const QString runtime = privateFolderOfLength(base.path(), folderBytes);
        QVERIFY(!runtime.isEmpty());
        // The server name is worked out from this variable at the time of the call, so it has to
        // be set before both the name and the listening.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        QVERIFY(!path.isEmpty());
        const QString name = exchangeServerName(path);
        QLocalServer server;
        QString why;
        const bool listening = listenForExchange(server, path, &why);
        // Back to the common folder before the checks below, as a failing one would return and
        // leave later tests with a folder that is deleted here.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QCOMPARE(listening, nameBytes > 0);
        if (!listening) {
            // The message has to name the folder, since that is what the user can change.
            QVERIFY2(why.contains(runtime) && why.contains(QStringLiteral("too long")), qPrintable(why));
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-image"));
            return;
        }
        QVERIFY(name.startsWith(runtime + QLatin1Char('/')));
        // Measured in encoded bytes, as the socket's limit is, and not in characters.
        QCOMPARE(QFile::encodeName(name).size(), folderBytes + 1 + nameBytes);
        if (nameBytes == 51)
            QCOMPARE(name, runtime + QStringLiteral("/ZyxPhotoShop-") + QFileInfo(path).fileName());
        // Another record of the same folder gets a name of its own.
        QVERIFY(exchangeServerName(newPath()) != name);

        // Set once more because the program's side works out the server name for itself in its
        // closing hand-shake, and must arrive at the same one.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        {
            PluginDataStructure application(path);
            QVERIFY(application.deserializeMap());
            QVERIFY(application.createOutputPicture(2, 2));
            application.setExitCode(ZYX_QTAPP_EXIT_CODE_SUCCESS);
            QVERIFY(application.serializeMap());
        } // the hand-shake finds the server: the result stays for the host
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_SUCCESS));
        QCOMPARE(host.pictureSize(), exchangePictureSize(2, 2, 8));
    }

    void handshakeCleansUpByWhetherThePluginSideStillWaits_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("plug-in side waits") << true;
        QTest::newRow("plug-in side gone") << false;
    }
    void handshakeCleansUpByWhetherThePluginSideStillWaits()
    {
        QFETCH(bool, listening);
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        std::unique_ptr<QLocalServer> server;
        QLocalServer::removeServer(exchangeServerName(path));
        if (listening) {
            // Made only for the waiting case; in the other one the name stays without a listener
            // and the hand-shake finds nobody.
            server.reset(new QLocalServer);
            QVERIFY(server->listen(exchangeServerName(path)));
        }
        {
            auto application = std::make_unique<PluginDataStructure>();
            application->setFilePath(path);
            QVERIFY(application->deserializeMap());
            application->setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
            // Creates a pixel file but never writes the map, so the record ends with a
            // half-finished result that the destructor has to remove.
            QVERIFY(application->createOutputPicture(2, 2));
        }
        // Either way no pixel file is left; P stays only for a plug-in side that will read it.
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        // The map file is kept exactly when somebody listens; without a reader it would stay on
        // disk for good.
        QCOMPARE(QFile::exists(path), listening);
        QFile::remove(path);
    }
};

// The test program declares this function by hand and deletes the returned object after its run,
// so the signature has to stay the same in both places and the object must come from new.
QObject* createExchangeRecordTest()
{
    return new TestExchangeRecord;
}

#include "tst_exchangeRecord.moc"
