// Point handles, lines, item sets and the base perspective module on real scenes and views, driven by
// mouse and key events on the view, inside the application object with its engine and no image open.

#include "BaseGraphicsView.h"
#include "CBaseCorrectionGlobalData.h"
#include "Edge.h"
#include "ItemStateMap.h"
#include "Keystoning8PointsItems.h"
#include "KeystoningCorrectionItems.h"
#include "RectangleNode.h"
#include "moduleTestSupport.h"
#include "testKeystoningModule.h"
#include "viewInput.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// QVERIFY only returns from the function it stands in. In a constructor that would leave the test
// running on a half-built fixture, so a failure here ends the whole run instead.
#define QVERIFY_FIXTURE(condition) \
    if (!(condition))              \
        qFatal("fixture: %s", #condition)

namespace {
// A scene of 800 x 600 shown 1:1, with a module's two item sets built on it and a second scene.
struct Fixture
{
    // Members are destroyed in reverse order, so the order here matters: the module goes before
    // its host, the view and the scenes, and the pixmaps go last because the points on the scenes
    // keep pointers to them.
    CBaseCorrectionGlobalData pixmaps;
    QGraphicsScene before;
    QGraphicsScene after;
    QGraphicsView view;
    // The groups are never deleted here: addItem in the constructor passes them to the scenes,
    // which own them from then on.
    QGraphicsItemGroup* beforeGroup = new QGraphicsItemGroup;
    QGraphicsItemGroup* afterGroup = new QGraphicsItemGroup;
    CTestKeystoningHost host{beforeGroup, afterGroup};
    CTestKeystoningModule module{&pixmaps};

    Fixture()
    {
        // As the module host makes them: the items take their own events.
        beforeGroup->setHandlesChildEvents(false);
        afterGroup->setHandlesChildEvents(false);
        before.addItem(beforeGroup);
        after.addItem(afterGroup);
        // A point receives its module host in its constructor, so the module must know the host
        // before buildItemSet creates the points.
        module.initialize(&host);
        module.buildItemSet(beforeGroup, module.beforeSceneItems(), QStringLiteral("BeforeKeystoning"));
        module.buildItemSet(afterGroup, module.afterSceneItems(), QStringLiteral("AfterKeystoning"));
        // Points are clamped to their scene's rectangle, so both scenes get their size before any
        // point is placed.
        before.setSceneRect(0, 0, 800, 600);
        after.setSceneRect(0, 0, 800, 600);
        view.setScene(&before);
        // The view is 20 pixels larger than the scene each way and has no scroll bars, so the
        // whole scene fits at scale 1 and scene units equal pixels.
        view.setFixedSize(820, 620);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.show();
        view.setSceneRect(0, 0, 800, 600);
        QApplication::setActiveWindow(&view);
        // The focus and key tests depend on an active window; if the platform never activates it,
        // the run stops here rather than failing later in a less obvious place.
        QVERIFY_FIXTURE(QTest::qWaitForWindowActive(&view));
        CCorrectionItems* items = module.beforeSceneItems();
        // The starting position that the tests count from: a rectangle from (100, 100) to (700,
        // 500) on the before scene. The after set is not placed here.
        items->setRectangleLayout();
        items->m_leftTop->setPos(100, 100);
        items->m_rightTop->setPos(700, 100);
        items->m_leftBottom->setPos(100, 500);
        items->m_rightBottom->setPos(700, 500);
        // The view shows the before scene, so its set must be the edited one for moves made
        // through the view.
        module.setEdited(true);
    }
    CCorrectionItems* items() { return module.beforeSceneItems(); }
    // Converts to viewport pixels, so tests can write pointer positions in scene coordinates.
    QPoint at(const QPointF& scenePoint) { return view.mapFromScene(scenePoint); }
};

// Counts a signal's emissions whatever its argument types.
struct Emissions
{
    // QSignalSpy has to store the arguments and needs their types registered. A functor without
    // parameters can be connected to a signal of any signature, which is enough for counting.
    template <class Sender, class Signal>
    Emissions(Sender* sender, Signal signal)
    {
        // The guard is the connection's context object. When the counter goes out of scope before
        // the sender, the connection ends with it and the captured pointer is not used again. The
        // counter must not be copied or moved, because the lambda keeps its address.
        QObject::connect(sender, signal, &guard, [this] { ++n; });
    }
    int count() const { return n; }
    void clear() { n = 0; }
    QObject guard;
    int n = 0;
};

void key(QGraphicsView& view, QEvent::Type type, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         bool autoRepeat = false)
{
    // The event is delivered at once, so its result can be checked on the next line. A key the
    // viewport does not take passes to its parent view and on to the focused item. The autoRepeat
    // flag imitates a key that is kept down.
    QKeyEvent event(type, k, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(view.viewport(), &event);
}
} // namespace

// Each test builds its own Fixture, so positions, focus and recorded moves do not carry over from
// one test to the next.
class TestPerspectiveItems : public QObject
{
    Q_OBJECT
private slots:
    void itemsAreNamedAndLaidOut();
    void dragStopsAtSceneEdge();
    void clicksAndOtherButtonsMoveNothing();
    void arrowKeys_data();
    void arrowKeys();
    void controlReleasedFirstClosesTheMove();
    void tabWalksClockwise();
    void lineClipping_data();
    void lineClipping();
    void lineDragMovesBothPoints();
    void smallerSceneMovesPointOntoEdge();
    void eightPointDefaults();
    void itemSetStateRoundTrip();
    void emptyStateHidesEverything();
    void sceneItemStateRoundTrip();
    void moveMirrorsOntoTheOtherScene();
    void scriptMoveReachesTheModule();
    void transformMapping();
};

void TestPerspectiveItems::itemsAreNamedAndLaidOut()
{
    Fixture f;
    for (auto* scene : {&f.before, &f.after}) {
        const QString prefix = scene == &f.before ? "BeforeKeystoning" : "AfterKeystoning";
        QStringList names;
        int eightPointItems = 0;
        for (QGraphicsItem* item : scene->items()) {
            // The cast passes over scene items without this interface, such as plain item groups.
            if (auto* s = dynamic_cast<ISceneItemInterface*>(item)) {
                QVERIFY2(s->itemName().startsWith(prefix), qPrintable(s->itemName()));
                // The eight-point items are only counted, so that the names of the four main
                // points and four main lines can be compared exactly.
                if (s->itemName().contains("8Points"))
                    ++eightPointItems;
                else
                    names << s->itemName().mid(prefix.size());
            }
        }
        names.sort();
        QCOMPARE(names, QStringList({"Bottom", "Left", "LeftBottom", "LeftTop", "Right", "RightBottom", "RightTop", "Top"}));
        // Eight points and the four lines between them.
        QCOMPARE(eightPointItems, 12);
    }
    CCorrectionItems* items = f.items();
    // points() goes down the left side and up the right one: left top, left bottom, right bottom,
    // right top. The expected lists in the tests below rely on that order.
    QCOMPARE(items->points(), QVector<QPointF>({{100, 100}, {100, 500}, {700, 500}, {700, 100}}));
    items->setHorizontalLinesLayout();
    QCOMPARE(QVector<bool>({items->m_left->isVisible(), items->m_right->isVisible(), items->m_top->isVisible(),
                            items->m_bottom->isVisible()}),
             QVector<bool>({false, false, true, true}));
    items->setEightPointsLayout();
    QVERIFY(!items->m_leftTop->isVisible() && !items->m_top->isVisible() && items->eightPoints()->isVisible());
    items->setLevelLineLayout();
    // The eight points were shown by the layout before, and the level line layout does not hide
    // them.
    QVERIFY(items->eightPoints()->isVisible());
    QVERIFY(items->m_top->isVisible() && !items->m_leftBottom->isVisible());
    items->setToolColor(Qt::red);
    for (CEdge* e : items->edges())
        QCOMPARE(e->color(), QColor(Qt::red));
}

void TestPerspectiveItems::dragStopsAtSceneEdge()
{
    Fixture f;
    CRectangleNode* node = f.items()->m_leftTop;
    Emissions released(node, &CRectangleNode::onMouseReleaseEventSignal);
    // A drag of (50, 30) ends in one release signal, and the module records it as one move under
    // the point's name.
    dragWithLeftButton(f.view.viewport(), f.at(QPointF(100, 100)), f.at(QPointF(150, 130)));
    QCOMPARE(node->pos(), QPointF(150, 130));
    QCOMPARE(released.count(), 1);
    QCOMPARE(f.module.moves, QStringList({"BeforeKeystoningLeftTop"}));
    // Past the left edge the point stops on the edge, the other coordinate follows the pointer.
    dragWithLeftButton(f.view.viewport(), f.at(QPointF(150, 130)), f.at(QPointF(-30, 200)) - QPoint(5, 0));
    QCOMPARE(node->pos().x(), 0.0);
    QCOMPARE(node->pos().y(), 200.0);
    // The lines ending at the point follow it.
    QCOMPARE(f.items()->m_left->borderPointCount(), 2);
}

// The module takes the release signal as a finished move, so it must not come after a press and
// release in place, nor after a drag with the right button.
void TestPerspectiveItems::clicksAndOtherButtonsMoveNothing()
{
    Fixture f;
    CRectangleNode* node = f.items()->m_rightBottom;
    Emissions released(node, &CRectangleNode::onMouseReleaseEventSignal);
    const QPoint p = f.at(node->pos());
    sendMouse(f.view.viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.view.viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    sendMouse(f.view.viewport(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
    // A move event names no changed button; the held right button is given only in the second
    // argument, as Qt reports it.
    sendMouse(f.view.viewport(), QEvent::MouseMove, p + QPoint(40, 0), Qt::NoButton, Qt::RightButton);
    sendMouse(f.view.viewport(), QEvent::MouseButtonRelease, p + QPoint(40, 0), Qt::RightButton, Qt::NoButton);
    QCOMPARE(released.count(), 0);
    QCOMPARE(node->pos(), QPointF(700, 500));
}

void TestPerspectiveItems::arrowKeys_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPointF>("expected");
    // Left pressed twice, then Up twice, the Left key still held.
    QTest::newRow("plain: a held arrow keeps its component") << Qt::KeyboardModifiers() << QPointF(96, 98);
    // After (98, 100) the two Up presses change y alone, which gives (98, 98).
    QTest::newRow("control: each press along its own key") << Qt::KeyboardModifiers(Qt::ControlModifier) << QPointF(98, 98);
}

void TestPerspectiveItems::arrowKeys()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPointF, expected);
    Fixture f;
    CRectangleNode* node = f.items()->m_leftTop;
    // The view takes the keyboard first, then the point becomes the item that receives the keys
    // inside the scene.
    f.view.setFocus();
    node->setFocus();
    QVERIFY(node->hasFocus());
    Emissions keyMoves(node, &CRectangleNode::posChangedAfterKeyPress);
    Emissions closed(node, &CRectangleNode::onKeyReleaseEventSignal);
    key(f.view, QEvent::KeyPress, Qt::Key_Left, modifiers);
    key(f.view, QEvent::KeyPress, Qt::Key_Left, modifiers, true);
    key(f.view, QEvent::KeyPress, Qt::Key_Up, modifiers);
    key(f.view, QEvent::KeyPress, Qt::Key_Up, modifiers, true);
    QCOMPARE(node->pos(), expected);
    // Each press that moves the point is reported, auto-repeated ones included.
    QCOMPARE(keyMoves.count(), 4);
    keyMoves.clear();
    // Auto-repeat comes as release and press pairs; its releases close nothing.
    key(f.view, QEvent::KeyRelease, Qt::Key_Up, modifiers, true);
    key(f.view, QEvent::KeyPress, Qt::Key_Up, modifiers, true);
    // Only y changes in the plain case too, from (96, 98) to (96, 97): after a release, even an
    // auto-repeated one, the held Left key no longer adds its step.
    QCOMPARE(node->pos(), expected - QPointF(0, 1));
    QCOMPARE(closed.count(), 0);
    key(f.view, QEvent::KeyRelease, Qt::Key_Up, modifiers);
    // The real release of Up closes the whole series of presses as one move, although Left was
    // never released.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.module.moves, QStringList({"BeforeKeystoningLeftTop"}));
    // value(0) gives false for an empty list instead of failing on the index.
    QCOMPARE(f.module.controlHeld.value(0), modifiers.testFlag(Qt::ControlModifier));
    // A refused (clamped to the same place) step reports no move.
    node->setPos(0, 0);
    keyMoves.clear();
    // From x 0 a step to the left would give -1, which the clamp turns back into 0.
    key(f.view, QEvent::KeyPress, Qt::Key_Left);
    QCOMPARE(keyMoves.count(), 0);
}

void TestPerspectiveItems::controlReleasedFirstClosesTheMove()
{
    Fixture f;
    CRectangleNode* node = f.items()->m_leftTop;
    f.view.setFocus();
    node->setFocus();
    Emissions closed(node, &CRectangleNode::onKeyReleaseEventSignal);
    key(f.view, QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    // By the time Control is released, the event no longer carries its modifier.
    key(f.view, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(closed.count(), 1);
    // The move still counts as made with Control. The module reads the modifier from the event it
    // is given, so the point has to report how the move was made, not the keyboard's state at the
    // release.
    QCOMPARE(f.module.controlHeld, QList<bool>({true}));
    key(f.view, QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    // The arrow is released after the move has been closed and must not report it a second time.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(node->pos(), QPointF(101, 100));
}

void TestPerspectiveItems::tabWalksClockwise()
{
    Fixture f;
    f.view.activateWindow();
    f.view.setFocus();
    CCorrectionItems* items = f.items();
    // A press on the handle puts the focus chain there.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.at(items->m_leftTop->pos()));
    // Tab goes on from the focused item, so the walk needs a definite start, whatever the click
    // did to the focus.
    items->m_leftTop->setFocus();
    // Each pass starts from the point reached by the one before, so the list must stay in walking
    // order. It runs opposite to the order of points().
    for (CRectangleNode* next : {items->m_rightTop, items->m_rightBottom, items->m_leftBottom}) {
        QTest::keyClick(f.view.viewport(), Qt::Key_Tab);
        QVERIFY2(next->hasFocus(), qPrintable(next->objectName()));
    }
}

// border0 is where the line leaves the scene behind its source, border1 where it leaves beyond its
// destination. The vertical row runs upwards, so its border0 is at the bottom, y 600.
void TestPerspectiveItems::lineClipping_data()
{
    QTest::addColumn<QPointF>("source");
    QTest::addColumn<QPointF>("destination");
    QTest::addColumn<QPointF>("border0");
    QTest::addColumn<QPointF>("border1");
    QTest::newRow("horizontal") << QPointF(100, 200) << QPointF(300, 200) << QPointF(0, 200) << QPointF(800, 200);
    QTest::newRow("vertical") << QPointF(400, 500) << QPointF(400, 100) << QPointF(400, 600) << QPointF(400, 0);
    // 75 / 100 equals 600 / 800, so the line runs through two corners. Each corner belongs to two
    // sides, yet the line must still have two border points, not four.
    QTest::newRow("through a corner") << QPointF(100, 75) << QPointF(200, 150) << QPointF(0, 0) << QPointF(800, 600);
    // x grows by 25 for every 100 of y, so going back from (200, 100) to y 0 gives 175, and going
    // on from (300, 500) to y 600 gives 325.
    QTest::newRow("slanted") << QPointF(200, 100) << QPointF(300, 500) << QPointF(175, 0) << QPointF(325, 600);
}

void TestPerspectiveItems::lineClipping()
{
    QFETCH(QPointF, source);
    QFETCH(QPointF, destination);
    QFETCH(QPointF, border0);
    QFETCH(QPointF, border1);
    Fixture f;
    CEdge* top = f.items()->m_top;
    top->sourceNode()->setPos(source);
    top->destinationNode()->setPos(destination);
    QCOMPARE(top->borderPointCount(), 2);
    const QPainterPath band = top->shape();
    // The probes lie one hundredth of the length inside the ends, because a point exactly on an
    // outline may be counted either way.
    QVERIFY(band.contains(border0 + (border1 - border0) * 0.01) && band.contains(border1 + (border0 - border1) * 0.01));
    QVERIFY(band.contains((source + destination) / 2));
    const QPointF direction = (destination - source) / QLineF(source, destination).length();
    // qFuzzyCompare does not work when one value is 0, as the y of a horizontal direction is.
    // Adding 1 to both sides avoids that.
    QVERIFY(qFuzzyCompare(top->direction().x() + 1, direction.x() + 1));
    QVERIFY(qFuzzyCompare(top->direction().y() + 1, direction.y() + 1));
    // The band reaches its ends, and no further.
    QVERIFY(!band.contains(border0 + (border0 - border1) * 0.1));
    // Points one unit apart or closer have no direction.
    top->destinationNode()->setPos(source + QPointF(0.5, 0.5));
    // The points are about 0.71 apart, under the limit, and the answer is the null vector instead
    // of a unit vector.
    QCOMPARE(top->direction(), QPointF());
}

void TestPerspectiveItems::lineDragMovesBothPoints()
{
    Fixture f;
    CEdge* top = f.items()->m_top;
    Emissions released(top, &CEdge::onMouseReleaseEventSignal);
    // The press lands halfway between the two upper points, away from both handles, so it takes
    // the line. Both points then move by (50, 60).
    dragWithLeftButton(f.view.viewport(), f.at(QPointF(400, 100)), f.at(QPointF(450, 160)));
    QCOMPARE(top->sourceNode()->pos(), QPointF(150, 160));
    QCOMPARE(top->destinationNode()->pos(), QPointF(750, 160));
    QCOMPARE(released.count(), 1);
    QCOMPARE(f.module.moves, QStringList({"BeforeKeystoningTop"}));
    // Against the right edge the right point stops while the left one keeps following.
    dragWithLeftButton(f.view.viewport(), f.at(QPointF(450, 160)), f.at(QPointF(550, 160)));
    // The right point would reach 850 and stops at 800, while the left one moves the full 100 from
    // 150 to 250. The line is thus shortened from 600 to 550 instead of being stopped as a whole.
    QCOMPARE(top->destinationNode()->pos(), QPointF(800, 160));
    QCOMPARE(top->sourceNode()->pos(), QPointF(250, 160));
}

void TestPerspectiveItems::smallerSceneMovesPointOntoEdge()
{
    Fixture f;
    CRectangleNode* node = f.items()->m_rightBottom;
    int adjusted = 0;
    connect(node, &CRectangleNode::posChangedAfterAdjusting, this, [&adjusted] { ++adjusted; });
    // Setting the same rectangle again must report no adjustment, since no point has to move.
    f.before.setSceneRect(0, 0, 800, 600);
    QCOMPARE(adjusted, 0);
    f.before.setSceneRect(0, 0, 600, 400);
    // (700, 500) lies outside on both axes and is clamped on both. The left top point still fits
    // the smaller scene and stays.
    QCOMPARE(node->pos(), QPointF(600, 400));
    QCOMPARE(adjusted, 1);
    QCOMPARE(f.items()->m_leftTop->pos(), QPointF(100, 100));
}

void TestPerspectiveItems::eightPointDefaults()
{
    Fixture f;
    Ckeystoning8PointsItems* eight = f.items()->eightPoints();
    eight->placeDefaultPoints();
    // The defaults are fractions of the 800 x 600 scene. The first four points end two vertical
    // lines at 1/4 and 3/4 of the width, from 3/8 to 5/8 of the height. The last four end two
    // horizontal lines at 3/4 and 1/4 of the height, from 3/8 to 5/8 of the width.
    const QVector<QPointF> expected{{200, 225}, {200, 375}, {600, 375}, {600, 225},
                                    {500, 450}, {300, 450}, {500, 150}, {300, 150}};
    QCOMPARE(eight->points(), expected);
    QVector<QPointF> moved = expected;
    for (QPointF& p : moved)
        p += QPointF(7, -3);
    // setPoints must take the points in the order points() returns them, or the comparison below
    // fails.
    eight->setPoints(moved);
    QCOMPARE(eight->points(), moved);
    eight->setColors(Qt::blue, Qt::red);
    const QVector<CEdge*> lines = eight->edges();
    // The first colour belongs to the two vertical lines, at indices 0 and 1, and the second to
    // the horizontal ones.
    QCOMPARE(QVector<QColor>({lines[0]->color(), lines[1]->color(), lines[2]->color(), lines[3]->color()}),
             QVector<QColor>({Qt::blue, Qt::blue, Qt::red, Qt::red}));
}

void TestPerspectiveItems::itemSetStateRoundTrip()
{
    Fixture f;
    CCorrectionItems* items = f.items();
    items->setHorizontalLinesLayout();
    items->eightPoints()->placeDefaultPoints();
    const QByteArray state = items->serialize();
    const QVariantMap map = readStateMap(state);
    // QVariantMap returns its keys sorted, so the expected list is in that order, the digit before
    // the letters.
    QCOMPARE(map.keys(), QStringList({"8pointsItems", "BottomItem", "LeftBottomItem", "LeftItem", "LeftTopItem",
                                      "RightBottomItem", "RightItem", "RightTopItem", "TopItem"}));
    // A handle keeps its place relative to the scene.
    QCOMPARE(readStateMap(map.value("LeftTopItem").toByteArray()).value("position").toPointF(), QPointF(0.125, 100.0 / 600));
    const QVector<QPointF> points = items->points();
    const QVector<QPointF> eight = items->eightPoints()->points();
    // The layout and the places of both point sets are changed before the restore, so a
    // deserialize that did nothing could not pass.
    items->setEightPointsLayout();
    for (CRectangleNode* n : items->nodes())
        n->setPos(10, 10);
    items->eightPoints()->setPoints(QVector<QPointF>(8, QPointF(5, 5)));
    items->deserialize(state);
    QCOMPARE(items->points(), points);
    QCOMPARE(items->eightPoints()->points(), eight);
    QVERIFY(!items->m_left->isVisible() && items->m_top->isVisible() && items->m_leftTop->isVisible());
    QVERIFY(!items->eightPoints()->isVisible());
    // The same bytes on a scene of another size give the same relative places.
    f.before.setSceneRect(0, 0, 400, 300);
    // Shrinking the scene has already clamped the points, so the state is read again. The right
    // bottom point was saved as (700 / 800, 500 / 600), which gives (350, 250) on 400 x 300;
    // clamping alone would have left it at (400, 300).
    items->deserialize(state);
    QCOMPARE(items->m_rightBottom->pos(), QPointF(350, 250));
}

void TestPerspectiveItems::emptyStateHidesEverything()
{
    Fixture f;
    CCorrectionItems* items = f.items();
    items->eightPoints()->setVisible(true);
    // Empty bytes hold no keys at all, so this shows what each item does when its entry is
    // missing.
    items->deserialize(QByteArray());
    QVERIFY(!items->eightPoints()->isVisible());
    // A point without a saved position stays where it was.
    QCOMPARE(items->points(), QVector<QPointF>({{100, 100}, {100, 500}, {700, 500}, {700, 100}}));
    // Lines without a saved visibility are hidden; handles keep theirs.
    QVERIFY(!items->m_left->isVisible());
    QVERIFY(items->m_leftTop->isVisible());
}

void TestPerspectiveItems::sceneItemStateRoundTrip()
{
    Fixture f;
    QVariantMap state;
    f.module.serializeSceneItems(state);
    QCOMPARE(state.value("currentSceneItems isBefore").toBool(), true);
    QVERIFY(state.contains("itemsOnBeforeScene") && state.contains("itemsOnAfterScene"));
    // The second fixture starts with a different point position and the other set as current, so
    // both have to come from the saved state.
    Fixture g;
    g.items()->m_leftTop->setPos(1, 1);
    g.module.setEdited(false);
    g.module.deserializeSceneItems(state);
    QVERIFY(g.module.isBeforeSceneItemsCurrent());
    QCOMPARE(g.items()->points(), f.items()->points());
    g.module.deserializeSceneItems(QVariantMap());
    // The before set was current a moment earlier. A map without the flag reads as false, which
    // makes the after set current.
    QVERIFY(g.module.isAfterSceneItemsCurrent());
}

void TestPerspectiveItems::moveMirrorsOntoTheOtherScene()
{
    Fixture f;
    f.items()->eightPoints()->placeDefaultPoints();
    // Without an opened image the mapping hands the points back unchanged.
    dragWithLeftButton(f.view.viewport(), f.at(QPointF(700, 500)), f.at(QPointF(640, 470)));
    CCorrectionItems* after = f.module.afterSceneItems();
    // The after set had not been given these positions, so the comparison shows that one moved
    // point carries over the whole set, the eight points included.
    QCOMPARE(after->points(), f.items()->points());
    QCOMPARE(after->eightPoints()->points(), f.items()->eightPoints()->points());
    // Edited on the after scene, the before scene follows and the after scene stays.
    f.module.setEdited(false);
    after->m_leftTop->setPos(30, 40);
    // setPos alone reports no move to the module, so the report is made by hand.
    f.module.onSceneItemMoved(after->m_leftTop, nullptr, false);
    QCOMPARE(f.items()->m_leftTop->pos(), QPointF(30, 40));
    QCOMPARE(after->m_leftTop->pos(), QPointF(30, 40));
}

void TestPerspectiveItems::scriptMoveReachesTheModule()
{
    Fixture f;
    f.module.setEdited(false);
    CRectangleNode* node = f.module.afterSceneItems()->m_rightTop;
    QCOMPARE(node->objectName(), QString("AfterKeystoningRightTop"));
    // The view shows the before scene, so this point is moved without any view or input event. The
    // move must still reach the module once, as a move made without Control.
    node->setPosFromScript(QPointF(650, 120));
    QCOMPARE(node->pos(), QPointF(650, 120));
    QCOMPARE(f.module.moves, QStringList({"AfterKeystoningRightTop"}));
    QCOMPARE(f.module.controlHeld, QList<bool>({false}));
}

void TestPerspectiveItems::transformMapping()
{
    Fixture f;
    const QVector<QPointF> moved = f.module.mapPointsByTransform({{1, 2}, {3, 4}}, QTransform::fromTranslate(10, 5));
    QCOMPARE(moved, QVector<QPointF>({{11, 7}, {13, 9}}));
    // Half scale takes (100, 100) to (50, 50) and (700, 500) to (350, 250). The source is the
    // before set, and the result is written to the after set.
    f.module.setItemsFromTransformedItems(f.items(), f.module.afterSceneItems(), QTransform::fromScale(0.5, 0.5));
    QCOMPARE(f.module.afterSceneItems()->points(), QVector<QPointF>({{50, 50}, {50, 250}, {350, 250}, {350, 50}}));
}

// The module's host asks the running application for its engine, so the plain QTest main is not
// enough. The application is created before the test object and destroyed after it.
ZYX_MODULE_TEST_MAIN(TestPerspectiveItems)
#include "tst_keystoningItems.moc"
