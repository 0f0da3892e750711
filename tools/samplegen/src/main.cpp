// Writes the bundled sample photograph: a façade with converging verticals, recorded through the
// distortion of a real lens of the lens database at its widest focal length and carrying the EXIF data
// a camera of that database writes, so that the program's calibration module for that lens corrects it.
//   samplegen OUTPUT.jpg MODULE.caf
// MODULE.caf is the generated calibration module of the lens (its model at each focal length).

#include "zyxsamplegen/samplePhotograph.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// The camera that took the sample: a full-frame body of the lens database.
const char kCameraMaker[] = "Canon";
const char kCameraModel[] = "Canon EOS 5D Mark III";
const double kCameraCrop = 1.0;

struct ModuleLens {
    std::string maker, model;
    double cropFactor = 1.0, aspectRatio = 1.5, focal = 0;
    zyxsamplegen::LensModel distortion;
};

// The lens and its model at its shortest calibrated focal length; false when the file is no module.
bool readModule(const char* path, ModuleLens* lens)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject module = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject lensJson = module.value(QStringLiteral("lens")).toObject();
    const QJsonArray distortion = module.value(QStringLiteral("distortion")).toArray();
    if (distortion.isEmpty())
        return false;
    lens->maker = lensJson.value(QStringLiteral("maker")).toString().toStdString();
    lens->model = lensJson.value(QStringLiteral("model")).toString().toStdString();
    lens->cropFactor = lensJson.value(QStringLiteral("cropFactor")).toDouble(1.0);
    lens->aspectRatio = lensJson.value(QStringLiteral("aspectRatio")).toDouble(1.5);
    const QJsonObject widest = distortion.first().toObject();
    lens->focal = widest.value(QStringLiteral("focal")).toDouble();
    lens->distortion.model = widest.value(QStringLiteral("model")).toString().toStdString();
    lens->distortion.k1 = widest.value(QStringLiteral("k1")).toDouble();
    lens->distortion.k2 = widest.value(QStringLiteral("k2")).toDouble();
    lens->distortion.a = widest.value(QStringLiteral("a")).toDouble();
    lens->distortion.b = widest.value(QStringLiteral("b")).toDouble();
    lens->distortion.c = widest.value(QStringLiteral("c")).toDouble();
    return !lens->model.empty() && lens->focal > 0 && lens->cropFactor > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg MODULE.caf\n", argv[0]);
        return 2;
    }
    ModuleLens lens;
    if (!readModule(argv[2], &lens)) {
        std::fprintf(stderr, "%s: %s is no calibration module\n", argv[0], argv[2]);
        return 1;
    }
    const zyxsamplegen::SampleLens sampleLens{lens.distortion, lens.cropFactor, lens.aspectRatio};
    const cv::Mat photograph = zyxsamplegen::renderSamplePhotograph(sampleLens, kCameraCrop);
    zyxsamplegen::ExifFields exif;
    exif.make = kCameraMaker;
    exif.model = kCameraModel;
    exif.software = "Firmware Version 1.3.5";
    exif.lensMake = lens.maker;
    exif.lensModel = lens.model;
    exif.focalLength = lens.focal;
    exif.focalLengthIn35mmFilm = int(lens.focal * kCameraCrop + 0.5);
    std::string error;
    if (!zyxsamplegen::writeJpegWithExif(argv[1], photograph, exif, 92, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
