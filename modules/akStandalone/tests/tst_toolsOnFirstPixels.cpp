// Tools used while an opened picture still shows its first, coarse pixels: a portrait turned by its EXIF
// orientation, stored as a progressive JPEG, is corrected through the main window before its full pixels
// are in, and the saved file is the one the same steps give once they are in. The engine holds the
// decoded full pixels back until the steps are done, so that they always come before them.

#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "mainWindow.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/settings.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// The portrait as it shows: two dark lines across it, tilted by kRoll degrees (rising to the right).
constexpr int kWidth = 1200, kHeight = 1800;
constexpr double kRoll = 3.0;
constexpr double kLines[] = {600, 1200};

CMainWindow* g_window = nullptr;

CProcessEngine* engine()
{
    return dynamic_cast<CProcessEngine*>(getProcessEngine());
}

// The point of the line through (kWidth / 2, y) at x, on the picture as it shows.
QPointF onLine(double y, double x)
{
    return QPointF(x, y - std::tan(kRoll * M_PI / 180) * (x - kWidth / 2.0));
}

bool writePortrait(const QString& path)
{
    cv::Mat shown(kHeight, kWidth, CV_8UC3, cv::Scalar(235, 235, 235));
    for (double y : kLines) {
        const QPointF a = onLine(y, -100), b = onLine(y, kWidth + 100);
        cv::line(shown, cv::Point(int(a.x()), int(a.y())), cv::Point(int(b.x()), int(b.y())), cv::Scalar(20, 20, 20), 7,
                 cv::LINE_AA);
    }
    // Orientation 6: the stored pixels are turned a quarter to the left; a viewer turns them back.
    cv::Mat stored;
    cv::rotate(shown, stored, cv::ROTATE_90_COUNTERCLOCKWISE);
    zyxsamplegen::ExifFields exif;
    exif.orientation = 6;
    std::string error;
    return zyxsamplegen::writeJpegWithExif(path.toStdString(), stored, exif, 92, &error, true);
}

// The tilt in degrees of the longest dark line in a saved picture (shown as a viewer shows it).
double lineTilt(const cv::Mat& picture)
{
    cv::Mat gray, dark, labels, stats, centroids;
    cv::cvtColor(picture, gray, cv::COLOR_BGR2GRAY);
    cv::threshold(gray, dark, 100, 255, cv::THRESH_BINARY_INV);
    const int count = cv::connectedComponentsWithStats(dark, labels, stats, centroids);
    int longest = 0;
    for (int i = 1; i < count; ++i) {
        if (longest == 0 || stats.at<int>(i, cv::CC_STAT_WIDTH) > stats.at<int>(longest, cv::CC_STAT_WIDTH))
            longest = i;
    }
    if (longest == 0)
        return NAN;
    std::vector<cv::Point> points;
    cv::findNonZero(labels == longest, points);
    cv::Vec4f line;
    cv::fitLine(points, line, cv::DIST_L2, 0, 0.01, 0.01);
    const double angle = std::atan2(double(line[1]), double(line[0])) * 180 / M_PI;
    return angle > 90 ? angle - 180 : angle < -90 ? angle + 180 : angle;
}

bool waitUntil(const std::function<bool()>& condition, int ms = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The engine has nothing it can do now (work that needs held full pixels waits for them) and the window
// has given its controls back.
bool settle()
{
    for (int round = 0; round < 2; ++round) {
        QTest::qWait(300);
        const bool quiet = waitUntil([] {
            const Ui_MainWindow& form = g_window->form();
            return !engine()->isProcessingActive() && engine()->armedProcessingWait() < 0
                && form.toolBar->isEnabled() && form.settingsWidget->isEnabled();
        });
        if (!quiet)
            return false;
    }
    return true;
}

void clickButton(const char* palette, const char* name)
{
    QWidget* parent = g_window->findChild<QWidget*>(QLatin1String(palette));
    QVERIFY2(parent, palette);
    auto* button = parent->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The handles a row's tool is laid on, in the picture as it shows.
enum Tool { Horizon, PerspectiveEdges, Crop };

struct Handle
{
    const char* name;
    QPointF position;
};

QVector<Handle> handles(Tool tool)
{
    switch (tool) {
    case Horizon:
        return {{"BeforeHorizonLeftTop", onLine(kLines[0], 150)}, {"BeforeHorizonRightTop", onLine(kLines[0], 1050)}};
    case PerspectiveEdges:
        return {{"BeforeKeystoningLeftTop", onLine(kLines[0], 150)},
                {"BeforeKeystoningRightTop", onLine(kLines[0], 1050)},
                {"BeforeKeystoningLeftBottom", onLine(kLines[1], 150)},
                {"BeforeKeystoningRightBottom", onLine(kLines[1], 1050)}};
    case Crop:
        return {{"CropLeftTop", QPointF(100, 250)}, {"CropRightBottom", QPointF(1000, 1500)}};
    }
    return {};
}

} // namespace

class TestToolsOnFirstPixels : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_portrait;

    // Opens the portrait, lays the tool's handles, applies it and saves the picture as JPEG. With
    // early, the full pixels are held back until the handles are laid (and, with applyEarly, the tool
    // applied); otherwise everything waits for them.
    void correctAndSave(Tool tool, bool early, bool applyEarly, const QString& saved)
    {
        CProcessEngine* e = engine();
        QVERIFY(e);
        e->holdFullImage(early);
        auto release = qScopeGuard([e] { e->holdFullImage(false); });
        ZYX_zox2::CNativeDialogs::getInstance()->setOpenFileName(m_portrait);
        g_window->form().action_Open->trigger();
        QVERIFY(waitUntil([e] { return e->isPictureLoaded(); }));
        if (early)
            QVERIFY(waitUntil([e] { return e->openStage() == COpenStage::FullArrived; }));
        QVERIFY(settle());
        QCOMPARE(e->openStage(), early ? COpenStage::FullArrived : COpenStage::Full);

        g_window->form().actionViewDouble->trigger();
        QVERIFY(settle());
        switch (tool) {
        case Horizon: clickButton("HorizonSettings", "horizonHTool"); break;
        case PerspectiveEdges: clickButton("KeystoningSettings", "horizontalTool"); break;
        case Crop: clickButton("CropSettings", "cropTool"); break;
        }
        QVERIFY(settle());
        for (const Handle& handle : handles(tool)) {
            QVERIFY2(g_window->movePoint(QLatin1String(handle.name), qRound(handle.position.x()),
                                         qRound(handle.position.y())),
                     handle.name);
            QVERIFY(settle());
        }
        auto apply = [] {
            QWidget* pane = g_window->form().correctionToolPane;
            auto* button = pane->findChild<QPushButton*>(QStringLiteral("applyButton"));
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(waitUntil([pane] { return !pane->isVisible(); }));
            QVERIFY(settle());
        };
        if (applyEarly)
            apply();
        QCOMPARE(e->openStage(), early ? COpenStage::FullArrived : COpenStage::Full);
        release.dismiss();
        e->holdFullImage(false);
        QVERIFY(waitUntil([e] { return e->openStage() == COpenStage::Full && !e->hasTasksForProcessing(); }));
        QVERIFY(settle());
        if (!applyEarly)
            apply();

        // Save As, its options dialog answered with OK.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() != QLatin1String("FileSaveDialog") || !widget->isVisible())
                    continue;
                for (QPushButton* button : widget->findChildren<QPushButton*>()) {
                    if (button->text() == QLatin1String("Ok"))
                        QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        answer.start(20);
        ZYX_zox2::CNativeDialogs::getInstance()->setSaveFileName(saved);
        g_window->form().actionSave_As->trigger();
        QVERIFY(waitUntil([&saved] { return QFile::exists(saved); }));
        QVERIFY(settle());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        m_portrait = m_dir.filePath(QStringLiteral("portrait-progressive.jpg"));
        QVERIFY(writePortrait(m_portrait));
        g_window = qobject_cast<CMainWindow*>(static_cast<CApplication*>(qApp)->mainWindow());
        QVERIFY(g_window);
        QVERIFY(QTest::qWaitForWindowExposed(g_window));
    }

    // The saved picture has the size and its lines the tilt that the same steps give once the full
    // pixels are in.
    void savedAsWhenDoneOnTheFullPixels_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("applyEarly");
        QTest::addColumn<bool>("levels");
        QTest::newRow("horizon, applied on the first pixels") << int(Horizon) << true << true;
        QTest::newRow("horizon, applied on the full pixels") << int(Horizon) << false << true;
        QTest::newRow("perspective edges, applied on the first pixels") << int(PerspectiveEdges) << true << true;
        QTest::newRow("perspective edges, applied on the full pixels") << int(PerspectiveEdges) << false << true;
        QTest::newRow("crop, applied on the first pixels") << int(Crop) << true << false;
        QTest::newRow("crop, applied on the full pixels") << int(Crop) << false << false;
    }

    void savedAsWhenDoneOnTheFullPixels()
    {
        QFETCH(int, tool);
        QFETCH(bool, applyEarly);
        QFETCH(bool, levels);
        const QString reference = m_dir.filePath(QStringLiteral("%1-reference.jpg").arg(QTest::currentDataTag()));
        const QString early = m_dir.filePath(QStringLiteral("%1-early.jpg").arg(QTest::currentDataTag()));
        correctAndSave(Tool(tool), false, false, reference);
        correctAndSave(Tool(tool), true, applyEarly, early);

        const cv::Mat wanted = cv::imread(reference.toStdString(), cv::IMREAD_COLOR);
        const cv::Mat made = cv::imread(early.toStdString(), cv::IMREAD_COLOR);
        QVERIFY(!wanted.empty() && !made.empty());
        const double wantedTilt = lineTilt(wanted), madeTilt = lineTilt(made);
        const QString figures = QStringLiteral("saved %1 x %2, line %3 degrees; wanted %4 x %5, line %6 degrees")
                                    .arg(made.cols).arg(made.rows).arg(madeTilt, 0, 'f', 3)
                                    .arg(wanted.cols).arg(wanted.rows).arg(wantedTilt, 0, 'f', 3);
        QVERIFY2(made.size() == wanted.size(), qPrintable(figures));
        QVERIFY2(std::abs(madeTilt - wantedTilt) <= 0.1, qPrintable(figures));
        // The steps themselves do what they are for: a portrait whose lines come out level, or a crop.
        QVERIFY2(wanted.cols < wanted.rows, qPrintable(figures));
        if (levels)
            QVERIFY2(std::abs(wantedTilt) <= 0.1, qPrintable(figures));
        else
            QVERIFY2(std::abs(std::abs(wantedTilt) - kRoll) <= 0.1, qPrintable(figures));
        qInfo("%s", qPrintable(figures));
    }
};

int main(int argc, char** argv)
{
    int appArgc = 1;
    CApplication application(appArgc, argv);
    ZYX_zox2::setStatisticSent(false);
    CZoh25ApplicationCrashWatcher crashWatcher;
    if (application.initialize(&crashWatcher) != CBaseApplication::eInitReady)
        return 1;
    TestToolsOnFirstPixels test;
    const int result = QTest::qExec(&test, argc, argv);
    if (auto* window = qobject_cast<CBaseMainWindow*>(application.mainWindow()))
        window->setPictureChanged(false);
    return result;
}

#include "tst_toolsOnFirstPixels.moc"
