/*
 * Runs the process engine on pictures written to disk and checks what reaches the GUI: opening,
 * previews, tiles, loupe, rotation and opening again. initTestCase writes the shared pictures,
 * which the later tests find by name. A typical test opens one with openAsMainWindowDoes, asks for
 * work, lets waitForIdle drain the engine and then looks at the signals gathered by
 * CEngineListener or a QSignalSpy. The zoom controller and the recording logger outlive a single
 * test, so tests that change the zoom set it to 24 at their end, and tests that read the log clear
 * it first.
 */
#include "CEutils.h"
#include "CPETaskManager.h"
#include "CProcessEngine.h"
#include "ZoomController.h"
#include "testSupport.h"
#include "zyxsamplegen/sampleImages.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QFile>
#include <QThread>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

// Stands in for the views and the main window: records, in order, which engine signals reached the GUI
// thread, and keeps copies of the previews.
class CEngineListener : public QObject
{
    Q_OBJECT
public:
    // Passing this as the context makes Qt run the lambdas in the listener's thread, so the
    // members need no lock. It also drops the connections when the listener goes; tests declare it
    // after the engine, so it goes first.
    explicit CEngineListener(CProcessEngine& engine)
    {
        connect(&engine, &CProcessEngine::fileOpenCompleated, this,
                [this](bool ok) { record(ok ? "fileOpenCompleated(true)" : "fileOpenCompleated(false)"); });
        connect(&engine, &CProcessEngine::initialImageSizeChanged, this,
                [this](QSize) { record("initialImageSizeChanged"); });
        connect(&engine, &CProcessEngine::resultImageSizeChanged, this,
                [this](QSize) { record("resultImageSizeChanged"); });
        connect(&engine, &CProcessEngine::loResInitialImageProcessed, this, [this](PixelDataPtr pixels, QSize size) {
            record("loResInitialImageProcessed");
            // copy() gives the preview memory of its own, so it stays valid after the engine lets
            // go of the pixels.
            initialPreview = pixelDataToQImage(pixels).copy();
            initialSize = size;
            ++initials;
        });
        connect(&engine, &CProcessEngine::loResResultImageProcessed, this, [this](PixelDataPtr pixels, QSize size) {
            record("loResResultImageProcessed");
            resultPreview = pixelDataToQImage(pixels).copy();
            resultSize = size;
            ++results;
        });
        connect(&engine, &CProcessEngine::fullImageLoadFailed, this, [this] { record("fullImageLoadFailed"); });
        connect(&engine, &CProcessEngine::transformOutParamsChanged, this,
                [this] { record("transformOutParamsChanged"); });
        connect(&engine, &CProcessEngine::rotationCompleated, this,
                [this](bool ok) { record(ok ? "rotationCompleated(true)" : "rotationCompleated(false)"); });
        connect(&engine, &CProcessEngine::processingError, this, [this](int) { record("processingError"); });
    }

    void record(const char* name)
    {
        if (QThread::currentThread() != thread())
            offGuiThread = true;
        names << QString::fromLatin1(name);
    }

    // Holds the signals in order of arrival, repeats included, so a test can compare the whole
    // sequence or look for a single name.
    QStringList names;
    bool offGuiThread = false;
    QImage initialPreview;
    QImage resultPreview;
    QSize initialSize;
    QSize resultSize;
    // Both counters run for the listener's whole life. A test interested in one step has to note
    // the value before it and compare the difference.
    int results = 0;
    int initials = 0;
};

// The test photograph as a progressive JPEG; repeats > 0 adds that many copies of its last scan. With
// baselinePath, the same pixels at the same quality as a baseline JPEG there: the same coefficients.
bool writeProgressiveJpeg(const QString& path, int repeats = 0, const QString& baselinePath = QString())
{
    // The seed is written and decoded once, and both files are encoded from those same decoded
    // pixels at the same quality. Encoding from separate sources would break the exact comparison
    // in progressiveFileOpensFromItsFirstScans.
    const QString seed = path + QStringLiteral(".seed.jpg");
    if (!writeTestJpeg(seed, QSize(1600, 1200)))
        return false;
    const cv::Mat pixels = cv::imread(seed.toStdString());
    if (!baselinePath.isEmpty() && !cv::imwrite(baselinePath.toStdString(), pixels, {cv::IMWRITE_JPEG_QUALITY, 95}))
        return false;
    std::vector<uchar> bytes;
    if (!cv::imencode(".jpg", pixels, bytes, {cv::IMWRITE_JPEG_QUALITY, 95, cv::IMWRITE_JPEG_PROGRESSIVE, 1}))
        return false;
    // Every FF DA starts a scan: entropy data follows an FF with 00.
    size_t lastScan = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
            lastScan = i;
    }
    // Takes the last scan from its marker up to, but without, the two bytes of the end-of-image
    // marker. It has to be a separate copy, because inserting a vector's own range into itself is
    // not allowed.
    const std::vector<uchar> scan(bytes.begin() + long(lastScan), bytes.end() - 2);
    // Each copy goes in before the end-of-image marker, so the file still ends as a JPEG must.
    for (int i = 0; i < repeats; ++i)
        bytes.insert(bytes.end() - 2, scan.begin(), scan.end());
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// Counts pixels whose grey values lie more than 8 apart; a difference of exactly 8 is still taken
// as equal, which leaves room for rounding in the rendering. Pictures of different sizes count as
// different in every pixel of the first one, so a wrong size cannot pass for a match.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 8)
                ++count;
    return count;
}

} // namespace

class TestEngineOpenAndPreviews : public QObject
{
    Q_OBJECT
private slots:
    // Writes the pictures once for the whole run. A failure here makes Qt Test skip the test
    // slots, so they can rely on the files being there.
    void initTestCase()
    {
        QVERIFY(writeSamplePhotograph(testImagePath("sample.jpg")));
        // The last argument is the Exif orientation: stored as 640 x 480, this picture is shown
        // upright as 480 x 640.
        QVERIFY(writeTestJpeg(testImagePath("rotated6.jpg"), QSize(640, 480), 6));
        QVERIFY(writeTestJpeg(testImagePath("plain.jpg"), QSize(640, 480)));
        QFile corrupt(testImagePath("corrupt.jpg"));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        // Starts with the bytes of a JPEG, so that it is taken for one and fails only when it is
        // decoded. The length is given by hand: 4 bytes of marker plus 26 characters are 30,
        // without the closing zero.
        corrupt.write(QByteArray("\xFF\xD8\xFF\xE0 this is no picture at all", 30));
        corrupt.close();
        // One channel instead of three: fileSupport expects such a JPEG to be refused.
        QVERIFY(cv::imwrite(testImagePath("grey.jpg").toStdString(), cv::Mat(64, 64, CV_8UC1, cv::Scalar(128))));
        QVERIFY(cv::imwrite(testImagePath("source.tif").toStdString(), cv::Mat(64, 64, CV_8UC3, cv::Scalar(10, 100, 200))));
        QVERIFY(writeProgressiveJpeg(testImagePath("progressive.jpg"), 0, testImagePath("baseline.jpg")));
        // With 3000 extra scans the file remains well formed up to its end, so only a limit on the
        // number of scans can refuse it.
        QVERIFY(writeProgressiveJpeg(testImagePath("repeated-scans.jpg"), 3000));
    }

    // A progressive file shows its first scans at once; its full pixels follow off the GUI thread and
    // the previews are rendered again from them: in the end they are those of the same picture stored
    // as a baseline file (the same coefficients). Tiles and saves asked for meanwhile wait for them.
    void progressiveFileOpensFromItsFirstScans()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        // A line left by an earlier test would satisfy the check for the full image further down.
        logger->clear();
        const QRect tileRect(0, 0, 400, 300);
        QImage baselinePreview, baselineTile;
        {
            // The reference engine lives in a block of its own and is gone before the progressive
            // file is opened; the preview and the tile are kept as copies.
            CProcessEngine engine;
            CEngineListener listener(engine);
            QSignalSpy tiles(&engine, SIGNAL(hiResResultImageProcessed(PixelDataPtr, QRect, QSize)));
            QVERIFY(openAsMainWindowDoes(engine, testImagePath("baseline.jpg")));
            engine.processHiResImage(false, QStringLiteral("view"), tileRect);
            QVERIFY(waitForIdle(engine));
            baselinePreview = listener.resultPreview;
            QCOMPARE(tiles.count(), 1);
            baselineTile = pixelDataToQImage(tiles.first().first().value<PixelDataPtr>()).copy();
            QVERIFY(engine.saveOpenedFileSync(testImagePath("baseline-saved.jpg"), 100, false, false, 0));
        }
        CProcessEngine engine;
        CEngineListener listener(engine);
        QSignalSpy tiles(&engine, SIGNAL(hiResResultImageProcessed(PixelDataPtr, QRect, QSize)));
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("progressive.jpg")));
        // The tile and the save below are asked for before any waiting, while the full pixels may
        // still be on their way. This is the situation the test is about.
        engine.processHiResImage(false, QStringLiteral("view"), tileRect);
        const QString saved = testImagePath("progressive-saved.jpg");
        QVERIFY(engine.saveOpenedFileSync(saved, 100, false, false, 0));
        QVERIFY(waitForIdle(engine));
        // The log line shows that the file really went through the two-step opening. If it had
        // been decoded in one go, the comparisons below would hold and prove nothing about it.
        QVERIFY(logger->contains("Full image of the opened file"));
        QCOMPARE(differingPixels(listener.resultPreview, baselinePreview), 0);
        // One request gives one tile: a coarse tile followed by a second, full one would make the
        // count 2.
        QCOMPARE(tiles.count(), 1);
        QCOMPARE(differingPixels(pixelDataToQImage(tiles.first().first().value<PixelDataPtr>()).copy(), baselineTile), 0);
        // The save holds the same picture as the baseline file's save: the full pixels, not the coarse ones.
        const cv::Mat written = cv::imread(saved.toStdString());
        const cv::Mat reference = cv::imread(testImagePath("baseline-saved.jpg").toStdString());
        // absdiff throws for pictures of different sizes, so the sizes are compared first.
        QCOMPARE(written.size(), reference.size());
        cv::Mat difference;
        cv::absdiff(written, reference, difference);
        double largest = 0;
        // minMaxLoc wants a single channel; reshape(1) lays the three colour values side by side
        // without copying, so the largest difference of any of them is found.
        cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
        // No tolerance is needed: the same coefficients, decoded and saved with the same settings,
        // have to give identical pixels.
        QCOMPARE(largest, 0.0);
        QVERIFY(!listener.offGuiThread);
    }

    // Another open, or a reset, while the full pixels are decoded: their late result changes nothing.
    void progressiveFileLetGoWhileDecoding_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("another file") << false;
        QTest::newRow("reset") << true;
    }

    void progressiveFileLetGoWhileDecoding()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        logger->clear();
        QFETCH(bool, reset);
        CProcessEngine engine;
        CEngineListener listener(engine);
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("progressive.jpg")));
        if (reset)
            engine.resetBeforeOpen();
        else
            QVERIFY(openAsMainWindowDoes(engine, testImagePath("plain.jpg")));
        QVERIFY(waitForIdle(engine));
        // Decoding runs outside the GUI thread and may end after the engine is idle. The event
        // loop runs on for a while, so that a late result has the chance to arrive and be noticed.
        QTest::qWait(300);
        QVERIFY(!logger->contains("Full image of the opened file"));
        // After a reset no picture may come back through the late result; after another open, the
        // sizes below have to be those of plain.jpg and not of the progressive 1600 x 1200
        // picture.
        QCOMPARE(engine.isPictureLoaded(), !reset);
        if (!reset) {
            QCOMPARE(engine.getOriginalImageSize(), QSize(640, 480));
            QCOMPARE(listener.resultSize, QSize(640, 480));
        }
    }

    // A progressive file whose last scan repeats thousands of times: its first scans show, the rest is
    // refused at the scan limit off the GUI thread, and the engine lets the picture go with the reason.
    void repeatedScansFailAfterTheFirstPreview()
    {
        CProcessEngine engine;
        CEngineListener listener(engine);
        // The open itself succeeds, because the first scans are enough for it. The refusal comes
        // later through fullImageLoadFailed, so a successful open is not the last word on a
        // progressive file.
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("repeated-scans.jpg")));
        QVERIFY(waitForIdle(engine));
        QVERIFY(listener.names.contains("fullImageLoadFailed"));
        // The picture is let go although it had already been shown, and lastFileProblem still
        // holds the reason afterwards.
        QVERIFY(!engine.isPictureLoaded());
        QCOMPARE(int(engine.lastFileProblem()), int(EFileProblem::Damaged));
        QVERIFY(!listener.offGuiThread);
    }

    void openDeliversCompletionThenPreviewsInOrder()
    {
        CProcessEngine engine;
        CEngineListener listener(engine);
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
        QVERIFY(waitForIdle(engine));
        // Comparing the whole list checks the order and also that nothing comes twice or in
        // addition. Completion leads, then the corrected picture's size and preview, and only then
        // those of the uncorrected one.
        QCOMPARE(listener.names,
                 (QStringList{"fileOpenCompleated(true)", "resultImageSizeChanged", "loResResultImageProcessed",
                              "transformOutParamsChanged", "initialImageSizeChanged", "loResInitialImageProcessed"}));
        QVERIFY(!listener.offGuiThread);
        QCOMPARE(listener.resultSize, QSize(1600, 1200));
        QCOMPARE(listener.initialPreview.size(), QSize(1600, 1200));
        QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(1600, 1200));
        QCOMPARE(engine.inputFormat(), QStringLiteral("JPG"));
        // Nothing has been corrected yet, so the pictures before and after correction have to look
        // alike.
        QCOMPARE(differingPixels(listener.initialPreview, listener.resultPreview), 0);
    }

    // The keystoning points are judged on the frame they lie on (the whole photograph): refused ones fail the
    // preview with an error, accepted ones are applied and their homography reported.
    void keystoningPointsJudgedOnTheirFrame_data()
    {
        // The points are shares of the picture's width and height, from 0 to 1, and name the
        // corners in the order the engine expects.
        QTest::addColumn<QVector<QPointF>>("points");
        QTest::addColumn<bool>("valid");
        // The first two corners coincide, so the four points span no quadrilateral.
        QTest::newRow("two corners on one spot") << QVector<QPointF>{{0.3, 0.3}, {0.3, 0.3}, {0.7, 0.7}, {0.7, 0.3}}
                                                 << false;
        QTest::newRow("small quad by the edge folding the far side")
            << QVector<QPointF>{{0.106, 0.429}, {0.083, 0.641}, {0.294, 0.613}, {0.318, 0.471}} << false;
        QTest::newRow("large quad over most of the picture")
            << QVector<QPointF>{{0.085, 0.286}, {0.155, 0.803}, {0.287, 0.882}, {0.354, 0.283}} << true;
    }
    void keystoningPointsJudgedOnTheirFrame()
    {
        QFETCH(QVector<QPointF>, points);
        QFETCH(bool, valid);
        CProcessEngine engine;
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
        QVERIFY(waitForIdle(engine));
        QStringList order;
        connect(&engine, &CProcessEngine::processingStarted, this, [&order] { order << "started"; });
        connect(&engine, &CProcessEngine::processingError, this, [&order](int code) { order << QString::number(code); });
        connect(&engine, &CProcessEngine::processingFinished, this, [&order] { order << "finished"; });
        connect(&engine, &CProcessEngine::loResResultImageProcessed, this, [&order] { order << "preview"; });
        Zyx::Dictionary parameters;
        parameters.SetValueForKey("KeystoningActive", Zyx::Value(true));
        parameters.SetValueForKey("KeystoningMode", Zyx::Value("Rectangle"));
        QVERIFY(engine.addCEDictionaryParameters(parameters));
        QVERIFY(waitForIdle(engine));
        // The mode is switched on and rendered first. Clearing the list afterwards leaves only the
        // signals caused by the points.
        order.clear();
        engine.setNormolizedKeystoningPointsOnOriginalImage(points);
        QVERIFY(waitForIdle(engine));
        if (valid) {
            // The last signal may still be under way when the engine is idle, so the comparison is
            // repeated until it holds or the time runs out.
            QTRY_COMPARE(order, (QStringList{"started", "preview", "finished"}));
            const Zyx::ValueArray forward =
                engine.getLastTransformOutParams().GetValueForKey("KeystoningUpdatedHomographyForward").AsValueArray();
            // The homography is a 3 x 3 matrix in nine numbers. Entries 6 and 7 are both zero in
            // the identity matrix, so a sum above zero rules out points that were accepted but had
            // no effect.
            QCOMPARE(forward.Count(), 9u);
            QVERIFY(qAbs(forward.GetValueAtIndex(6).AsDouble()) + qAbs(forward.GetValueAtIndex(7).AsDouble()) > 0);
        } else {
            // The "0" is the code that came with processingError. It stands in place of the
            // preview, and processingFinished still follows, so a refused render is closed like a
            // successful one.
            QTRY_COMPARE(order, (QStringList{"started", "0", "finished"}));
        }
    }

    void tilesAndLoupe()
    {
        CProcessEngine engine;
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
        QVERIFY(waitForIdle(engine));
        QSignalSpy tiles(&engine, SIGNAL(hiResResultImageProcessed(PixelDataPtr, QRect, QSize)));
        QSignalSpy loupes(&engine, SIGNAL(loupeInitialImageProcessed(PixelDataPtr, QRect)));
        QSignalSpy errors(&engine, SIGNAL(processingError(int)));

        // A tile reaching past the image edge comes with the requested rectangle and the clipped size; at
        // 100 % it is computed at full resolution.
        CZoomController::instance()->onZoomChanged(100);
        // The picture is 1600 x 1200, so of the 300 x 300 asked for, 1600 - 1500 = 100 columns and
        // 1200 - 1100 = 100 rows are left.
        const QRect pastEdge(1500, 1100, 300, 300);
        engine.processHiResImage(false, "A", QRect(0, 0, 10, 10));
        engine.processHiResImage(false, "A", pastEdge); // replaces the first request of view A
        engine.processLoupeRect(true, QRect(10, 20, 64, 48));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(tiles.count(), 1);
        // The signal carries the rectangle as it was asked for, which lets a view match the answer
        // to its request; the clipped size comes as a separate argument.
        QCOMPARE(tiles.first().at(1).toRect(), pastEdge);
        QCOMPARE(tiles.first().at(2).toSize(), QSize(100, 100));
        const PixelDataPtr tile = tiles.first().at(0).value<PixelDataPtr>();
        QCOMPARE(QSize(int(tile->GetWidth()), int(tile->GetHeight())), QSize(100, 100));
        QCOMPARE(loupes.count(), 1);
        const PixelDataPtr loupe = loupes.first().at(0).value<PixelDataPtr>();
        QCOMPARE(QSize(int(loupe->GetWidth()), int(loupe->GetHeight())), QSize(64, 48));

        // Moving the loupe reuses its target: the agent holds no more targets after many moves than after one.
        const int targetsAfterOneLoupe = engine.agentTargetCount();
        // Even steps ask for the picture before correction and odd ones for the corrected one, so
        // both kinds of loupe are moved five times.
        for (int x = 0; x < 10; ++x) {
            engine.processLoupeRect(x % 2 == 0, QRect(20 * x, 30, 64, 48));
            QVERIFY(waitForIdle(engine));
        }
        // The spy hears only the loupe of the uncorrected picture: the first one plus the even
        // steps 0, 2, 4, 6 and 8 make six.
        QCOMPARE(loupes.count(), 6);
        QCOMPARE(engine.agentTargetCount(), targetsAfterOneLoupe);

        // A loupe rectangle as high as the image is wide is refused.
        engine.processLoupeRect(true, QRect(0, 0, 10, 1600));
        // Checked without waiting: the refused request must never have entered the queue.
        QCOMPARE(engine.taskManager()->count(), 0);

        // A tile asked right after a crop change runs before the new preview (500 before 600): its output size
        // no longer matches the size last delivered, so it is not computed, and no error is reported for it.
        tiles.clear();
        // The crop keeps half of each side: 0.5 x 1600 = 800 and 0.5 x 1200 = 600, the size
        // expected once the new preview is done.
        Zyx::Dictionary crop;
        crop.SetValueForKey("CropActive", Zyx::Value(true));
        crop.SetValueForKey("CropAuto", Zyx::Value(false));
        Zyx::ValueArray rect;
        for (double v : {0.1, 0.1, 0.5, 0.5})
            rect.Append(Zyx::Value(v));
        crop.SetValueForKey("CropRect", Zyx::Value(rect));
        QVERIFY(engine.addCEDictionaryParameters(crop));
        // Must follow the crop change directly. With a wait in between, the new output size would
        // be known and the tile would be rendered.
        engine.processHiResImage(false, "A", QRect(0, 0, 200, 200));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(tiles.count(), 0);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(800, 600));

        // A loupe rectangle within the picture but past the cropped output was asked of the output before
        // the crop: no answer (cut at the edge, it would not fill its rectangle), and no error; one within the
        // output is answered.
        QSignalSpy afterLoupes(&engine, SIGNAL(loupeResultImageProcessed(PixelDataPtr, QRect)));
        // Reaches to 700 + 200 = 900 and 500 + 150 = 650, past the cropped 800 x 600 but well
        // within the 1600 x 1200 picture.
        engine.processLoupeRect(false, QRect(700, 500, 200, 150));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(afterLoupes.count(), 0);
        QCOMPARE(errors.count(), 0);
        // Ends at 700 and 550, inside 800 x 600, so it is answered at its full size.
        engine.processLoupeRect(false, QRect(500, 400, 200, 150));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(afterLoupes.count(), 1);
        const PixelDataPtr inside = afterLoupes.first().at(0).value<PixelDataPtr>();
        QCOMPARE(QSize(int(inside->GetWidth()), int(inside->GetHeight())), QSize(200, 150));
        // The zoom controller is one object shared by the tests, so the value set above would
        // otherwise carry over into the next one.
        CZoomController::instance()->onZoomChanged(24);
    }

    // A tile the scene already holds, asked for again by the same view with nothing changed since, is not
    // rendered again (no task is queued for it); any change of what it would show, another view or image, or
    // another rectangle asked for in between (whose tile would take its place), renders it.
    void aTileOnScreenIsRenderedAgainOnlyForAChange()
    {
        const QRect tileRect(100, 100, 400, 300);
        struct Row
        {
            // Names the row; the checks print it on failure, since these rows are not Qt Test's
            // own and would not be named otherwise.
            const char* change;
            std::function<void(CProcessEngine&)> act;
            // Says which picture the repeated request is for: the one before correction or the
            // corrected one. The first tile is always of the corrected one.
            bool isInitial;
            QString view;
            // The expected outcome: whether the repeated request puts a task in the queue and
            // brings exactly one tile.
            bool rendered;
            // The engine's work on the change ends before the request (false: the request comes at once).
            bool settled = true;
        };
        const auto nothing = [](CProcessEngine&) {};
        const std::vector<Row> rows{
            {"nothing", nothing, false, QStringLiteral("A"), false},
            {"another view", nothing, false, QStringLiteral("B"), true},
            {"the image before correction", nothing, true, QStringLiteral("A"), true},
            {"another rectangle asked for in between",
             [](CProcessEngine& engine) { engine.processHiResImage(false, QStringLiteral("A"), QRect(0, 0, 200, 200)); },
             false, QStringLiteral("A"), true, false},
            {"a correction", [](CProcessEngine& engine) { engine.onCEPropertyFloatChanged("KeystoningHorizon", 1.5f); },
             false, QStringLiteral("A"), true},
            {"the zoom's scale level", [](CProcessEngine&) { CZoomController::instance()->onZoomChanged(100); }, false,
             QStringLiteral("A"), true},
            {"a turn and back",
             [](CProcessEngine& engine) {
                 // The picture ends up as it started, yet the tile is rendered again: a change in
                 // between is enough, even when it has been undone.
                 engine.rotateImageFromCurrentState(RotationDirections::Left);
                 engine.rotateImageFromCurrentState(RotationDirections::Right);
             },
             false, QStringLiteral("A"), true},
            {"the picture opened again",
             [](CProcessEngine& engine) { QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg"))); }, false,
             QStringLiteral("A"), true},
        };
        for (const Row& row : rows) {
            // Set anew for every row, because one row changes the shared zoom to 100 and the next
            // has to start from the same level again.
            CZoomController::instance()->onZoomChanged(50);
            CProcessEngine engine;
            QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
            // Puts the tile on screen that the later request repeats. Waiting for it matters, as
            // only a delivered tile can be reused.
            engine.processHiResImage(false, QStringLiteral("A"), tileRect);
            QVERIFY(waitForIdle(engine));
            QSignalSpy results(&engine, SIGNAL(hiResResultImageProcessed(PixelDataPtr, QRect, QSize)));
            QSignalSpy initials(&engine, SIGNAL(hiResInitialImageProcessed(PixelDataPtr, QRect, QSize)));
            row.act(engine);
            if (row.settled)
                QVERIFY2(waitForIdle(engine), row.change);
            // The change may have brought tiles of its own; only those that answer the repeated
            // request below are to be counted.
            results.clear();
            initials.clear();
            engine.processHiResImage(row.isInitial, row.view, tileRect);
            // Read straight after the request, before the event loop runs: for a tile that is
            // reused the queue has to be empty already.
            QCOMPARE(engine.hasTasksForProcessing(), row.rendered);
            QVERIFY2(waitForIdle(engine), row.change);
            QSignalSpy& tiles = row.isInitial ? initials : results;
            QVERIFY2(tiles.count() == (row.rendered ? 1 : 0), row.change);
            if (row.rendered)
                QCOMPARE(tiles.first().at(1).toRect(), tileRect);
        }
        CZoomController::instance()->onZoomChanged(24);
    }

    // Opening again without a reset replaces the agent with every target it owned: nothing the engine keeps may
    // point into the old one (mapping, sizes, the histogram and new previews all run on the new image).
    void reopenWithoutResetUsesOnlyTheNewImage_data()
    {
        // Both ways of opening have to replace the old agent: by path and with an image loaded
        // beforehand.
        QTest::addColumn<bool>("byPath");
        QTest::newRow("openFile") << true;
        QTest::newRow("openImage") << false;
    }
    void reopenWithoutResetUsesOnlyTheNewImage()
    {
        QFETCH(bool, byPath);
        CProcessEngine engine;
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
        QVERIFY(waitForIdle(engine));
        // The histogram, the size and the mapping are asked for on the first picture, so that the
        // engine has used its old agent for each of them before it is replaced.
        QVERIFY(!engine.getHistogramData(false).GetValueForKey("HistogramData").AsDictionary().IsEmpty());
        engine.getSizeOfProcessedResultImage();
        engine.mapPoint(QPointF(10, 10), 0);

        if (byPath) {
            QVERIFY(engine.openFile(testImagePath("plain.jpg")));
        } else {
            Zyx::ImageStatus status;
            ZyxImagePtr image(new CZyxImageProxy(
                Zyx::LoadFullImage(testImagePath("plain.jpg").toStdString(), -1, imageLoadOptions(), &status), true,
                true, QString()));
            QVERIFY(engine.openImage(image));
        }
        // The new agent starts without targets. A count above zero would mean that something had
        // been carried over from the first picture.
        QCOMPARE(engine.agentTargetCount(), 0);
        // No correction is set on the new picture, so a point has to map onto itself.
        QCOMPARE(engine.mapPoint(QPointF(10, 10), 0), QPointF(10, 10));
        QVERIFY(!engine.getHistogramData(false).GetValueForKey("HistogramData").AsDictionary().IsEmpty());
        QSignalSpy results(&engine, SIGNAL(loResResultImageProcessed(PixelDataPtr, QSize)));
        engine.processLoResResultImage();
        QVERIFY(waitForIdle(engine));
        QCOMPARE(results.count(), 1);
        const PixelDataPtr preview = results.first().at(0).value<PixelDataPtr>();
        // Exactly the pixels of plain.jpg; a preview of the old 1600 x 1200 picture would have
        // 1,920,000 instead of 307,200.
        QCOMPARE(int(preview->GetWidth() * preview->GetHeight()), 640 * 480);
    }

    // Orientation 6 makes the picture open with one turn, so a turn to the left leads back to 0
    // and to the stored 640 x 480.
    void rotationFromCurrentState()
    {
        CProcessEngine engine;
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("rotated6.jpg")));
        QVERIFY(waitForIdle(engine));
        QSignalSpy rotated(&engine, SIGNAL(rotationProcessed(RotationDirections::RotationDirectionsEnum)));
        engine.rotateImageFromCurrentState(RotationDirections::Left);
        QCOMPARE(engine.getCurrentImageRotation(), 0);
        QCOMPARE(rotated.count(), 1);
        QCOMPARE(rotated.first().first().value<RotationDirections::RotationDirectionsEnum>(), RotationDirections::Left);
        // No turn is expressed by leaving the key out, not by a value of 0, so code that reads the
        // parameters has to allow for its absence.
        QVERIFY(!engine.getLastTransformInParams().GetValueForKey("OutputRotation").IsValid());
        engine.rotateImageFromInitialState(RotationDirections::None); // already there: nothing happens
        QCOMPARE(rotated.count(), 1);
        QVERIFY(waitForIdle(engine));
        QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(640, 480));
    }

    // The suffix alone decides, in either case of letters. A name with another suffix, or with
    // none, gets 0 just like a JPEG, so 0 does not prove that the file is one.
    void fileFormatFromName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        QTest::newRow(".TIF") << "a/b.TIF" << 1;
        QTest::newRow(".tiff") << "b.tiff" << 1;
        QTest::newRow(".NEF") << "c.NEF" << 7;
        QTest::newRow(".rw2") << "d.rw2" << 13;
        QTest::newRow(".jpeg") << "e.jpeg" << 0;
        QTest::newRow(".png") << "f.png" << 0;
        QTest::newRow("none") << "g" << 0;
    }
    void fileFormatFromName()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        CProcessEngine engine;
        QCOMPARE(engine.generateFileFormat(path), format);
    }

    void adoptingAnImage()
    {
        CProcessEngine engine;
        QSignalSpy completed(&engine, SIGNAL(fileOpenCompleated(bool)));
        // A null image is refused, but listeners still get exactly one completion signal, with
        // false, so nobody waits for an answer that never comes.
        QVERIFY(!engine.openImage(ZyxImagePtr()));
        QCOMPARE(completed.count(), 1);
        QVERIFY(!completed.first().first().toBool());

        Zyx::ImageStatus status;
        ZyxImagePtr image(new CZyxImageProxy(
            Zyx::LoadFullImage(testImagePath("sample.jpg").toStdString(), -1, imageLoadOptions(), &status), true, true,
            QString()));
        engine.resetBeforeOpen();
        QVERIFY(engine.openImage(image));
        QVERIFY(engine.isPictureLoaded());
        QCOMPARE(engine.getOriginalImageSize(), QSize(1600, 1200));
        QVERIFY(!engine.openImage(ZyxImagePtr())); // a refused image keeps the one in place
        QVERIFY(engine.isPictureLoaded());
        engine.processLoResResultImage();
        // The spy may be set up after the request, because the preview is delivered only while
        // waitForIdle runs the event loop.
        QSignalSpy results(&engine, SIGNAL(loResResultImageProcessed(PixelDataPtr, QSize)));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(results.count(), 1);
    }

    // Each side has to be at least 32 pixels: one side of 31 is enough for a refusal, however long
    // the other is, and 32 x 32 is just accepted.
    void sizeRule_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("opens");
        QTest::newRow("31x400") << QSize(31, 400) << false;
        QTest::newRow("400x31") << QSize(400, 31) << false;
        QTest::newRow("32x32") << QSize(32, 32) << true;
    }
    void sizeRule()
    {
        QFETCH(QSize, size);
        QFETCH(bool, opens);
        const QString path = testImagePath(QStringLiteral("size-%1x%2.jpg").arg(size.width()).arg(size.height()));
        QVERIFY(writeTestJpeg(path, size));
        CRecordingLogger* logger = CRecordingLogger::install();
        logger->clear();
        CProcessEngine engine;
        engine.resetBeforeOpen();
        QSignalSpy completed(&engine, SIGNAL(fileOpenCompleated(bool)));
        QCOMPARE(engine.openFile(path), opens);
        // No event loop has run since the call, so the completion signal is sent from within
        // openFile, for a refusal as well as for a success.
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().first().toBool(), opens);
        QCOMPARE(engine.isPictureLoaded(), opens);
        // The message has to appear exactly when the file is refused, which ties the refusal to
        // the size rather than to another failure.
        QCOMPARE(logger->contains("Trying to open a file with the size less than 32 pixels"), !opens);
    }

    void fileSupport_data()
    {
        QTest::addColumn<QString>("name");
        // Empty for files that initTestCase wrote, or that are meant to be missing; otherwise the
        // picture to copy under the new name.
        QTest::addColumn<QString>("copyOf");
        QTest::addColumn<bool>("supported");
        QTest::newRow("jpg") << "sample.jpg" << QString() << true;
        QTest::newRow("upper-case TIFF") << "copy.TIFF" << "source.tif" << true;
        QTest::newRow("jpeg suffix") << "copy.JPeG" << "sample.jpg" << true;
        // The content is a proper TIFF that passes under the name copy.TIFF, so here the suffix
        // alone leads to the refusal. The grey and corrupt rows show the reverse: a good suffix
        // does not make up for the content.
        QTest::newRow("other suffix") << "copy.tifx" << "source.tif" << false;
        QTest::newRow("no suffix") << "copy" << "sample.jpg" << false;
        QTest::newRow("grey") << "grey.jpg" << QString() << false;
        QTest::newRow("corrupt") << "corrupt.jpg" << QString() << false;
        QTest::newRow("missing") << "missing.jpg" << QString() << false;
    }
    void fileSupport()
    {
        QFETCH(QString, name);
        QFETCH(QString, copyOf);
        QFETCH(bool, supported);
        const QString path = testImagePath(name);
        // QFile::copy does not overwrite and returns false if the target exists, so a copy left by
        // an earlier run is used as it is.
        if (!copyOf.isEmpty() && !QFile::exists(path))
            QVERIFY(QFile::copy(testImagePath(copyOf), path));
        QCOMPARE(IProcessEngine::isFileSupported(path), supported);
    }

    void exifOrientationSixTurnsOneQuarter()
    {
        CProcessEngine engine;
        CEngineListener listener(engine);
        QSignalSpy rotated(&engine, SIGNAL(rotationProcessed(RotationDirections::RotationDirectionsEnum)));
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("rotated6.jpg")));
        // Checked before any waiting: the turn from the Exif orientation is already set when the
        // open returns, and rotationProcessed has been sent once.
        QCOMPARE(engine.getCurrentImageRotation(), 1);
        QCOMPARE(rotated.count(), 1);
        QVERIFY(waitForIdle(engine));
        QVERIFY(listener.names.contains("rotationCompleated(true)"));
        // A quarter turn swaps the sides of the stored 640 x 480, in the preview before correction
        // as well as in the corrected one.
        QCOMPARE(listener.resultSize, QSize(480, 640));
        QCOMPARE(listener.initialSize, QSize(480, 640));
        QCOMPARE(engine.getLastTransformInParams().GetValueForKey("OutputRotation").AsInt(), 1);
        // Each preview is rendered once, as for a picture that needs no turn.
        QCOMPARE(listener.results, 1);
        QCOMPARE(listener.initials, 1);
    }

    void corruptFileFailsAndEngineStaysUsable()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        logger->clear();
        CProcessEngine engine;
        CEngineListener listener(engine);
        QVERIFY(!openAsMainWindowDoes(engine, testImagePath("corrupt.jpg")));
        // The failed completion has to be the only signal: no size and no preview may follow it.
        QCOMPARE(listener.names, QStringList{"fileOpenCompleated(false)"});
        QVERIFY(logger->contains("Error: processing failed: "));
        QVERIFY(!engine.isPictureLoaded());

        // The same engine is used on purpose: a failed open must leave nothing behind that hinders
        // the next one.
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
        QVERIFY(waitForIdle(engine));
        QVERIFY(listener.names.contains("loResResultImageProcessed"));
        QVERIFY(listener.names.contains("loResInitialImageProcessed"));
    }

    void perspectiveChangeCorrectsResultPreview()
    {
        CProcessEngine engine;
        CEngineListener listener(engine);
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
        QVERIFY(waitForIdle(engine));
        // Opening has already brought a result preview, so the correction is measured against this
        // count.
        const int resultsBefore = listener.results;

        // As the keystoning module sends a rectangle correction: the dictionary first, then the points.
        Zyx::Dictionary parameters;
        parameters.SetValueForKey("KeystoningActive", Zyx::Value(true));
        parameters.SetValueForKey("OutputImageMaxSize", Zyx::Value(300.0));
        parameters.SetValueForKey("KeystoningKeepCenter", Zyx::Value(true));
        parameters.SetValueForKey("KeystoningScale", Zyx::Value(100));
        parameters.SetValueForKey("KeystoningMode", Zyx::Value("Rectangle"));
        // The identity matrix stands for no earlier correction, so the points are taken on the
        // picture as it is.
        Zyx::ValueArray identity;
        for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0})
            identity.Append(Zyx::Value(v));
        parameters.SetValueForKey("KeystoningPreviousHomographyBackward", Zyx::Value(identity));
        QVERIFY(engine.addCEDictionaryParameters(parameters));
        // The building's corners, which the photograph shows converging: left top, left bottom, right bottom,
        // right top.
        const zyxsamplegen::FacadeOptions facade;
        const cv::Size size(facade.width, facade.height);
        const cv::Rect building = zyxsamplegen::facadeBuildingRect(facade);
        QVector<QPointF> points;
        for (const cv::Point2d corner : {cv::Point2d(building.x, building.y), cv::Point2d(building.x, building.br().y),
                                         cv::Point2d(building.br().x, building.br().y),
                                         cv::Point2d(building.br().x, building.y)}) {
            // The rectangle gives the corners before the convergence; keystonePoint moves each to
            // where the photograph shows it. Dividing by the size then gives the shares from 0 to
            // 1 that the engine takes.
            const cv::Point2d seen = zyxsamplegen::keystonePoint(corner, size, 0.8);
            points.append(QPointF(seen.x / size.width, seen.y / size.height));
        }
        engine.setNormolizedKeystoningPointsOnOriginalImage(points);

        QVERIFY(waitForIdle(engine));
        // The dictionary and the points are two changes, yet exactly one more preview comes,
        // because they are made without waiting in between.
        QCOMPARE(listener.results, resultsBefore + 1);
        QVERIFY(!listener.names.contains("processingError"));
        // The corrected preview may have another size, and differingPixels would then count every
        // pixel, so it is scaled to the size of the first. More than a twentieth has to differ: of
        // 1600 x 1200 pixels that is over 96,000.
        QVERIFY(differingPixels(listener.initialPreview, listener.resultPreview.scaled(listener.initialPreview.size()))
                > listener.initialPreview.width() * listener.initialPreview.height() / 20);
        const Zyx::Value forward = engine.getLastTransformOutParams().GetValueForKey("KeystoningUpdatedHomographyForward");
        QVERIFY(forward.IsArray());
        QCOMPARE(forward.AsValueArray().Count(), 9u);
    }
};

// The class is defined in this source file alone, so this function is how other code gets at the
// test. The object has no parent, so the caller has to delete it.
QObject* createEngineOpenAndPreviewsTest()
{
    return new TestEngineOpenAndPreviews;
}

#include "tst_engineOpenAndPreviews.moc"
