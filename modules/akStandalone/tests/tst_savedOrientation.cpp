// A photograph stored with each of the eight EXIF orientations, JPEG and TIFF, opened in the main window,
// turned right or left as it came, and saved as a copy: the copy stands as the photograph stood, its
// pixels in place of the orientation, which it no longer carries. Each corner of the stored picture has a
// colour of its own, so a turn where a mirror was due shows as a wrong corner.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "IProcessEngine.h"
#include "mainWindow.h"

#include <ZyxFramework/ZyxFramework.h>

#include <opencv2/imgcodecs.hpp>

#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <memory>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// The stored picture's corners by letter: a top left, b top right, c bottom right, d bottom left (as
// OpenCV's BGR).
const std::array<cv::Vec3b, 4> kCorners = {cv::Vec3b(0, 0, 255), cv::Vec3b(0, 255, 0), cv::Vec3b(255, 255, 255),
                                           cv::Vec3b(255, 0, 0)};

// The stored picture in quadrants of its corners' colours, with the orientation in its EXIF.
bool writeOrientedPicture(const QString& path, int orientation)
{
    std::unique_ptr<Zyx::PixelData, Zyx::ObjectReleaser> pixels(
        Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, kWidth, kHeight));
    if (!pixels)
        return false;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = static_cast<unsigned char*>(pixels->Buffer(0)) + size_t(y) * pixels->GetRowBytes();
        for (int x = 0; x < kWidth; ++x) {
            const bool right = x >= kWidth / 2;
            const bool bottom = y >= kHeight / 2;
            const cv::Vec3b bgr = kCorners[bottom ? (right ? 2 : 3) : (right ? 1 : 0)];
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = bgr[2 - c];
        }
    }
    std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> image(Zyx::CreateImageFromPixelData(pixels.get()));
    if (!image)
        return false;
    image->GetExif()->SetValue(Zyx::Exif::kMetaDataOrientationKey, Zyx::Value(orientation));
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(98));
    Zyx::ImageStatus status;
    return image->Save(path.toUtf8().toStdString(), -1, options, &status);
}

int storedOrientation(const QString& path)
{
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    Zyx::ImageStatus status;
    std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> info(
        Zyx::LoadInfoImage(path.toUtf8().toStdString(), -1, options, &status));
    return info ? info->GetExif()->GetValue(Zyx::Exif::kMetaDataOrientationKey).AsInt() : -1;
}

// Which stored corner a corner of a picture is, as a colour's letter.
QString cornerLetters(const cv::Mat& picture)
{
    const int inset = 4;
    const cv::Point at[] = {{inset, inset},
                            {picture.cols - 1 - inset, inset},
                            {picture.cols - 1 - inset, picture.rows - 1 - inset},
                            {inset, picture.rows - 1 - inset}};
    QString letters;
    for (const cv::Point& point : at) {
        const cv::Vec3b seen = picture.at<cv::Vec3b>(point);
        QChar letter('?');
        for (int i = 0; i < 4; ++i) {
            if (cv::norm(cv::Vec3i(seen) - cv::Vec3i(kCorners[size_t(i)])) < 60)
                letter = QChar('a' + i);
        }
        letters += letter;
    }
    return letters;
}

} // namespace

class TestSavedOrientation : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }
    void init() { CDocumentWindowCase::init(); }

    // The corners as the EXIF standard places the stored picture's first row and column for each
    // orientation, clockwise from the top left: 2 is a mirror, 4 a mirror top to bottom, 5 the transpose, 7
    // the transverse; 6 and 8 stand on their side.
    void aSavedCopyStandsAsThePhotographStood_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("turn");       // 1 right, -1 left, 0 none
        QTest::addColumn<QString>("corners"); // of the saved copy, clockwise from its top left
        const char* const stood[] = {"abcd", "badc", "cdab", "dcba", "adcb", "dabc", "cbad", "bcda"};
        for (const char* const kind : {"jpg", "tif"}) {
            for (int orientation = 1; orientation <= 8; ++orientation) {
                const QString corners = QLatin1String(stood[orientation - 1]);
                // A right turn brings the left side to the top: the bottom-left corner to the top left.
                const QString right = corners.right(1) + corners.left(3);
                const QString left = corners.mid(1) + corners.left(1);
                QTest::addRow("%s %d", kind, orientation) << QString::fromLatin1(kind) << orientation << 0 << corners;
                QTest::addRow("%s %d, turned right", kind, orientation) << QString::fromLatin1(kind) << orientation << 1 << right;
                QTest::addRow("%s %d, turned left", kind, orientation) << QString::fromLatin1(kind) << orientation << -1 << left;
            }
        }
    }

    void aSavedCopyStandsAsThePhotographStood()
    {
        QFETCH(QString, kind);
        QFETCH(int, orientation);
        QFETCH(int, turn);
        QFETCH(QString, corners);
        const QString folder = folderFor(QStringLiteral("orientation-%1-%2-%3").arg(kind).arg(orientation).arg(turn + 1));
        const QString picture = folder + QStringLiteral("/photo.") + kind;
        const QString copy = folder + QStringLiteral("/copy.") + kind;
        QVERIFY(writeOrientedPicture(picture, orientation));
        QCOMPARE(storedOrientation(picture), orientation);

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(picture, answers));
        QVERIFY(engine()->isPictureLoaded());
        if (turn != 0) {
            QAction* action = turn > 0 ? mainWindow()->form().actionRotate_Right : mainWindow()->form().actionRotate_Left;
            QVERIFY(clickMenuEntry(mainWindow()->form().menu_Edit, action));
            QVERIFY(waitUntil([&] { return mainWindow()->isPictureChanged(); }));
        }
        QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
        answers.plan(CDialogAnswerer::typePath(copy));
        answers.plan(CDialogAnswerer::acceptOptions());
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && !saved.isEmpty(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(discardPicture(answers));

        const cv::Mat written = cv::imread(copy.toStdString(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
        QVERIFY(!written.empty());
        const bool sideways = (orientation >= 5) != (turn != 0);
        QCOMPARE(QSize(written.cols, written.rows), sideways ? QSize(kHeight, kWidth) : QSize(kWidth, kHeight));
        QCOMPARE(cornerLetters(written), corners);
        // The pixels stand as shown: no orientation is left to turn or mirror them again.
        QVERIFY(storedOrientation(copy) == 0 || storedOrientation(copy) == 1);
    }
};

ZYX_WINDOW_TEST_MAIN(TestSavedOrientation)

#include "tst_savedOrientation.moc"
