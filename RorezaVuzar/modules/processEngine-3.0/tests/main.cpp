// One executable for the process engine's tests: each test class runs in turn.
#include <QApplication>
#include <QtTest>

#include "testSupport.h"
#include "tst_engineFormats.h"
#include "tst_engineStateAndOutput.h"

QObject* createEngineStartStopTest();
QObject* createTaskQueueTest();
QObject* createDictionaryHelpersTest();
QObject* createImageProxyTest();
QObject* createEngineParametersTest();
QObject* createEngineOpenAndPreviewsTest();
QObject* createEngineFormatsTest() { return new tst_EngineFormats; }
QObject* createEngineStateAndOutputTest() { return new TestEngineStateAndOutput; }

int main(int argc, char** argv)
{
    // No display colour profile reaches these tests, whatever the machine's own system bus holds: previews
    // are rendered for sRGB.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zyx_system_bus_socket");
    QApplication app(argc, argv);
    CRecordingLogger::install();
    int failures = 0;
    for (auto create : {createEngineStartStopTest, createTaskQueueTest, createDictionaryHelpersTest,
                        createImageProxyTest, createEngineParametersTest, createEngineOpenAndPreviewsTest,
                        createEngineFormatsTest, createEngineStateAndOutputTest}) {
        QScopedPointer<QObject> test(create());
        failures += QTest::qExec(test.data(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
