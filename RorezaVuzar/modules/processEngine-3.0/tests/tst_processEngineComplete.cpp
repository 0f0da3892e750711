// The engine's second half: state bytes, snapshots, crop, projection, output tasks and saving.
#include "testSupport.h"
#include "tst_engineComplete.h"
#include "tst_engineFormats.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CRecordingLogger::install();
    int status = 0;
    {
        tst_EngineFormats formats;
        status |= QTest::qExec(&formats, argc, argv);
    }
    {
        tst_EngineComplete engine;
        status |= QTest::qExec(&engine, argc, argv);
    }
    return status;
}
