// The geometry of the level line: the angle that levels it, keeping a mapped line inside the
// destination picture, and the keystoning scale it is measured under.

#include "HorizonGeometry.h"

#include <ZyxFramework/Value.h>

#include <QtTest>

#include <cmath>

// Checks three free functions by table: levelLineAngle, clipLevelLine and applyKeystoningScale.
// Each `_data` slot fills the rows that Qt Test feeds to the slot of the same name, and the other
// slots cover input that has to come back unchanged: a line of no length, an empty destination and
// an empty dictionary. Expected values are written out by hand, and the angle and scale tests add
// a second check by turning the line or mapping the point back.
class TestHorizonGeometry : public QObject
{
    Q_OBJECT
private slots:
    void levelAngle_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("p1");
        QTest::addColumn<QPointF>("p2");
        QTest::addColumn<double>("expected");
        // The sloped rows run 100 one way and 10 the other, so they share this angle and differ in
        // sign. With y pointing down, (0,0)-(100,10) falls to the right and needs -5.71 degrees.
        const double tilt = std::atan(0.1) * 180 / M_PI; // 5.71
        QTest::newRow("horizontal, right end lower") << 1 << QPointF(0, 0) << QPointF(100, 10) << -tilt;
        QTest::newRow("horizontal, drawn right to left") << 1 << QPointF(100, 10) << QPointF(0, 0) << -tilt;
        QTest::newRow("horizontal, right end higher") << 1 << QPointF(0, 10) << QPointF(100, 0) << tilt;
        QTest::newRow("horizontal, level") << 1 << QPointF(5, 7) << QPointF(50, 7) << 0.0;
        QTest::newRow("vertical, lower end left") << 2 << QPointF(10, 0) << QPointF(0, 100) << -tilt;
        QTest::newRow("vertical, drawn bottom up") << 2 << QPointF(0, 100) << QPointF(10, 0) << -tilt;
        QTest::newRow("vertical, lower end right") << 2 << QPointF(0, 0) << QPointF(10, 100) << tilt;
        QTest::newRow("no tool: acute angle") << 0 << QPointF(0, 0) << QPointF(100, -10) << tilt;
    }

    void levelAngle()
    {
        QFETCH(int, mode);
        QFETCH(QPointF, p1);
        QFETCH(QPointF, p2);
        QFETCH(double, expected);
        bool ok = false;
        // 42.0 is the fallback angle. It matches no expected value, so a wrongly returned fallback
        // fails the row.
        const double angle = levelLineAngle(mode, p1, p2, 42.0, &ok);
        QVERIFY(ok);
        QVERIFY2(std::abs(angle - expected) < 1e-9, qPrintable(QString::number(angle)));
        // Turning the line by the result with QTransform makes it level (or upright).
        if (mode != 0) {
            const QLineF turned = QTransform().rotate(angle).map(QLineF(p1, p2));
            QVERIFY(std::abs(mode == 1 ? turned.dy() : turned.dx()) < 1e-9);
        }
    }

    void zeroLengthLineKeepsTheAngle()
    {
        // Starts as true so that the check below proves the function itself cleared it.
        bool ok = true;
        QCOMPARE(levelLineAngle(1, QPointF(3, 3), QPointF(3, 3), 4.5, &ok), 4.5);
        QVERIFY(!ok);
    }

    void clipping_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("expectedA");
        QTest::addColumn<QPointF>("expectedB");
        QTest::newRow("inside") << QPointF(10, 10) << QPointF(90, 40) << QPointF(10, 10) << QPointF(90, 40);
        // The line runs left to right, but the clipped one is expected from the right edge to the
        // left one.
        QTest::newRow("both ends out: direction flips") << QPointF(-20, 25) << QPointF(120, 25) << QPointF(100, 25)
                                                        << QPointF(0, 25);
        QTest::newRow("second end out") << QPointF(50, 25) << QPointF(150, 25) << QPointF(50, 25) << QPointF(100, 25);
        QTest::newRow("first end out") << QPointF(-50, 25) << QPointF(50, 25) << QPointF(0, 25) << QPointF(50, 25);
        // A line that misses the picture is replaced by a parallel one through its centre. The
        // slope here is 10/40 = 0.25, so through (50, 25) it meets x = 100 at 37.5 and x = 0 at
        // 12.5.
        QTest::newRow("misses, sloped") << QPointF(-50, -30) << QPointF(-10, -20) << QPointF(100, 37.5)
                                        << QPointF(0, 12.5);
        QTest::newRow("misses, horizontal") << QPointF(-50, -30) << QPointF(-10, -30) << QPointF(100, 25)
                                            << QPointF(0, 25);
        QTest::newRow("misses, vertical") << QPointF(-50, -30) << QPointF(-50, -10) << QPointF(50, 0) << QPointF(50, 50);
    }

    void clipping()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, expectedA);
        QFETCH(QPointF, expectedB);
        // The hidden handles keep their mapped places, even outside.
        QVector<QPointF> points{a, QPointF(-7, 300), QPointF(400, -9), b};
        // The line's ends are elements 0 and 3; 1 and 2 are the hidden handles.
        clipLevelLine(points, QRectF(0, 0, 100, 50));
        QCOMPARE(points[0], expectedA);
        QCOMPARE(points[3], expectedB);
        QCOMPARE(points[1], QPointF(-7, 300));
        QCOMPARE(points[2], QPointF(400, -9));
    }

    void emptyDestinationKeepsTheLine()
    {
        // Both ends would be clipped by the 100 x 50 picture of the rows above, so an unchanged
        // result shows that the empty rectangle is what stops the clipping.
        QVector<QPointF> points{QPointF(-20, 25), QPointF(), QPointF(), QPointF(120, 25)};
        clipLevelLine(points, QRectF());
        QCOMPARE(points[0], QPointF(-20, 25));
        QCOMPARE(points[3], QPointF(120, 25));
    }

    void keystoningScale_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("intensity");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("kx");
        QTest::addColumn<double>("ky");
        QTest::newRow("ratio 20") << 20 << 100 << 100 << 1.0 << 1 / 1.2;
        QTest::newRow("ratio -20") << -20 << 100 << 100 << 1.0 << 1.2;
        // Scale 80 gives 1/0.8 = 1.25 across and 1.25/1.2 = 1.041667 down. Intensity 50 goes
        // halfway from 1 to these: 1.125 and 1.0208333.
        QTest::newRow("ratio 20, intensity 50, scale 80") << 20 << 50 << 80 << 1.125 << 1.0208333333;
        QTest::newRow("ratio 0") << 0 << 100 << 100 << 1.0 << 1.0;
        QTest::newRow("intensity 0") << 20 << 0 << 100 << 1.0 << 1.0;
        QTest::newRow("scale 0 is left alone") << 20 << 100 << 0 << 1.0 << 1.0;
    }

    void keystoningScale()
    {
        QFETCH(int, ratio);
        QFETCH(int, intensity);
        QFETCH(int, scale);
        QFETCH(double, kx);
        QFETCH(double, ky);
        Zyx::Dictionary parameters;
        parameters.SetValueForKey("KeystoningHVRatio", Zyx::Value(ratio));
        parameters.SetValueForKey("KeystoningBlendingIntensity", Zyx::Value(intensity));
        parameters.SetValueForKey("KeystoningScale", Zyx::Value(scale));
        const QPointF p = applyKeystoningScale(parameters, true, QPointF(100, 200));
        // The tolerance is wider than for the way back because 1.0208333333 is rounded; times 200
        // that alone is off by about 7e-9.
        QVERIFY2(std::abs(p.x() - 100 * kx) < 1e-6 && std::abs(p.y() - 200 * ky) < 1e-6,
                 qPrintable(QString("%1, %2").arg(p.x()).arg(p.y())));
        // Passing false must undo the mapping exactly, for the neutral rows as well.
        const QPointF back = applyKeystoningScale(parameters, false, p);
        QVERIFY(QLineF(back, QPointF(100, 200)).length() < 1e-9);
    }

    void keystoningScaleWithoutParameters()
    {
        QCOMPARE(applyKeystoningScale(Zyx::Dictionary(), true, QPointF(3, 4)), QPointF(3, 4));
    }
};

// The geometry needs no application object. The moc output is included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestHorizonGeometry)
#include "tst_horizonGeometry.moc"
