#include <QtTest>

#include "ZyxFramework/ZyxFramework.h"

class TestZyxFramework : public QObject {
    Q_OBJECT
private slots:
    void valueReads();
};

void TestZyxFramework::valueReads()
{
    QCOMPARE(Zyx::Value(2.9).AsInt(), 2);
}

QTEST_GUILESS_MAIN(TestZyxFramework)
#include "tst_zyxframework.moc"
