#include "CropRotation.h"

#include <QtTest>

class tst_ProcessEngineComplete : public QObject
{
    Q_OBJECT
private slots:
    void cropRectTurnsWithRotation_data();
    void cropRectTurnsWithRotation();
};

void tst_ProcessEngineComplete::cropRectTurnsWithRotation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QRectF>("shown");
    const QRectF stored(0.1, 0.2, 0.3, 0.4);
    QTest::newRow("0") << 0 << stored;
    QTest::newRow("1") << 1 << QRectF(0.4, 0.1, 0.4, 0.3);
    QTest::newRow("2") << 2 << QRectF(0.6, 0.4, 0.3, 0.4);
    QTest::newRow("3") << 3 << QRectF(0.2, 0.6, 0.4, 0.3);
    QTest::newRow("4") << 4 << stored;
    QTest::newRow("-1 truncates to no turn") << -1 << stored;
}

void tst_ProcessEngineComplete::cropRectTurnsWithRotation()
{
    QFETCH(int, rotation);
    QFETCH(QRectF, shown);
    const QRectF stored(0.1, 0.2, 0.3, 0.4);
    const QRectF turned = cropRectForDisplay(stored, rotation);
    QVERIFY2(qAbs(turned.x() - shown.x()) < 1e-12 && qAbs(turned.y() - shown.y()) < 1e-12
                 && qAbs(turned.width() - shown.width()) < 1e-12 && qAbs(turned.height() - shown.height()) < 1e-12,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(turned.x()).arg(turned.y()).arg(turned.width()).arg(turned.height())));
    if (rotation < 0)
        return;
    const QRectF back = cropRectForStorage(turned, rotation);
    QVERIFY(qAbs(back.x() - stored.x()) < 1e-12 && qAbs(back.y() - stored.y()) < 1e-12
            && qAbs(back.width() - stored.width()) < 1e-12 && qAbs(back.height() - stored.height()) < 1e-12);
}

QTEST_MAIN(tst_ProcessEngineComplete)
#include "tst_processEngineComplete.moc"
