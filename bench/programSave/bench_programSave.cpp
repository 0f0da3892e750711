// The whole program on a 22-megapixel photograph, as a user's session runs it: the program started with
// the photograph and an automation script, which puts the rectangle tool's corners on the building and
// applies it, corrects the lens's barrel distortion, the cylindrical volume, the horizon and crops
// automatically, then saves as JPEG of quality 92; timed from the start of the process to its end and to
// the file saved. Each run is followed by `vips copy` of the same photograph to JPEG Q92 (decoding and
// encoding alone) on the same cores, so that a change of the machine's load hits both. One start with a
// fresh data folder comes first and is not counted. Prints every run and the medians:
//   dbus-run-session -- taskset -c 0,1 bench_programSave [--runs N] [--keep PATH] [--program PATH]
// --keep PATH keeps the photograph at PATH and the first run's saved file beside it (-saved.jpg).
// The script runner's own pauses are in the time to the end: 100 ms before the script starts and 3 s
// after its verdict (the runner lets what comes after the verdict come and closes it); the time to the
// file saved holds neither of the last, and the save alone is timed from its command to the engine's
// report of the file written. The Save As flow's parts come from the program's log: the wait from the
// command to its file dialog (the window opens it once the menu has closed) and the engine's save task,
// its render and the file's writing, which is the part set against vips.

#include "latencyBench.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/core.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 6000, kHeight = 3700;
constexpr double kTopScale = 0.86; // converging verticals of a camera tilted upwards

zyxsamplegen::FacadeOptions facadeOptions()
{
    zyxsamplegen::FacadeOptions facade;
    facade.width = kWidth;
    facade.height = kHeight;
    facade.storeys = 12;
    facade.windowsPerStorey = 14;
    return facade;
}

// The façade seen with converging verticals, with a sensor's grain over it, so that the codecs work on a
// photograph's detail and not on flat areas alone.
bool writePhotograph(const QString& path)
{
    const cv::Mat straight = zyxsamplegen::renderFacade(facadeOptions());
    const cv::Mat tilted = zyxsamplegen::applyKeystone(straight, kTopScale);
    cv::Mat grain(tilted.size(), CV_16SC3);
    cv::RNG(2026).fill(grain, cv::RNG::NORMAL, 0, 6);
    cv::Mat photograph;
    cv::add(tilted, grain, photograph, cv::noArray(), CV_8UC3);
    std::string error;
    if (!zyxsamplegen::writeJpegWithExif(path.toStdString(), photograph, zyxsamplegen::ExifFields(), 92, &error)) {
        std::fprintf(stderr, "cannot write the photograph: %s\n", error.c_str());
        return false;
    }
    return true;
}

QString fraction(const cv::Point2d& p)
{
    const cv::Point2d k = zyxsamplegen::keystonePoint(p, cv::Size(kWidth, kHeight), kTopScale);
    return QStringLiteral("[%1, %2]").arg(k.x / kWidth, 0, 'f', 5).arg(k.y / kHeight, 0, 'f', 5);
}

// The session, with the photograph, the saved file and the building's corners put in front of it.
QByteArray sessionScript(const QString& photograph, const QString& saved)
{
    const cv::Rect building = zyxsamplegen::facadeBuildingRect(facadeOptions());
    const double top = building.y + 40, bottom = building.y + building.height - 10;
    const double left = building.x, right = building.x + building.width;
    const double ground = building.y + building.height;
    // A level line a little off the façade's foot: the horizon tool turns the picture by about a degree.
    const QString variables =
        QStringLiteral("var photograph = \"%1\";\nvar saved = \"%2\";\n").arg(photograph, saved)
        + QStringLiteral("var corners = { LeftTop: %1, LeftBottom: %2, RightTop: %3, RightBottom: %4 };\n")
              .arg(fraction({left, top}), fraction({left, bottom}), fraction({right, top}), fraction({right, bottom}))
        + QStringLiteral("var groundLine = [%1, %2];\n").arg(fraction({left + 60, ground + 40}), fraction({right - 60, ground - 40}));
    return variables.toUtf8() + R"js(
// Each step's moment, in milliseconds of the wall clock, for the bench to read from the report.
function stamp(what) { scripting.log("at " + what + " " + Date.now()); }

function waitFor(condition, ms, what) {
    for (var waited = 0; waited < ms; waited += 20) {
        if (condition())
            return;
        scripting.wait(20);
    }
    scripting.fail("timed out waiting for " + what);
}

// The engine done with the last step's work and the controls given back, as a user waits for them.
function settle() {
    scripting.wait(250);
    waitFor(function() {
        return !processEngine.isProcessingActive() && scripting.isItemEnabled(mainWindow, "settingsWidget");
    }, 60000, "the engine and the controls");
}

function applyTool() {
    scripting.clickButton(scripting.getSubObject(mainWindow, "correctionToolPane"), "applyButton");
    settle();
}

function moveTo(name, at) {
    if (!mainWindow.movePointNormalized(name, photograph, at[0], at[1]))
        scripting.fail("no point " + name);
}

scripting.resendSignal.connect(function(dialog) {
    if (dialog.objectName != "FileSaveDialog")
        return;
    scripting.setSlider(dialog, "jpegSlider", 92);
    dialog.accept();
});

var savedOk = false;
processEngine.fileSaveCompleated.connect(function(ok) {
    stamp("saved");
    savedOk = ok;
});

function start() {
    stamp("script");
    waitFor(function() { return processEngine.isPictureLoaded(); }, 60000, "the photograph");
    settle();
    stamp("opened");

    scripting.triggerAction(mainWindow, "actionViewDouble");
    settle();
    scripting.clickButton(KeystoningSettings, "rectTool");
    settle();
    for (var corner in corners)
        moveTo("BeforeKeystoning" + corner, corners[corner]);
    settle();
    applyTool();

    scripting.clickButton(HorizonSettings, "horizonHTool");
    settle();
    moveTo("BeforeHorizonLeftTop", groundLine[0]);
    moveTo("BeforeHorizonRightTop", groundLine[1]);
    settle();
    applyTool();

    scripting.triggerAction(mainWindow, "actionViewSingle");
    settle();
    scripting.clickButton(DistortionSettings, "manualDistortion");
    settle();
    scripting.clickButton(DistortionSettings, "toolButtonBarrel");
    settle();
    scripting.setSlider(DistortionSettings, "manualDistorsionIntensity_Slider", 40);
    settle();

    // The volume and the automatic crop as their palettes hand them to the engine.
    processEngine.onCEPropertyBoolChanged("AnamorphosisActive", true);
    processEngine.onCEPropertyStringChanged("AnamorphosisType", "Cylindrical");
    processEngine.onCEPropertyFloatChanged("AnamorphosisHorizontal", 60.0);
    processEngine.onCEPropertyBoolChanged("CropActive", true);
    processEngine.onCEPropertyBoolChanged("CropAuto", true);
    settle();
    // The user looks at the corrected picture before saving: the engine quiet for 600 ms on end, so that
    // the save does not wait behind the preview's tiles.
    for (var quiet = 0; quiet < 600; quiet += 20) {
        if (processEngine.isProcessingActive())
            quiet = 0;
        scripting.wait(20);
    }
    stamp("corrected");
    scripting.log("corrections " + processEngine.getAfterDictionary().replace(/\s+/g, " "));

    nativeDialogs.setSaveFileName(saved);
    stamp("save");
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitFor(function() { return savedOk && scripting.isFileExist(saved); }, 120000, "the saved file");
    stamp("verdict");
}

scripting.startTest.connect(start);
)js";
}

struct Run
{
    double total = -1;                      // process start to its end
    std::map<std::string, double> at;       // each stamp, ms from the process start
    QString corrections;
    // From the program's log: the Save As dialog's start after the command, and the engine's save task.
    double toDialog = -1;
    double saveTask = -1;
};

// The moment of the last log line holding the text, in ms of the day; -1 when there is none.
double lastLogMoment(const QStringList& lines, const QString& text)
{
    for (int i = lines.size() - 1; i >= 0; --i) {
        if (!lines.at(i).contains(text))
            continue;
        const QTime time = QTime::fromString(lines.at(i).mid(11, 12), QStringLiteral("HH:mm:ss.zzz"));
        return time.isValid() ? time.msecsSinceStartOfDay() : -1;
    }
    return -1;
}

// The Save As flow's parts, from the program's log in its data folder.
void readSaveFlow(const QString& home, Run* run)
{
    QDirIterator it(home, {QStringLiteral("ZyxLogger.log")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return;
    QFile log(it.next());
    if (!log.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    const double command = lastLogMoment(lines, QStringLiteral("-> void CBaseMainWindow::saveOpenedFileAsSlot()"));
    const double dialog = lastLogMoment(lines, QStringLiteral("-> bool CBaseMainWindow::saveOpenedFileAs(int)"));
    const double taskStart = lastLogMoment(lines, QStringLiteral("-> virtual bool CSaveProcessEngineTask::processAndSend()"));
    const double taskEnd = lastLogMoment(lines, QStringLiteral("<- virtual bool CSaveProcessEngineTask::processAndSend()"));
    if (command >= 0 && dialog >= command)
        run->toDialog = dialog - command;
    if (taskStart >= 0 && taskEnd >= taskStart)
        run->saveTask = taskEnd - taskStart;
}

// One run of the program; false with a message when it failed.
bool runProgram(const QString& program, const QProcessEnvironment& environment, const QString& photograph,
                const QString& script, const QString& saved, Run* run)
{
    QFile::remove(saved);
    const QString report = QFileInfo(script).dir().filePath(QFileInfo(script).completeBaseName() + QStringLiteral("Report.txt"));
    QFile::remove(report);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer clock;
    clock.start();
    process.start(program, {photograph, QStringLiteral("--script"), script});
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        std::fprintf(stderr, "the program did not end within 5 minutes\n");
        return false;
    }
    run->total = clock.nsecsElapsed() / 1e6;
    QFile file(report);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    if (!text.trimmed().endsWith(QLatin1String("PASS"))) {
        std::fprintf(stderr, "the session failed (status %d):\n%s\n", process.exitCode(), qPrintable(text));
        return false;
    }
    static const QRegularExpression stampLine(QStringLiteral("at (\\w+) (\\d+)"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = stampLine.match(line);
        if (m.hasMatch())
            run->at[m.captured(1).toStdString()] = double(m.captured(2).toLongLong() - startedAt);
        if (line.contains(QLatin1String("corrections ")))
            run->corrections = line.mid(line.indexOf(QLatin1String("corrections ")) + 12);
    }
    readSaveFlow(environment.value(QStringLiteral("ZOX2_HOME")), run);
    return true;
}

double vipsCopy(const QString& vips, const QString& photograph, const QString& copy)
{
    QElapsedTimer clock;
    clock.start();
    const int code = QProcess::execute(vips, {QStringLiteral("copy"), photograph, copy + QStringLiteral("[Q=92]")});
    const double ms = clock.nsecsElapsed() / 1e6;
    QFile::remove(copy);
    return code == 0 ? ms : -1;
}

double stampOf(const Run& run, const char* name)
{
    const auto it = run.at.find(name);
    return it == run.at.end() ? -1 : it->second;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const LatencyBenchOptions options = parseLatencyBenchOptions(args);
    const QString program = options.program.isEmpty() ? QStringLiteral(ZYX_PROGRAM) : options.program;
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty())
        std::printf("vips is not installed: the reference is skipped (Debian: libvips-tools)\n");

    QTemporaryDir dir;
    const QString photograph = options.keep.isEmpty() ? dir.filePath(QStringLiteral("photo22mp.jpg")) : options.keep;
    if (!QFile::exists(photograph) && !writePhotograph(photograph))
        return 1;
    const QString saved = dir.filePath(QStringLiteral("saved.jpg"));
    const QString script = dir.filePath(QStringLiteral("session.js"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write(sessionScript(photograph, saved)) < 0)
        return 1;
    file.close();
    std::printf("photograph: %d x %d (%.1f MP) JPEG Q92, %lld KB; program %s\n", kWidth, kHeight,
                kWidth * double(kHeight) / 1e6, QFileInfo(photograph).size() / 1024, qPrintable(program));

    QDir(dir.path()).mkdir(QStringLiteral("home"));
    QDir(dir.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOX2_HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    Run first;
    if (!runProgram(program, environment, photograph, script, saved, &first))
        return 1;
    const QSize savedSize = QImageReader(saved).size();
    if (!options.keep.isEmpty()) {
        // The first run's result beside the kept photograph, to be looked at.
        const QString kept = QFileInfo(photograph).dir().filePath(QFileInfo(photograph).completeBaseName() + QStringLiteral("-saved.jpg"));
        QFile::remove(kept);
        QFile::copy(saved, kept);
    }
    std::printf("first start (fresh data folder, not counted): %.0f ms; saved %d x %d\n", first.total,
                savedSize.width(), savedSize.height());
    std::printf("corrections in force at the save: %s\n", qPrintable(first.corrections));

    std::vector<double> totals, toSaved, saves, toDialogs, saveTasks, references;
    for (int i = 0; i < options.runs; ++i) {
        Run run;
        if (!runProgram(program, environment, photograph, script, saved, &run))
            return 1;
        const double reference = vips.isEmpty() ? -1 : vipsCopy(vips, photograph, dir.filePath(QStringLiteral("vips.jpg")));
        totals.push_back(run.total);
        toSaved.push_back(stampOf(run, "saved"));
        saves.push_back(stampOf(run, "saved") - stampOf(run, "save"));
        toDialogs.push_back(run.toDialog);
        saveTasks.push_back(run.saveTask);
        if (reference > 0)
            references.push_back(reference);
        std::printf("run %d: to the end %.0f ms, to the file saved %.0f ms (script from %.0f, opened %.0f, corrected %.0f, "
                    "save command %.0f); save %.0f ms (dialog after %.0f, save task %.0f); vips copy %.0f ms\n",
                    i + 1, run.total, stampOf(run, "saved"), stampOf(run, "script"), stampOf(run, "opened"),
                    stampOf(run, "corrected"), stampOf(run, "save"), saves.back(), run.toDialog, run.saveTask, reference);
        std::fflush(stdout);
    }
    const double vipsMedian = median(references);
    std::printf("\nmedians of %d runs\n", options.runs);
    std::printf("process start -> end                     : %7.0f ms (ratio to vips copy %.2f)\n", median(totals),
                median(totals) / vipsMedian);
    std::printf("process start -> file saved              : %7.0f ms (ratio %.2f)\n", median(toSaved),
                median(toSaved) / vipsMedian);
    std::printf("Save As command -> file saved            : %7.0f ms (ratio %.2f; goal <= 1.3)\n", median(saves),
                median(saves) / vipsMedian);
    std::printf("    Save As command -> its file dialog    : %7.0f ms\n", median(toDialogs));
    std::printf("    the engine's save task (render, write): %7.0f ms (ratio %.2f)\n", median(saveTasks),
                median(saveTasks) / vipsMedian);
    std::printf("vips copy in.jpg out.jpg[Q=92]           : %7.0f ms\n", vipsMedian);
    return 0;
}
