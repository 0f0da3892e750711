// Opening a 24-megapixel photograph in the main window as a user does: the Open command, the path put into
// the file dialog, Open. One picture is written as each kind of file users open: a baseline
// JPEG, the same turned by EXIF orientation 6 (a portrait), progressive JPEGs with colour subsampled
// (4:2:0, as cameras write) and at full resolution (4:4:4, as editors save at high quality), and 16-bit
// TIFFs with LZW and without compression. For each kind it prints the time from the confirmation to the
// first preview painted in the view and to the full-quality view (the last result image the engine
// delivers before it is idle), each with its goal, and for the baseline JPEG where the time goes:
// decoding, EXIF, the engine's set-up of the image, the first preview's render and its paint. Beside
// them, when they are installed, djpeg's full decode and vipsthumbnail's 1600-pixel preview of the same
// file. While the engine works on from the first preview to its idle, the user presses the view (to see
// the picture before correction) every 50 ms: the longest time such a press and its release take to be
// answered, with the goal of at most 500 ms; beside it, how many presses found the view greyed (the window
// greys its controls while an open runs), how many showed the picture before correction, and the tiles
// delivered after the first press (a tile the view already shows is not rendered again for a press).
// Every wait for the engine's idle ends after a minute: the run then fails, saying so. Then, for one more open of each kind from the start screen (no picture open), the peak of the
// program's resident memory from the confirmation to the full pixels in place and their previews, above
// what it held before, against the picture's pixels as the program holds them. The goals on two cores:
// at most 200 ms to the first preview of every kind; at most 500 ms to the full-quality view of the
// baseline JPEGs; within twice djpeg's full decode for the progressive JPEGs; a peak of at most 3 times
// the picture for every kind:
//   taskset -c 0,1 bench_windowOpen [--runs N] [--keep PATH]
// --keep PATH keeps the baseline JPEG at PATH and the other kinds beside it (PATH's name with -exif6,
// -progressive, -progressive444, -lzw16, -raw16).

#include "application.h"
#include "applicationCrashWatcher.h"
#include "CProcessEngine.h"
#include "IProcessEngine.h"
#include "BeforeAfterView.h"
#include "baseMainWindow.h"

#include <ZyxFramework/Image.h>
#include <zyxsamplegen/sampleImages.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include "caseMeter.h"
#include "latencyBench.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <malloc.h>

namespace {

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// Medians of the framework's own steps, outside the window: decoding the pixels, and reading the
// header with the EXIF data.
void frameworkSteps(const QString& path, int runs, double* decode, double* exif)
{
    std::vector<double> decodes, exifs;
    const std::string file = path.toStdString();
    Zyx::Dictionary withExif;
    withExif.SetValueForKey(Zyx::kImageLoadOptionEXIFData, Zyx::Value(true));
    withExif.SetValueForKey(Zyx::kImageLoadOptionEXIFMakerNote, Zyx::Value(true));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        Zyx::ImageStatus status;
        Zyx::Image* pixels = Zyx::LoadFullImage(file, Zyx::kFileFormatJPEG, Zyx::Dictionary(), &status, nullptr);
        decodes.push_back(msSince(clock));
        Zyx::Object::Release(pixels);
        clock.restart();
        Zyx::Image* info = Zyx::LoadInfoImage(file, Zyx::kFileFormatJPEG, withExif, &status);
        exifs.push_back(msSince(clock));
        Zyx::Object::Release(info);
    }
    *decode = median(decodes);
    *exif = median(exifs);
}

struct Round
{
    double confirmed = -1;
    double opened = -1;
    double renderStarted = -1;
    double previewDelivered = -1;
    double previewPainted = -1;
    double tileDelivered = -1;
    double tilePainted = -1;
    double lastPainted = -1; // the last result image delivered before the engine was idle
    // Presses on the view between the first preview and the engine's idle, and the longest of their answers.
    int presses = 0;
    // Of those presses, the ones that showed the picture before correction (the view switched scenes), and
    // the tiles the engine delivered meanwhile.
    int switches = 0;
    int tilesWhilePressed = 0;
    // Presses on the view while the window's controls were greyed (a greyed view takes no press).
    int greyed = 0;
    double longestPress = 0;
};

// One kind of file the bench opens: how it is written from the picture, and its goals.
struct Kind
{
    const char* name;
    const char* suffix; // beside the kept baseline JPEG
    const char* extension;
    double fullGoal;    // ms; 0: twice djpeg's decode; < 0: none
};

const Kind kKinds[] = {
    {"baseline JPEG", "", ".jpg", 500},
    {"baseline JPEG, EXIF orientation 6", "-exif6", ".jpg", 500},
    {"progressive JPEG", "-progressive", ".jpg", 0},
    {"progressive JPEG, colour not subsampled", "-progressive444", ".jpg", 0},
    {"16-bit TIFF, LZW", "-lzw16", ".tif", -1},
    {"16-bit TIFF, uncompressed", "-raw16", ".tif", -1},
};

bool writeKind(const Kind& kind, const cv::Mat& picture, const QString& path)
{
    const QByteArray name(kind.name);
    std::string error;
    if (name.contains("TIFF")) {
        cv::Mat deep;
        picture.convertTo(deep, CV_16UC3, 257.0);
        // libtiff's codes: 5 LZW, 1 none.
        const int compression = name.contains("LZW") ? 5 : 1;
        return cv::imwrite(path.toStdString(), deep, {cv::IMWRITE_TIFF_COMPRESSION, compression});
    }
    zyxsamplegen::ExifFields exif;
    if (name.contains("orientation 6"))
        exif.orientation = 6;
    if (!zyxsamplegen::writeJpegWithExif(path.toStdString(), picture, exif, 92, &error, name.contains("progressive"),
                                         !name.contains("not subsampled"))) {
        std::fprintf(stderr, "cannot write the photograph: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The picture's pixels as the program holds them once opened: 3 samples of 8 or 16 bits.
double pictureMiB(const Kind& kind, int width, int height)
{
    const int sampleBytes = QByteArray(kind.name).contains("16-bit") ? 2 : 1;
    return double(width) * height * 3 * sampleBytes / (1024.0 * 1024.0);
}

QString kindPath(const Kind& kind, const QString& baseline)
{
    const QFileInfo info(baseline);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(kind.suffix) + QLatin1String(kind.extension));
}

// Median time of a program on the file, when it is installed (-1 otherwise); it inherits the bench's cores.
double timeProgram(const QString& program, const QStringList& arguments, int runs)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(found, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return -1;
        times.push_back(msSince(clock));
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZOX2_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LatencyBenchOptions options = parseLatencyBenchOptions(arguments);

    // The application sees no arguments: it starts as the user starts it, with an empty window.
    int appArgc = 1;
    CApplication application(appArgc, argv);
    QTemporaryDir dir;
    const QString baseline = options.keep.isEmpty() ? dir.filePath(QStringLiteral("photo24mp.jpg")) : options.keep;
    QElapsedTimer clock;
    clock.start();
    cv::Mat picture;
    for (const Kind& kind : kKinds) {
        const QString file = kindPath(kind, baseline);
        if (QFile::exists(file))
            continue;
        if (picture.empty()) {
            zyxsamplegen::FacadeOptions facade;
            facade.width = 6000;
            facade.height = 4000;
            facade.storeys = 12;
            facade.windowsPerStorey = 14;
            picture = zyxsamplegen::renderFacade(facade);
        }
        if (!writeKind(kind, picture, file))
            return 1;
    }
    picture.release();
    std::printf("photograph: 6000 x 4000 (24 MP), every kind ready in %.0f ms\n", msSince(clock));
    for (const Kind& kind : kKinds)
        std::printf("    %-34s %7lld KB\n", kind.name, QFileInfo(kindPath(kind, baseline)).size() / 1024);
    QString path = baseline;

    CZoh25ApplicationCrashWatcher crashWatcher;
    if (application.initialize(&crashWatcher) != CBaseApplication::eInitReady) {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    auto* window = qobject_cast<CBaseMainWindow*>(application.mainWindow());
    IProcessEngine* engine = getProcessEngine();
    QAction* open = window ? window->findChild<QAction*>(QStringLiteral("action_Open")) : nullptr;
    auto* view = window ? window->findChild<QAbstractScrollArea*>(QStringLiteral("graphicsViewSingle")) : nullptr;
    if (!window || !engine || !open || !view) {
        std::fprintf(stderr, "the main window lacks its Open command or its view\n");
        return 1;
    }
    // The start shows the window maximised; the figures are for a 1600 x 1000 window on any screen.
    window->showNormal();
    window->resize(1600, 1000);
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "the window was not exposed\n");
    QTest::qWait(300);

    auto* processEngine = dynamic_cast<CProcessEngine*>(engine);
    if (!processEngine)
        return 1;

    // Stamps, connected after the window's own connections: they run once the scene holds the pixels,
    // and paint the view at once to time the paint.
    Round round;
    auto stamp = [&](double* at) {
        if (*at < 0)
            *at = msSince(clock);
    };
    auto paint = [&](double* at) {
        view->viewport()->repaint();
        stamp(at);
    };
    QObject::connect(processEngine, &CProcessEngine::fileOpenCompleated, [&](bool) { stamp(&round.opened); });
    QObject::connect(processEngine, &CProcessEngine::processingStarted, [&] {
        if (round.opened >= 0)
            stamp(&round.renderStarted);
    });
    QObject::connect(processEngine, &CProcessEngine::loResResultImageProcessed, [&](PixelDataPtr, QSize) {
        if (round.confirmed < 0)
            return;
        if (round.previewDelivered < 0) {
            stamp(&round.previewDelivered);
            paint(&round.previewPainted);
        } else {
            view->viewport()->repaint();
        }
        round.lastPainted = msSince(clock);
    });
    QObject::connect(processEngine, &CProcessEngine::hiResInitialImageProcessed, [&](PixelDataPtr, QRect, QSize) {
        if (round.confirmed >= 0 && round.presses > 0)
            ++round.tilesWhilePressed;
    });
    if (auto* beforeAfter = qobject_cast<CBeforeAfterView*>(view))
        QObject::connect(beforeAfter, &CBeforeAfterView::switchedToOtherScene, [&] { ++round.switches; });
    QObject::connect(processEngine, &CProcessEngine::hiResResultImageProcessed, [&](PixelDataPtr, QRect, QSize) {
        if (round.confirmed < 0)
            return;
        if (round.presses > 0)
            ++round.tilesWhilePressed;
        if (round.tileDelivered < 0) {
            stamp(&round.tileDelivered);
            paint(&round.tilePainted);
        } else {
            view->viewport()->repaint();
        }
        round.lastPainted = msSince(clock);
    });

    // The user: the Open command, the path put into the file dialog's name field, Open. The path is
    // set whole, as pasted: typed key by key, its keys would go to whatever has the focus (the offscreen
    // platform does not activate the dialog) and the name field's completion would take parts of it.
    auto answerDialog = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        QPushButton* openButton = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!name || !openButton || !dialog->isVisible())
            return false;
        name->setText(path);
        round.confirmed = msSince(clock);
        QTest::mouseClick(openButton, Qt::LeftButton);
        return true;
    };
    // A dialog still open long after the answer: what it shows, then it is closed and the run fails.
    bool dialogStuck = false;
    // The engine did not become idle after an open within the run's limit.
    bool engineStuck = false;
    auto giveUpOnDialog = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || round.confirmed < 0 || msSince(clock) - round.confirmed < 10000)
            return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        std::fprintf(stderr, "the file dialog did not take the file: folder %s, name field '%s', selected '%s'\n",
                     qPrintable(dialog->directory().path()), name ? qPrintable(name->text()) : "",
                     qPrintable(dialog->selectedFiles().join(QLatin1Char(','))));
        dialogStuck = true;
        dialog->reject();
    };

    // One open of the file at path through the dialog, to the engine's idle after its first preview and
    // its full-quality tile; false when the dialog did not take the file or no preview came.
    auto openOnce = [&]() {
        round = Round();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (answerDialog())
                poll.stop();
        });
        poll.start();
        QTimer watch;
        watch.setInterval(1000);
        QObject::connect(&watch, &QTimer::timeout, giveUpOnDialog);
        watch.start();
        open->trigger();
        watch.stop();
        if (dialogStuck)
            return false;
        QElapsedTimer limit;
        limit.start();
        // The full-quality tile may not come when the preview already shows every pixel the view needs.
        // After the first preview the user presses the view now and then, as the engine works on.
        QElapsedTimer sincePress;
        sincePress.start();
        auto pressNowAndThen = [&] {
            if (round.previewPainted < 0 || sincePress.elapsed() < 50)
                return;
            QWidget* viewport = view->viewport();
            if (!viewport->isEnabled())
                ++round.greyed;
            const QPointF centre = QRectF(viewport->rect()).center();
            QElapsedTimer answer;
            answer.start();
            QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &release);
            round.longestPress = std::max(round.longestPress, msSince(answer));
            ++round.presses;
            sincePress.restart();
        };
        while ((round.previewPainted < 0 || (round.tilePainted < 0 && limit.elapsed() < 5000))
               && limit.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            pressNowAndThen();
        }
        // The engine's idle, within the same minute: the run fails, saying so, rather than wait for ever.
        while ((engine->hasTasksForProcessing() || engine->isProcessingActive()) && limit.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            pressNowAndThen();
        }
        if (engine->hasTasksForProcessing() || engine->isProcessingActive()) {
            std::fprintf(stderr, "the engine still worked or had tasks waiting a minute after the confirmation "
                                 "(%d presses on the view meanwhile, %d of them on the greyed view, %d showing "
                                 "the picture before correction; %d tiles delivered since the first press)\n",
                         round.presses, round.greyed, round.switches, round.tilesWhilePressed);
            engineStuck = true;
            return false;
        }
        return round.previewPainted >= 0;
    };

    const int runs = std::max(1, options.runs);
    std::printf("\n%d runs of each kind, %d worker threads, view %d x %d\n", runs,
                QThreadPool::globalInstance()->maxThreadCount(), view->viewport()->width(), view->viewport()->height());
    for (const Kind& kind : kKinds) {
        path = kindPath(kind, baseline);
        std::vector<double> toPreview, toFull, opening, wait, render, paintTimes, pressAnswers;
        int presses = 0, greyed = 0, switches = 0, tilesWhilePressed = 0;
        for (int i = 0; i < runs; ++i) {
            if (!openOnce()) {
                if (!dialogStuck && !engineStuck)
                    std::fprintf(stderr, "%s, run %d: no preview painted\n", kind.name, i + 1);
                return 1;
            }
            toPreview.push_back(round.previewPainted - round.confirmed);
            toFull.push_back(round.lastPainted - round.confirmed);
            opening.push_back(round.opened - round.confirmed);
            wait.push_back(round.renderStarted - round.opened);
            render.push_back(round.previewDelivered - round.renderStarted);
            paintTimes.push_back(round.previewPainted - round.previewDelivered);
            pressAnswers.push_back(round.longestPress);
            presses += round.presses;
            greyed += round.greyed;
            switches += round.switches;
            tilesWhilePressed += round.tilesWhilePressed;
            QThread::msleep(200);
            QApplication::processEvents();
        }

        const double djpeg = QByteArray(kind.extension) == ".jpg"
                                 ? timeProgram(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path}, runs)
                                 : -1;
        const double thumbnail = timeProgram(
            QStringLiteral("vipsthumbnail"),
            {path, QStringLiteral("--size"), QStringLiteral("1600"), QStringLiteral("-o"), dir.filePath(QStringLiteral("thumbnail.jpg"))},
            runs);
        std::printf("\n%s (medians)\n", kind.name);
        std::printf("    confirmed -> first preview painted : %7.1f ms (goal <= 200)\n", median(toPreview));
        std::printf("        each run (preview / open)      :");
        for (size_t r = 0; r < toPreview.size(); ++r)
            std::printf(" %.0f/%.0f", toPreview[r], opening[r]);
        std::printf("\n");
        if (kind.fullGoal > 0)
            std::printf("    confirmed -> full-quality view     : %7.1f ms (goal <= %.0f)\n", median(toFull), kind.fullGoal);
        else if (kind.fullGoal == 0 && djpeg > 0)
            std::printf("    confirmed -> full-quality view     : %7.1f ms (goal <= 2 x djpeg = %.0f)\n", median(toFull), 2 * djpeg);
        else
            std::printf("    confirmed -> full-quality view     : %7.1f ms (no goal)\n", median(toFull));
        std::printf("        open in the engine             : %7.1f ms\n", median(opening));
        std::printf("        until the render starts        : %7.1f ms\n", median(wait));
        std::printf("        first preview render           : %7.1f ms\n", median(render));
        std::printf("        paint                          : %7.1f ms\n", median(paintTimes));
        std::printf("    press on the view, longest answer  : %7.1f ms (goal <= 500; %d presses while the engine worked)\n",
                    *std::max_element(pressAnswers.begin(), pressAnswers.end()), presses);
        std::printf("        presses on the greyed view         : %d; showing the picture before: %d; tiles "
                    "delivered after the first press: %d\n",
                    greyed, switches, tilesWhilePressed);
        if (djpeg > 0)
            std::printf("    djpeg, full decode                 : %7.1f ms\n", djpeg);
        if (thumbnail > 0)
            std::printf("    vipsthumbnail, 1600-pixel preview  : %7.1f ms\n", thumbnail);
        if (kind.suffix[0] == 0) {
            double decode = 0, exif = 0;
            frameworkSteps(path, runs, &decode, &exif);
            std::printf("    framework alone: decode %.1f ms, EXIF %.1f ms; engine set-up (the rest of the open) %.1f ms\n",
                        decode, exif, median(opening) - decode - exif);
        }
        std::fflush(stdout);
    }

    // Memory: each kind opened once more with no picture open before it (the start screen shown, its
    // thumbnails done), until its full pixels are in place and their previews delivered: a progressive
    // file's full decode runs after its first preview, and the engine delivers previews of its pixels
    // once it is in.
    QAction* close = window->findChild<QAction*>(QStringLiteral("action_Close"));
    // Waits until the engine has been idle and nothing was painted for quietMs; false when that did not
    // happen within a minute: the run fails, saying so, rather than wait for ever.
    auto settle = [&](qint64 quietMs, const char* when) {
        QElapsedTimer quiet, limit;
        quiet.start();
        limit.start();
        double lastSeen = round.lastPainted;
        while (quiet.elapsed() < quietMs) {
            if (limit.elapsed() > 60000) {
                std::fprintf(stderr, "%s: the engine was not idle for %lld ms within a minute\n", when,
                             static_cast<long long>(quietMs));
                return false;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (engine->hasTasksForProcessing() || engine->isProcessingActive() || round.lastPainted != lastSeen) {
                lastSeen = round.lastPainted;
                quiet.restart();
            }
        }
        return true;
    };
    std::printf("\npeak resident memory of an open, from the start screen to the full pixels and their previews\n"
                "(goal: at most 3 x the picture's pixels as the program holds them)\n");
    CCaseMeter meter;
    for (const Kind& kind : kKinds) {
        path = kindPath(kind, baseline);
        if (close && close->isEnabled())
            close->trigger();
        if (!settle(3000, "after the close"))
            return 1;
        malloc_trim(0);
        meter.start();
        const bool opened = openOnce();
        const bool settled = opened && settle(4000, kind.name);
        meter.stop();
        if (!opened) {
            if (!engineStuck)
                std::fprintf(stderr, "%s: no preview painted\n", kind.name);
            return 1;
        }
        if (!settled)
            return 1;
        const double picture = pictureMiB(kind, 6000, 4000);
        std::printf("    %-40s : %6.0f MiB above %4.0f MiB = %4.2f x the picture's %4.0f MiB (%s; %d presses, "
                    "%d on the greyed view, %d showing the picture before, %d tiles after the first)\n",
                    kind.name, meter.peakAboveStartMiB(), meter.startMiB(), meter.peakAboveStartMiB() / picture,
                    picture, meter.method(), round.presses, round.greyed, round.switches, round.tilesWhilePressed);
        std::fflush(stdout);
    }
    window->close();
    return 0;
}
