/*
 * Gives the engine tests their log recorder, their pictures and their ways of waiting. Waiting is
 * done by running the calling thread's event loop, so results posted to that thread are delivered
 * meanwhile. The recorder is one shared object whose lines pile up until clear is called, so a
 * test that looks for a message should clear it first.
 */
#include "testSupport.h"

#include "CProcessEngine.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"

#include "zyxsamplegen/sampleImages.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

CRecordingLogger* CRecordingLogger::install()
{
    // Static, because the logging library is handed its address and may log until the program
    // ends. A repeated install returns the same recorder with its lines kept.
    static CRecordingLogger logger;
    ZYX_zox2::initLogger(&logger, QStringLiteral("ZyxLogger"));
    return &logger;
}

void CRecordingLogger::log(char level, const char* text)
{
    QMutexLocker lock(&m_mutex);
    // Each line is the level character, a space and the text, and contains searches all of it.
    m_lines.append(QString(QChar::fromLatin1(level)) + QLatin1Char(' ') + QString::fromUtf8(text));
}

bool CRecordingLogger::contains(const QString& text) const
{
    QMutexLocker lock(&m_mutex);
    for (const QString& line : m_lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

void CRecordingLogger::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

bool writeTestJpeg(const QString& path, QSize size, int orientation)
{
    // Diagonal colour ramps and a grid, so any geometric change moves pixels.
    cv::Mat image(size.height(), size.width(), CV_8UC3);
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            const bool grid = (x / 16 + y / 16) % 2 == 0;
            // OpenCV stores blue, green, red: blue grows with x, green with y, and red marks the
            // grid. At 101 columns, x = 50 gives blue 255 * 50 / 100 = 127. The std::max keeps a
            // side of one pixel from dividing by zero.
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(255 * x / std::max(1, image.cols - 1)),
                                                  uchar(255 * y / std::max(1, image.rows - 1)), grid ? 200 : 40);
        }
    }
    const std::string file = path.toStdString();
    if (orientation <= 0)
        return cv::imwrite(file, image, {cv::IMWRITE_JPEG_QUALITY, 95});
    zyxsamplegen::ExifFields exif;
    exif.orientation = orientation;
    return zyxsamplegen::writeJpegWithExif(file, image, exif, 95, nullptr);
}

bool writeSamplePhotograph(const QString& path)
{
    const cv::Mat facade = zyxsamplegen::renderFacade(zyxsamplegen::FacadeOptions());
    // Keystone comes first, so the radial distortion also bends the converging lines.
    const cv::Mat photograph = zyxsamplegen::applyRadialDistortion(zyxsamplegen::applyKeystone(facade, 0.8), 0.04);
    return zyxsamplegen::writeJpegWithExif(path.toStdString(), photograph, zyxsamplegen::ExifFields(), 92, nullptr);
}

bool waitForIdle(CProcessEngine& engine, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // With a timeout of 0 the loop is not entered and the answer is false, even for an idle
    // engine.
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!engine.hasTasksForProcessing())
            return true;
        QThread::msleep(5);
    }
    return false;
}

QString testImagePath(const QString& name)
{
    // Made at the first call and removed with its contents when the program exits.
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(name);
}

bool openAsMainWindowDoes(CProcessEngine& engine, const QString& path)
{
    engine.resetBeforeOpen();
    // Connected before openFile, so a completion that comes during the call is not missed.
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(&engine, SIGNAL(fileOpenCompleated(bool)), nullptr);
    engine.openFile(path);
    waiter.startWaiting();
    if (!waiter.isOperationSuccess())
        return false;
    engine.processLoResInitialImage();
    engine.processLoResResultImage();
    return true;
}
