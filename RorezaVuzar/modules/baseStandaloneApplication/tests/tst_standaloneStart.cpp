#include "CGlobalStrings.h"
#include "CProcessEngine.h"
#include "CustomWindowsStyle.h"
#include "application.h"
#include "baseMainWindow.h"
#include "cafModulesManager.h"
#include "cafOriginalExif.h"

#include "utilsDll/COperationCompletionWaiter.h"

#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <zyxsamplegen/costlyMetadata.h>
#include <zyxsamplegen/hostileMetadata.h>
#include <zyxsamplegen/lateWriterPipe.h>
#include <zyxsamplegen/longNames.h>
#include <zyxsamplegen/sampleImages.h>

#include <exiv2/exiv2.hpp>

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QElapsedTimer>
#include <QtTest>

#include "sanitizerBuild.h"

#include <ctime>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

Q_DECLARE_METATYPE(zyxsamplegen::NameHolder)
Q_DECLARE_METATYPE(zyxsamplegen::NamedField)

namespace {

QString program()
{
    return qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/bin/ZyxOrthix2");
}

QByteArray readLog()
{
    QFile file(ZYX_zox2::logFolderPath() + QStringLiteral("/ZyxLogger.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Logging on, with the logger library in the data folder, and an empty log.
bool prepareLogging()
{
    ZYX_zox2::setLoggerEnabled(true);
    QFile::remove(ZYX_zox2::logFolderPath() + QStringLiteral("/ZyxLogger.log"));
    const QString target = ZYX_zox2::getZyxDataDir() + QStringLiteral("libLoggerDllzox2.so");
    QDir().mkpath(ZYX_zox2::getZyxDataDir());
    return QFileInfo::exists(target)
        || QFile::copy(qEnvironmentVariable("ZYX_TEST_BINARY_DIR") + QStringLiteral("/lib/libLoggerDllzox2.so"), target);
}

bool waitForLog(const QByteArray& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (readLog().contains(text))
            return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

class tst_StandaloneStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startOpensPhotograph_data();
    void startOpensPhotograph();
    void refusedStarts_data();
    void refusedStarts();
    void nameOfAnyBytesOpens();
    void applicationStateRoundTrips();
    void applicationStateNamesThePictureOfItsModule();
    void damagedApplicationStateRestoresNothing();
    void photoLibraryCopyTakesCameraExif();
    void photoLibraryOpenReadsTheFilesBesideItOffTheGuiThread_data();
    void photoLibraryOpenReadsTheFilesBesideItOffTheGuiThread();
    void longNamesCostTheWindowNoHold_data();
    void longNamesCostTheWindowNoHold();
    void fileDialogFilterFileTypes_data();
    void fileDialogFilterFileTypes();
    void englishOpenFilterListsJpegAndTiffPatterns();
    void styleDrawsNoFocusFrameAndFlatDisabledText();

private:
    QTemporaryDir m_dir;
};

void tst_StandaloneStart::initTestCase()
{
    QVERIFY(m_dir.isValid());
    zyxsamplegen::FacadeOptions options;
    options.width = 800;
    options.height = 600;
    const cv::Mat facade = zyxsamplegen::applyKeystone(zyxsamplegen::renderFacade(options), 0.8);
    std::string error;
    QVERIFY2(zyxsamplegen::writeJpegWithExif(m_dir.filePath("facade.jpg").toStdString(), facade,
                                             zyxsamplegen::ExifFields(), 90, &error),
             error.c_str());
    // Readable, but under the engine's least size.
    QVERIFY2(zyxsamplegen::writeJpegWithExif(m_dir.filePath("tiny.jpg").toStdString(),
                                             cv::Mat(16, 16, CV_8UC3, cv::Scalar(90, 120, 150)),
                                             zyxsamplegen::ExifFields(), 90, &error),
             error.c_str());
    QFile broken(m_dir.filePath("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8\xFF\xE0 not really a JPEG");
    broken.close();
    QVERIFY(QFile::link(m_dir.filePath("loop.jpg"), m_dir.filePath("loop.jpg")));
    QVERIFY(prepareLogging());
}

void tst_StandaloneStart::startOpensPhotograph_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("one photograph") << QStringList{"facade.jpg"};
    QTest::newRow("unsupported one dropped") << QStringList{"facade.jpg", "notes.png"};
}

// The program keeps running with the photograph open; the test ends it.
void tst_StandaloneStart::startOpensPhotograph()
{
    QFETCH(QStringList, arguments);
    QVERIFY(prepareLogging());
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program(), arguments);
    QVERIFY(process.waitForStarted());
    // Initialisation reports the image opened, then the window asks for the first preview.
    const bool opened = waitForLog("CApplication::AppInitCode=1", 30000) && waitForLog("Processing LoResResultImage", 10000);
    const bool stillRunning = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    QVERIFY2(opened, readLog().right(2000).constData());
    QVERIFY(stillRunning);
    QCOMPARE(ZYX_zox2::CSettings().value(QStringLiteral("appStandaloneCrashFlag")).toString(), QStringLiteral("started"));
}

void tst_StandaloneStart::refusedStarts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    // The window's open flow asks the engine first whether it can read the file at all.
    QTest::newRow("broken photograph") << QStringList{"broken.jpg"} << QByteArray("file type is not supported");
    // A path that names nothing readable says so first, and alone.
    QTest::newRow("missing photograph") << QStringList{"missing.tif"} << QByteArray("Message box: The file does not exist.");
    QTest::newRow("loop of links") << QStringList{"loop.jpg"} << QByteArray("Message box: The path is a loop of symbolic links.");
    // Reading a named pipe would wait for a writer before any window is shown.
    QTest::newRow("named pipe") << QStringList{"pipe.jpg"}
                                << QByteArray("Message box: The path names no file but a folder, pipe or device.");
    // The message's headline and reason on one log line.
    QTest::newRow("tiny photograph")
        << QStringList{"tiny.jpg"}
        << QByteArray("Message box: The file could not be opened.\\n\\nThe picture is smaller than 32 pixels.");
    QTest::newRow("one unsupported") << QStringList{"notes.png"}
                                     << QByteArray("This file type is not supported. Zyx Orthix opens JPEG and TIFF files.");
    QTest::newRow("several unsupported")
        << QStringList{"notes.png", "picture.gif"}
        << QByteArray("These file types are not supported. Zyx Orthix opens JPEG and TIFF files.");
}

// Refused starts say why and end with status -1, without a window left open.
void tst_StandaloneStart::refusedStarts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QVERIFY(prepareLogging());
    // The pipe's writer comes only after any refused start has ended, in a slow build too.
    zyxsamplegen::LateWriterPipe pipe(QFile::encodeName(m_dir.filePath("pipe.jpg")).toStdString(),
                                      std::chrono::seconds(25 * ZyxTest::kSanitizerSlowdown));
    QVERIFY(pipe.made());
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program(), arguments);
    QVERIFY(process.waitForFinished(30000 * ZyxTest::kSanitizerSlowdown));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 255);
    const QByteArray log = readLog();
    QVERIFY2(log.contains(message), log.right(2000).constData());
    QVERIFY(log.contains("CApplication::AppInitCode=7"));
    QVERIFY(!pipe.writerCame());
}

// A photograph named by another system or an old memory card: its name's bytes are no UTF-8. The
// name goes to the program as bytes, through the shell, as a file manager hands it over.
void tst_StandaloneStart::nameOfAnyBytesOpens()
{
    QVERIFY(prepareLogging());
    const QByteArray name = "facade-\xFF\xFE.jpg";
    const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + name;
    {
        QFile source(m_dir.filePath("facade.jpg"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::close(fd);
        QVERIFY(written);
    }
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'facade-\\377\\376.jpg')\""), program()});
    QVERIFY(process.waitForStarted());
    const bool opened = waitForLog("CApplication::AppInitCode=1", 30000) && waitForLog("Processing LoResResultImage", 10000);
    const bool stillRunning = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    ::unlink(path.constData());
    QVERIFY2(opened, readLog().right(2000).constData());
    QVERIFY(stillRunning);
}

namespace {

CApplication* application()
{
    return static_cast<CApplication*>(QCoreApplication::instance());
}

// The application's engine with the photograph open, registered through the main window.
QWidget* testWindow()
{
    // The window is made for Standalone, as a start without arguments makes it.
    static QWidget* window = [] {
        // The module manager is started and knows the engine, as the program's start leaves them; the
        // day's database check is done.
        ZYX_zox2::setSettingsValue("CafListLastCheckUpdateTime",
                                   QDateTime::currentDateTime().toString(Qt::ISODate));
        CAFModulesManager::initialize();
        CAFModulesManager::instance()->setProcessEngine(application()->processEngine());
        application()->setApplicationMode(CApplication::eStandaloneMode);
        QWidget* made = application()->createMainWindow();
        application()->setApplicationMode(CApplication::eUndefinedMode);
        return made;
    }();
    return window;
}

CProcessEngine* openedEngine(const QString& path)
{
    testWindow();
    auto* engine = static_cast<CProcessEngine*>(application()->processEngine());
    engine->resetBeforeOpen();
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(engine, SIGNAL(fileOpenCompleated(bool)), nullptr);
    engine->openFile(path);
    waiter.startWaiting();
    return waiter.isOperationSuccess() ? engine : nullptr;
}

double horizon(CProcessEngine* engine)
{
    return engine->getLastTransformInParams().GetValueForKey("KeystoningHorizon").AsDouble();
}

void settle(CProcessEngine* engine)
{
    QTRY_VERIFY_WITH_TIMEOUT(!engine->hasTasksForProcessing(), 30000);
}

// The processor time in ms the GUI thread has spent so far.
qint64 guiThreadProcessorMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The most processor time in ms the GUI thread spent without turning its event loop while `work` ran, with
// the application in `mode`: a timer's tick at each turn notes the time since the last one. Processor time,
// not the clock's: on a busy machine the thread waits for a processor between turns however little it does,
// and what holds the window is work done on it.
qint64 longestGuiHold(CApplication::EApplicationMode mode, const std::function<void()>& work)
{
    qint64 atTick = 0;
    qint64 longestHold = 0;
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = guiThreadProcessorMs();
        longestHold = std::max(longestHold, now - atTick);
        atTick = now;
    });
    application()->setApplicationMode(mode);
    atTick = guiThreadProcessorMs();
    ticks.start();
    work();
    longestHold = std::max(longestHold, guiThreadProcessorMs() - atTick);
    ticks.stop();
    application()->setApplicationMode(CApplication::eUndefinedMode);
    return longestHold;
}

} // namespace

void tst_StandaloneStart::applicationStateRoundTrips()
{
    CProcessEngine* engine = openedEngine(m_dir.filePath("facade.jpg"));
    QVERIFY(engine);
    engine->onCEPropertyBoolChanged("KeystoningActive", true);
    engine->onCEPropertyFloatChanged("KeystoningHorizon", 2.5f);
    const QByteArray engineState = engine->serialize();
    const QByteArray state = application()->saveApplicationState();
    QSignalSpy restored(application(), SIGNAL(appStateWasRestored()));

    application()->restoreApplicationState(state); // at once: nothing changes
    QCOMPARE(restored.count(), 1);
    QCOMPARE(engine->serialize(), engineState);

    engine->onCEPropertyFloatChanged("KeystoningHorizon", 6.0f);
    application()->restoreApplicationState(state);
    QCOMPARE(restored.count(), 2);
    QCOMPARE(horizon(engine), 2.5);
    settle(engine);
}

void tst_StandaloneStart::applicationStateNamesThePictureOfItsModule()
{
    QVERIFY(openedEngine(m_dir.filePath("facade.jpg")));
    QMap<QString, QByteArray> states;
    QDataStream in(application()->saveApplicationState());
    in.setVersion(QDataStream::Qt_4_8);
    in >> states;
    QVERIFY(states.contains(QStringLiteral("ProcessEngine")));
    QVERIFY(!states.value(QStringLiteral("ProcessEngine")).isEmpty());
    // The module in use goes with the picture it was loaded for: a recall elsewhere takes it only where it fits.
    QVariantMap module;
    QDataStream moduleIn(states.value(QStringLiteral("CAFModulesManager_ID")));
    moduleIn >> module;
    QCOMPARE(module.value(QStringLiteral("image_fileName")).toString(), m_dir.filePath("facade.jpg"));
    QVERIFY(module.contains(QStringLiteral("image_currentLoadedCId")));
}

void tst_StandaloneStart::damagedApplicationStateRestoresNothing()
{
    CProcessEngine* engine = openedEngine(m_dir.filePath("facade.jpg"));
    QVERIFY(engine);
    engine->onCEPropertyBoolChanged("KeystoningActive", true);
    engine->onCEPropertyFloatChanged("KeystoningHorizon", 4.0f);
    const QByteArray engineState = engine->serialize();
    QSignalSpy restored(application(), SIGNAL(appStateWasRestored()));
    application()->restoreApplicationState(QByteArray("\x00\x00\x00\x05garbage", 12));
    QCOMPARE(restored.count(), 1);
    QCOMPARE(engine->serialize(), engineState);
    settle(engine);
}

// An exported copy opened from the photo library reads the camera body from the camera's own file
// beside it; a standalone start keeps the copy's own EXIF data.
void tst_StandaloneStart::photoLibraryCopyTakesCameraExif()
{
    const QString copy = m_dir.filePath("library-Edit.jpg");
    const QString original = m_dir.filePath("library.JPG");
    const cv::Mat pixels(64, 64, CV_8UC3, cv::Scalar(40, 90, 160));
    std::string error;
    for (const QString& path : {copy, original})
        QVERIFY2(zyxsamplegen::writeJpegWithExif(path.toStdString(), pixels, zyxsamplegen::ExifFields(), 90, &error),
                 error.c_str());
    // The copy keeps the sample writer's signature; the original is signed by the camera.
    auto camera = Exiv2::ImageFactory::open(original.toStdString());
    camera->readMetadata();
    camera->exifData()["Exif.Image.Software"] = std::string("Firmware 1.02");
    camera->writeMetadata();

    CProcessEngine* engine = openedEngine(copy);
    QVERIFY(engine);
    QCOMPARE(engine->getExifFileName(), copy);
    settle(engine);

    application()->setApplicationMode(CApplication::eLightroomMode);
    engine = openedEngine(copy);
    application()->setApplicationMode(CApplication::eUndefinedMode);
    QVERIFY(engine);
    QCOMPARE(engine->getExifFileName(), original);
    settle(engine);
}

// A photo library's copy is opened through the window while the files of its name beside it are read
// for the camera's own: those whose metadata the check refuses cost it a second each, fifteen of them
// once held the window 15 s. The window goes on painting meanwhile, and the file chosen stays the one
// the names and capture times choose.
void tst_StandaloneStart::photoLibraryOpenReadsTheFilesBesideItOffTheGuiThread_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<bool>("cameraFile");
    QTest::newRow("15 refused files") << 15 << false;
    QTest::newRow("the camera's file") << 0 << true;
}

void tst_StandaloneStart::photoLibraryOpenReadsTheFilesBesideItOffTheGuiThread()
{
    QFETCH(int, refused);
    QFETCH(bool, cameraFile);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath("shot-Edit.jpg");
    const QString original = folder.filePath("shot.JPG");
    const cv::Mat pixels(64, 64, CV_8UC3, cv::Scalar(40, 90, 160));
    std::string error;
    // The copy is signed by the sample writer, not by a camera: the camera's file is looked for.
    QVERIFY2(zyxsamplegen::writeJpegWithExif(copy.toStdString(), pixels, zyxsamplegen::ExifFields(), 90, &error),
             error.c_str());
    if (cameraFile) {
        QVERIFY2(zyxsamplegen::writeJpegWithExif(original.toStdString(), pixels, zyxsamplegen::ExifFields(), 90,
                                                 &error),
                 error.c_str());
        auto camera = Exiv2::ImageFactory::open(original.toStdString());
        camera->readMetadata();
        camera->exifData()["Exif.Image.Software"] = std::string("Firmware 1.02");
        camera->writeMetadata();
    }
    // A second XMP packet of 30,000 properties: the check reads it until its ceiling and refuses it.
    const std::vector<unsigned char> costly = zyxsamplegen::tiffWithTwoXmpPackets(
        zyxsamplegen::xmpWithProperties(2), zyxsamplegen::xmpWithProperties(30000, 12));
    const QStringList candidates = originalFileCandidates(copy);
    QCOMPARE(candidates.size(), 15);
    for (const QString& candidate : candidates.mid(0, refused)) {
        QFile file(candidate);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const qint64 size = qint64(costly.size());
        QCOMPARE(file.write(reinterpret_cast<const char*>(costly.data()), size), size);
    }

    CProcessEngine* engine = openedEngine(m_dir.filePath("facade.jpg"));
    QVERIFY(engine);
    settle(engine);
    auto* window = qobject_cast<CBaseMainWindow*>(testWindow());
    QVERIFY(window);
    bool opened = false;
    QElapsedTimer clock;
    clock.start();
    const qint64 longestHold =
        longestGuiHold(CApplication::eLightroomMode, [&] { opened = window->openFile(copy, QString()); });
    qInfo("open %lld ms, GUI thread held %lld ms of processor time at most", clock.elapsed(), longestHold);
    QVERIFY(opened);
    QCOMPARE(engine->getExifFileName(), cameraFile ? original : copy);
    // Milliseconds at each turn; a bound far above them (stretched with a sanitizer build's slowness).
    QVERIFY2(longestHold < 1000 * ZyxTest::kSanitizerSlowdown,
             qPrintable(QStringLiteral("the GUI thread was held %1 ms of processor time").arg(longestHold)));
    settle(engine);
}

// A camera or lens named by a megabyte of words, in the picture or in its side file: the window opens it
// as fast as any picture and goes on painting meanwhile. The module match took minutes over such a text
// on the GUI thread.
void tst_StandaloneStart::longNamesCostTheWindowNoHold_data()
{
    QTest::addColumn<zyxsamplegen::NameHolder>("holder");
    QTest::addColumn<zyxsamplegen::NamedField>("field");
    using H = zyxsamplegen::NameHolder;
    using N = zyxsamplegen::NamedField;
    const QList<QPair<const char*, H>> holders{{"TIFF", H::Tiff}, {"JPEG", H::Jpeg}, {"side file", H::SideFile}};
    const QList<QPair<const char*, N>> fields{{"make", N::Make}, {"model", N::Model}, {"lens", N::Lens}};
    for (const auto& holder : holders) {
        for (const auto& field : fields)
            QTest::addRow("%s, %s", holder.first, field.first) << holder.second << field.second;
    }
}

void tst_StandaloneStart::longNamesCostTheWindowNoHold()
{
    QFETCH(zyxsamplegen::NameHolder, holder);
    QFETCH(zyxsamplegen::NamedField, field);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString photo = folder.filePath(holder == zyxsamplegen::NameHolder::Tiff ? "long-name.tif" : "long-name.jpg");
    std::string error;
    QVERIFY2(zyxsamplegen::writeLongNamePicture(photo.toStdString(), holder, field, 1 << 20, &error), error.c_str());
    CProcessEngine* engine = openedEngine(m_dir.filePath("facade.jpg"));
    QVERIFY(engine);
    settle(engine);
    auto* window = qobject_cast<CBaseMainWindow*>(testWindow());
    QVERIFY(window);
    bool opened = false;
    qint64 openMs = 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 longestHold = longestGuiHold(CApplication::eStandaloneMode, [&] {
        opened = window->openFile(photo, QString());
        openMs = clock.elapsed();
        // The first preview is part of what the user waits for.
        settle(engine);
    });
    qInfo("open %lld ms, first preview %lld ms, GUI thread held %lld ms of processor time at most", openMs,
          clock.elapsed(), longestHold);
    QVERIFY(opened);
    // Milliseconds at each turn; a bound far above them (stretched with a sanitizer build's slowness).
    QVERIFY2(longestHold < 1000 * ZyxTest::kSanitizerSlowdown,
             qPrintable(QStringLiteral("the GUI thread was held %1 ms of processor time").arg(longestHold)));
}

void tst_StandaloneStart::fileDialogFilterFileTypes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("types");
    CGlobalStrings strings;
    QTest::newRow("tiff") << strings.tiffFileFilter() << QStringList{".tiff", ".tif"};
    QTest::newRow("jpeg") << strings.jpegFileFilter() << QStringList{".jpeg", ".jpg"};
    QTest::newRow("save filter") << strings.saveFileFilter() << QStringList();
    QTest::newRow("other") << QStringLiteral("TIFF") << QStringList();
}

void tst_StandaloneStart::fileDialogFilterFileTypes()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, types);
    CGlobalStrings strings;
    QCOMPARE(strings.fileDialogFilterFileTypes(filter), types);
}

void tst_StandaloneStart::englishOpenFilterListsJpegAndTiffPatterns()
{
    CGlobalStrings strings;
    QCOMPARE(strings.openFileFilter(), QStringLiteral("Image files (*.jpg *.jpeg *.tiff *.tif)"));
    QCOMPARE(strings.saveFileFilter(),
             QStringLiteral("JPEG image files (*.jpg *.jpeg);;TIFF image files (*.tiff *.tif)"));
    QVERIFY(strings.openFileWithRawFilter().endsWith(QStringLiteral("*.dng *.rwl)")));
    QCOMPARE(strings.cameraNotSupportedString(),
             QStringLiteral("This image cannot be processed since it was taken with a camera that is not "
                            "supported by this version of Zyx Orthix."));
    QCOMPARE(strings.savedFileNameSuffix(), QStringLiteral("_ZyxPE"));
}

void tst_StandaloneStart::styleDrawsNoFocusFrameAndFlatDisabledText()
{
    CustomWindowsStyle style;
    QCOMPARE(style.styleHint(QStyle::SH_EtchDisabledText), 0);
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    QStyleOptionFocusRect option;
    option.rect = QRect(0, 0, 20, 20);
    option.palette = QApplication::palette();
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    painter.end();
    QImage empty(20, 20, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    QCOMPARE(canvas, empty);
}

int main(int argc, char** argv)
{
    CApplication app(argc, argv);
    tst_StandaloneStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_standaloneStart.moc"
