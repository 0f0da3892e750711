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
    QApplication app(argc, argv);
    keepOpenCVSequentialUnderThreadSanitizer();
    CRecordingLogger::install();
    int failures = 0;
    for (auto create : {createEngineStartStopTest, createCompletionWaiterTest, createTaskQueueTest, createDictionaryHelpersTest,
                        createImageProxyTest, createEngineParametersTest, createEngineOpenAndPreviewsTest}) {
        QScopedPointer<QObject> test(create());
        failures += QTest::qExec(test.data(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
