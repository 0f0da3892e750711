// The Qt side of the image editor's plug-ins, loaded and bound by name as the plug-ins do. A copy of
// the library sits in a folder of the test with a stand-in application beside it, so that every
// answer an application can give is tried; the real application's answer without a user interface
// is tried with the library where it was built.

#include "photoshopPluginQtApi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

namespace {

// One loaded library with its entry points. The handle is never closed, so the pointers stay valid
// until the test program ends.
struct Library {
    void* handle = nullptr;
    CreatePhotoshopPluginApplicationFn create = nullptr;
    GetPhotoshopPluginApplicationFn get = nullptr;
    DeletePhotoshopPluginApplicationFn destroy = nullptr;
    DoStartFn start = nullptr;
    GetSizeFn size = nullptr;
    GetImageDataFn imageData = nullptr;
    GetPluginDataFn pluginData = nullptr;
    DeleteImageDataFn deleteImageData = nullptr;
    SetCanFilterStartFn setCanFilterStart = nullptr;
    CanFilterStartFn canFilterStart = nullptr;

    bool load(const QString& path)
    {
        // RTLD_NOW makes an unresolved function fail here and not in the middle of a test.
        // RTLD_LOCAL keeps the symbols of the two loaded libraries apart, so each has its own
        // plug-in object and flags.
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        create = reinterpret_cast<CreatePhotoshopPluginApplicationFn>(dlsym(handle, "createPhotoshopPluginApplication"));
        get = reinterpret_cast<GetPhotoshopPluginApplicationFn>(dlsym(handle, "getPhotoshopPluginApplication"));
        destroy = reinterpret_cast<DeletePhotoshopPluginApplicationFn>(dlsym(handle, "deletePhotoshopPluginApplication"));
        start = reinterpret_cast<DoStartFn>(dlsym(handle, "doStart"));
        size = reinterpret_cast<GetSizeFn>(dlsym(handle, "getSize"));
        imageData = reinterpret_cast<GetImageDataFn>(dlsym(handle, "getImageData"));
        pluginData = reinterpret_cast<GetPluginDataFn>(dlsym(handle, "getPluginData"));
        deleteImageData = reinterpret_cast<DeleteImageDataFn>(dlsym(handle, "deleteImageData"));
        setCanFilterStart = reinterpret_cast<SetCanFilterStartFn>(dlsym(handle, "setCanFilterStart"));
        canFilterStart = reinterpret_cast<CanFilterStartFn>(dlsym(handle, "canFilterStart"));
        // dlsym gives null for a name the library does not export, so one missing entry point
        // fails the whole load.
        return create && get && destroy && start && size && imageData && pluginData && deleteImageData
            && setCanFilterStart && canFilterStart;
    }
};

// Three channels of depth / 8 bytes each: 6 x 4 pixels make 72 bytes at 8 bits and 144 at 16. The
// values run 5, 18, 31 and so on, and repeat only after 256 bytes, so a shifted byte or row shows
// up in a comparison.
QByteArray hostPicture(int width, int height, int depth)
{
    QByteArray bytes(width * height * 3 * depth / 8, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + 5);
    return bytes;
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order of their declaration. They
// share the loaded libraries and the process environment, so a slot that changes a folder variable
// puts it back.
class TestPhotoshopPluginQt : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_install;
    QTemporaryDir m_temporary;
    QTemporaryDir m_runtime;
    Library m_copy;
    Library m_built;

    // Whatever the answer, the exchange leaves nothing behind: no file, no folder, no server.
    void verifyNoExchangeFilesLeft(const QString& runtime = QString())
    {
        QCOMPARE(QDir(m_temporary.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        // QDir::System is needed to list sockets, otherwise a server left behind would go
        // unnoticed.
        QCOMPARE(QDir(runtime.isEmpty() ? m_runtime.path() : runtime)
                     .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

private slots:
    void initTestCase()
    {
        const QString binary = qEnvironmentVariable("ZYX_TEST_BINARY_DIR");
        QVERIFY(QDir(m_install.path()).mkpath(QStringLiteral("lib")));
        QVERIFY(QDir(m_install.path()).mkpath(QStringLiteral("bin")));
        const QString library = binary + QStringLiteral("/lib/") + QStringLiteral(ZYX_PHOTOSHOP_PLUGIN_QT_LIBRARY);
        const QString copy = m_install.path() + QStringLiteral("/lib/") + QStringLiteral(ZYX_PHOTOSHOP_PLUGIN_QT_LIBRARY);
        QVERIFY(QFile::copy(library, copy));
        // QFile::copy keeps the permissions, and the library accepts only an executable file.
        QVERIFY(QFile::copy(binary + QStringLiteral("/bin/photoshopPluginFakeApplication"),
                            m_install.path() + QStringLiteral("/bin/ZyxOrthix2")));
        // The exchange files and the hand-shake's server live in folders of this test.
        qputenv("TMPDIR", m_temporary.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QVERIFY2(m_copy.load(copy), dlerror());
        QVERIFY2(m_built.load(library), dlerror());
    }

    void resultOfEveryApplicationAnswer_data()
    {
        QTest::addColumn<QByteArray>("outcome");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("result");
        // The runtime folder's length in bytes; 0: the test's own. A local socket's path has at most 107.
        QTest::addColumn<int>("runtimeBytes");
        QTest::newRow("8-bit result") << QByteArray("success") << 8 << int(noErr) << 0;
        QTest::newRow("16-bit result") << QByteArray("success") << 16 << int(noErr) << 0;
        QTest::newRow("no result") << QByteArray("cancel") << 8 << int(userCanceledErr) << 0;
        // start() gives controlErr when the record reads back as failed, and ioErr when it cannot
        // be read back at all.
        QTest::newRow("damaged record") << QByteArray("damaged") << 8 << int(controlErr) << 0;
        QTest::newRow("short pixel file") << QByteArray("short") << 16 << int(ioErr) << 0;
        QTest::newRow("program killed mid-run") << QByteArray("killed") << 8 << int(userCanceledErr) << 0;
        // This row and the next stand on either side of the limit: 107 less 100 leaves 7 bytes for
        // the rest of the socket's path, 107 less 101 only 6.
        QTest::newRow("runtime folder of 100 bytes") << QByteArray("success") << 8 << int(noErr) << 100;
        // No room for the server: refused before the application starts.
        QTest::newRow("runtime folder of 101 bytes") << QByteArray("success") << 8 << int(ioErr) << 101;
    }
    void resultOfEveryApplicationAnswer()
    {
        QFETCH(QByteArray, outcome);
        QFETCH(int, depth);
        QFETCH(int, result);
        QFETCH(int, runtimeBytes);
        qputenv("ZYX_FAKE_OUTCOME", outcome);
        // Made in /tmp, whatever the temporary folder, so that its length is the row's.
        QTemporaryDir base(QStringLiteral("/tmp/zx-XXXXXX"));
        QString runtime;
        if (runtimeBytes > 0) {
            // The name is padded to the exact length: with a base such as /tmp/zx-abcdef, 14
            // bytes, and the slash, 85 letters make up 100.
            runtime = base.path() + QLatin1Char('/')
                + QString(runtimeBytes - int(QFile::encodeName(base.path()).size()) - 1, QLatin1Char('r'));
            QVERIFY(QDir().mkdir(runtime));
            // Qt accepts a runtime folder only when its owner alone has access to it.
            QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
        const int width = 6, height = 4;
        QByteArray picture = hostPicture(width, height, depth);
        char icc[] = "profile";
        char state[] = "earlier state";
        // The lengths 7 and 13 count the texts without their terminating zero. With showUI false
        // the wait dialog is fully transparent.
        CPhotoshopPluginApplication* object =
            m_copy.create(width, height, depth, picture.data(), 7, icc, "<x:xmpmeta/>", state, 13, false,
                          "/photos/a.psd", "16.0.1");
        QVERIFY(object);
        QCOMPARE(m_copy.get(), object);
        // The host's buffer was copied: changing it now changes nothing that is handed over.
        const QByteArray original = picture;
        picture.fill('\0');
        const SPErr answer = m_copy.start(object);
        // Put back before the first check, because a failing check leaves the function at once and
        // the next row would inherit the folder.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QCOMPARE(int(answer), result);
        // An empty runtime, as in the rows with 0, means the test's own folder.
        verifyNoExchangeFilesLeft(runtime);

        // Neither -1 is a possible answer, so the checks below see values the library has written.
        int outWidth = -1, outHeight = -1;
        const bool resized = m_copy.size(*object, outWidth, outHeight);
        int size = -1;
        const char* pixels = m_copy.imageData(*object, size);
        if (result != noErr) {
            // The result size is still 0 x 0, which counts as different from 6 x 4. The pixels are
            // gone because in each of these rows the exchange frees the host copy before it gives
            // its answer.
            QVERIFY(resized);
            QCOMPARE(outWidth, 0);
            QVERIFY(!pixels);
            return;
        }
        QVERIFY(resized);
        QCOMPARE(outWidth, width - 1);
        QCOMPARE(outHeight, height);
        const int pixelBytes = 3 * depth / 8;
        // 5 x 4 pixels: 60 bytes at 8 bits, 120 at 16.
        QCOMPARE(size, (width - 1) * height * pixelBytes);
        // The two pictures have different row lengths. At 8 bits the second row starts at byte 15
        // of the result and at byte 18 of the original.
        for (int y = 0; y < height; ++y) {
            for (int b = 0; b < (width - 1) * pixelBytes; ++b)
                QCOMPARE(pixels[y * (width - 1) * pixelBytes + b], char(~original[y * width * pixelBytes + b]));
        }
        // Has to start as null, since getPluginData frees whatever array the pointer holds.
        char* data = nullptr;
        unsigned dataSize = 0;
        m_copy.pluginData(*object, data, dataSize);
        QCOMPARE(QByteArray(data, int(dataSize)), QByteArray("window state"));
        m_copy.pluginData(*object, data, dataSize); // frees the first copy
        // The last copy belongs to the caller.
        delete[] data;
        m_copy.deleteImageData(*object);
        QCOMPARE(m_copy.imageData(*object, size), static_cast<const char*>(nullptr));
        QCOMPARE(size, 0);
    }

    // The second object is made without destroying the first, so the library has to do that
    // itself. The two addresses are not compared, as the freed memory may be used again.
    void newObjectReplacesTheOldOneAndFlagsAreShared()
    {
        QByteArray picture = hostPicture(2, 2, 8);
        CPhotoshopPluginApplication* first =
            m_copy.create(2, 2, 8, picture.data(), 0, nullptr, "", nullptr, 0, false, "", "");
        CPhotoshopPluginApplication* second =
            m_copy.create(2, 2, 8, picture.data(), 0, nullptr, "", nullptr, 0, false, "", "");
        QVERIFY(first && second);
        QCOMPARE(m_copy.get(), second);
        m_copy.setCanFilterStart(true);
        QVERIFY(m_copy.canFilterStart());
        // The flag belongs to the library and not to the object, so destroying the object would
        // not reset it.
        m_copy.setCanFilterStart(false);
        m_copy.destroy();
        QVERIFY(!m_copy.get());
    }

    // With three channels of two bytes the picture would take 4,800,000,000 bytes, while 32 bits
    // end at 4,294,967,295.
    void geometryTheExchangeCannotCarryIsRefused()
    {
        // 40000 x 20000 at 16 bits needs more than a 32-bit size: nothing is copied or written.
        CPhotoshopPluginApplication* object =
            m_copy.create(40000, 20000, 16, nullptr, 0, nullptr, "", nullptr, 0, false, "", "");
        // Creation succeeds even so; the refusal comes from start().
        QVERIFY(object);
        int size = -1;
        QVERIFY(!m_copy.imageData(*object, size));
        QCOMPARE(size, 0);
        qputenv("ZYX_FAKE_OUTCOME", "success");
        QCOMPARE(int(m_copy.start(object)), int(ioErr));
        verifyNoExchangeFilesLeft();
    }

    // start() treats a volume it cannot measure like one with too little space: it tells the user
    // and cancels.
    void temporaryVolumeThatCannotBeMeasuredCancels()
    {
        QByteArray picture = hostPicture(2, 2, 8);
        CPhotoshopPluginApplication* object =
            m_copy.create(2, 2, 8, picture.data(), 0, nullptr, "", nullptr, 0, false, "", "");
        qputenv("TMPDIR", QByteArray("/nonexistent/zyx"));
        qputenv("XDG_RUNTIME_DIR", QByteArray("/nonexistent/zyx"));
        // Qt looks for that runtime folder while the plug-in runs, cannot make it and says so.
        const QRegularExpression cannotMake(
            QStringLiteral("^QStandardPaths: error creating runtime directory '/nonexistent/zyx'"));
        // Has to be announced before the start. The test also fails if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, cannotMake);
        const SPErr result = m_copy.start(object);
        // Both folders are put back before the checks, so a failure here does not reach the next
        // test.
        qputenv("TMPDIR", m_temporary.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QCOMPARE(int(result), int(userCanceledErr));
        // The host image is kept for a later attempt.
        int size = 0;
        // The space check comes before the steps that free the picture, so all 12 bytes of the 2 x
        // 2 image are still there.
        QVERIFY(m_copy.imageData(*object, size));
        QCOMPARE(size, picture.size());
    }

    // Uses the library in the build tree, and so the application beside it. Without a result in
    // the record the cancelled code stands.
    void realApplicationWithoutInterfaceHandsNothingBack()
    {
        QByteArray picture = hostPicture(64, 48, 8);
        CPhotoshopPluginApplication* object =
            m_built.create(64, 48, 8, picture.data(), 0, nullptr, "", nullptr, 0, false, "", "");
        QCOMPARE(int(m_built.start(object)), int(userCanceledErr));
        verifyNoExchangeFilesLeft();
        // This library has an object of its own, which creating or destroying one through m_copy
        // does not touch.
        m_built.destroy();
    }
};

// No application object is made here: the library constructs its own QApplication in start(), and
// a process can have only one at a time.
QTEST_APPLESS_MAIN(TestPhotoshopPluginQt)
#include "tst_photoshopPluginQt.moc"
