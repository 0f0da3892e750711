// One test executable for the engine: the geometry core and the Zyx calls on top of it.
#include <QCoreApplication>
#include <QtTest>

#include <memory>
#include <vector>

QObject* createGeometryTest();
QObject* createCubicResamplingTest();
QObject* createRowPathsTest();
QObject* createEngineApiTest();
QObject* createParameterKeysTest();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    tests.emplace_back(createGeometryTest());
    tests.emplace_back(createCubicResamplingTest());
    tests.emplace_back(createRowPathsTest());
    if (QObject* api = createEngineApiTest()) tests.emplace_back(api);
    tests.emplace_back(createParameterKeysTest());
    int status = 0;
    for (auto& t : tests) status |= QTest::qExec(t.get(), argc, argv);
    return status;
}
