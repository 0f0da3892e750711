// The program as a host program's filter, started as a child process: this test stands in for the
// image editor's plug-in side (exchange record, local server) and for the photo-library plug-in
// (arguments, exit-code file, result XML), and drives the program with automation scripts.

#include "utilsDll/pluginDataStructure.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

using namespace ZYX_zox2;

namespace {

QString program()
{
    return qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/bin/ZyxOrthix2");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A smooth picture, so that an unchanged correction hands back what it got.
QByteArray gradient(int width, int height, int depth)
{
    const int channels = 3;
    QByteArray bytes(int(exchangePictureSize(width, height, depth)), Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int values[channels] = {x * 255 / width, y * 255 / height, 128};
            for (int c = 0; c < channels; ++c) {
                const int index = (y * width + x) * channels + c;
                if (depth == 8)
                    bytes[index] = char(values[c]);
                else
                    reinterpret_cast<quint16*>(bytes.data())[index] = quint16(values[c] * 257);
            }
        }
    }
    return bytes;
}

// Largest difference of two pictures in samples of the depth.
int largestDifference(const QByteArray& a, const QByteArray& b, int depth)
{
    int largest = 0;
    const int samples = a.size() / (depth / 8);
    for (int i = 0; i < samples; ++i) {
        const int va = depth == 8 ? quint8(a[i]) : reinterpret_cast<const quint16*>(a.constData())[i];
        const int vb = depth == 8 ? quint8(b[i]) : reinterpret_cast<const quint16*>(b.constData())[i];
        largest = qMax(largest, qAbs(va - vb));
    }
    return largest;
}

} // namespace

class tst_HostModes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

    QString writeScript(const QString& name, const QString& body)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(body.toUtf8());
        return path;
    }

    // Runs the program to its end; its exit status, or -1000 when it did not end normally.
    int runProgram(const QStringList& arguments, int timeoutMs = 90000)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return -1000;
        }
        return process.exitStatus() == QProcess::NormalExit ? qint8(process.exitCode()) : -1000;
    }

    // The image editor's side of one run: writes the record, listens, runs the program with the
    // script and reads the record back into `host`.
    int runImageEditor(PSDataStructure& host, QByteArray& picture, int width, int height, int depth,
                       const QString& script)
    {
        picture = gradient(width, height, depth);
        host.clear();
        host.setInputPicture(picture.data(), picture.size(), width, height, depth);
        host.setImageFileName(std::string());
        host.setShowUI(true);
        host.setHostAppName(QStringLiteral("Adobe Photoshop CC 2015"));
        host.setHostAppVersion(QStringLiteral("16.0.0"));
        host.setExitCode(ZYX_QTAPP_EXIT_CODE_CANCELED);
        if (!host.serializeMap())
            return -2000;
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName());
        if (!server.listen(exchangeServerName()))
            return -3000;
        return runProgram({QStringLiteral("--plugin-name"), QStringLiteral("photoshop"), QStringLiteral("--process-image"),
                           host.fileName(), QStringLiteral("--script"), script});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The hand-shake's server lives in a runtime folder of this test.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }

    void imageEditorGetsTheCorrectedPicture_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("8-bit") << 8;
        QTest::newRow("16-bit") << 16;
    }
    void imageEditorGetsTheCorrectedPicture()
    {
        QFETCH(int, depth);
        const QString script = writeScript(QStringLiteral("handBack.js"), QStringLiteral(R"(
function start() {
    scripting.wait(500);
    mainWindow.saveOpenedFile();
}
scripting.startTest.connect(start);
)"));
        const QString path = m_dir.filePath(QUuid::createUuid().toString());
        PSDataStructure host(path);
        QByteArray picture;
        const int width = 120, height = 90;
        QCOMPARE(runImageEditor(host, picture, width, height, depth, script), 0);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_SUCCESS));
        QCOMPARE(host.pictureWidth(), width);
        QCOMPARE(host.pictureHeight(), height);
        QCOMPARE(host.pictureSize(), qint64(picture.size()));
        const QByteArray result(host.inputPicture(), int(host.pictureSize()));
        QVERIFY2(largestDifference(result, picture, depth) <= (depth == 8 ? 3 : 3 * 257),
                 qPrintable(QString::number(largestDifference(result, picture, depth))));
        // The window state went back for the next run.
        QVERIFY(!host.pluginData().isEmpty());
        // Hand-shake closed: the program's own pixel file is gone, the result waits for the host.
        QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        host.clear();
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
    }

    void cancellingLeavesTheHostPictureUntouched()
    {
        const QString script = writeScript(QStringLiteral("cancel.js"), QStringLiteral(R"(
function start() {
    scripting.wait(300);
    mainWindow.close();
}
scripting.startTest.connect(start);
)"));
        const QString path = m_dir.filePath(QUuid::createUuid().toString());
        PSDataStructure host(path);
        QByteArray picture;
        QCOMPARE(runImageEditor(host, picture, 64, 48, 8, script), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-image-tmp")));
        QCOMPARE(picture, gradient(64, 48, 8));
    }

    void damagedRecordEndsTheProgramWithoutTouchingIt()
    {
        // The record promises twice the pixels its file holds: the program refuses it and exits -1.
        const QString path = m_dir.filePath(QUuid::createUuid().toString());
        {
            QFile map(path);
            QVERIFY(map.open(QIODevice::WriteOnly));
            QDataStream stream(&map);
            stream.setVersion(QDataStream::Qt_4_8);
            stream << QVariantMap{{QStringLiteral("width"), 128}, {QStringLiteral("height"), 64},
                                  {QStringLiteral("depth"), 8}, {QStringLiteral("pictureSize"), 64 * 64 * 3},
                                  {QStringLiteral("exitCode"), 3}, {QStringLiteral("showUI"), true}};
        }
        const QByteArray pixels = gradient(64, 64, 8);
        {
            QFile image(path + QStringLiteral("-image"));
            QVERIFY(image.open(QIODevice::WriteOnly));
            image.write(pixels);
        }
        const QByteArray before = fileBytes(path);
        QLocalServer server;
        QLocalServer::removeServer(exchangeServerName());
        QVERIFY(server.listen(exchangeServerName()));
        QCOMPARE(runProgram({QStringLiteral("--plugin-name"), QStringLiteral("photoshop"),
                             QStringLiteral("--process-image"), path}),
                 -1);
        QCOMPARE(fileBytes(path), before);
        PSDataStructure host(path);
        QVERIFY(host.deserializeMap());
        QCOMPARE(host.exitCode(), int(ZYX_QTAPP_EXIT_CODE_CANCELED));
    }
};

QTEST_MAIN(tst_HostModes)
#include "tst_hostModes.moc"
