// Open -> five corrections -> JPEG saved, for a 24-megapixel JPEG, through the process engine's save
// task, against `vips copy` of the same file to a JPEG in the same run (decoding and encoding alone).
// Prints both medians, their ratio and the peak memory as a multiple of the picture. The goal: at
// most 1.3 times `vips copy`, peak memory under 3 times the picture.
// The peak is the program's: the kernel's high-water mark is set back once the photograph exists, so
// that generating it here (without --keep, or the first time with it) does not count.
//   taskset -c 0,1 bench_save [--runs N] [--keep PATH]

#include "baseApplication.h"
#include "CProcessEngine.h"

#include <zyxsamplegen/sampleImages.h>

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

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZOX2_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const LatencyBenchOptions options = parseLatencyBenchOptions(application.arguments());
    CBaseApplication::initializeEngine();

    QTemporaryDir dir;
    const QString path = options.keep.isEmpty() ? dir.filePath(QStringLiteral("photo24mp.jpg")) : options.keep;
    if (!QFile::exists(path)) {
        zyxsamplegen::FacadeOptions facade;
        facade.width = 6000;
        facade.height = 4000;
        facade.storeys = 12;
        facade.windowsPerStorey = 14;
        std::string error;
        if (!zyxsamplegen::writeJpegWithExif(path.toStdString(), zyxsamplegen::renderFacade(facade),
                                              zyxsamplegen::ExifFields(), 92, &error)) {
            std::fprintf(stderr, "cannot write the photograph: %s\n", error.c_str());
            return 1;
        }
    }
    const double pictureMiB = 6000.0 * 4000.0 * 3.0 / (1 << 20);
    if (!resetPeak())
        std::printf("the peak memory cannot be set back: it includes making the photograph\n");
    const double startMiB = peakMiB();
    std::printf("photograph: 6000 x 4000 (24 MP) JPEG, %lld KB; picture %.0f MiB; memory before the runs %.0f MiB\n",
                QFileInfo(path).size() / 1024, pictureMiB, startMiB);

    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty())
        std::printf("vips is not installed: the reference `vips copy` is skipped (Debian: libvips-tools)\n");

    const int runs = std::max(1, options.runs);
    std::vector<double> totals, opens, corrects, saves, references;
    for (int i = 0; i < runs; ++i) {
        const QString saved = dir.filePath(QStringLiteral("saved-%1.jpg").arg(i));
        QElapsedTimer clock;
        clock.start();
        {
            CProcessEngine engine;
            engine.resetBeforeOpen();
            if (!engine.openFile(path)) {
                std::fprintf(stderr, "the photograph did not open\n");
                return 1;
            }
            const double opened = msSince(clock);
            setCorrections(engine);
            const double corrected = msSince(clock);
            // The save task renders at full resolution and writes the file; its preview tasks were
            // replaced by nothing: only the save is timed after the corrections.
            if (!engine.saveOpenedFileSync(saved, 92, false, true, 0)) {
                std::fprintf(stderr, "the save failed\n");
                return 1;
            }
            const double total = msSince(clock);
            opens.push_back(opened);
            corrects.push_back(corrected - opened);
            saves.push_back(total - corrected);
            totals.push_back(total);
        }
        if (!vips.isEmpty()) {
            const QString copy = dir.filePath(QStringLiteral("vips-%1.jpg").arg(i));
            QElapsedTimer reference;
            reference.start();
            const int code = QProcess::execute(vips, {QStringLiteral("copy"), path, copy + QStringLiteral("[Q=92]")});
            references.push_back(msSince(reference));
            if (code != 0) {
                std::fprintf(stderr, "vips copy failed (%d)\n", code);
                references.clear();
                break;
            }
        }
        std::printf("run %d: saved in %.0f ms%s\n", i + 1, totals.back(),
                    references.empty() ? "" : qPrintable(QStringLiteral(", vips copy %1 ms").arg(references.back(), 0, 'f', 0)));
        QFile::remove(saved);
    }

    const double peak = peakMiB();
    std::printf("\nmedians of %d runs\n", runs);
    std::printf("open -> five corrections -> JPEG saved : %7.1f ms\n", median(totals));
    std::printf("    open (decode and set-up)          : %7.1f ms\n", median(opens));
    std::printf("    five corrections set              : %7.1f ms\n", median(corrects));
    std::printf("    render and save (the save task)   : %7.1f ms\n", median(saves));
    if (!references.empty()) {
        std::printf("vips copy of the same file            : %7.1f ms\n", median(references));
        std::printf("ratio                                 : %7.2f (goal <= 1.3)\n", median(totals) / median(references));
    }
    std::printf("peak memory                           : %7.0f MiB, %.2f x the picture (goal < 3; %.2f x above the memory before the runs)\n",
                peak, peak / pictureMiB, (peak - startMiB) / pictureMiB);
    return 0;
}
