// One executable for the analytics module: JSON writer, hardware inventory, sender and events.
#include <QApplication>
#include <QtTest>

QObject* createJsonWriterTest();
QObject* createHardwareInventoryTest();
QObject* createAnalyticsTest();
QObject* createUsageStatisticsTest();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (auto create : {createJsonWriterTest, createHardwareInventoryTest, createAnalyticsTest,
                        createUsageStatisticsTest}) {
        QScopedPointer<QObject> test(create());
        failures += QTest::qExec(test.data(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
