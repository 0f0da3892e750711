#pragma once
// What the tests of the module framework share: the application object with the correction engine
// (the host and the panels reach the engine through it), a photograph opened in that engine with the
// engine and the host taking part in undo, and the engine's value of a parameter.

#include <QScopedPointer>
#include <QString>
#include <QtTest>

class CApplication;

class CModuleTestApplication
{
public:
    CModuleTestApplication(int& argc, char** argv);
    ~CModuleTestApplication();

private:
    QScopedPointer<CApplication> m_application;
};

// Registers the engine and the host with the undo controller and opens a 640 x 480 test photograph
// written into the folder; false when it cannot be opened.
bool openTestPicture(const QString& folder);
// The parameter's value in the engine's current dictionary, or `absent` when it is not there (or at
// its default).
double engineParameter(const QString& key, double absent);

#define ZYX_MODULE_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char** argv)                                                                                \
    {                                                                                                              \
        CModuleTestApplication application(argc, argv);                                                           \
        TestClass test;                                                                                            \
        return QTest::qExec(&test, argc, argv);                                                                    \
    }
