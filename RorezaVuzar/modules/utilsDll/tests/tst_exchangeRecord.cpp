// The exchange record with the image editor's plug-in side: both sides over real files, the byte
// format of the map, damaged records, and the closing hand-shake over the local server.

#include <utilsDll/pluginDataStructure.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

using namespace ZYX_zox2;

namespace {

QByteArray pattern(qint64 size, int seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + seed) & 0xff);
    return bytes;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
}

} // namespace

class TestExchangeRecord : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_folder;
    QByteArray m_savedRuntime;

    QString newPath() const
    {
        return m_folder.path() + QLatin1Char('/') + QUuid::createUuid().toString();
    }

    // The plug-in side's record with a picture of this geometry, written to disk.
    QString writeHostRecord(int width, int height, int depth, QByteArray* pixels)
    {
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
        QVERIFY(exchangeServerName().startsWith(m_runtime.path()));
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
        QCOMPARE(count, 12u);
        QCOMPARE(firstKey, QStringLiteral("width")); // greatest key first
        quint32 type = 0;
        quint8 isNull = 1;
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
        QLocalServer::removeServer(exchangeServerName());
        QVERIFY(server.listen(exchangeServerName()));

        const QByteArray result = pattern(exchangePictureSize(3, 2, depth), 99);
        {
            PluginDataStructure application;
            application.setFilePath(path);
            QVERIFY(application.deserializeMap());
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
            memcpy(out, result.constData(), size_t(result.size()));
            QVERIFY(application.serializeMap());
            QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        } // the hand-shake finds the server and, with exit code 0, leaves the files for the host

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
        auto keys = [](QVariant width, QVariant height, QVariant depth, QVariant size) {
            return QVariantMap{{QStringLiteral("width"), width}, {QStringLiteral("height"), height},
                               {QStringLiteral("depth"), depth}, {QStringLiteral("pictureSize"), size},
                               {QStringLiteral("exitCode"), 0}, {QStringLiteral("showUI"), true}};
        };
        QTest::newRow("pixel file one byte longer") << keys(4, 3, 8, 36) << qint64(37);
        QTest::newRow("pixel file one byte shorter") << keys(4, 3, 8, 36) << qint64(35);
        QTest::newRow("width promises more pixels than the file holds") << keys(40, 3, 8, 36) << qint64(36);
        QTest::newRow("height promises more pixels") << keys(4, 30, 8, 36) << qint64(36);
        QTest::newRow("depth promises more pixels") << keys(4, 3, 16, 36) << qint64(36);
        QTest::newRow("negative width") << keys(-4, -3, 8, 36) << qint64(36);
        QTest::newRow("zero height") << keys(4, 0, 8, 0) << qint64(0);
        QTest::newRow("depth of 12 bits") << keys(4, 3, 12, 54) << qint64(54);
        QTest::newRow("negative size") << keys(4, 3, 8, -36) << qint64(36);
        QTest::newRow("size wrapped in 32 bits") << keys(0x10000, 0x5556, 8, 131072) << qint64(131072);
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
            QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_FAILED));
            QCOMPARE(host.pictureSize(), qint64(0));
            QCOMPARE(fileBytes(path + QStringLiteral("-image")), pixels);
        }
    }

    void truncatedOrGarbledMapFilesComeBackEmpty_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QByteArray>("garbage");
        QTest::newRow("cut after the count") << 4 << QByteArray();
        QTest::newRow("cut in the middle") << -1 << QByteArray();
        QTest::newRow("a count of four billion") << 0 << QByteArray("\xff\xff\xff\xff\x00\x00\x00\x02", 8);
        QTest::newRow("a key four gigabytes long") << 0 << QByteArray("\x00\x00\x00\x01\xff\xff\xff\xfe", 8);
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
        bytes = keep < 0 ? bytes.left(bytes.size() / 2) : bytes.left(keep) + garbage;
        writeBytes(path, bytes);
        {
            PluginDataStructure application(path);
            QVERIFY(!application.deserializeMap());
            QVERIFY(application.map().isEmpty());
            QFile::remove(path);
            application.clear();
        }
        writeBytes(path, bytes);
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap()); // read, but the exit code is gone
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_FAILED));
        QVERIFY(!host.inputPicture());
    }

    void outputPictureOnlyForSizesTheRecordCanCarry()
    {
        PluginDataStructure record(newPath());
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
        QVERIFY(!record.serializeMap());
        QVERIFY(!record.deserializeMap());
        QVERIFY(record.map().isEmpty());
        QVERIFY(!record.showUI());
        QVERIFY(record.exif().isEmpty());
        QVERIFY(record.iccProfile().isEmpty());
        QCOMPARE(record.map().size(), 3);
        QVERIFY(!record.map().value(QStringLiteral("showUI")).isValid());
    }

    void applicationWithoutResultWritesExitCode3AndNoPixelFile()
    {
        QByteArray pixels;
        const QString path = writeHostRecord(4, 3, 8, &pixels);
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName());
        QVERIFY(server.listen(exchangeServerName()));
        {
            PluginDataStructure application(path);
            QVERIFY(application.deserializeMap());
            application.setExitCode(ZYX_QTAPP_EXIT_CODE_SUCCESS);
            QVERIFY(application.serializeMap());
        }
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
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
        QLocalServer::removeServer(exchangeServerName());
        if (listening) {
            server.reset(new QLocalServer);
            QVERIFY(server->listen(exchangeServerName()));
        }
        {
            auto application = std::make_unique<PluginDataStructure>();
            application->setFilePath(path);
            QVERIFY(application->deserializeMap());
            application->setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
            QVERIFY(application->createOutputPicture(2, 2));
        }
        // Either way no pixel file is left; P stays only for a plug-in side that will read it.
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        QCOMPARE(QFile::exists(path), listening);
        QFile::remove(path);
    }
};

QObject* createExchangeRecordTest()
{
    return new TestExchangeRecord;
}

#include "tst_exchangeRecord.moc"
