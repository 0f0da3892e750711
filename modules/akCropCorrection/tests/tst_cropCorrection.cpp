/*
 * Runs the crop tests between the engine's start and release: one fixture, started on a 640 x 480
 * picture, serves all tests in turn, and the test object holding it is destroyed before the engine
 * is released.
 */
#include "tst_cropCorrection.h"

#include "CProcessEngine.h"
#include "application.h"

#include <QtTest>

void TestCropCorrection::initTestCase()
{
    QVERIFY(m_fixture.start(QSize(640, 480)));
    QCOMPARE(m_fixture.engine()->getCashedSizeOfProcessedResultImage(), QSize(640, 480));
}

void TestCropCorrection::cleanupTestCase()
{
    m_fixture.stop();
}

int main(int argc, char** argv)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zyx_system_bus_socket");
    CApplication application(argc, argv);
    CBaseApplication::initializeEngine();
    int result;
    {
        TestCropCorrection test;
        result = QTest::qExec(&test, argc, argv);
    }
    CBaseApplication::releaseEngine();
    return result;
}
