/*
 * Drives whole CProcessEngine objects through saving, state, snapshots, crop, point projection and
 * image information, using small photographs written once into a temporary folder. Most tests
 * follow one path: open a photo, send correction parameters, wait until the engine is idle, then
 * compare files, signals or parameters with known values. Work is queued and answered by signals,
 * so a spy has to exist before the call it watches, and results are read after waitForIdle. Each
 * test builds its own engine, while the photographs and the folder are shared.
 */
#include "tst_engineStateAndOutput.h"

#include "CEutils.h"
#include "COutputProcessEngineTasks.h"
#include "CPETaskManager.h"
#include "CProcessEngine.h"
#include "ConstrainPoint.h"
#include "EngineStateFormat.h"
#include "TestPhotograph.h"
#include "histogramScale.h"
#include "expectedMessages.h"
#include "testSupport.h"
#include "utilsDll/COperationCompletionWaiter.h"

#include <ZyxFramework/OpenCVBridge.h>
#include <ZyxFramework/ZyxFramework.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Many expected values below follow from this size: half a side gives 320 x 240, a 500 pixel box
// gives 500 x 375, and 307200 pixels read as 0.3 megapixels. Changing it means working those out
// again.
const QSize kPhotoSize(640, 480);
// Upright 480 x 1600: the JPEG is stored sideways with orientation 6, the 16-bit TIFF upright.
const QSize kTallPhotoSize(480, 1600);

// Opens as the main window does and waits for the first previews.
bool openPhoto(CProcessEngine& engine, const QString& path)
{
    // The wait is skipped when opening fails, so a false result covers both a file that did not
    // open and previews that did not finish.
    return openAsMainWindowDoes(engine, path) && waitForIdle(engine);
}

// Perspective, horizon and crop, as the corrections send them.
void setPerspectiveHorizonAndCrop(CProcessEngine& engine)
{
    // The four points are fractions of the original image, in the order top left, bottom left,
    // bottom right, top right. CropRect holds x, y, width and height, also as fractions, and ends
    // at 0.9 and 0.85, inside the picture. CropAuto is switched off so that this rectangle is the
    // one in force.
    engine.onCEPropertyBoolChanged("KeystoningActive", true);
    engine.onCEPropertyStringChanged("KeystoningMode", "Rectangle");
    engine.setNormolizedKeystoningPointsOnOriginalImage(
        {QPointF(0.22, 0.12), QPointF(0.1, 0.88), QPointF(0.9, 0.88), QPointF(0.78, 0.12)});
    engine.onCEPropertyBoolChanged("KeystoningHorizonActive", true);
    engine.onCEPropertyFloatChanged("KeystoningHorizon", 2.5f);
    engine.onCEPropertyBoolChanged("CropActive", true);
    engine.onCEPropertyBoolChanged("CropAuto", false);
    engine.onCEPropertyValueArrayChanged("CropRect", Zyx::ValueArray{0.1, 0.1, 0.8, 0.75});
}

// Sets no crop, so tests that need the full height of the picture can use it alone. The projection
// test adds the perspective set on top of it.
void setLensAndVolume(CProcessEngine& engine)
{
    engine.onCEPropertyBoolChanged("DistortionActive", true);
    engine.onCEPropertyStringChanged("DistortionType", "Barrel");
    engine.onCEPropertyFloatChanged("DistortionIntensity", 0.6f);
    engine.onCEPropertyBoolChanged("AnamorphosisActive", true);
    engine.onCEPropertyStringChanged("AnamorphosisType", "Cylindrical");
    engine.onCEPropertyFloatChanged("AnamorphosisHorizontal", 60.f);
}

// Lets two parameter sets be compared without the profile entry taking part in the result.
Zyx::Dictionary withoutProfile(Zyx::Dictionary dictionary)
{
    dictionary.RemoveValueForKey("OutputICCProfile");
    return dictionary;
}

// The caller owns the image and must release it. The result may be null and has to be checked
// first, because the load status is dropped here.
Zyx::Image* loadInfo(const QString& path)
{
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    Zyx::ImageStatus status;
    return Zyx::LoadInfoImage(path.toUtf8().toStdString(), -1, options, &status);
}

// The profile handed out is a copy, so it is released here once its bytes are taken. An image
// without a profile gives an empty vector, which is why a caller comparing two files must first
// check that one of them has bytes.
std::vector<uint8_t> profileBytes(const Zyx::Image* image)
{
    Zyx::ColorSpace* profile = image->GetExif()->GetICCProfileCopy();
    std::vector<uint8_t> bytes = profile ? profile->GetProfileData() : std::vector<uint8_t>();
    Zyx::Object::Release(profile);
    return bytes;
}

// A file that cannot be opened gives the same empty array as an empty file. Comparing with known,
// non-empty contents therefore also fails when the file is gone.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Decodes the whole file, unlike loadInfo. The caller checks for null and releases the image.
Zyx::Image* loadFull(const QString& path)
{
    Zyx::ImageStatus status;
    return Zyx::LoadFullImage(path.toUtf8().toStdString(), -1, Zyx::Dictionary(), &status);
}

// The largest difference of two decoded files' samples; -1 when they cannot be compared.
double pixelDifference(const QString& path, const QString& otherPath)
{
    Zyx::Image* image = loadFull(path);
    Zyx::Image* other = loadFull(otherPath);
    double difference = -1;
    if (image && other) {
        const cv::Mat a = Zyx::AsMat(*image);
        const cv::Mat b = Zyx::AsMat(*other);
        // The type covers both sample depth and channel count. cv::norm needs equal sizes and
        // types, so unequal pictures keep the -1, and a caller that expects 0.0 sees them as a
        // failure.
        if (a.size() == b.size() && a.type() == b.type())
            difference = cv::norm(a, b, cv::NORM_INF);
    }
    Zyx::Object::Release(image);
    Zyx::Object::Release(other);
    return difference;
}

// While it lives, files of this process may grow to `bytes` only, as on a full disk: a write beyond fails
// (EFBIG) instead of ending the process.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit drops, because SIGXFSZ ends the process by default.
    // Only the soft limit is lowered; the hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Undoes the steps in reverse: the limit is lifted while the signal is still ignored, so there
    // is no moment with a low limit and the default, process-ending handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // False when the system refused the limit. A test has to check this, or it would save with no
    // limit at all and draw the wrong conclusion.
    bool isActive() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};

// Compares with a small tolerance because fractions such as 0.1 or 0.3 have no exact double, and
// turning a rectangle adds and subtracts them.
bool near(const QRectF& a, const QRectF& b)
{
    return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9 && qAbs(a.width() - b.width()) < 1e-9
        && qAbs(a.height() - b.height()) < 1e-9;
}

} // namespace

// Qt Test runs this once before the other tests and skips them if it fails. The tests read these
// four photographs and write their results under other names, so the order of the tests does not
// matter to the sources.
void TestEngineStateAndOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photo = m_dir.filePath("facade.jpg");
    m_rotatedPhoto = m_dir.filePath("facade-turned.jpg");
    QVERIFY(writeTestPhotograph(m_photo, kPhotoSize.width(), kPhotoSize.height(), 1));
    QVERIFY(writeTestPhotograph(m_rotatedPhoto, kPhotoSize.width(), kPhotoSize.height(), 6));
    m_tallPhoto = m_dir.filePath("tall.jpg");
    m_tallDeepPhoto = m_dir.filePath("tall16.tif");
    // The sides are passed as stored, not as seen: 1600 x 480 with orientation 6 shows as 480 x
    // 1600. The TIFF on the next line has orientation 1, so its sides are passed unswapped.
    QVERIFY(writeTestPhotograph(m_tallPhoto, kTallPhotoSize.height(), kTallPhotoSize.width(), 6));
    QVERIFY(writeTestPhotograph(m_tallDeepPhoto, kTallPhotoSize.width(), kTallPhotoSize.height(), 1, true));
}

// ---- Saving ----

void TestEngineStateAndOutput::saveRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("eightBit");
    QTest::addColumn<int>("bitsPerSample");
    QTest::newRow("jpeg") << "saved.jpg" << true << 8;
    QTest::newRow("16-bit tiff") << "saved.tif" << false << 16;
}

// Saves a corrected picture and reads the file back. Size, metadata and colour profile must come
// through, and the change flag has to follow: clear after opening, set by the corrections, cleared
// by the save and set again by a later edit.
void TestEngineStateAndOutput::saveRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, eightBit);
    QFETCH(int, bitsPerSample);
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    QVERIFY(!engine.isPictureChanged());
    setPerspectiveHorizonAndCrop(engine);
    QVERIFY(waitForIdle(engine));
    QVERIFY(engine.isPictureChanged());
    const QSize corrected = engine.getSizeOfProcessedResultImage();
    QVERIFY(corrected.isValid());
    // Makes the size check further down mean something: a file saved without the corrections would
    // have the size of the source.
    QVERIFY(corrected != kPhotoSize);

    const QString path = m_dir.filePath(name);
    QSignalSpy answers(&engine, &CProcessEngine::fileSaveCompleated);
    QVERIFY(engine.saveOpenedFileSync(path, 92, true, eightBit, -1));
    // The synchronous save still emits the signal, and exactly once, before it returns.
    QCOMPARE(answers.count(), 1);
    QVERIFY(!engine.isPictureChanged());

    Zyx::Image* source = loadInfo(m_photo);
    Zyx::Image* saved = loadInfo(path);
    QVERIFY(source && saved);
    QCOMPARE(QSize(int(saved->GetWidth()), int(saved->GetHeight())), corrected);
    const Zyx::Exif* exif = saved->GetExif();
    QCOMPARE(QString(exif->GetValue(Zyx::Exif::kMetaDataSoftwareKey).AsCStr()), QStringLiteral("Zyx Orthix 2"));
    QCOMPARE(QString(exif->GetValue(Zyx::Exif::kMetaDataMakerKey).AsCStr()), QString(kTestMake));
    QCOMPARE(QString(exif->GetValue(Zyx::Exif::kMetaDataModelKey).AsCStr()), QString(kTestModel));
    // This save writes orientation 0 into the file. The batch task behaves differently and keeps
    // the 1 that was loaded.
    QCOMPARE(exif->GetValue(Zyx::Exif::kMetaDataOrientationKey).AsInt(), 0);
    QVERIFY(QString::fromStdString(exif->GetXMPPacket()).contains(kTestXmpMarker));
    // Two missing profiles would also compare as equal, so the source must be shown to have one
    // first.
    QVERIFY(!profileBytes(source).empty());
    QVERIFY(profileBytes(saved) == profileBytes(source));
    if (bitsPerSample == 16) // JPEG files carry no bits-per-sample entry
        QCOMPARE(exif->GetValue("0:258").AsValueArray().GetValueAtIndex(0).AsInt(), 16);
    source->Release();
    saved->Release();

    // A change after the save counts again.
    engine.onCEPropertyFloatChanged("KeystoningHorizon", 4.0f);
    QVERIFY(engine.isPictureChanged());
    QVERIFY(waitForIdle(engine));
}

// A file is written in bands as the engine renders them; its pixels are those of the whole picture rendered
// at once, which the image editor's hand-back gets, saved by the framework in one piece.
void TestEngineStateAndOutput::bandedSaveEqualsWholePicture_data()
{
    // The extension in the name picks the file format, while deepSource picks the photograph and
    // with it the sample depth. The last row pairs 16-bit pixels with JPEG, so both ways of saving
    // have to reduce the samples alike.
    QTest::addColumn<bool>("deepSource");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tiffCompression");
    QTest::newRow("jpeg") << false << "banded.jpg" << false;
    QTest::newRow("8-bit tiff, compressed") << false << "banded.tif" << true;
    QTest::newRow("16-bit tiff") << true << "banded16.tif" << false;
    QTest::newRow("jpeg of 16-bit pixels") << true << "banded16.jpg" << false;
}

void TestEngineStateAndOutput::bandedSaveEqualsWholePicture()
{
    QFETCH(bool, deepSource);
    QFETCH(QString, name);
    QFETCH(bool, tiffCompression);
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, deepSource ? m_tallDeepPhoto : m_tallPhoto));
    setLensAndVolume(engine);
    QVERIFY(waitForIdle(engine));
    const QSize corrected = engine.getSizeOfProcessedResultImage();
    // Several bands, the last one shorter than the others.
    QVERIFY2(corrected.height() > 1100 && corrected.height() % 512 != 0,
             qPrintable(QString::number(corrected.height())));

    // Rendering for the hand-back leaves the engine's parameters alone, so the banded save below
    // starts from the same corrections.
    const PixelDataPtr whole = engine.processOpenedImageForPS();
    QVERIFY(whole);
    QCOMPARE(QSize(int(whole->GetWidth()), int(whole->GetHeight())), corrected);
    QCOMPARE(whole->GetBitsPerSample(), deepSource ? 16u : 8u);
    Zyx::Image* wholeImage = Zyx::CreateImageFromPixelData(whole.get());
    QVERIFY(wholeImage);
    Zyx::Dictionary options;
    // The reference needs the same quality and compression as the engine's save. With another JPEG
    // quality the decoded samples would differ even if the rendered pixels were equal.
    options.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(92));
    options.SetValueForKey(Zyx::kImageSaveOptionTIFFCompression, Zyx::Value(tiffCompression));
    const QString reference = m_dir.filePath("whole-" + name);
    Zyx::ImageStatus status;
    // The result is kept in a variable so the image can be released before the check: a failing
    // QVERIFY2 returns from the function at once.
    const bool referenceSaved = wholeImage->Save(reference.toUtf8().toStdString(), -1, options, &status);
    wholeImage->Release();
    QVERIFY2(referenceSaved, status.GetMessage().c_str());

    const QString path = m_dir.filePath(name);
    QVERIFY(engine.saveOpenedFileSync(path, 92, tiffCompression, !deepSource, -1));
    // Zero is expected even for JPEG, since equal pixels coded with equal settings decode to equal
    // samples. A seam between two bands would show up here as a difference.
    QCOMPARE(pixelDifference(path, reference), 0.0);
    if (name.endsWith(".tif")) {
        // Without loss: the file holds the rendered samples themselves.
        Zyx::Image* saved = loadFull(path);
        // On failure this returns before the image is used. The release below likewise comes
        // before the comparison that may return.
        QVERIFY(saved);
        const double difference = cv::norm(Zyx::AsMat(*saved), Zyx::AsMat(*whole), cv::NORM_INF);
        saved->Release();
        QCOMPARE(difference, 0.0);
    }
}

void TestEngineStateAndOutput::failedSaveLeavesTargetUntouched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("problem"); // -1: not told apart
    // The format column is passed on to the save, with -1 in all other rows. This save fails, yet
    // the expected problem is None, because the file itself gives no trouble.
    QTest::newRow("format the framework cannot write") << "keep.jpg" << 7 << "" << int(EFileProblem::None);
    QTest::newRow("missing folder") << "no/such/folder/out.jpg" << -1 << "" << int(EFileProblem::FolderGone);
    QTest::newRow("disk full, jpeg") << "full.jpg" << -1 << "disk full" << -1;
    QTest::newRow("disk full, tiff") << "full.tif" << -1 << "disk full" << -1;
    QTest::newRow("write-protected file") << "protected.jpg" << -1 << "write-protected"
                                          << int(EFileProblem::WriteProtected);
    QTest::newRow("metadata refused") << "refused.jpg" << -1 << "metadata refused"
                                      << int(EFileProblem::MetadataNotWritten);
    // Beyond the 255 bytes a file system allows a name.
    QTest::newRow("name too long") << QString(300, 'n') + ".jpg" << -1 << "no such file"
                                   << int(EFileProblem::NameTooLong);
}

// Makes a save fail in the way the row names and checks what must hold afterwards: one negative
// answer, a picture that still counts as changed, the earlier file byte for byte as it was, and no
// temporary file beside it.
void TestEngineStateAndOutput::failedSaveLeavesTargetUntouched()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(QString, condition);
    QFETCH(int, problem);
    const QString path = m_dir.filePath(name);
    const QByteArray previous("the user's earlier picture");
    // Two rows have no earlier file to protect: a name with a slash points into a folder that does
    // not exist, and the 300 letter name cannot be created at all.
    const bool existed = !name.contains('/') && condition != "no such file";
    if (existed) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }
    // Mode 0444 takes away the right to write to the file, while its folder stays writable. It is
    // set after the earlier contents are written, as that could not be done afterwards.
    if (condition == "write-protected")
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0444), 0);
    CProcessEngine engine;
    // The tall photograph gives a picture whose file is larger than the 4096 bytes allowed in the
    // disk full rows.
    QVERIFY(openPhoto(engine, m_tallPhoto));
    setPerspectiveHorizonAndCrop(engine);
    QVERIFY(waitForIdle(engine));
    QSignalSpy answers(&engine, &CProcessEngine::fileSaveCompleated);
    // Starts as true so that the check below can pass only if a save really reported failure.
    bool saved = true;
    // The limit holds for the whole process, so it lives in this block alone and is gone before
    // the files are read back and the next row runs.
    if (condition == "disk full") {
        // Room for the earlier file, not for the new picture's first kilobytes.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        saved = engine.saveOpenedFileSync(path, 90, false, true, format);
    } else if (condition == "metadata refused") {
        // The variable is visible to the whole process and is removed right after the save, or
        // later saves would see it too.
        qputenv("ZOX2_TEST_FAIL_METADATA", "1");
        saved = engine.saveOpenedFileSync(path, 90, false, true, format);
        qunsetenv("ZOX2_TEST_FAIL_METADATA");
    } else {
        // The program saves JPEG and TIFF only: another format is a caller's mistake, which the file's
        // check reports before the writer refuses it.
        if (format != -1)
            ZyxTest::expectAssertion("CorrectedImageFile.cpp");
        saved = engine.saveOpenedFileSync(path, 90, false, true, format);
    }
    QVERIFY(!saved);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.at(0).at(0).toBool(), false);
    QVERIFY(engine.isPictureChanged());
    if (problem >= 0)
        QCOMPARE(int(engine.lastFileProblem()), problem);
    if (existed) {
        QCOMPARE(fileBytes(path), previous);
        // For full.jpg the pattern is .full.jpg.zyxtmp-* in the same folder. The leading dot makes
        // such files hidden, so without QDir::Hidden the list would be empty whatever was left
        // behind.
        const QString leftOver = QStringLiteral(".%1.zyxtmp-*").arg(QFileInfo(path).fileName());
        QCOMPARE(QDir(m_dir.path()).entryList({leftOver}, QDir::Files | QDir::Hidden), QStringList());
    } else {
        QVERIFY(!QFile::exists(path));
    }
}

// Callers count on one fileSaveCompleated for each save they queue. The test covers the three ways
// a save can end: replaced by a newer one, carried out, or dropped with the queue.
void TestEngineStateAndOutput::everyQueuedSaveIsAnsweredOnce()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    QSignalSpy answers(&engine, &CProcessEngine::fileSaveCompleated);
    const QString first = m_dir.filePath("first.jpg");
    const QString second = m_dir.filePath("second.jpg");
    engine.saveOpenedFile(first, 90, false, true, -1);
    engine.saveOpenedFile(second, 90, false, true, -1); // replaces the first, which is told so
    // No waiting happens before this check, so the answer for the replaced save has to come from
    // within the second call.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.at(0).at(0).toBool(), false);
    QVERIFY(waitForIdle(engine));
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.at(1).at(0).toBool(), true);
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(second));

    // A save dropped with the queue is answered too, and only once.
    engine.saveOpenedFile(m_dir.filePath("dropped.jpg"), 90, false, true, -1);
    engine.resetBeforeOpen();
    // QTRY_COMPARE keeps the event loop running until the count is reached or its time is up, so
    // the answer may arrive late.
    QTRY_COMPARE(answers.count(), 3);
    QCOMPARE(answers.at(2).at(0).toBool(), false);
    QVERIFY(waitForIdle(engine));
    // Gives a second answer for the dropped save a chance to be delivered, so that the last count
    // would notice it.
    QCoreApplication::processEvents();
    QCOMPARE(answers.count(), 3);
}

// With no image open there is nothing to save, so the call must return false at once instead of
// waiting for an answer. One second leaves ample room for a slow machine.
void TestEngineStateAndOutput::saveWithoutImageDoesNotWait()
{
    CProcessEngine engine;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!engine.saveOpenedFileSync(m_dir.filePath("never.jpg"), 90, false, true, -1));
    QVERIFY(clock.elapsed() < 1000);
}

// The hand-back returns the corrected pixels to the caller and writes no file. It still emits
// fileSaveCompleated, but with false, so a listener must not read that signal as a failed
// hand-back.
void TestEngineStateAndOutput::hostHandBackKeepsPixels()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    setPerspectiveHorizonAndCrop(engine);
    QVERIFY(waitForIdle(engine));
    QSignalSpy answers(&engine, &CProcessEngine::fileSaveCompleated);
    const PixelDataPtr pixels = engine.processOpenedImageForPS();
    QVERIFY(pixels);
    QCOMPARE(QSize(int(pixels->GetWidth()), int(pixels->GetHeight())), engine.getSizeOfProcessedResultImage());
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.at(0).at(0).toBool(), false);
    QVERIFY(engine.isPictureChanged()); // the hand-back is no save
}

// A batch task carries its own parameters, source and target and answers with fileBatchCompleated
// instead of the signal of a normal save. Half of each side is cropped away, so 640 x 480 must
// arrive as 320 x 240.
void TestEngineStateAndOutput::batchTaskWritesAnotherFile()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    const QString output = m_dir.filePath("batch.tif");
    Zyx::Dictionary parameters;
    parameters.SetValueForKey("CropActive", Zyx::Value(true));
    parameters.SetValueForKey("CropAuto", Zyx::Value(false));
    parameters.SetValueForKey("CropRect", Zyx::Value(Zyx::ValueArray{0.0, 0.0, 0.5, 0.5}));
    QSignalSpy answers(&engine, &CProcessEngine::fileBatchCompleated);
    // The task is created with new and handed to the task manager; nothing here deletes it. It is
    // queued before processImage is called.
    engine.taskManager()->addProcessEngineTask(
        new CBatchProcessEngineTask(engine, parameters, m_photo, output, 90, true, true, -1));
    engine.processImage();
    QVERIFY(waitForIdle(engine));
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.at(0).at(0).toBool(), true);
    Zyx::Image* saved = loadInfo(output);
    QVERIFY(saved);
    QCOMPARE(QSize(int(saved->GetWidth()), int(saved->GetHeight())), QSize(320, 240));
    QCOMPARE(QString(saved->GetExif()->GetValue(Zyx::Exif::kMetaDataSoftwareKey).AsCStr()),
             QStringLiteral("Zyx Orthix 2"));
    QCOMPARE(saved->GetExif()->GetValue(Zyx::Exif::kMetaDataOrientationKey).AsInt(), 1); // kept as loaded
    saved->Release();

    // A source that cannot be loaded is answered with a failure.
    engine.taskManager()->addProcessEngineTask(new CBatchProcessEngineTask(
        engine, parameters, m_dir.filePath("missing.jpg"), m_dir.filePath("never.tif"), 90, true, true, -1));
    engine.processImage();
    QVERIFY(waitForIdle(engine));
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.at(1).at(0).toBool(), false);
    QVERIFY(!QFile::exists(m_dir.filePath("never.tif")));
}

// ---- State ----

void TestEngineStateAndOutput::stateRoundTripsOnEngine()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    setPerspectiveHorizonAndCrop(engine);
    engine.createSnaphot("first look");
    QVERIFY(waitForIdle(engine));
    const QByteArray state = engine.serialize();
    const QVector<QPointF> points = engine.getNormolizedKeystoningPointsOnOriginalImage();
    engine.deserialize(state, false, QString());
    QCOMPARE(engine.serialize(), state);
    QCOMPARE(engine.getNormolizedKeystoningPointsOnOriginalImage(), points);
    QVERIFY(engine.isEqual(state, engine.serialize()));

    // Restoring an earlier state brings its parameters back.
    engine.onCEPropertyFloatChanged("KeystoningHorizon", 7.0f);
    QVERIFY(!engine.isEqual(state, engine.serialize()));
    engine.deserialize(state, true, QString());
    QCOMPARE(engine.getLastTransformInParams().GetValueForKey("KeystoningHorizon").AsDouble(), 2.5);
    QVERIFY(waitForIdle(engine));
}

void TestEngineStateAndOutput::damagedStateChangesNothing()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    setPerspectiveHorizonAndCrop(engine);
    engine.createSnaphot("kept");
    QVERIFY(waitForIdle(engine));
    const QByteArray before = engine.serialize();
    // The damage ranges from no bytes at all, through a third of the state and a state lacking its
    // last three bytes, to 512 equal bytes. The one cut by three is the hardest, since nearly all
    // of it can be read before the end is missed; nothing may be applied until the whole has been
    // read.
    const QByteArray damaged[] = {QByteArray(), before.left(before.size() / 3), before.left(before.size() - 3),
                                  QByteArray(512, char(0x5A))};
    for (const QByteArray& bytes : damaged) {
        engine.deserialize(bytes, true, QString());
        // Compared after each attempt, so a state applied in part is tied to the damage that
        // caused it.
        QCOMPARE(engine.serialize(), before);
    }
    QVERIFY(waitForIdle(engine));
}

void TestEngineStateAndOutput::stateFromOtherOrientationRequestsRotation()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_rotatedPhoto));
    QCOMPARE(engine.getCurrentImageRotation(), 1); // orientation 6
    QSignalSpy rotations(&engine, &CProcessEngine::rotationProcessed);

    // A state with the orientation of the open file is taken as it stands: its rotation 2 replaces
    // the 1 that came from the camera, and no rotation signal follows.
    EngineStateRecord sameOrientation;
    sameOrientation.cameraOrientation = 6;
    sameOrientation.rotation = 2;
    engine.deserialize(writeEngineState(sameOrientation), false, QString());
    QCOMPARE(engine.getCurrentImageRotation(), 2);
    QCOMPARE(rotations.count(), 0);

    // The turn keeps the keystoning points the state holds.
    EngineStateRecord otherOrientation;
    otherOrientation.cameraOrientation = 1;
    otherOrientation.rotation = 2;
    otherOrientation.keystoningPoints = {QPointF(0.2, 0.25), QPointF(0.8, 0.2), QPointF(0.75, 0.8), QPointF(0.3, 0.7)};
    engine.deserialize(writeEngineState(otherOrientation), false, QString());
    QCOMPARE(engine.getCurrentImageRotation(), 3); // its own turn plus the stored user turn
    QCOMPARE(rotations.count(), 1);
    QCOMPARE(engine.getNormolizedKeystoningPointsOnOriginalImage(), otherOrientation.keystoningPoints);
    QVERIFY(waitForIdle(engine));
}

// ---- Snapshots ----

void TestEngineStateAndOutput::snapshotsCreateRenameRecallDelete()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    const Zyx::Dictionary originalInitial = withoutProfile(engine.serialize().isEmpty() ? Zyx::Dictionary()
                                                                                        : Zyx::Dictionary());
    // Nothing shown yet: an empty name changes nothing and queues nothing.
    engine.createSnaphot(QString());
    QVERIFY(!engine.hasTasksForProcessing());

    engine.onCEPropertyFloatChanged("KeystoningHorizon", 2.5f);
    engine.onCEPropertyBoolChanged("KeystoningHorizonActive", true);
    QSignalSpy sizes(&engine, &CProcessEngine::initialImageSizeChanged);
    engine.createSnaphot("A");
    // Creating a snapshot announces the initial image size once.
    QCOMPARE(sizes.count(), 1);
    const Zyx::Dictionary a = withoutProfile(engine.getLastTransformInParams());
    // Reads the snapshot from the serialized state, so each check also covers writing and reading
    // it. A missing name gives an empty dictionary, which does not equal the parameters kept in a.
    auto snapshotOf = [&engine](const QString& name) {
        EngineStateRecord state;
        readEngineState(engine.serialize(), state);
        return state.snapshots.contains(name) ? withoutProfile(state.snapshots.value(name)) : Zyx::Dictionary();
    };
    auto snapshotNames = [&engine] {
        EngineStateRecord state;
        readEngineState(engine.serialize(), state);
        return state.snapshots.keys();
    };
    QVERIFY(snapshotOf("A") == a);

    // An existing name keeps its parameters.
    engine.onCEPropertyFloatChanged("KeystoningHorizon", 5.0f);
    engine.createSnaphot("A");
    QVERIFY(snapshotOf("A") == a);

    // The new name comes first and the old one second. Swapped arguments would be ignored without
    // a word, as the next two calls show for a missing old name and an empty new one.
    engine.renameSnapshot("B", "A");
    QCOMPARE(snapshotNames(), QList<QString>{"B"});
    engine.renameSnapshot("C", "missing");
    engine.renameSnapshot("", "B");
    QCOMPARE(snapshotNames(), QList<QString>{"B"});
    // C is taken while the horizon is 5, the value its recall must bring back at the end.
    engine.createSnaphot("C");
    engine.renameSnapshot("C", "B"); // onto an existing name
    QCOMPARE(snapshotNames(), (QList<QString>{"B", "C"}));

    // Unlike creating under an existing name, this overwrites: B goes from the 2.5 it kept through
    // the rename to the current 5.
    engine.updateSnapshot("B", false);
    QCOMPARE(snapshotOf("B").GetValueForKey("KeystoningHorizon").AsDouble(), 5.0);

    // Scripts reach reprocessSnapshot by name; it shows the snapshot as the initial image again.
    sizes.clear();
    QVERIFY(QMetaObject::invokeMethod(&engine, "reprocessSnapshot", Q_ARG(QString, "B"), Q_ARG(bool, true)));
    QCOMPARE(sizes.count(), 1);

    QSignalSpy recalled(&engine, &CProcessEngine::snapshotWasRecalled);
    // Moves the current value away from the 5 stored in C, so the recall has something to restore.
    engine.onCEPropertyFloatChanged("KeystoningHorizon", 9.0f);
    engine.recallSnapshot("missing");
    QCOMPARE(recalled.count(), 0);
    engine.deleteSnapshot("B");
    QCOMPARE(snapshotNames(), QList<QString>{"C"});
    engine.recallSnapshot("C");
    QCOMPARE(recalled.count(), 1);
    QCOMPARE(recalled.at(0).at(0).toString(), QStringLiteral("C"));
    QCOMPARE(engine.getLastTransformInParams().GetValueForKey("KeystoningHorizon").AsDouble(), 5.0);
    Q_UNUSED(originalInitial);
    QVERIFY(waitForIdle(engine));
}

void TestEngineStateAndOutput::snapshotThumbnailFitsBox()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    QSignalSpy thumbnails(&engine, &CProcessEngine::imageForSnapshotCreated);
    // An unknown name queues nothing. The empty name on the next lines is accepted here and gives
    // a thumbnail, whereas createSnaphot ignores it.
    engine.createImageForSnapshot("not a snapshot");
    QVERIFY(!engine.hasTasksForProcessing());
    engine.createImageForSnapshot(QString());
    QVERIFY(waitForIdle(engine));
    QCOMPARE(thumbnails.count(), 1);
    // The longer side is brought to 500 and the other follows: 500 / 640 = 0.78125 and 480 *
    // 0.78125 = 375.
    QCOMPARE(thumbnails.at(0).at(1).value<QImage>().size(), QSize(500, 375));
}

// The level counts halvings, and the rows fit the deepest one that keeps the longest side at 500
// or more. 3000 allows two, giving 750, as a third would leave 375; 1000 allows one, giving
// exactly 500; 996 allows none, as 498 is too small.
void TestEngineStateAndOutput::snapshotScaleLevels_data()
{
    QTest::addColumn<int>("longest");
    QTest::addColumn<unsigned>("scale");
    QTest::newRow("3000") << 3000 << 2u;
    QTest::newRow("1000") << 1000 << 1u;
    QTest::newRow("996") << 996 << 0u;
    QTest::newRow("400") << 400 << 0u;
}

void TestEngineStateAndOutput::snapshotScaleLevels()
{
    QFETCH(int, longest);
    QFETCH(unsigned, scale);
    QCOMPARE(CSnapshotProcessEngineTask::scaleForLongestSide(longest), scale);
}

// ---- Change detection and crop ----

void TestEngineStateAndOutput::changeDetection()
{
    CProcessEngine engine;
    QVERIFY(!engine.isPictureChanged()); // no image
    QVERIFY(openPhoto(engine, m_photo));
    QVERIFY(!engine.isPictureChanged());
    QVERIFY(!engine.isAnyCorrectionApplyed(false));
    engine.onCEPropertyBoolChanged("KeystoningActive", true);
    engine.onCEPropertyBoolChanged("KeystoningHorizonActive", true);
    engine.onCEPropertyFloatChanged("KeystoningHorizon", 3.0f);
    QVERIFY(engine.isPictureChanged());
    QVERIFY(engine.isAnyCorrectionApplyed(false));
    engine.setCurrentDictionaryAsSaveDictionary();
    QVERIFY(!engine.isPictureChanged());
    // Points reset to a default layout are no change by themselves.
    engine.setNormolizedKeystoningPointsOnOriginalImage(
        {QPointF(0.25, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75), QPointF(0.75, 0.25)});
    QVERIFY(!engine.isPictureChanged());
    // One coordinate of one corner moves from 0.25 to 0.2. That is no longer a default layout, so
    // it counts as a change.
    engine.setNormolizedKeystoningPointsOnOriginalImage(
        {QPointF(0.2, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75), QPointF(0.75, 0.25)});
    QVERIFY(engine.isPictureChanged());

    // The crop ratio alone counts only when asked to.
    engine.setNormolizedKeystoningPointsOnOriginalImage({});
    engine.onCEPropertyBoolChanged("CropActive", true);
    engine.onCEPropertyBoolChanged("CropAuto", true);
    // The mark is set with the automatic crop already active, which leaves the ratio as the only
    // difference in the next check.
    engine.setCurrentDictionaryAsSaveDictionary();
    engine.onCEPropertyFloatChanged("CropRatio", 1.5f);
    QVERIFY(engine.isPictureChanged());
    // The parameters stay as they are; the flag alone decides whether the ratio takes part in the
    // comparison.
    engine.setIgnoreCropRatio(true);
    QVERIFY(!engine.isPictureChanged());
    QVERIFY(waitForIdle(engine));
}

void TestEngineStateAndOutput::turnOfCameraOrientationIsNoChange()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_rotatedPhoto));
    // Orientation 6 turns the image once; the saved state has no turn yet.
    QCOMPARE(engine.getLastTransformInParams().GetValueForKey("OutputRotation").AsInt(), 1);
    QVERIFY(!engine.isPictureChanged());
    // The same picture gives two answers: with false the turn from the camera's orientation counts
    // as a correction, with true it is left out.
    QVERIFY(engine.isAnyCorrectionApplyed(false));
    QVERIFY(!engine.isAnyCorrectionApplyed(true));
    // A turn asked for by the user is a change, even though the camera's own turn is not.
    engine.rotateImageFromInitialState(RotationDirections::Half);
    QVERIFY(engine.isPictureChanged());
    QVERIFY(waitForIdle(engine));
}

void TestEngineStateAndOutput::thumbnailIsCorrectedWithScaledBlur()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    Zyx::Dictionary parameters;
    parameters.SetValueForKey("CropActive", Zyx::Value(true));
    parameters.SetValueForKey("CropAuto", Zyx::Value(false));
    parameters.SetValueForKey("CropRect", Zyx::Value(Zyx::ValueArray{0.0, 0.0, 0.5, 0.5}));
    parameters.SetValueForKey("VignettedBlurRadius", Zyx::Value(25));
    // The pointer is given ObjectReleaser as its deleter, so the pixel data is released when the
    // last owner goes.
    PixelDataPtr thumbnail(Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, 64, 48),
                           Zyx::ObjectReleaser());
    const PixelDataPtr corrected = engine.processThumbnailImage(parameters, thumbnail);
    QVERIFY(corrected);
    // The crop takes half of the 64 x 48 thumbnail, not of the 640 x 480 photograph that is open.
    // The blur radius cannot be seen in the size, so it is looked up in the log.
    QCOMPARE(QSize(int(corrected->GetWidth()), int(corrected->GetHeight())), QSize(32, 24));
    // 640 / 64: the radius shrinks tenfold, truncated.
    QVERIFY(CRecordingLogger::install()->contains("VignettedBlurRadius = 2"));
}

// The crop rectangle outlives the clearing as long as CropAuto is there with it; the horizon,
// which is no crop setting, goes.
void TestEngineStateAndOutput::clearResultParamsKeepsCompleteCrop()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    engine.onCEPropertyValueArrayChanged("CropRect", Zyx::ValueArray{0.1, 0.1, 0.5, 0.5});
    engine.onCEPropertyBoolChanged("CropAuto", false);
    engine.onCEPropertyFloatChanged("KeystoningHorizon", 3.0f);
    engine.clearResultParams(false);
    Zyx::Dictionary current = engine.getLastTransformInParams();
    QVERIFY(current.ContainsKey("CropRect") && current.ContainsKey("CropAuto"));
    QVERIFY(!current.ContainsKey("KeystoningHorizon"));
    // Makes the crop incomplete. A rectangle without its CropAuto entry is dropped by the next
    // clearing.
    engine.removeCEProperty("CropAuto");
    engine.clearResultParams(false);
    QVERIFY(!engine.getLastTransformInParams().ContainsKey("CropRect"));
    QVERIFY(waitForIdle(engine));
}

// A rectangle over the whole picture means no crop: with none set it queues nothing, and with one
// set it removes the entry. Any other rectangle is stored with CropAuto off, and storing the same
// one again queues nothing.
void TestEngineStateAndOutput::cropFromValueArray()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    engine.setCropFromValueArray(Zyx::ValueArray{0.0, 0.0, 1.0, 1.0});
    QVERIFY(!engine.hasTasksForProcessing());
    const Zyx::ValueArray rect{0.1, 0.2, 0.5, 0.6};
    engine.setCropFromValueArray(rect);
    QVERIFY(engine.hasTasksForProcessing());
    QVERIFY(engine.getLastTransformInParams().GetValueForKey("CropRect").AsValueArray() == rect);
    QCOMPARE(engine.getLastTransformInParams().GetValueForKey("CropAuto").AsBool(), false);
    QVERIFY(waitForIdle(engine));
    engine.setCropFromValueArray(rect); // unchanged
    QVERIFY(!engine.hasTasksForProcessing());
    engine.setCropFromValueArray(Zyx::ValueArray{0.0, 0.0, 1.0, 1.0});
    QVERIFY(!engine.getLastTransformInParams().ContainsKey("CropRect"));
    QVERIFY(waitForIdle(engine));
}

// The stored rectangle always refers to the unturned picture, while the queries answer for the
// picture as shown. Each expected value below is the same stored 0.1, 0.2, 0.3, 0.4 seen after
// another turn.
void TestEngineStateAndOutput::cropQueriesTurnWithRotation()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    QVERIFY(near(engine.getCropRect(), QRectF(0, 0, 1, 1)));
    QCOMPARE(engine.getCropWidth(), 1.0);
    engine.onCEPropertyValueArrayChanged("CropRect", Zyx::ValueArray{0.1, 0.2, 0.3, 0.4});
    QCOMPARE(engine.getCropParameters(), QRectF(0, 0, 0, 0)); // crop not active
    engine.rotateImageFromInitialState(RotationDirections::Right);
    // A turn to the right takes the new x from the old bottom edge, 1 - 0.2 - 0.4 = 0.4, and the
    // new y from the old x, 0.1. Width and height change places.
    QVERIFY(near(engine.getCropRect(), QRectF(0.4, 0.1, 0.4, 0.3)));
    engine.onCEPropertyBoolChanged("CropActive", true);
    engine.onCEPropertyBoolChanged("CropAuto", false);
    QVERIFY(near(engine.getCropParameters(), QRectF(0.4, 0.1, 0.4, 0.3)));
    // Setting goes the other way: the rectangle is given as shown and turned back before it is
    // stored. The old x is the shown y, 0.1, and the old y is 1 - 0.4 - 0.4 = 0.2.
    engine.setCropRect(QRectF(0.4, 0.1, 0.4, 0.3));
    const Zyx::ValueArray stored = engine.getLastTransformInParams().GetValueForKey("CropRect").AsValueArray();
    QVERIFY(near(QRectF(stored.GetValueAtIndex(0).AsDouble(), stored.GetValueAtIndex(1).AsDouble(),
                        stored.GetValueAtIndex(2).AsDouble(), stored.GetValueAtIndex(3).AsDouble()),
                 QRectF(0.1, 0.2, 0.3, 0.4)));
    // The turn is counted from the initial state, not from the previous one. A half turn gives x =
    // 1 - 0.1 - 0.3 = 0.6 and y = 1 - 0.2 - 0.4 = 0.4 and keeps the sides.
    engine.rotateImageFromInitialState(RotationDirections::Half);
    QVERIFY(near(engine.getCropRect(), QRectF(0.6, 0.4, 0.3, 0.4)));
    // To the left, x is the old y, 0.2, and y is 1 - 0.1 - 0.3 = 0.6, again with the sides
    // exchanged.
    engine.rotateImageFromInitialState(RotationDirections::Left);
    QVERIFY(near(engine.getCropRect(), QRectF(0.2, 0.6, 0.4, 0.3)));
    QVERIFY(waitForIdle(engine));
    // The automatic rectangle is the engine's, turned the same way.
    engine.onCEPropertyBoolChanged("CropAuto", true);
    // The engine has to finish before the automatic rectangle can be asked for.
    QVERIFY(waitForIdle(engine));
    const QRectF automatic = engine.getCropRectAuto();
    QVERIFY(automatic.width() > 0 && automatic.height() > 0);
    QVERIFY(near(engine.getCropParameters(), automatic));
}

// ---- Point projection ----

void TestEngineStateAndOutput::projectionRoundTripsThroughEveryCorrection()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    engine.rotateImageFromInitialState(RotationDirections::Right);
    setLensAndVolume(engine);
    setPerspectiveHorizonAndCrop(engine);
    QVERIFY(waitForIdle(engine));

    // Holds 30 points: x runs from 40 to 540 and y from 40 to 440 in steps of 100. The added 0.25
    // and 0.75 keep them off whole pixels, so rounding on the way would be noticed.
    QVector<QPointF> grid;
    for (int y = 40; y < kPhotoSize.height(); y += 100)
        for (int x = 40; x < kPhotoSize.width(); x += 100)
            grid.append(QPointF(x + 0.25, y + 0.75));
    const QVector<QPointF> result = engine.mapPoints(grid, PointMappingMode::InputToResult);
    const QVector<QPointF> back = engine.mapPoints(result, PointMappingMode::ResultToInput);
    double moved = 0;
    for (int i = 0; i < grid.size(); ++i) {
        // Keeps the longest way any point has moved. Without it a mapping that returns its input
        // would pass the round trip.
        moved = qMax(moved, QLineF(grid[i], result[i]).length());
        QVERIFY2(QLineF(grid[i], back[i]).length() < 1e-3,
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(grid[i].x()).arg(grid[i].y()).arg(back[i].x()).arg(back[i].y())));
    }
    QVERIFY(moved > 5); // the corrections really move points

    // Splits the path at the initial image. Here the return ends in initial coordinates, so it is
    // compared with the initial points and not with the grid.
    const QVector<QPointF> initial = engine.mapPoints(grid, PointMappingMode::InputToInitial);
    const QVector<QPointF> there = engine.mapPoints(initial, PointMappingMode::InitialToResult);
    const QVector<QPointF> andBack = engine.mapPoints(there, PointMappingMode::ResultToInitial);
    for (int i = 0; i < grid.size(); ++i)
        QVERIFY(QLineF(initial[i], andBack[i]).length() < 1e-3);

    // Through only the lens and volume corrections, and through everything but them.
    const CorrectionTypesMask lens = CorrectionTypesMask(CorrectionTypes::DistortionCorrectionType)
        | CorrectionTypes::AnamorphosisCorrectionType;
    for (const QPointF& p : grid) {
        // Both directions need the same mask. Undoing other corrections than those applied would
        // not lead back to the start.
        const QPointF only = engine.mapPointOnly(p, PointMappingMode::InputToResult, lens);
        QVERIFY(QLineF(engine.mapPointOnly(only, PointMappingMode::ResultToInput, lens), p).length() < 1e-3);
        const QPointF excluding = engine.mapPointExcluding(p, PointMappingMode::InputToResult, lens);
        QVERIFY(QLineF(engine.mapPointExcluding(excluding, PointMappingMode::ResultToInput, lens), p).length() < 1e-3);
    }
    QVERIFY(waitForIdle(engine));
}

// Waits for the file to open but not for the previews, so there are no corrected pictures to map
// through yet. Points must then come back unchanged, and so must a point given with 17, a number
// that is no mapping mode.
void TestEngineStateAndOutput::projectionWithoutTargetsIsIdentity()
{
    CProcessEngine engine;
    engine.resetBeforeOpen();
    // The waiter is connected before openFile is called, so the signal cannot be missed even if it
    // comes at once.
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(&engine, SIGNAL(fileOpenCompleated(bool)), nullptr);
    engine.openFile(m_photo);
    waiter.startWaiting();
    QVERIFY(waiter.isOperationSuccess());
    QCOMPARE(engine.mapPoint(QPointF(12.5, 40), PointMappingMode::InitialToResult), QPointF(12.5, 40));
    QCOMPARE(engine.mapPoint(QPointF(12.5, 40), 17), QPointF(12.5, 40));
    QVERIFY(waitForIdle(engine));
}

// The limits are those of the 640 x 480 photograph. The far edges belong to the picture, so 500 is
// pulled back to 480 and not to 479, and beyond a corner both coordinates are limited on their
// own.
void TestEngineStateAndOutput::constrainPointToImage_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("inside") << QPointF(100, 100) << QPointF(100, 100);
    QTest::newRow("3 px left") << QPointF(-3, 200) << QPointF(0, 200);
    QTest::newRow("10 px left") << QPointF(-10, 200) << QPointF(0, 200);
    QTest::newRow("below") << QPointF(300, 500) << QPointF(300, 480);
    QTest::newRow("beyond top-left corner") << QPointF(-20, -30) << QPointF(0, 0);
    QTest::newRow("beyond bottom-right corner") << QPointF(660, 495) << QPointF(640, 480);
}

void TestEngineStateAndOutput::constrainPointToImage()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    QCOMPARE(constrainPointToRect(point, QSizeF(kPhotoSize)), expected);
    // Through an engine without corrections the result space is the image itself.
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    // Here the point passes through the engine's mapping as well, so the result is compared with a
    // tolerance, while the direct call above uses QCOMPARE.
    const QPointF constrained = engine.constrainPointToImage(point);
    QVERIFY(QLineF(constrained, expected).length() < 1e-3);
}

// ---- Sizes, histogram and information ----

void TestEngineStateAndOutput::sizesAndHistogram()
{
    CProcessEngine engine;
    QCOMPARE(engine.getSizeOfProcessedResultImage(), QSize(-1, -1)); // nothing open
    QVERIFY(openPhoto(engine, m_photo));
    QCOMPARE(engine.getSizeOfProcessedInitialImage(), kPhotoSize);
    engine.onCEPropertyBoolChanged("CropActive", true);
    engine.onCEPropertyBoolChanged("CropAuto", false);
    engine.onCEPropertyValueArrayChanged("CropRect", Zyx::ValueArray{0.0, 0.0, 0.5, 0.5});
    // The size follows from the parameters and is right at once, before the queued work is done:
    // half of 640 x 480.
    QCOMPARE(engine.getSizeOfProcessedResultImage(), QSize(320, 240));
    QSignalSpy initialSizes(&engine, &CProcessEngine::initialImageSizeChanged);
    // Announces the initial size again and brings the remembered result size up to date, which the
    // next two checks read.
    engine.calculateImageSize();
    QCOMPARE(initialSizes.count(), 1);
    QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(320, 240));
    QVERIFY(waitForIdle(engine));
    const Zyx::Dictionary histogram = engine.getHistogramData(false).GetValueForKey("HistogramData").AsDictionary();
    QVERIFY(histogram.Count() > 0);
    QVERIFY(engine.getHistogramData(true).GetValueForKey("HistogramData").AsDictionary().Count() > 0);
}

// The histogram the engine computes itself is taken at the first halving level whose shorter side is at
// most 900 pixels.
void TestEngineStateAndOutput::histogramScaleFollowsTheShorterSide_data()
{
    QTest::addColumn<unsigned int>("width");
    QTest::addColumn<unsigned int>("height");
    QTest::addColumn<unsigned int>("level");
    // The long side of 4000 plays no part, as 900 is the shorter one and already fits.
    QTest::newRow("900") << 4000u << 900u << 0u;
    QTest::newRow("901") << 901u << 3000u << 1u;
    // Halving drops the fraction: 1801 / 2 gives 900, which fits, while 1802 / 2 gives 901 and
    // needs a second halving. In the last row 3000 goes to 1500 and then 750.
    QTest::newRow("1801") << 1801u << 1801u << 1u;
    QTest::newRow("1802") << 2400u << 1802u << 2u;
    QTest::newRow("4000 x 3000") << 4000u << 3000u << 2u;
}

void TestEngineStateAndOutput::histogramScaleFollowsTheShorterSide()
{
    QFETCH(unsigned int, width);
    QFETCH(unsigned int, height);
    QFETCH(unsigned int, level);
    QCOMPARE(histogramScale(width, height), level);
}

// The queries have to answer without an open image too: the name is empty and the field of view
// not wide. After opening, the values come from the file and the metadata the test photograph was
// written with.
void TestEngineStateAndOutput::imageInformation()
{
    CProcessEngine engine;
    QCOMPARE(engine.getExifFileName(), QString());
    QVERIFY(!engine.isWideFieldOfView());
    QVERIFY(openPhoto(engine, m_photo));
    QCOMPARE(engine.inputFormat(), QStringLiteral("JPG"));
    // 640 * 480 is 307200 pixels, shown in millions with one decimal.
    QCOMPARE(engine.inputMegapixels(), QStringLiteral("0.3"));
    QCOMPARE(engine.bodyMaker(), QString(kTestMake));
    QCOMPARE(engine.bodyModel(), QString(kTestModel));
    QVERIFY(engine.lens().isNull());
    QCOMPARE(engine.getExifFileName(), m_photo);
    QVERIFY(engine.isWideFieldOfView()); // 24 mm on a full frame
    engine.removeCalibrationProfile(); // none loaded: nothing queued
    QVERIFY(!engine.hasTasksForProcessing());
}

// First reads the output parameters from a task that is not queued, then prints through the engine
// and waits for the finished image.
void TestEngineStateAndOutput::printImageHasRequestedKeys()
{
    CProcessEngine engine;
    QVERIFY(openPhoto(engine, m_photo));
    // The unit and resolution come first here, whereas processResultImageForPrinting below takes
    // them last.
    CPrintProcessEngineTask task(engine, "cm", 300, 10.0, 15.0);
    const Zyx::Dictionary keys = task.outputParameters();
    QCOMPARE(keys.Count(), 7u);
    QCOMPARE(QString(keys.GetValueForKey("OutputSizeUnit").AsCStr()), QStringLiteral("cm"));
    QCOMPARE(keys.GetValueForKey("OutputResolution").AsInt(), 300);
    QCOMPARE(QString(keys.GetValueForKey("OutputInterpolation").AsCStr()), QStringLiteral("Bicubic"));
    QSignalSpy printed(&engine, &CProcessEngine::printImageCreated);
    engine.processResultImageForPrinting(10.0, 15.0, "cm", 300);
    QVERIFY(waitForIdle(engine));
    QCOMPARE(printed.count(), 1);
    QVERIFY(!printed.at(0).at(0).value<QImage>().isNull());
}
