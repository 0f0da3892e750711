// Transforms stored in dictionaries and the image-bound geometry helpers.

#include "ImageBoundGeometry.h"
#include "TransformDictionary.h"

#include <QtTest>

#include <vector>

// These tests work on plain values: a dictionary, transforms, points and rectangles. A function
// ending in _data fills the table whose rows the test of the same name fetches one by one.
class TestPerspectiveGeometry : public QObject
{
    Q_OBJECT
private slots:
    void transformWrittenRowByRow_data();
    void transformWrittenRowByRow();
    void transformReadsBack();
    void missingOrBrokenTransformIsIdentity();
    void nearBorder_data();
    void nearBorder();
    void pullToBorder_data();
    void pullToBorder();
};

void TestPerspectiveGeometry::transformWrittenRowByRow_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QVector<double>>("numbers");
    QTest::newRow("identity") << QTransform() << QVector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1};
    QTest::newRow("translation") << QTransform::fromTranslate(5, 7) << QVector<double>{1, 0, 5, 0, 1, 7, 0, 0, 1};
    // The constructor takes m11, m12, m13 first, so 2, 3 and 0.001 must land at positions 0, 3 and
    // 6 of the written array. All nine numbers differ, so a swapped pair or a missing
    // transposition shows up here, while the identity row would hide it.
    QTest::newRow("projective") << QTransform(2, 3, 0.001, 4, 5, 0.002, 6, 7, 1)
                                << QVector<double>{2, 4, 6, 3, 5, 7, 0.001, 0.002, 1};
}

void TestPerspectiveGeometry::transformWrittenRowByRow()
{
    QFETCH(QTransform, transform);
    QFETCH(QVector<double>, numbers);
    Zyx::Dictionary d;
    setTransformToDictionary(d, "KeystoningPreviousHomographyBackward", transform);
    const Zyx::ValueArray& a = d.GetValueForKey("KeystoningPreviousHomographyBackward").AsValueArray();
    // The count is checked before the loop, which reads indices 0 to 8.
    QCOMPARE(int(a.Count()), 9);
    for (unsigned i = 0; i < 9; ++i)
        QCOMPARE(a.GetValueAtIndex(i).AsDouble(), numbers[int(i)]);
}

void TestPerspectiveGeometry::transformReadsBack()
{
    Zyx::Dictionary d;
    // Another transform is stored under the key first, so the second write has to replace it. The
    // final count of 1 shows that no second entry was made.
    setTransformToDictionary(d, "H", QTransform::fromScale(3, 4));
    const QTransform t = QTransform(1.5, -0.2, 0.0004, 0.3, 0.9, -0.0007, 12, -8, 1.1);
    setTransformToDictionary(d, "H", t);
    // QTransform compares its elements exactly, so the nine doubles must come back without
    // rounding.
    QCOMPARE(getTransformFromDictionary(d, "H"), t);
    QCOMPARE(d.Count(), 1u);
}

// Three ways to miss the required count of nine: no key at all, an empty array, and an array of
// three numbers.
void TestPerspectiveGeometry::missingOrBrokenTransformIsIdentity()
{
    Zyx::Dictionary d;
    QVERIFY(getTransformFromDictionary(d, "H").isIdentity());
    d.SetValueForKey("H", Zyx::Value(Zyx::ValueArray()));
    QVERIFY(getTransformFromDictionary(d, "H").isIdentity());
    Zyx::ValueArray three;
    for (int i = 0; i < 3; ++i)
        three.Append(Zyx::Value(2.0));
    d.SetValueForKey("H", Zyx::Value(three));
    QVERIFY(getTransformFromDictionary(d, "H").isIdentity());
}

void TestPerspectiveGeometry::nearBorder_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("accepted");
    // Rectangle (10, 20, 100, 50).
    QTest::newRow("inside") << QPointF(50, 40) << true;
    // A point on the border counts as inside, as x 10 is the left side itself.
    QTest::newRow("on the border") << QPointF(10, 40) << true;
    // The limit is exclusive: x 4.01 is 5.99 away from the left side at 10 and passes, while x 4
    // in the next row is exactly 6 away and does not.
    QTest::newRow("just under 6 left") << QPointF(4.01, 40) << true;
    QTest::newRow("exactly 6 left") << QPointF(4, 40) << false;
    // The point is 6 left of the rectangle but only 5 above its top, and one near side is enough.
    // The distance to the corner, about 7.8, does not count.
    QTest::newRow("corner, through the top") << QPointF(4, 15) << true;
    QTest::newRow("corner, 6 off both") << QPointF(4, 14) << false;
    QTest::newRow("far below") << QPointF(50, 200) << false;
}

void TestPerspectiveGeometry::nearBorder()
{
    QFETCH(QPointF, point);
    QFETCH(bool, accepted);
    QCOMPARE(isPointInRectOrNearBorder(QRectF(10, 20, 100, 50), point), accepted);
}

void TestPerspectiveGeometry::pullToBorder_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    // Rectangle (0, 0, 100, 50).
    QTest::newRow("left") << QPointF(-20, 30) << QPointF(0, 30);
    // Both coordinates lie outside, by 30 and by 10, and both are pulled in.
    QTest::newRow("off a corner") << QPointF(130, 60) << QPointF(100, 50);
    QTest::newRow("above") << QPointF(50, -40) << QPointF(50, 0);
    // Only x is pulled to the side here; y stays at -3, so a caller must not expect the result to
    // lie exactly on the rectangle near a corner.
    QTest::newRow("near a corner") << QPointF(-3, -3) << QPointF(0, -3);
    QTest::newRow("no candidate") << QPointF(-20, -20) << QPointF(0, 0);
    QTest::newRow("on a side's extension") << QPointF(-20, 0) << QPointF(0, 0);
    // The bottom is 10 away, the top 40, and the left and right sides 50 each, so the point goes
    // to the bottom and keeps its x.
    QTest::newRow("inside to nearest side") << QPointF(50, 40) << QPointF(50, 50);
    // Left, top and bottom are all 25 away. The expected result fixes which side wins a tie, so
    // changing the order in which sides are compared would break this row.
    QTest::newRow("equal distances, left first") << QPointF(25, 25) << QPointF(0, 25);
}

void TestPerspectiveGeometry::pullToBorder()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    QCOMPARE(constrainPointToRectBorder(QRectF(0, 0, 100, 50), point), expected);
}

// No application object is created, since nothing in these tests needs widgets, events or the
// engine.
QTEST_APPLESS_MAIN(TestPerspectiveGeometry)
#include "tst_keystoningGeometry.moc"
