// The perspective correction end to end: the sample photograph (converging verticals) opened through
// the process engine, a tool chosen in the palette, its handles dragged onto the façade with the
// mouse on the before view, nudged with the keyboard and set exactly by script moves, applied from the
// tool pane, and the saved file measured. Undo and redo, saved state, engine parameters.

#include "CBaseCorrectionGlobalData.h"
#include "CProcessEngine.h"
#include "CUndoController.h"
#include "Keystoning8PointsItems.h"
#include "ImageBoundGeometry.h"
#include "KeystoningCorrection.h"
#include "KeystoningCorrectionItems.h"
#include "KeystoningSettings.h"
#include "ProcessEngineTypes.h"
#include "RectangleNode.h"
#include "application.h"
#include "correctionModuleHost.h"
#include "correctionModuleIds.h"
#include "moduleTestSupport.h"
#include "testCorrectionModule.h"
#include "testSupport.h"
#include "viewInput.h"
#include "viewTestWindow.h"

#include "BaseGraphicsScene.h"
#include "BaseGraphicsView.h"
#include "BeforeAfterView.h"
#include "CSlider.h"

#include <zyxsamplegen/facadeGeometry.h>
#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QGraphicsItemGroup>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

CCorrectionModuleHost* host()
{
    return CCorrectionModuleHost::instance();
}

CProcessEngine* engine()
{
    return static_cast<CProcessEngine*>(getProcessEngine());
}

// Takes a point of the upright façade to the pixel where the sample photograph shows it, so tests
// can name building corners in façade coordinates.
QPointF photographPoint(const cv::Point2d& facadePoint)
{
    const cv::Point2d p = zyxsamplegen::samplePhotographPoint(facadePoint);
    return QPointF(p.x, p.y);
}

// The centre of the dark wall edge along one row of the saved picture, searched near x.
double edgeCentre(const cv::Mat& gray, int row, double x)
{
    // Averages the columns weighted by darkness, which gives a position finer than a pixel. With
    // grey 25 at column 100 and 75 at column 101 the weights are 100 and 50, and the centre is
    // 100.33. The row must lie inside the picture; only the columns are clamped to it.
    double sum = 0, weight = 0;
    for (int c = qMax(0, int(x) - 20); c <= qMin(gray.cols - 1, int(x) + 20); ++c) {
        // Pixels of grey 125 or brighter weigh nothing, so the light surroundings do not pull the
        // centre away from the edge.
        const double w = qMax(0.0, 125.0 - gray.at<uchar>(row, c));
        sum += w * c;
        weight += w;
    }
    // With no dark pixel in reach the result is NaN. It carries through to the angle, where the
    // comparison with the limit is false and the test fails.
    return weight > 0 ? sum / weight : qQNaN();
}

} // namespace

// One window, module and palette serve all the tests; init puts them back to a fresh state before
// each one. The helpers use QVERIFY, which on failure returns from the helper only: the test is
// marked as failed, but its remaining steps still run.
class TestKeystoningCorrection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void toolsStraightenTheFacade_data();
    void toolsStraightenTheFacade();
    void parametersForTheEngine();
    void undoRedoRestoresHandlesSlidersAndEngine();
    void savedStateRoundTrip();
    void singleViewKeepsHandlesOnThePicture();
    void shiftsFollowImageRotation_data();
    void shiftsFollowImageRotation();
    void intensityPresets();
    void toolPaneState();

private:
    void chooseTool(const char* buttonName);
    // Mouse drag of a handle to the target on its view, a keyboard nudge, then the exact script move.
    void placeHandle(CRectangleNode* node, const QPointF& target);
    // The result is rounded to whole view pixels, so a mouse action lands near a scene point and
    // not exactly on it.
    QPoint onView(const QPointF& scenePoint) { return m_window->initialView()->mapFromScene(scenePoint); }
    // The engine works in the background, so its parameters, points and sizes are read only after
    // this wait.
    void settle() { QVERIFY(waitForIdle(*engine())); }

    // Removed with the photograph and the saved pictures when the test object is destroyed.
    QTemporaryDir m_folder;
    QString m_photo;
    CBaseCorrectionGlobalData* m_pixmaps = nullptr;
    CViewTestWindow* m_window = nullptr;
    // Handed to the host in initTestCase and not deleted here.
    CKeystoningCorrection* m_module = nullptr;
    QWidget* m_palette = nullptr;
};

void TestKeystoningCorrection::initTestCase()
{
    m_photo = m_folder.filePath("facade.jpg");
    QVERIFY(writeSamplePhotograph(m_photo));
    m_pixmaps = new CBaseCorrectionGlobalData;
    m_window = new CViewTestWindow(engine(), host());
    // The host gets the window's two scenes before the first module is added to it.
    host()->initialize(m_window->initialScene(), m_window->resultScene());
    m_module = new CKeystoningCorrection(m_pixmaps, 3);
    host()->addCorrectionModule(ICorrectionModuleInterfacePtr(m_module));
    // The corrections' rules look at the crop module, which the program always has: a stand-in, switched off.
    host()->addCorrectionModule(
        ICorrectionModuleInterfacePtr(new CTestCorrectionModule(g_cropCorrectionId, CropModuleNumber, nullptr)));
    // The undo controller covers the engine, the host with its modules and, further down, the
    // palette. Without one of them an undo would leave that part in its newer state.
    CUndoController* undo = CUndoController::instance().get();
    undo->setProcessEngine(engine());
    undo->addSerializable(engine());
    undo->addSerializable(host());
    m_palette = m_module->createSettingsWidget(nullptr);
    // The settings column registers each palette's state with the undo controller.
    undo->addSerializable(qobject_cast<ISerializableInterface*>(m_palette));
    m_palette->resize(330, 200);
    m_palette->show();
    m_window->resize(1600, 900);
    m_window->show();
    // Mouse positions are computed from the laid-out view, so the window has to be on screen
    // before any test maps a point.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_window->openImage(m_photo));
    settle();
    // The window's layout and the host's mode are set separately and have to agree. init does not
    // set them, so a test that switches to the single view must put this pair back.
    m_window->showDouble();
    host()->setSplitedMode();
}

void TestKeystoningCorrection::cleanupTestCase()
{
    // The palette was created without a parent, so it is deleted here explicitly.
    delete m_palette;
    delete m_window;
    // The handles that pointed at the pixmaps went with the window's scenes.
    delete m_pixmaps;
}

void TestKeystoningCorrection::init()
{
    // The undo stack is cleared after the reset, so no step from the previous test remains. The
    // command made next is the base state under the test's own steps.
    host()->resetBeforeImageOpen();
    CUndoController::instance()->resetUndoStack();
    CUndoController::instance()->createUndoCommand("Image is opened");
    settle();
}

void TestKeystoningCorrection::chooseTool(const char* buttonName)
{
    auto* button = m_palette->findChild<QToolButton*>(QLatin1String(buttonName));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // A tool button shows its tool as chosen by staying checked, so this confirms that the click
    // was taken.
    QVERIFY(button->isChecked());
}

void TestKeystoningCorrection::placeHandle(CRectangleNode* node, const QPointF& target)
{
    // A hidden handle would not receive the mouse press, and the drag would then do something
    // else.
    QVERIFY(node->isVisible());
    QWidget* viewport = m_window->initialView()->viewport();
    dragWithLeftButton(viewport, onView(node->pos()), onView(target));
    // The mouse moves in whole view pixels, and one of them can cover several scene units, so the
    // drag is only held to within 8 units of the target.
    QVERIFY2(QLineF(node->pos(), target).length() < 8, qPrintable(node->objectName()));
    // A keyboard nudge, then the script move the automation uses puts it exactly on the corner.
    m_window->initialView()->setFocus();
    // QGraphicsView passes keys to the scene's focus item, so the node needs the focus before the
    // key is sent.
    node->setFocus();
    QTest::keyClick(viewport, Qt::Key_Right);
    // The nudge has moved the handle off again; this move sets the position that the measurements
    // rely on.
    node->setPosFromScript(target);
    QCOMPARE(node->pos(), target);
}

void TestKeystoningCorrection::toolsStraightenTheFacade_data()
{
    // Each row holds the object name of a palette button. All three tools get handles on the two
    // vertical building edges, whose lean is measured afterwards.
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("rectangle") << QByteArray("rectTool");
    QTest::newRow("parallel vertical lines") << QByteArray("verticalTool");
    QTest::newRow("four lines") << QByteArray("pointTool");
}

void TestKeystoningCorrection::toolsStraightenTheFacade()
{
    QFETCH(QByteArray, button);
    chooseTool(button.constData());
    settle();
    // The default options must be the ones the sample photograph was drawn with, otherwise the
    // targets miss the building.
    const zyxsamplegen::FacadeOptions options;
    const cv::Rect building = zyxsamplegen::facadeBuildingRect(options);
    // Rows between the cornice and the ground, on the two vertical building edges.
    const double top = building.y + 40, bottom = building.y + building.height - 10;
    const double left = building.x, right = building.x + building.width;
    // Goes from the façade to the photograph's pixels and from there to the before view's scene,
    // where the handles live.
    auto scenePoint = [](double x, double y) {
        return engine()->mapPoint(photographPoint(cv::Point2d(x, y)), PointMappingMode::InputToInitial);
    };
    CCorrectionItems* items = m_module->beforeSceneItems();
    // The eight-point tool has its own set of handles; the other two tools share the four corner
    // handles.
    if (button == "pointTool") {
        Ckeystoning8PointsItems* eight = items->eightPoints();
        // Left line top to bottom, right line bottom to top, bottom and top lines right to left.
        const QVector<QPointF> targets{scenePoint(left, top), scenePoint(left, bottom), scenePoint(right, bottom),
                                       scenePoint(right, top), scenePoint(right - 100, building.y + building.height),
                                       scenePoint(left + 100, building.y + building.height),
                                       scenePoint(right - 100, building.y), scenePoint(left + 100, building.y)};
        // Nodes and targets are paired by index, so the targets must keep the order of nodes().
        // Index 2, for example, is the lower end of the right line, because that line runs from
        // bottom to top.
        const QVector<CRectangleNode*> nodes = eight->nodes();
        for (int i = 0; i < 8; ++i)
            placeHandle(nodes[i], targets[i]);
    } else {
        // Left top and left bottom lie on the left wall edge, the other two on the right one, so
        // both tools get the converging verticals as their sides.
        placeHandle(items->m_leftTop, scenePoint(left, top));
        placeHandle(items->m_leftBottom, scenePoint(left, bottom));
        placeHandle(items->m_rightTop, scenePoint(right, top));
        placeHandle(items->m_rightBottom, scenePoint(right, bottom));
    }
    settle();
    // Apply from the tool pane.
    std::unique_ptr<QWidget> pane(m_module->createToolPaneWidget(nullptr));
    // The pane has no parent; the unique_ptr deletes it when the test function ends.
    pane->show();
    QTest::mouseClick(pane->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
    settle();
    // Applied: the tool's handles are gone, and the result scene has the corrected picture's size.
    QVERIFY(!host()->beforeSceneGroup("Keystoning")->isVisible());
    // The scene can take on the new size a little after the engine goes idle, so this polls
    // instead of comparing once.
    QTRY_COMPARE(m_window->resultScene()->sceneRect().size(), QSizeF(engine()->getSizeOfProcessedResultImage()));
    settle();

    const QString saved = m_folder.filePath(QString("saved-%1.jpg").arg(QString(button)));
    QVERIFY(engine()->saveOpenedFileSync(saved, 95, false, true, Zyx::FileFormat(-1)));
    const cv::Mat gray = cv::imread(saved.toStdString(), cv::IMREAD_GRAYSCALE);
    // cv::imread reports a failure by an empty matrix and not by an exception.
    QVERIFY(!gray.empty());
    const QSizeF result = m_window->resultScene()->sceneRect().size();
    // Scale from the result scene to the saved picture's pixels. A scene 2000 wide saved 1000
    // pixels wide gives 0.5, so scene x 600 is looked for at column 300.
    const double sx = gray.cols / result.width(), sy = gray.rows / result.height();
    for (double x : {left, right}) {
        // The two probes sit 60 façade units inside the handle rows, which keeps them further away
        // from the cornice and the ground.
        QPointF a = engine()->mapPoint(photographPoint(cv::Point2d(x, top + 60)), PointMappingMode::InputToResult);
        QPointF b = engine()->mapPoint(photographPoint(cv::Point2d(x, bottom - 60)), PointMappingMode::InputToResult);
        a = QPointF(a.x() * sx, a.y() * sy);
        b = QPointF(b.x() * sx, b.y() * sy);
        // The mapped x only says where to search; the edge itself is measured in the saved pixels.
        // The result therefore does not rest on the engine's own mapping being right.
        const double xa = edgeCentre(gray, int(a.y()), a.x());
        const double xb = edgeCentre(gray, int(b.y()), b.x());
        // The horizontal offset comes first, so 0 means upright. The height uses the same
        // truncated rows that were measured. An offset of 2 pixels over 500 rows is 0.23 degrees
        // and passes; 3 pixels are 0.34 and fail.
        const double degrees = std::atan2(xb - xa, int(b.y()) - int(a.y())) * 180 / M_PI;
        qInfo("edge at x %g leans %.3f degrees", x, degrees);
        QVERIFY2(qAbs(degrees) <= 0.3, qPrintable(QString("edge at %1 leans %2 degrees").arg(x).arg(degrees)));
    }
}

void TestKeystoningCorrection::parametersForTheEngine()
{
    chooseTool("horizontalTool");
    settle();
    const Zyx::Dictionary in = engine()->getLastTransformInParams();
    // The vertical-lines tool sends the same mode, so it is the order of the points below that
    // tells the two apart.
    QCOMPARE(QString(in.GetValueForKey("KeystoningMode").AsCStr()), QString("Parallel"));
    // The points are fractions of the original image's sides: 0.25 is a quarter of the width or
    // height, whatever the size of the photograph.
    const QVector<QPointF> points = engine()->getNormolizedKeystoningPointsOnOriginalImage();
    // Checked first because the loop below indexes four points.
    QCOMPARE(points.size(), 4);
    // Default quarter points, the second and fourth swapped for the horizontal lines.
    const QVector<QPointF> expected{{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
    // Points 0 and 1 form the upper line at 0.25, points 2 and 3 the lower one at 0.75. The order
    // matters as much as the positions, since a swapped pair would be half an image side off.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(QLineF(points[i], expected[i]).length() < 0.01, qPrintable(QString::number(i)));
}

// Makes two steps, a handle drag and a slider change, walks back and forward over both, then does
// the same with Apply. Handles, slider and engine are compared at the stops because each is
// restored separately.
void TestKeystoningCorrection::undoRedoRestoresHandlesSlidersAndEngine()
{
    chooseTool("rectTool");
    settle();
    CRectangleNode* node = m_module->beforeSceneItems()->m_leftTop;
    const QPointF start = node->pos();
    dragWithLeftButton(m_window->initialView()->viewport(), onView(start), onView(start + QPointF(60, 40)));
    settle();
    const QPointF dragged = node->pos();
    // The drag is about 72 units long. Without a clear distance between the two positions the
    // later comparisons could pass although undo had moved nothing.
    QVERIFY(QLineF(start, dragged).length() > 30);
    const QVector<QPointF> draggedPoints = engine()->getNormolizedKeystoningPointsOnOriginalImage();

    // Three quick steps of the Up / Down slider make one undo step.
    auto* slider = m_palette->findChild<CSlider*>("sliderUpDown");
    // The button sits inside the slider, so each click goes through the control as a user's click
    // would and raises the value by 1.
    auto* up = slider->findChild<QToolButton*>("sliderUpButton");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(up, Qt::LeftButton);
    settle();
    QCOMPARE(slider->value(), 3);
    QCOMPARE(engine()->getLastTransformInParams().GetValueForKey("KeystoningUpDown").AsInt(), 3);

    CUndoController* undo = CUndoController::instance().get();
    undo->undo();
    settle();
    QCOMPARE(slider->value(), 0);
    QCOMPARE(engine()->getLastTransformInParams().GetValueForKey("KeystoningUpDown").AsInt(), 0);
    // Undoing the slider step must leave the earlier drag in place.
    QCOMPARE(node->pos(), dragged);
    undo->undo();
    settle();
    // Half a unit of tolerance is far below the 72 units between the two positions, so they cannot
    // be confused.
    QVERIFY2(QLineF(node->pos(), start).length() < 0.5, qPrintable(QString("%1,%2").arg(node->pos().x()).arg(node->pos().y())));
    undo->redo();
    settle();
    QVERIFY(QLineF(node->pos(), dragged).length() < 0.5);
    // The engine's points are compared as well, since a handle could be back in place while the
    // engine still held other points.
    const QVector<QPointF> redone = engine()->getNormolizedKeystoningPointsOnOriginalImage();
    QCOMPARE(redone.size(), draggedPoints.size());
    for (int i = 0; i < redone.size(); ++i)
        QVERIFY(QLineF(redone[i], draggedPoints[i]).length() < 1e-6);
    // The second redo brings back all three slider clicks together, as they were undone.
    undo->redo();
    settle();
    QCOMPARE(slider->value(), 3);
    QCOMPARE(engine()->getLastTransformInParams().GetValueForKey("KeystoningUpDown").AsInt(), 3);

    // Apply closes the tool; undo reopens it with the same handles, slider and engine points.
    std::unique_ptr<QWidget> pane(m_module->createToolPaneWidget(nullptr));
    pane->show();
    // The group holds the tool's handles on the before view, so its visibility shows whether the
    // tool is open.
    QGraphicsItemGroup* group = host()->beforeSceneGroup("Keystoning");
    QVERIFY(group->isVisible());
    QTest::mouseClick(pane->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
    settle();
    QVERIFY(!group->isVisible());
    undo->undo();
    settle();
    QVERIFY(group->isVisible());
    QVERIFY(QLineF(node->pos(), dragged).length() < 0.5);
    QCOMPARE(slider->value(), 3);
    QCOMPARE(engine()->getLastTransformInParams().GetValueForKey("KeystoningUpDown").AsInt(), 3);
    QCOMPARE(engine()->getNormolizedKeystoningPointsOnOriginalImage(), redone);
    undo->redo();
    settle();
    QVERIFY(!group->isVisible());
    // Applying hides the handles but keeps the mode: the rectangle correction is still in force.
    QCOMPARE(m_module->correctionMode(), int(CKeystoningCorrection::Rectangle));
}

void TestKeystoningCorrection::savedStateRoundTrip()
{
    chooseTool("verticalTool");
    settle();
    CRectangleNode* node = m_module->beforeSceneItems()->m_rightBottom;
    // Moves the handle off its default place, so a restore that only set defaults would be
    // noticed.
    node->setPosFromScript(node->pos() + QPointF(-25, 15));
    settle();
    const QByteArray state = m_module->serialize();
    // Qt 4.8 stream: a map of strings to variants, big-endian entry count first.
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_4_8);
    QVariantMap map;
    in >> map;
    QCOMPARE(map.value("keystoningCorrectionMode").toInt(), int(CKeystoningCorrection::VerticalLines));
    QVERIFY(map.contains("itemsOnBeforeScene") && map.contains("baseCorrection"));
    const QPointF moved = node->pos();
    // Puts the handle somewhere else, so deserialize has to bring it back for the next check to
    // pass.
    node->setPos(10, 10);
    m_module->deserialize(state, false, QString());
    QCOMPARE(node->pos(), moved);
    QCOMPARE(m_module->correctionMode(), int(CKeystoningCorrection::VerticalLines));
    // Saving again must give the same bytes. This can be compared directly because a QMap is
    // ordered by key, so equal content is streamed in the same order.
    QCOMPARE(m_module->serialize(), state);
}

void TestKeystoningCorrection::singleViewKeepsHandlesOnThePicture()
{
    m_window->showSingle();
    host()->setSingleMode();
    chooseTool("rectTool");
    settle();
    std::unique_ptr<QWidget> pane(m_module->createToolPaneWidget(nullptr));
    pane->show();
    auto* preview = pane->findChild<QPushButton*>("previewButton");
    // Nothing has been moved yet, so there is nothing to preview: the button is shown but
    // disabled.
    QVERIFY(preview->isVisible() && !preview->isEnabled());
    // Kept to tell later whether the engine has received new points.
    const QVector<QPointF> sent = engine()->getNormolizedKeystoningPointsOnOriginalImage();

    // Dragged far off the corrected picture, the handle stays on the opened image's border.
    CRectangleNode* node = m_module->afterSceneItems()->m_leftTop;
    // In the single view the handles lie on the corrected picture, so they are the ones of the
    // after scene.
    QVERIFY(node->isVisible());
    QGraphicsView* view = m_window->singleView();
    dragWithLeftButton(view->viewport(), view->mapFromScene(node->pos()), QPoint(2, 2), 10);
    const QSize image = engine()->getOriginalImageSize();
    // The limit applies to the opened image, not to the corrected picture, so the position is
    // mapped back before it is checked.
    const QPointF onImage = engine()->mapPoint(node->pos(), PointMappingMode::ResultToInput);
    QVERIFY2(isPointInRectOrNearBorder(QRectF(QPointF(0, 0), QSizeF(image)), onImage),
             qPrintable(QString("%1,%2").arg(onImage.x()).arg(onImage.y())));
    // Released without Command: nothing sent yet, Preview offered; Preview sends.
    settle();
    // Compared after the wait, so points still on their way to the engine would show up here.
    QCOMPARE(engine()->getNormolizedKeystoningPointsOnOriginalImage(), sent);
    QVERIFY(preview->isEnabled());
    QTest::mouseClick(preview, Qt::LeftButton);
    settle();
    QVERIFY(engine()->getNormolizedKeystoningPointsOnOriginalImage() != sent);
    // Once the points are sent, Preview has nothing left to send and is disabled again.
    QVERIFY(!preview->isEnabled());

    // Puts back the double view that the following tests expect from initTestCase.
    m_window->showDouble();
    host()->setSplitedMode();
}

void TestKeystoningCorrection::shiftsFollowImageRotation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sentKey");
    QTest::addColumn<int>("sentValue");
    // The first column counts quarter turns to the right, from 0 to 3. The rows agree with each
    // other: two right turns take up/down 40 to left/right 40 and then to up/down -40, which is
    // the value of the half turn.
    QTest::newRow("none") << 0 << "KeystoningUpDown" << "KeystoningUpDown" << 40;
    QTest::newRow("right, up/down") << 1 << "KeystoningUpDown" << "KeystoningLeftRight" << 40;
    QTest::newRow("right, left/right") << 1 << "KeystoningLeftRight" << "KeystoningUpDown" << -40;
    QTest::newRow("half, up/down") << 2 << "KeystoningUpDown" << "KeystoningUpDown" << -40;
    QTest::newRow("half, left/right") << 2 << "KeystoningLeftRight" << "KeystoningLeftRight" << -40;
    QTest::newRow("left, up/down") << 3 << "KeystoningUpDown" << "KeystoningLeftRight" << -40;
    QTest::newRow("left, left/right") << 3 << "KeystoningLeftRight" << "KeystoningUpDown" << 40;
    // The ratio is not a tilt, so it keeps its key and value whatever the rotation.
    QTest::newRow("ratio never mapped") << 1 << "KeystoningHVRatio" << "KeystoningHVRatio" << 40;
}

void TestKeystoningCorrection::shiftsFollowImageRotation()
{
    QFETCH(int, rotation);
    QFETCH(QString, key);
    QFETCH(QString, sentKey);
    QFETCH(int, sentValue);
    int value = 40;
    // A static function that rewrites key and value in place, so the mapping is tested without
    // rotating an image.
    CKeystoningSettings::adaptToImageRotation(rotation, &key, &value);
    QCOMPARE(key, sentKey);
    QCOMPARE(value, sentValue);
}

void TestKeystoningCorrection::intensityPresets()
{
    auto* full = m_palette->findChild<QToolButton*>("toolButtonFull");
    auto* natural = m_palette->findChild<QToolButton*>("toolButtonNatural");
    auto* intensity = m_palette->findChild<CSlider*>("keystoningSliderIntensity");
    // The reset in init has left the intensity at the value of the Full preset, so that button
    // starts out checked.
    QVERIFY(full->isChecked() && !natural->isChecked());
    QTest::mouseClick(natural, Qt::LeftButton);
    settle();
    // Slider, engine and both buttons are checked separately, because the preset has to reach each
    // of them.
    QCOMPARE(intensity->value(), 75);
    QCOMPARE(engine()->getLastTransformInParams().GetValueForKey("KeystoningBlendingIntensity").AsInt(), 75);
    QVERIFY(!full->isChecked() && natural->isChecked());
    // 80 matches neither preset (75 and 100), so a value set on the slider itself must clear both
    // buttons.
    intensity->setValue(80, true);
    QVERIFY(!full->isChecked() && !natural->isChecked());
    // The shortcut of Full, on the palette's window.
    QApplication::setActiveWindow(m_palette);
    // Qt fires a window's shortcuts only while that window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_palette));
    QTest::keyClick(m_palette, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    QCOMPARE(intensity->value(), 100);
    QVERIFY(full->isChecked() && !natural->isChecked());
    // A second press on the checked preset keeps it checked.
    QTest::mouseClick(full, Qt::LeftButton);
    QVERIFY(full->isChecked());
}

void TestKeystoningCorrection::toolPaneState()
{
    chooseTool("pointTool");
    std::unique_ptr<QWidget> pane(m_module->createToolPaneWidget(nullptr));
    auto* stack = pane->findChild<QStackedWidget*>("keystoningToolStackWidget");
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(pane->findChild<QLabel*>("colorPicker")->toolTip(), QString("Line color "));
    QCOMPARE(pane->findChild<QLabel*>("horizontalColorPicker")->toolTip(), QString("Horizontal lines "));
    QVERIFY(!pane->findChild<QLabel*>("correctionIcon")->pixmap(Qt::ReturnByValue).isNull());
    // A right press on a swatch opens no dialog.
    QTest::mouseClick(pane->findChild<QLabel*>("colorPicker"), Qt::RightButton);
    // The pane fills this map by reference while the signal is being emitted, so the entry can be
    // read as soon as emit returns.
    QMap<QString, QVariant> data;
    emit m_module->serializeToolPaneData(data);
    QCOMPARE(data.value("toolStackWidget").toInt(), 1);
    // The stack has pages 0 and 1 only, so a stored index of 5 must leave page 1 showing.
    emit m_module->deserializeToolPaneData({{"toolStackWidget", 5}});
    QCOMPARE(stack->currentIndex(), 1);
    emit m_module->deserializeToolPaneData({{"toolStackWidget", 0}});
    QCOMPARE(stack->currentIndex(), 0);
    chooseTool("rectTool");
    // The rectangle is a four-point tool and belongs to page 0; choosing it must not bring the
    // eight-point page back.
    QCOMPARE(stack->currentIndex(), 0);
}

ZYX_MODULE_TEST_MAIN(TestKeystoningCorrection)

#include "tst_keystoningCorrection.moc"
