// Tools used while an opened picture still shows its first, coarse pixels: a portrait turned by its EXIF
// orientation, stored as a progressive JPEG, is corrected through the main window with the mouse before
// its full pixels are in, and the saved file is the one the same steps give once they are in. The
// engine holds the decoded full pixels back until the steps are done, so that they always come before.
// A photographer's steps started as soon as the first preview offers the palettes, while the engine
// still works on the picture, give the same photograph as the same steps taken once the window is idle.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "BaseGraphicsView.h"
#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "mainWindow.h"
#include "viewInput.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QAbstractButton>
#include <QLineEdit>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The portrait as it shows: two dark lines across it, tilted by kRoll degrees (rising to the right).
constexpr int kWidth = 1200, kHeight = 1800;
constexpr double kRoll = 3.0;
constexpr double kLines[] = {600, 1200};

CProcessEngine* fullEngine()
{
    return dynamic_cast<CProcessEngine*>(engine());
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

enum Tool { Horizon, PerspectiveEdges, Crop };

// A handle of a row's tool and where the user drags it, in the picture as it shows; the horizon's and
// the perspective's lie on the picture before correction, the crop's on the picture after it. The single
// view shows the horizon's and the perspective's handles on the picture after correction, which is the
// one before it until the tool is applied.
struct Handle
{
    QByteArray name;
    QPointF target;
};

QVector<Handle> handles(Tool tool, bool singleView)
{
    const auto side = [singleView](const char* name) { return QByteArray(singleView ? "After" : "Before") + name; };
    switch (tool) {
    case Horizon:
        return {{side("HorizonLeftTop"), onLine(kLines[0], 150)}, {side("HorizonRightTop"), onLine(kLines[0], 1050)}};
    case PerspectiveEdges:
        return {{side("KeystoningLeftTop"), onLine(kLines[0], 150)},
                {side("KeystoningRightTop"), onLine(kLines[0], 1050)},
                {side("KeystoningLeftBottom"), onLine(kLines[1], 150)},
                {side("KeystoningRightBottom"), onLine(kLines[1], 1050)}};
    case Crop:
        return {{"CropLeftTop", QPointF(100, 250)}, {"CropRightBottom", QPointF(1000, 1500)}};
    }
    return {};
}

// The tool's button in its palette.
QAbstractButton* toolButton(Tool tool)
{
    const char* palette = tool == Horizon ? "HorizonSettings" : tool == PerspectiveEdges ? "KeystoningSettings" : "CropSettings";
    const char* name = tool == Horizon ? "horizonHTool" : tool == PerspectiveEdges ? "horizontalTool" : "cropTool";
    QWidget* parent = mainWindow()->findChild<QWidget*>(QLatin1String(palette));
    return parent ? parent->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

// The handle of that name among the items the view shows.
QGraphicsItem* handleIn(QGraphicsView* view, const QString& name)
{
    for (QGraphicsItem* item : view->scene()->items()) {
        // The crop's handles are objects beside items.
        auto* object = dynamic_cast<QObject*>(item);
        if (object && object->objectName() == name && item->isVisible())
            return item;
    }
    return nullptr;
}

// When, against the full pixels' arrival, the user lays the tool's handles and applies it.
enum Moment {
    AllOnFirstPixels,     // handles laid and the tool applied on the coarse pixels
    AppliedOnFullPixels,  // handles laid on the coarse pixels, the tool applied on the full ones
    LastHandleAsFullCome, // the last handle dragged as the full pixels take the coarse ones' place
};

// Drags the visible handle of that name to its place on the view, with the mouse; false when the view
// shows no such handle.
bool dragHandle(QGraphicsView* view, const Handle& handle)
{
    QGraphicsItem* item = handleIn(view, QString::fromLatin1(handle.name));
    if (!item)
        return false;
    // Taken where it shows, and moved by what lies between the handle and its place.
    const QPointF grip = item->sceneBoundingRect().center();
    const QPointF drop = grip + (handle.target - item->pos());
    note(QStringLiteral("drag %1 to %2, %3").arg(QString::fromLatin1(handle.name)).arg(handle.target.x()).arg(handle.target.y()));
    dragWithLeftButton(view->viewport(), view->mapFromScene(grip), view->mapFromScene(drop));
    return true;
}

// Holds every render of the engine, as a large picture on a loaded machine holds it, from its making until
// release() or, on a thread of its own whatever the GUI thread does meanwhile, for 20 s at the most: a
// window that waits for the render takes the user's input only after that.
class CRenderHold
{
public:
    explicit CRenderHold(const QString& file)
        : m_file(file)
    {
        QFile hold(m_file);
        hold.open(QIODevice::WriteOnly);
        m_letGo = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            QFile::remove(m_file);
        });
    }
    ~CRenderHold()
    {
        release();
        m_letGo.join();
    }
    CRenderHold(const CRenderHold&) = delete;
    CRenderHold& operator=(const CRenderHold&) = delete;

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }
    // Whether a render is being held right now.
    bool isHolding() const { return QFile::exists(m_file) && QFile::exists(m_file + QStringLiteral(".held")); }

private:
    const QString m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::thread m_letGo;
};

} // namespace

class TestToolsOnFirstPixels : public CDocumentWindowCase
{
    Q_OBJECT

    QString m_turnedPortrait;
    QString m_renderHold;
    // The first picture this program saved of the photographer's steps, horizon first and distortion first.
    cv::Mat m_firstSaved[2];

    // Opens the portrait, lays the tool's handles with the mouse in the single or the double view,
    // applies the tool and saves the picture as JPEG through Save As. With early, the full pixels are
    // held back until the moment the row names; otherwise everything waits for them. Whether all went
    // as planned.
    bool correctAndSave(Tool tool, bool singleView, bool early, Moment moment, const QString& saved)
    {
        CProcessEngine* e = fullEngine();
        ZYX_CHECK(e);
        e->holdFullImage(early);
        auto release = qScopeGuard([e] { e->holdFullImage(false); });
        CDialogAnswerer answers;
        ZYX_CHECK(openThroughTheWindow(m_turnedPortrait, answers));
        const COpenStage::Stage whileCorrecting = early ? COpenStage::FullArrived : COpenStage::Full;
        ZYX_CHECK(waitUntil([&] { return e->openStage() == whileCorrecting; }));
        ZYX_CHECK(waitForIdleWindow());

        const Ui_MainWindow& form = mainWindow()->form();
        ZYX_CHECK(clickToolBar(singleView ? form.actionViewSingle : form.actionViewDouble));
        ZYX_CHECK(waitForIdleWindow());
        QAbstractButton* button = toolButton(tool);
        ZYX_CHECK(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        ZYX_CHECK(waitForIdleWindow());
        QGraphicsView* view = singleView ? form.graphicsViewSingle
                              : tool == Crop ? form.graphicsViewDAfter
                                             : form.graphicsViewDBefore;
        QVector<Handle> toLay = handles(tool, singleView);
        const bool lastAtArrival = early && moment == LastHandleAsFullCome;
        const Handle last = toLay.takeLast();
        if (!lastAtArrival)
            toLay.append(last);
        for (const Handle& handle : qAsConst(toLay)) {
            ZYX_CHECK2(waitUntil([&] { return dragHandle(view, handle); }), handle.name.constData());
            ZYX_CHECK(waitForIdleWindow());
        }
        if (moment == AllOnFirstPixels)
            ZYX_CHECK(applyOpenTool());
        // The steps so far were done on the coarse pixels (or, without early, on the full ones).
        ZYX_CHECK2(e->openStage() == whileCorrecting, qPrintable(QStringLiteral("open stage %1").arg(int(e->openStage()))));
        // The engine's first task on the full pixels tells that it starts, and waits for this thread
        // meanwhile: the drag comes after the pixels have changed place and before any answer on them.
        bool dragged = false;
        const QMetaObject::Connection onArrival = connect(e, &CProcessEngine::processingStarted, this, [&] {
            if (lastAtArrival && !dragged && e->openStage() == COpenStage::Full)
                dragged = dragHandle(view, last);
        }, Qt::DirectConnection);
        release.dismiss();
        e->holdFullImage(false);
        const bool arrived = waitUntil([&] { return e->openStage() == COpenStage::Full && (dragged || !lastAtArrival); });
        disconnect(onArrival);
        ZYX_CHECK2(arrived, "the full pixels did not arrive, or the handle was not there to drag");
        ZYX_CHECK(waitForIdleWindow());
        if (moment != AllOnFirstPixels)
            ZYX_CHECK(applyOpenTool());

        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions());
        ZYX_CHECK(clickToolBar(form.actionToolBarSaveAs));
        ZYX_CHECK(waitUntil([&] { return answers.done() && QFile::exists(saved) && !mainWindow()->isPictureChanged(); }));
        ZYX_CHECK(waitForIdleWindow());
        ZYX_CHECK2(answers.texts().isEmpty(), qPrintable(answers.texts().join(QLatin1Char('\n'))));
        return true;
    }

    // Types the horizon's angle into its palette's field, as a user does, and ends it with Return.
    void typeHorizonAngle(const QString& degrees)
    {
        QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("HorizonSettings"));
        QVERIFY(palette);
        QWidget* angle = palette->findChild<QWidget*>(QStringLiteral("angleSlider"));
        auto* text = angle ? angle->findChild<QLineEdit*>() : nullptr;
        QVERIFY(text);
        text->selectAll();
        QTest::keyClicks(text, degrees);
        QTest::keyClick(text, Qt::Key_Return);
    }

    // The horizon tool chosen, its angle typed and the tool applied. With answerAfterTyping, the engine
    // renders what the tool's choice asked for as slowly as a loaded machine does: its answer comes once
    // the angle is typed, and the full pixels, held back until then, after it.
    void levelBy(const QString& degrees, bool answerAfterTyping = false)
    {
        QAbstractButton* button = toolButton(Horizon);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        std::unique_ptr<CRenderHold> hold;
        if (answerAfterTyping) {
            hold.reset(new CRenderHold(m_renderHold));
            QVERIFY(waitUntil([&] { return hold->isHolding(); }));
        }
        typeHorizonAngle(degrees);
        if (hold) {
            QVERIFY2(hold->isHolding(), "the engine answered the tool's choice before the angle was typed");
            hold.reset();
            fullEngine()->holdFullImage(false);
        }
        QVERIFY(waitForIdleWindow());
        applyOpenTool();
    }

    // A photographer's steps on the portrait, through the palettes with the mouse and the
    // keyboard: the horizon levelled by 1.5 degrees and a manual barrel correction of 40, in the order
    // the row gives, then Save As. With early, the first step comes as soon as the first preview has
    // given the palettes and the engine has started on the full pixels (held back until then); without,
    // once everything is done. With answerAfterStep (early, horizon first), the horizon is chosen on the
    // coarse pixels and the engine's answer to that choice comes after the typed angle.
    void stepsAndSave(bool distortionFirst, bool early, bool answerAfterStep, const QString& saved)
    {
        CProcessEngine* e = fullEngine();
        QVERIFY(e);
        e->holdFullImage(early);
        auto release = qScopeGuard([e] { e->holdFullImage(false); });
        CDialogAnswerer answers;
        const Ui_MainWindow& form = mainWindow()->form();
        if (early) {
            answers.plan(CDialogAnswerer::typePath(m_turnedPortrait));
            clickToolBar(form.actionToolBarOpen);
            QVERIFY(waitUntil([&] { return answers.done() && e->isPictureLoaded() && form.settingsWidget->isEnabled(); }));
            if (answerAfterStep) {
                // What the coarse pixels give is in; what the tool asks for is rendered during the step.
                QVERIFY(waitUntil([&] { return e->openStage() == COpenStage::FullArrived && engineHasNothingToDo(); }));
                note(QStringLiteral("first step on the coarse pixels, answered after it"));
            } else {
                // The engine's first work on the full pixels, which come now.
                bool started = false;
                const QMetaObject::Connection onStart =
                    connect(e, &CProcessEngine::processingStarted, this, [&] { started = true; });
                release.dismiss();
                e->holdFullImage(false);
                const bool working = waitUntil([&] { return started; });
                disconnect(onStart);
                QVERIFY(working);
                note(QStringLiteral("first step as the engine works on the full pixels"));
            }
        } else {
            QVERIFY(openThroughTheWindow(m_turnedPortrait, answers));
            QVERIFY(waitUntil([&] { return e->openStage() == COpenStage::Full; }));
            QVERIFY(waitForIdleWindow());
        }
        for (const bool distortion : {distortionFirst, !distortionFirst}) {
            if (distortion) {
                touchDistortion(40);
                // The crop, on by default, is the tool the touched control made current.
                applyOpenTool();
            } else {
                levelBy(QStringLiteral("1.5"), answerAfterStep && !distortionFirst);
            }
            if (QTest::currentTestFailed())
                return;
            QVERIFY(waitForIdleWindow());
        }
        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions());
        clickToolBar(form.actionToolBarSaveAs);
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(saved) && !mainWindow()->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(QLatin1Char('\n'))));
        discardPicture(answers);
    }

private slots:
    void initTestCase()
    {
        CDocumentWindowCase::initTestCase();
        if (QTest::currentTestFailed())
            return;
        m_turnedPortrait = path(QStringLiteral("portrait-progressive.jpg"));
        QVERIFY(writePortrait(m_turnedPortrait));
        // Renders wait while this file exists.
        m_renderHold = path(QStringLiteral("hold-the-render"));
        qputenv("ZOX2_TEST_HOLD_RENDER", QFile::encodeName(m_renderHold));
    }

    void cleanup()
    {
        if (CProcessEngine* e = fullEngine())
            e->holdFullImage(false);
    }

    // The saved picture has the size and its lines the tilt that the same steps give once the full
    // pixels are in. The steps with the full pixels in are the same whatever the moment, so a row takes
    // them once and compares each moment's picture with theirs.
    void savedAsWhenDoneOnTheFullPixels_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("singleView");
        // The single view is the window's own at a first start: when the full pixels arrive only the
        // corrected picture's work waits, so its answer comes before the picture before correction is
        // rendered again. The double view asks for the tiles of both.
        for (const bool single : {true, false}) {
            const char* view = single ? "single view" : "double view";
            QTest::addRow("horizon, %s", view) << int(Horizon) << single;
            QTest::addRow("perspective edges, %s", view) << int(PerspectiveEdges) << single;
            QTest::addRow("crop, %s", view) << int(Crop) << single;
        }
    }

    void savedAsWhenDoneOnTheFullPixels()
    {
        QFETCH(int, tool);
        QFETCH(bool, singleView);
        const bool levels = tool != Crop;
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString reference = path(name + QStringLiteral("-reference.jpg"));
        QVERIFY2(correctAndSave(Tool(tool), singleView, false, AppliedOnFullPixels, reference),
                 "the steps with the full pixels in");
        const cv::Mat wanted = cv::imread(reference.toStdString(), cv::IMREAD_COLOR);
        QVERIFY(!wanted.empty());
        const double wantedTilt = lineTilt(wanted);
        // The steps themselves do what they are for: a portrait whose lines come out level (as far as
        // handles laid by the mouse on a reduced view can), or a crop that keeps their tilt.
        const QString wantedFigures = QStringLiteral("wanted %1 x %2, line %3 degrees")
                                          .arg(wanted.cols)
                                          .arg(wanted.rows)
                                          .arg(wantedTilt, 0, 'f', 3);
        QVERIFY2(wanted.cols < wanted.rows, qPrintable(wantedFigures));
        if (levels)
            QVERIFY2(std::abs(wantedTilt) <= 0.3, qPrintable(wantedFigures));
        else
            QVERIFY2(std::abs(std::abs(wantedTilt) - kRoll) <= 0.1, qPrintable(wantedFigures));

        const QList<QPair<const char*, Moment>> moments{{"applied on the first pixels", AllOnFirstPixels},
                                                        {"applied on the full pixels", AppliedOnFullPixels},
                                                        {"last handle as the full pixels come", LastHandleAsFullCome}};
        for (const auto& moment : moments) {
            const QString when = QString::fromLatin1(moment.first);
            CDialogAnswerer answers;
            QVERIFY(discardPicture(answers));
            const QString early = path(name + QLatin1Char('-') + QString(when).replace(QLatin1Char(' '), QLatin1Char('-'))
                                       + QStringLiteral("-early.jpg"));
            QVERIFY2(correctAndSave(Tool(tool), singleView, true, moment.second, early),
                     qPrintable(QStringLiteral("the steps on the first pixels, ") + when));
            const cv::Mat made = cv::imread(early.toStdString(), cv::IMREAD_COLOR);
            QVERIFY(!made.empty());
            const double madeTilt = lineTilt(made);
            const QString figures = QStringLiteral("%1: saved %2 x %3, line %4 degrees; ")
                                        .arg(when)
                                        .arg(made.cols)
                                        .arg(made.rows)
                                        .arg(madeTilt, 0, 'f', 3)
                                    + wantedFigures;
            qInfo("%s", qPrintable(figures));
            QVERIFY2(made.size() == wanted.size(), qPrintable(figures));
            QVERIFY2(std::abs(madeTilt - wantedTilt) <= 0.1, qPrintable(figures));
        }
    }

    // The palettes come with the first preview, while the engine still works on the opened picture (the
    // full pixels of a progressive file come later): the steps a photographer starts at once give the
    // same photograph as the same steps taken once the window is idle, each time. Each run is a row of
    // its own, so that the runs share the test's entries; every picture of the same steps this program
    // saves is compared with the first. A loaded machine answers a step after the next one has been
    // taken: a row has the engine answer the horizon's choice only once its angle is typed.
    void sameStepsEarlyOrLateSaveTheSamePhotograph_data()
    {
        QTest::addColumn<bool>("distortionFirst");
        QTest::addColumn<bool>("answerAfterStep");
        constexpr int kRuns = 5;
        for (const bool distortionFirst : {false, true}) {
            for (int run = 1; run <= kRuns; ++run)
                QTest::addRow("%s, run %d", distortionFirst ? "distortion, then horizon" : "horizon, then distortion", run)
                    << distortionFirst << false;
        }
        QTest::newRow("horizon, then distortion, the choice of the tool answered after the typed angle") << false << true;
    }

    void sameStepsEarlyOrLateSaveTheSamePhotograph()
    {
        QFETCH(bool, distortionFirst);
        QFETCH(bool, answerAfterStep);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('-'));
        cv::Mat& reference = m_firstSaved[distortionFirst ? 1 : 0];
        for (const bool early : {false, true}) {
            const QString saved = path(QStringLiteral("%1-%2.jpg").arg(tag, early ? QStringLiteral("early") : QStringLiteral("late")));
            stepsAndSave(distortionFirst, early, early && answerAfterStep, saved);
            if (QTest::currentTestFailed())
                return;
            const cv::Mat made = cv::imread(saved.toStdString(), cv::IMREAD_COLOR);
            QVERIFY(!made.empty());
            if (reference.empty()) {
                reference = made;
                // The steps do what they are for: the corrections give the picture another size.
                QVERIFY2(made.size() != cv::Size(kWidth, kHeight),
                         qPrintable(QStringLiteral("%1 x %2").arg(made.cols).arg(made.rows)));
                continue;
            }
            const QString figures = QStringLiteral("%1: saved %2 x %3, wanted %4 x %5")
                                        .arg(early ? QStringLiteral("early") : QStringLiteral("late"))
                                        .arg(made.cols)
                                        .arg(made.rows)
                                        .arg(reference.cols)
                                        .arg(reference.rows);
            QVERIFY2(made.size() == reference.size(), qPrintable(figures));
            cv::Mat difference;
            cv::absdiff(made, reference, difference);
            const double mean = cv::mean(difference)[0];
            QVERIFY2(mean < 1.0, qPrintable(figures + QStringLiteral(", mean difference %1").arg(mean)));
        }
    }

    // A session as photographers have it: a photograph corrected and saved, then the next one opened with
    // Ctrl+O. While the engine renders the new picture (held here, as a large picture on a loaded machine
    // holds it), the window answers the user at once: a press on the picture shows it before correction
    // and the release shows it corrected again, as does Ctrl+D; the engine's work goes on after. Right after
    // the first preview (the render of the full pixels) and later (the render of a turn).
    void answersInputWhileTheEngineRenders_data()
    {
        QTest::addColumn<bool>("early");
        QTest::newRow("right after the first preview") << true;
        QTest::newRow("a later render") << false;
    }

    void answersInputWhileTheEngineRenders()
    {
        QFETCH(bool, early);
        CProcessEngine* e = fullEngine();
        QVERIFY(e);
        const Ui_MainWindow& form = mainWindow()->form();
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        const QString saved = path(QStringLiteral("session-%1.jpg").arg(int(early)));
        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions());
        QVERIFY(clickToolBar(form.actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(saved) && !mainWindow()->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(clickToolBar(form.actionViewSingle));
        QVERIFY(waitForIdleWindow());

        e->holdFullImage(true);
        auto letGo = qScopeGuard([e] { e->holdFullImage(false); });
        answers.plan(CDialogAnswerer::typePath(m_turnedPortrait));
        QVERIFY(pressOnWindow(Qt::Key_O, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return answers.done() && e->openStage() == COpenStage::FullArrived; }));
        QVERIFY(waitForIdleWindow());
        if (!early) {
            e->holdFullImage(false);
            QVERIFY(waitUntil([&] { return e->openStage() == COpenStage::Full; }));
            QVERIFY(waitForIdleWindow());
        }
        std::unique_ptr<CRenderHold> hold(new CRenderHold(m_renderHold));
        if (early)
            e->holdFullImage(false);
        else
            QVERIFY(pressOnWindow(Qt::Key_R, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return hold->isHolding(); }));

        auto* view = qobject_cast<CBeforeAfterView*>(form.graphicsViewSingle);
        QVERIFY(view);
        QWidget* viewport = view->viewport();
        const QPoint centre = viewport->rect().center();
        QStringList unanswered;
        sendMouse(viewport, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        sendMouse(viewport, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        if (!hold->isHolding() || !view->isSwitched())
            unanswered << QStringLiteral("press (before correction shown: %1)").arg(view->isSwitched());
        sendMouse(viewport, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        if (!hold->isHolding() || view->isSwitched())
            unanswered << QStringLiteral("release");
        QTest::keyPress(mainWindow(), Qt::Key_D, Qt::ControlModifier);
        if (!hold->isHolding() || !view->isSwitched())
            unanswered << QStringLiteral("Ctrl+D (before correction shown: %1)").arg(view->isSwitched());
        QTest::keyRelease(mainWindow(), Qt::Key_D, Qt::ControlModifier);
        hold.reset();
        QVERIFY2(unanswered.isEmpty(),
                 qPrintable(QStringLiteral("taken only after the render: ") + unanswered.join(QStringLiteral(", "))));
        QVERIFY(waitForIdleWindow());
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestToolsOnFirstPixels)

#include "tst_toolsOnFirstPixels.moc"
