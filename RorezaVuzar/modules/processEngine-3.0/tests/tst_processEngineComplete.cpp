// The engine's second half: state bytes, snapshots, crop, projection, output tasks and saving.
#include "testSupport.h"
#include "tst_engineComplete.h"
#include "tst_engineFormats.h"

#include <opencv2/core.hpp>

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CRecordingLogger::install();
#if defined(__SANITIZE_THREAD__)
    // OpenCV's worker threads are not instrumented: run its loops on the calling thread.
    cv::setNumThreads(0);
#endif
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
