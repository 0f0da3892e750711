#include "tst_engineFormats.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        tst_EngineFormats formats;
        status |= QTest::qExec(&formats, argc, argv);
    }
    return status;
}
