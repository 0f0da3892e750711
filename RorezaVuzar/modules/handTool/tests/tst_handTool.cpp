// The hand tool on a real engine and photograph in the double layout: a drag keeps the pressed image
// point under the cursor and the other view follows; the space bar's temporary hand mode.

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "HandTool.h"
#include "PositionController.h"
#include "ZoomController.h"
#include "testMain.h"
#include "viewInput.h"
#include "viewTestCase.h"

#include <QScrollBar>
#include <QTimer>


class TestHandTool : public CViewTestCase
{
    Q_OBJECT

    static QPoint centreOf(QWidget* view) { return QPoint(view->width() / 2, view->height() / 2); }

private slots:
    void initTestCase()
    {
        QVERIFY(start(QSize(3000, 2000), QSize(1400, 800)));
        m_window->showDouble();
        QVERIFY(settle());
        // Zoomed in, so that both views scroll.
        CZoomController::instance()->onZoomChanged(100);
        QVERIFY(settle());
    }

    void cleanupTestCase() { stop(); }

    void init() { m_window->fastPreviewAction()->trigger(); }

    void spaceBarGivesATemporaryHandMode()
    {
        QWidget* viewport = m_window->resultView()->viewport();
        QSignalSpy on(CHandTool::instance(), &CHandTool::handToolActivated);
        QTest::keyPress(viewport, Qt::Key_Space);
        QVERIFY(CHandTool::instance()->isHandToolActive());
        QTest::keyPress(viewport, Qt::Key_Space, Qt::NoModifier, -1);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(" "), true);
        QApplication::sendEvent(viewport, &repeat);
        QCOMPARE(on.count(), 1);
        QTest::keyRelease(viewport, Qt::Key_Space);
        QVERIFY(!CHandTool::instance()->isHandToolActive());

        // Chosen with the action, hand mode survives the space bar.
        m_window->handAction()->trigger();
        QTest::keyPress(viewport, Qt::Key_Space);
        QTest::keyRelease(viewport, Qt::Key_Space);
        QVERIFY(CHandTool::instance()->isHandToolActive());
    }

    // Dragging either view moves the pressed image point with the cursor; the other view keeps showing the
    // dragged view's centre point at its own centre.
    void linkedViewsPanTogether_data()
    {
        QTest::addColumn<bool>("dragInitial");
        QTest::addColumn<QPoint>("move");
        QTest::newRow("after view, up left") << false << QPoint(-180, -120);
        QTest::newRow("before view, down right") << true << QPoint(150, 90);
    }

    void linkedViewsPanTogether()
    {
        QFETCH(bool, dragInitial);
        QFETCH(QPoint, move);
        m_window->handAction()->trigger();
        CBaseGraphicsView* dragged = dragInitial ? m_window->initialView() : m_window->resultView();
        CBaseGraphicsView* other = dragInitial ? static_cast<CBaseGraphicsView*>(m_window->resultView())
                                               : m_window->initialView();
        const QPoint from = centreOf(dragged) + QPoint(40, 30);
        const QPointF pressed = dragged->mapToScene(from);
        const QPointF otherCentreBefore = other->mapToScene(centreOf(other));
        dragWithLeftButton(dragged->viewport(), from, from + move);
        ZYX_VERIFY_NEAR(dragged->mapToScene(from + move), pressed, 1.5);
        // The other view shows at its centre the same image point, through the engine's point mapping.
        const QPointF draggedCentre = dragged->mapToScene(centreOf(dragged));
        const QPointF expected = m_engine->mapPoint(draggedCentre, dragInitial ? 0 : 1);
        ZYX_VERIFY_NEAR(other->mapToScene(centreOf(other)), expected, 1.5);
        QVERIFY((other->mapToScene(centreOf(other)) - otherCentreBefore).manhattanLength() > 100);
        // The stored positions handed out again 500 ms later change nothing: the wait is for the hand
        // tool's one timer, which hands them out, to have fired.
        const QPointF settled = dragged->mapToScene(from + move);
        auto* handOut = CHandTool::instance()->findChild<QTimer*>();
        QVERIFY(handOut);
        QTRY_VERIFY(!handOut->isActive());
        ZYX_VERIFY_NEAR(dragged->mapToScene(from + move), settled, 0.01);
    }

    // Releasing the space bar in the middle of a drag ends hand mode before the button goes up; the views
    // must still take their tile requests afterwards.
    void spaceReleasedMidDragLeavesNoViewBlocked()
    {
        CBaseGraphicsView* result = m_window->resultView();
        CBaseGraphicsView* initial = m_window->initialView();
        QWidget* viewport = result->viewport();
        const QPoint from = centreOf(result);
        QTest::keyPress(viewport, Qt::Key_Space);
        sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, from + QPoint(-60, -40), Qt::NoButton, Qt::LeftButton);
        QTest::keyRelease(viewport, Qt::Key_Space);
        QVERIFY(!CHandTool::instance()->isHandToolActive());
        sendMouse(viewport, QEvent::MouseButtonRelease, from + QPoint(-60, -40), Qt::LeftButton, Qt::NoButton);
        QVERIFY(settle());

        QSignalSpy resultRequests(result, &CBaseGraphicsView::visibleRectChanged);
        QSignalSpy initialRequests(initial, &CBaseGraphicsView::visibleRectChanged);
        sendWheel(viewport, from + QPoint(100, 50), 1);
        QVERIFY(resultRequests.count() >= 1);
        QVERIFY(initialRequests.count() >= 1);
    }

    // A disabled tool takes no press: no dragging cursor, and the views go on asking for their tiles
    // while the button is down.
    void pressOnAnEmptyAreaWhileDisabledIsIgnored()
    {
        CBaseGraphicsView* result = m_window->resultView();
        QWidget* viewport = result->viewport();
        m_window->handAction()->trigger();
        CHandTool::instance()->setDisabled(true);
        const QImage dragging = QPixmap(QStringLiteral(":/icons/cursors/draging.png")).toImage();
        QSignalSpy requests(result, &CBaseGraphicsView::visibleRectChanged);
        sendMouse(viewport, QEvent::MouseButtonPress, centreOf(result), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(viewport->cursor().pixmap().toImage() != dragging);
        QScrollBar* bar = result->horizontalScrollBar();
        bar->setValue(bar->value() + 200);
        QCOMPARE(requests.count(), 1);
        sendMouse(viewport, QEvent::MouseButtonRelease, centreOf(result), Qt::LeftButton, Qt::NoButton);
        CHandTool::instance()->setDisabled(false);
        bar->setValue(bar->value() - 200);
        QVERIFY(settle());
    }

    void focusedPointCentresEveryView()
    {
        CBaseGraphicsView* result = m_window->resultView();
        result->focusOnScenePoint(QPointF(2200, 1400));
        for (CBaseGraphicsView* view : {result, m_window->initialView()})
            ZYX_VERIFY_NEAR(view->mapToScene(centreOf(view)), QPointF(2200, 1400), 2.0);
    }
};

ZYX_VIEW_TEST_MAIN(TestHandTool)
#include "tst_handTool.moc"
