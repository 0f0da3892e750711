// One executable for the shared library's tests: each test class runs in turn.
#include <QApplication>
#include <QtTest>

QObject* createUtilsDllTest();
QObject* createDelayedCallTest();
QObject* createCompletionWaiterTest();
QObject* createScriptingTest();
QObject* createSharedWidgetsTest();
QObject* createFileServicesTest();
QObject* createWebLinksAndVersionsTest();
QObject* createInterfaceHelpersTest();
QObject* createExchangeRecordTest();
QObject* createForwardedArgumentsTest();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    // The shared widgets come last: their final case leaves an automation script loaded.
    for (auto create : {createUtilsDllTest, createFileServicesTest, createWebLinksAndVersionsTest, createInterfaceHelpersTest,
                        createDelayedCallTest, createCompletionWaiterTest, createScriptingTest, createExchangeRecordTest,
                        createForwardedArgumentsTest,
                        createSharedWidgetsTest}) {
        QScopedPointer<QObject> test(create());
        failures += QTest::qExec(test.data(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
