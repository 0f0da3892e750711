#include "CEutils.h"
#include "CProcessEngine.h"
#include "testSupport.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "zyxsamplegen/sampleImages.h"

#include <QFile>
#include <QThread>
#include <QtTest>

namespace {

// Stands in for the views and the main window: records, in order, which engine signals reached the GUI
// thread, and keeps copies of the previews.
class CEngineListener : public QObject
{
    Q_OBJECT
public:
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
            initialPreview = pixelDataToQImage(pixels).copy();
            initialSize = size;
        });
        connect(&engine, &CProcessEngine::loResResultImageProcessed, this, [this](PixelDataPtr pixels, QSize size) {
            record("loResResultImageProcessed");
            resultPreview = pixelDataToQImage(pixels).copy();
            resultSize = size;
            ++results;
        });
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

    QStringList names;
    bool offGuiThread = false;
    QImage initialPreview;
    QImage resultPreview;
    QSize initialSize;
    QSize resultSize;
    int results = 0;
};

// The main window's open flow: reset, wait for the completion, then ask for the first previews.
bool openAsMainWindowDoes(CProcessEngine& engine, const QString& path)
{
    engine.resetBeforeOpen();
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(&engine, SIGNAL(fileOpenCompleated(bool)), nullptr);
    engine.openFile(path);
    waiter.startWaiting();
    if (!waiter.isOperationSuccess())
        return false;
    engine.processLoResInitialImage();
    engine.processLoResResultImage();
    return true;
}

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
    void initTestCase()
    {
        QVERIFY(writeSamplePhotograph(testImagePath("sample.jpg")));
        QVERIFY(writeTestJpeg(testImagePath("rotated6.jpg"), QSize(640, 480), 6));
        QFile corrupt(testImagePath("corrupt.jpg"));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write(QByteArray("\xFF\xD8\xFF\xE0 this is no picture at all", 30));
        corrupt.close();
    }

    void openDeliversCompletionThenPreviewsInOrder()
    {
        CProcessEngine engine;
        CEngineListener listener(engine);
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("sample.jpg")));
        QVERIFY(waitForIdle(engine));
        QCOMPARE(listener.names,
                 (QStringList{"fileOpenCompleated(true)", "resultImageSizeChanged", "loResResultImageProcessed",
                              "transformOutParamsChanged", "initialImageSizeChanged", "loResInitialImageProcessed"}));
        QVERIFY(!listener.offGuiThread);
        QCOMPARE(listener.resultSize, QSize(1600, 1200));
        QCOMPARE(listener.initialPreview.size(), QSize(1600, 1200));
        QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(1600, 1200));
        QCOMPARE(engine.inputFormat(), QStringLiteral("JPG"));
        QCOMPARE(differingPixels(listener.initialPreview, listener.resultPreview), 0);
    }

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
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().first().toBool(), opens);
        QCOMPARE(engine.isPictureLoaded(), opens);
        QCOMPARE(logger->contains("Trying to open a file with the size less than 32 pixels"), !opens);
    }

    void exifOrientationSixTurnsOneQuarter()
    {
        CProcessEngine engine;
        CEngineListener listener(engine);
        QSignalSpy rotated(&engine, SIGNAL(rotationProcessed(RotationDirections::RotationDirectionsEnum)));
        QVERIFY(openAsMainWindowDoes(engine, testImagePath("rotated6.jpg")));
        QCOMPARE(engine.getCurrentImageRotation(), 1);
        QCOMPARE(rotated.count(), 1);
        QVERIFY(waitForIdle(engine));
        QVERIFY(listener.names.contains("rotationCompleated(true)"));
        QCOMPARE(listener.resultSize, QSize(480, 640));
        QCOMPARE(listener.initialSize, QSize(480, 640));
        QCOMPARE(engine.getLastTransformInParams().GetValueForKey("OutputRotation").AsInt(), 1);
    }

    void corruptFileFailsAndEngineStaysUsable()
    {
        CRecordingLogger* logger = CRecordingLogger::install();
        logger->clear();
        CProcessEngine engine;
        CEngineListener listener(engine);
        QVERIFY(!openAsMainWindowDoes(engine, testImagePath("corrupt.jpg")));
        QCOMPARE(listener.names, QStringList{"fileOpenCompleated(false)"});
        QVERIFY(logger->contains("Error: processing failed: "));
        QVERIFY(!engine.isPictureLoaded());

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
        const int resultsBefore = listener.results;

        // As the keystoning module sends a rectangle correction: the dictionary first, then the points.
        Zyx::Dictionary parameters;
        parameters.SetValueForKey("KeystoningActive", Zyx::Value(true));
        parameters.SetValueForKey("OutputImageMaxSize", Zyx::Value(300.0));
        parameters.SetValueForKey("KeystoningKeepCenter", Zyx::Value(true));
        parameters.SetValueForKey("KeystoningScale", Zyx::Value(100));
        parameters.SetValueForKey("KeystoningMode", Zyx::Value("Rectangle"));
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
            const cv::Point2d seen = zyxsamplegen::keystonePoint(corner, size, 0.8);
            points.append(QPointF(seen.x / size.width, seen.y / size.height));
        }
        engine.setNormolizedKeystoningPointsOnOriginalImage(points);

        QVERIFY(waitForIdle(engine));
        QCOMPARE(listener.results, resultsBefore + 1);
        QVERIFY(!listener.names.contains("processingError"));
        QVERIFY(differingPixels(listener.initialPreview, listener.resultPreview.scaled(listener.initialPreview.size()))
                > listener.initialPreview.width() * listener.initialPreview.height() / 20);
        const Zyx::Value forward = engine.getLastTransformOutParams().GetValueForKey("KeystoningUpdatedHomographyForward");
        QVERIFY(forward.IsArray());
        QCOMPARE(forward.AsValueArray().Count(), 9u);
    }
};

QObject* createEngineOpenAndPreviewsTest()
{
    return new TestEngineOpenAndPreviews;
}

#include "tst_engineOpenAndPreviews.moc"
