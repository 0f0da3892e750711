// Open -> five corrections -> saved, through the process engine's save task, in four rows: a
// 24-megapixel JPEG saved as JPEG, the same picture as a 16-bit TIFF saved as 16-bit TIFF, and both at
// 100 megapixels. Each row is set against vips on the same file in the same run (`vips copy` for the
// JPEG, `vips tiffsave` for the TIFF: decoding and encoding alone) and prints both medians, their ratio
// and the row's peak memory as a multiple of the picture's pixels in memory. Goals: JPEG at most 1.3
// times `vips copy`, TIFF at most 1.5 times `vips tiffsave`, peak memory under 3 times the picture.
// The peak is the program's: the kernel's high-water mark is set back once a row's photograph exists,
// so that generating it here (without --keep, or the first time with it) does not count.
//   taskset -c 0,1 bench_save [--runs N] [--keep FOLDER] [--rows 24mp-jpeg,24mp-tiff16,100mp-jpeg,100mp-tiff16]

#include "baseApplication.h"
#include "CProcessEngine.h"

#include <ZyxFramework/Image.h>
#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "latencyBench.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// The process's peak resident memory, in MiB.
double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// Sets the peak resident memory back to the present one; false where the kernel refuses.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// The five corrections a photographer sets on an architecture picture.
void setCorrections(CProcessEngine& engine)
{
    engine.onCEPropertyBoolChanged(QStringLiteral("DistortionActive"), true);
    engine.onCEPropertyStringChanged(QStringLiteral("DistortionType"), QStringLiteral("Barrel"));
    engine.onCEPropertyFloatChanged(QStringLiteral("DistortionIntensity"), 0.4f);
    engine.onCEPropertyBoolChanged(QStringLiteral("AnamorphosisActive"), true);
    engine.onCEPropertyStringChanged(QStringLiteral("AnamorphosisType"), QStringLiteral("Cylindrical"));
    engine.onCEPropertyFloatChanged(QStringLiteral("AnamorphosisHorizontal"), 60.0f);
    engine.onCEPropertyBoolChanged(QStringLiteral("KeystoningActive"), true);
    engine.onCEPropertyIntChanged(QStringLiteral("KeystoningUpDown"), 20);
    engine.onCEPropertyFloatChanged(QStringLiteral("KeystoningHorizon"), 1.5f);
    engine.onCEPropertyBoolChanged(QStringLiteral("CropActive"), true);
    engine.onCEPropertyBoolChanged(QStringLiteral("CropAuto"), true);
}

struct Row {
    const char* name;
    int width;
    int height;
    bool tiff16;
};

// Writes the row's photograph unless it is there already.
bool makePhotograph(const Row& row, const QString& path)
{
    if (QFile::exists(path))
        return true;
    zyxsamplegen::FacadeOptions facade;
    facade.width = row.width;
    facade.height = row.height;
    facade.storeys = 12;
    facade.windowsPerStorey = 14;
    std::string error;
    bool ok;
    if (row.tiff16) {
        cv::Mat deep;
        zyxsamplegen::renderFacade(facade).convertTo(deep, CV_16UC3, 257.0);
        ok = cv::imwrite(path.toStdString(), deep);
        error = "OpenCV could not write it";
    } else {
        ok = zyxsamplegen::writeJpegWithExif(path.toStdString(), zyxsamplegen::renderFacade(facade),
                                             zyxsamplegen::ExifFields(), 92, &error);
    }
    if (!ok)
        std::fprintf(stderr, "cannot write the photograph: %s\n", error.c_str());
    return ok;
}

// One row's runs; false when something failed.
bool runRow(const Row& row, const QString& folder, const QString& keep, int runs, const QString& vips)
{
    const QString extension = row.tiff16 ? QStringLiteral(".tif") : QStringLiteral(".jpg");
    const QString path = (keep.isEmpty() ? folder : keep) + QLatin1Char('/') + QLatin1String(row.name) + extension;
    if (!makePhotograph(row, path))
        return false;
    const double pictureMiB = double(row.width) * row.height * 3.0 * (row.tiff16 ? 2 : 1) / (1 << 20);
    if (!resetPeak())
        std::printf("the peak memory cannot be set back: it includes making the photograph\n");
    const double startMiB = peakMiB();
    std::printf("\n== %s: %d x %d (%.0f MP) %s, %lld KB; picture %.0f MiB; memory before the runs %.0f MiB\n",
                row.name, row.width, row.height, row.width * double(row.height) / 1e6,
                row.tiff16 ? "16-bit TIFF" : "JPEG", QFileInfo(path).size() / 1024, pictureMiB, startMiB);
    std::vector<double> totals, opens, corrects, saves, references;
    for (int i = 0; i < runs; ++i) {
        const QString saved = folder + QStringLiteral("/saved-%1").arg(i) + extension;
        QElapsedTimer clock;
        clock.start();
        {
            CProcessEngine engine;
            engine.resetBeforeOpen();
            if (!engine.openFile(path)) {
                std::fprintf(stderr, "the photograph did not open\n");
                return false;
            }
            const double opened = msSince(clock);
            setCorrections(engine);
            const double corrected = msSince(clock);
            // The save task renders at full resolution and writes the file; its preview tasks were
            // replaced by nothing: only the save is timed after the corrections.
            if (!engine.saveOpenedFileSync(saved, 92, false, !row.tiff16,
                                           row.tiff16 ? Zyx::kFileFormatTIFF : Zyx::kFileFormatJPEG)) {
                std::fprintf(stderr, "the save failed\n");
                return false;
            }
            const double total = msSince(clock);
            opens.push_back(opened);
            corrects.push_back(corrected - opened);
            saves.push_back(total - corrected);
            totals.push_back(total);
        }
        if (!vips.isEmpty()) {
            const QString copy = folder + QStringLiteral("/vips-%1").arg(i) + extension;
            const QStringList arguments = row.tiff16 ? QStringList{QStringLiteral("tiffsave"), path, copy}
                                                     : QStringList{QStringLiteral("copy"), path, copy + QStringLiteral("[Q=92]")};
            QElapsedTimer reference;
            reference.start();
            const int code = QProcess::execute(vips, arguments);
            references.push_back(msSince(reference));
            QFile::remove(copy);
            if (code != 0) {
                std::fprintf(stderr, "vips failed (%d)\n", code);
                references.clear();
                break;
            }
        }
        std::printf("run %d: saved in %.0f ms%s\n", i + 1, totals.back(),
                    references.empty() ? "" : qPrintable(QStringLiteral(", vips %1 ms").arg(references.back(), 0, 'f', 0)));
        QFile::remove(saved);
    }

    const double peak = peakMiB();
    const char* reference = row.tiff16 ? "vips tiffsave" : "vips copy";
    std::printf("medians of %d runs\n", runs);
    std::printf("open -> five corrections -> saved     : %7.1f ms\n", median(totals));
    std::printf("    open (decode and set-up)          : %7.1f ms\n", median(opens));
    std::printf("    five corrections set              : %7.1f ms\n", median(corrects));
    std::printf("    render and save (the save task)   : %7.1f ms\n", median(saves));
    if (!references.empty()) {
        std::printf("%-13s of the same file        : %7.1f ms\n", reference, median(references));
        std::printf("ratio                                 : %7.2f (goal <= %s)\n", median(totals) / median(references),
                    row.tiff16 ? "1.5" : "1.3");
        std::printf("ratio of the save task alone          : %7.2f\n", median(saves) / median(references));
    }
    std::printf("peak memory                           : %7.0f MiB, %.2f x the picture (goal < 3; %.2f x above the memory before the runs)\n",
                peak, peak / pictureMiB, (peak - startMiB) / pictureMiB);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZOX2_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const LatencyBenchOptions options = parseLatencyBenchOptions(application.arguments());
    QStringList chosen;
    const QStringList arguments = application.arguments();
    const int rowsAt = arguments.indexOf(QStringLiteral("--rows"));
    if (rowsAt > 0 && rowsAt + 1 < arguments.size())
        chosen = arguments.at(rowsAt + 1).split(QLatin1Char(','));
    CBaseApplication::initializeEngine();

    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty())
        std::printf("vips is not installed: the references are skipped (Debian: libvips-tools)\n");
    const Row rows[] = {{"24mp-jpeg", 6000, 4000, false},
                        {"24mp-tiff16", 6000, 4000, true},
                        {"100mp-jpeg", 12248, 8165, false},
                        {"100mp-tiff16", 12248, 8165, true}};
    QTemporaryDir dir;
    for (const Row& row : rows) {
        if (!chosen.isEmpty() && !chosen.contains(QLatin1String(row.name)))
            continue;
        if (!runRow(row, dir.path(), options.keep, std::max(1, options.runs), vips))
            return 1;
    }
    return 0;
}
