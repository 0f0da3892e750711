#include "testSupport.h"

#include "CProcessEngine.h"
#include "utilsDll/logger.h"

#include <ZyxFramework/Image.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <memory>

CRecordingLogger* CRecordingLogger::install()
{
    static CRecordingLogger logger;
    ZYX_zox2::initLogger(&logger, QStringLiteral("ZyxLogger"));
    return &logger;
}

void CRecordingLogger::log(char level, const char* text)
{
    QMutexLocker lock(&m_mutex);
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
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(255 * x / std::max(1, image.cols - 1)),
                                                  uchar(255 * y / std::max(1, image.rows - 1)), grid ? 200 : 40);
        }
    }
    const std::string file = path.toStdString();
    if (!cv::imwrite(file, image, {cv::IMWRITE_JPEG_QUALITY, 95}))
        return false;
    if (orientation <= 0)
        return true;
    Zyx::ImageStatus status;
    std::unique_ptr<Zyx::Image, Zyx::ObjectReleaser> loaded(
        Zyx::LoadFullImage(file, Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status));
    if (!loaded)
        return false;
    loaded->GetExif()->SetValue(Zyx::Exif::kMetaDataOrientationKey, Zyx::Value(orientation));
    Zyx::Dictionary options;
    options.SetValueForKey(Zyx::kImageSaveOptionJPEGQuality, Zyx::Value(95));
    return loaded->Save(file, Zyx::kFileFormatJPEG, options, &status);
}

bool waitForIdle(CProcessEngine& engine, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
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
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(name);
}
