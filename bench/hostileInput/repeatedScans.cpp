/*
 * Renders a façade, encodes it as a progressive JPEG in memory and writes it plain or with further
 * scan headers put in before the end marker. Both writers use the same encoding step, so a pair of
 * equal size differs in those scans alone.
 */
#include "repeatedScans.h"

#include <zyxsamplegen/sampleImages.h>

#include <QFile>

#include <opencv2/imgcodecs.hpp>

#include <vector>

namespace hostileFiles {

namespace {

QByteArray progressiveJpeg(int width, int height)
{
    zyxsamplegen::FacadeOptions facade;
    facade.width = width;
    facade.height = height;
    std::vector<unsigned char> bytes;
    if (!cv::imencode(".jpg", zyxsamplegen::renderFacade(facade), bytes,
                      {cv::IMWRITE_JPEG_QUALITY, 90, cv::IMWRITE_JPEG_PROGRESSIVE, 1}))
        qFatal("cannot encode the photograph");
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the photograph");
}

} // namespace

void writeProgressivePhotograph(const QString& path, int width, int height)
{
    write(path, progressiveJpeg(width, height));
}

void writeWithRepeatedScans(const QString& path, int width, int height, int scans)
{
    const QByteArray jpeg = progressiveJpeg(width, height);
    // The scans are spliced in by position, which holds only if the marker is the last two bytes.
    if (!jpeg.endsWith(QByteArray("\xFF\xD9", 2)))
        qFatal("the photograph has no end marker");
    // Start of scan: one component (the first, brightness), AC table 0, coefficients 1 to 63, first pass
    // at full precision; no entropy-coded data follows.
    const QByteArray scan("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10);
    // The end marker is cut off here and put back after the scans; 5,000 of them add 50,000 bytes.
    QByteArray hostile = jpeg.left(jpeg.size() - 2);
    hostile.reserve(hostile.size() + scans * scan.size() + 2);
    for (int i = 0; i < scans; ++i)
        hostile += scan;
    write(path, hostile + QByteArray("\xFF\xD9", 2));
}

} // namespace hostileFiles
