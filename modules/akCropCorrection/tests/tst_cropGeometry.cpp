// Geometry of the crop rectangle: its stored form, the border projection, the controller's layout and
// ratio fit, the mask and label, and the handle-drag solver through real drags on the view.
#include "tst_cropCorrection.h"

#include "CProcessEngine.h"
#include "CropGeometry.h"
#include "viewInput.h"
#include "viewTestWindow.h"
#include "BeforeAfterView.h"
#include "BaseGraphicsScene.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

using NormalizedCropRect = CCropCorrection::NormalizedCropRect;

void TestCropCorrection::normalizedCropRectForm()
{
    const QByteArray whole = QVariant(NormalizedCropRect()).toByteArray();
    QCOMPARE(whole.size(), 32);
    // Big-endian doubles: 1.0 is 3F F0 00 ... at the third field.
    QCOMPARE(whole.mid(16, 2), QByteArray::fromHex("3ff0"));
    const NormalizedCropRect odd(0.125, 1.0 / 3, 0.7, 0.9999);
    QVERIFY(NormalizedCropRect(QVariant(odd)) == odd);
    QVERIFY(NormalizedCropRect(QVariant()) == NormalizedCropRect(0, 0, 0, 0));
    // Bytes that run out leave the remaining fields at 0.
    QVERIFY(NormalizedCropRect(QVariant(QVariant(odd).toByteArray().left(20))) == NormalizedCropRect(0.125, 1.0 / 3, 0, 0));
}

void TestCropCorrection::borderProjection_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("onRect");
    QTest::addColumn<QPointF>("onBorder");
    const QRectF square(0, 0, 100, 100);
    QTest::newRow("left of the left edge") << square << QPointF(-20, 50) << QPointF(0, 50) << QPointF(0, 50);
    QTest::newRow("below the bottom edge") << square << QPointF(50, 130) << QPointF(50, 100) << QPointF(50, 100);
    QTest::newRow("corner region top left") << square << QPointF(-20, -30) << QPointF(0, 0) << QPointF(0, 0);
    QTest::newRow("corner region top right") << square << QPointF(130, -30) << QPointF(100, 0) << QPointF(100, 0);
    QTest::newRow("near band snaps beyond the corner") << square << QPointF(-4, -3) << QPointF(0, -3) << QPointF(0, -3);
    QTest::newRow("edge order decides near a corner") << square << QPointF(-3, 102) << QPointF(0, 102) << QPointF(-3, 100);
    QTest::newRow("empty rectangle") << QRectF(0, 0, 0, 50) << QPointF(10, 10) << QPointF(0, 10) << QPointF(0, 0);
}

void TestCropCorrection::borderProjection()
{
    QFETCH(QRectF, rect);
    QFETCH(QPointF, point);
    QTEST(projectPointOnRect(rect, point), "onRect");
    QTEST(projectPointOnRectBorder(rect, point), "onBorder");
    QCOMPARE(projectPointOnEdges({}, point), QPointF(0, 0));
}

void TestCropCorrection::controllerLayoutAndRatioFit()
{
    // A controller of its own on a 3000 x 2000 scene; the module is not hosted by it.
    CCropCorrection module(CropModuleNumber);
    QGraphicsScene scene(0, 0, 3000, 2000);
    auto* group = new QGraphicsItemGroup;
    scene.addItem(group);
    CCropGraphicsRect controller(module, group, nullptr);
    QSignalSpy moved(&controller, &CCropGraphicsRect::cropRectMoved);
    QSignalSpy changed(&controller, &CCropGraphicsRect::cropRectChanged);
    controller.setCropRect(NormalizedCropRect());
    QCOMPARE(controller.mainRectSceneRect(), QRectF(0, 0, 3000, 2000));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(changed.last().first().toRectF(), QRectF(0, 0, 3000, 2000));
    const QList<CCropPoint*> handles = controller.handles();
    const QList<QPointF> expected{{0, 0}, {1500, 0}, {3000, 0}, {0, 1000}, {3000, 1000}, {0, 2000}, {1500, 2000}, {3000, 2000}};
    for (int i = 0; i < handles.size(); ++i)
        QCOMPARE(handles[i]->pos(), expected[i]);
    QCOMPARE(controller.gridLines().first()->line(), QLineF(0, 2000.0 / 3, 3000, 2000.0 / 3));

    // Unconstrained keeps the body; a ratio fits the largest rectangle of it about the same centre.
    controller.setCropRatioAndMoveRect(-1);
    QCOMPARE(handles.first()->cropRatioValue(), 0.0);
    QCOMPARE(controller.mainRectSceneRect(), QRectF(0, 0, 3000, 2000));
    controller.setCropRect(NormalizedCropRect(100 / 3000.0, 100 / 2000.0, 1100 / 3000.0, 2100 / 2000.0));
    controller.setCropRatioAndMoveRect(1.5);
    CROP_VERIFY_RECT(controller.mainRectSceneRect(), QRectF(100, 766.67, 1000, 666.67), 0.01);
    // A ratio that would leave a side under 32 keeps the shorter side at 32.
    controller.setCropRect(NormalizedCropRect(1000 / 3000.0, 1000 / 2000.0, 1040 / 3000.0, 1040 / 2000.0));
    controller.setCropRatioAndMoveRect(2);
    CROP_VERIFY_RECT(controller.mainRectSceneRect(), QRectF(988, 1004, 64, 32), 1e-9);
    // The ratio alone never moves the body.
    controller.setCropRatio(0.5);
    CROP_VERIFY_RECT(controller.mainRectSceneRect(), QRectF(988, 1004, 64, 32), 1e-9);

    // The state restores proportionally on a scene of another size, silently.
    const QByteArray state = controller.toByteArray();
    scene.setSceneRect(0, 0, 1500, 1000);
    const int movedBefore = moved.count();
    controller.restoreState(state);
    QCOMPARE(moved.count(), movedBefore);
    CROP_VERIFY_RECT(controller.mainRectSceneRect(), QRectF(494, 502, 32, 16), 1e-9);
    // A scene under 32 units: a 32 x 32 body at the origin.
    scene.setSceneRect(0, 0, 20, 300);
    controller.setCropRect(NormalizedCropRect(0.5, 0.5, 1, 1));
    QCOMPARE(controller.mainRectSceneRect(), QRectF(0, 0, 32, 32));
    controller.setShowGrid(false);
    QVERIFY(!controller.gridLines().first()->isVisible());
    QVERIFY(controller.body()->isVisible());
}

void TestCropCorrection::maskAndLabel()
{
    CCropOverlayRect* mask = m_fixture.module()->overlay();
    const QList<QPair<int, int>> opacities{{0, 255}, {100, 155}, {255, 0}, {300, 0}, {-5, 255}};
    for (const auto& opacity : opacities) {
        mask->setBackgroundOpacity(opacity.first);
        QCOMPARE(mask->maskAlpha(), opacity.second);
    }
    mask->setBackgroundOpacity(100);
    // The mask darkens outside the rectangle plus one unit, over the whole scene.
    QImage image(660, 500, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(10, 10);
        mask->onCropRectChanged(QRectF(10.4, 20.6, 100.5, 50.2));
        mask->paint(&painter, nullptr, nullptr);
    }
    QCOMPARE(qRed(image.pixel(10 + 9, 10 + 20)), 255);   // first clear pixel of the hole
    QVERIFY(qRed(image.pixel(10 + 8, 10 + 20)) < 255);   // masked just left of it
    QCOMPARE(qRed(image.pixel(10 + 111, 10 + 71)), 255); // last clear pixel
    QVERIFY(qRed(image.pixel(10 + 112, 10 + 71)) < 255);
    QVERIFY(qRed(image.pixel(10 - 2, 10 - 2)) < 255);    // two units beyond the scene
}

void TestCropCorrection::handleDrag_data()
{
    QTest::addColumn<QString>("ratio");   // as the palette sends it
    QTest::addColumn<QRectF>("start");
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<double>("engineRatio"); // NaN: the ratio sent stays
    const QRectF body(100, 100, 300, 200);
    const double same = qQNaN();
    QTest::newRow("corner resizes from the opposite corner")
        << "-1" << body << "CropRightBottom" << QPointF(500, 400) << QRectF(100, 100, 400, 300) << same;
    QTest::newRow("left top keeps the bottom right")
        << "-1" << body << "CropLeftTop" << QPointF(50, 60) << QRectF(50, 60, 350, 240) << same;
    QTest::newRow("edge keeps the opposite edge")
        << "-1" << body << "CropMidleTop" << QPointF(250, 40) << QRectF(100, 40, 300, 260) << same;
    QTest::newRow("edge with a ratio grows about the centre line")
        << "1.5" << body << "CropRightMidle" << QPointF(460, 200) << QRectF(100, 80, 360, 240) << same;
    QTest::newRow("corner on the ratio diagonal")
        << "1.5" << body << "CropRightBottom" << QPointF(550, 400) << QRectF(100, 100, 450, 300) << same;
    QTest::newRow("preset 16/9 projects the pointer on its diagonal")
        << "1.77778" << QRectF(100, 100, 320, 180) << "CropRightBottom" << QPointF(500, 300)
        << QRectF(100, 100, 384, 216) << same;
    QTest::newRow("custom ratio 2.35 on an edge")
        << "2.35" << QRectF(100, 100, 235, 100) << "CropRightMidle" << QPointF(570, 150)
        << QRectF(100, 50, 470, 200) << same;
    QTest::newRow("minimum 32 x 32 past the opposite corner")
        << "-1" << body << "CropRightBottom" << QPointF(50, 60) << QRectF(100, 100, 32, 32) << same;
    QTest::newRow("minimum with ratio 1.5 is 48 x 32")
        << "1.5" << body << "CropRightBottom" << QPointF(50, 60) << QRectF(100, 100, 48, 32) << same;
    QTest::newRow("left top past the opposite corner keeps right and bottom")
        << "-1" << body << "CropLeftTop" << QPointF(600, 450) << QRectF(368, 268, 32, 32) << same;
    QTest::newRow("ratio 2 edge to height 10 gives 64 x 32 on the centre line")
        << "2" << QRectF(100, 100, 300, 150) << "CropMidleBottom" << QPointF(250, 110) << QRectF(218, 100, 64, 32) << same;
    QTest::newRow("ratio: a corner beyond the result image is ignored")
        << "1.5" << body << "CropRightBottom" << QPointF(700, 530) << body << same;
    QTest::newRow("unconstrained: a corner beyond the result image stops on its border")
        << "-1" << body << "CropRightBottom" << QPointF(700, 400) << QRectF(100, 100, 540, 300) << same;
    QTest::newRow("pulled across the diagonal: portrait through the opposite corner")
        << "1.5" << body << "CropRightBottom" << QPointF(110, 400) << QRectF(100, 100, 200, 300)
        << double(float(1 / 1.5));
    QTest::newRow("ratio 1 never turns")
        << "1" << QRectF(100, 100, 200, 200) << "CropRightBottom" << QPointF(110, 400) << QRectF(100, 100, 155, 155) << same;
}

void TestCropCorrection::handleDrag()
{
    QFETCH(QString, ratio);
    QFETCH(QRectF, start);
    QFETCH(QString, handle);
    QFETCH(QPointF, to);
    QFETCH(double, engineRatio);
    m_fixture.manualCropWithRatio(ratio);
    QVERIFY(m_fixture.settle());
    m_fixture.placeBody(start);
    CROP_VERIFY_RECT(m_fixture.body(), start, 1e-6);
    const double sent = m_fixture.engineRatio();
    QCOMPARE(sent, ratio.toDouble());

    m_fixture.dragHandle(handle, to);
    // A pointer position is a whole viewport pixel: under one scene unit at this zoom, doubled for two ends.
    QFETCH(QRectF, expected);
    CROP_VERIFY_RECT(m_fixture.body(), expected, 2.0);
    QCOMPARE(m_fixture.engineRatio(), qIsNaN(engineRatio) ? sent : engineRatio);
    if (!qIsNaN(engineRatio)) {
        for (CCropPoint* point : m_fixture.controller()->handles())
            QCOMPARE(point->cropRatioValue(), 1 / 1.5);
    }
    // Dragging made the crop manual; the module keeps the rectangle it will send.
    QCOMPARE(m_fixture.module()->cropTypeId(), g_cropTypeManual);
    const NormalizedCropRect kept = m_fixture.module()->normalizedCropRect();
    CROP_VERIFY_RECT(QRectF(QPointF(kept.left * 640, kept.top * 480), QPointF(kept.right * 640, kept.bottom * 480)),
                     m_fixture.body(), 1e-6);
}

void TestCropCorrection::bodyNudgedByKeysStaysInside()
{
    m_fixture.manualCropWithRatio("-1");
    m_fixture.placeBody(QRectF(300, 100, 330, 200));
    // A click on the body gives it the keyboard focus.
    const QPoint inside = m_fixture.toViewport(QPointF(450, 200));
    sendMouse(m_fixture.viewport(), QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    sendMouse(m_fixture.viewport(), QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    QVERIFY(m_fixture.controller()->body()->hasFocus());
    // Nudges stick out by less than 6 units; the one that makes it 6 puts the right side on the border.
    for (int i = 0; i < 16; ++i)
        QTest::keyClick(m_fixture.viewport(), Qt::Key_Right);
    CROP_VERIFY_RECT(m_fixture.body(), QRectF(310, 100, 330, 200), 1e-6);
    QTest::keyClick(m_fixture.viewport(), Qt::Key_Up);
    CROP_VERIFY_RECT(m_fixture.body(), QRectF(310, 99, 330, 200), 1e-6);
}

void TestCropCorrection::hoverHighlightsTheRectangle()
{
    m_fixture.manualCropWithRatio("-1");
    m_fixture.placeBody(QRectF(100, 100, 300, 200));
    CCropRect* body = m_fixture.controller()->body();
    CCropPoint* corner = m_fixture.handle("CropLeftTop");
    auto moveTo = [this](const QPointF& scenePoint) {
        sendMouse(m_fixture.viewport(), QEvent::MouseMove, m_fixture.toViewport(scenePoint), Qt::NoButton, Qt::NoButton);
    };
    moveTo(QPointF(600, 450));
    QVERIFY(body->pen().style() != Qt::SolidLine); // dashed
    moveTo(QPointF(250, 200)); // over the body
    QCOMPARE(body->pen().style(), Qt::SolidLine);
    QCOMPARE(corner->brush().color().alpha(), 150);
    QVERIFY(m_fixture.module()->sizeLabel()->isVisible());
    moveTo(QPointF(100, 100)); // from the body onto a handle: still on
    QCOMPARE(body->pen().style(), Qt::SolidLine);
    moveTo(QPointF(600, 450)); // off every crop item
    QVERIFY(body->pen().style() != Qt::SolidLine); // dashed
    QCOMPARE(corner->brush().color().alpha(), 0);
}
