// One executable for the process engine's tests: each test class runs in turn.
#include <QApplication>
#include <QtTest>

#include "testSupport.h"

QObject* createEngineStartStopTest();
QObject* createCompletionWaiterTest();
QObject* createTaskQueueTest();
QObject* createDictionaryHelpersTest();
QObject* createImageProxyTest();
QObject* createEngineParametersTest();
QObject* createEngineOpenAndPreviewsTest();

int main(int argc, char** argv)
{
    // No display colour profile reaches these tests, whatever the machine's own system bus holds: previews
    // are rendered for sRGB.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zyx_system_bus_socket");
    QApplication app(argc, argv);
    CRecordingLogger::install();
    int failures = 0;
    for (auto create : {createEngineStartStopTest, createCompletionWaiterTest, createTaskQueueTest, createDictionaryHelpersTest,
                        createImageProxyTest, createEngineParametersTest, createEngineOpenAndPreviewsTest}) {
        QScopedPointer<QObject> test(create());
        failures += QTest::qExec(test.data(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
