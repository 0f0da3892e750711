// Undo on a 24-megapixel photograph: what one recorded step costs in time and memory, how long an undo
// takes to restore every participant, and how long until the restored preview is on screen; the file
// is never opened again.
//   bench_undo [steps]   (default 20)

#include "CProcessEngine.h"
#include "CUndoController.h"
#include "baseApplication.h"
#include "correctionModuleHost.h"
#include "testCorrectionModule.h"
#include "moduleTestSupport.h"
#include "testSupport.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <fstream>
#include <string>

namespace {

long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

qint64 mapBytes(const StateMap& states)
{
    qint64 bytes = 0;
    for (const QByteArray& state : states)
        bytes += state.size();
    return bytes;
}

// Heap bytes in use (not counting what the allocator keeps for reuse).
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks) + qint64(mallinfo2().hblkhd);
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    CModuleTestApplication application(argc, argv);
    const int steps = argc > 1 ? qMax(4, atoi(argv[1])) : 20;
    auto* engine = static_cast<CProcessEngine*>(getProcessEngine());

    QTemporaryDir folder;
    const QString photo = folder.filePath("photo-24mp.jpg");
    if (!writeTestJpeg(photo, QSize(6000, 4000))) {
        std::fprintf(stderr, "cannot write the photograph\n");
        return 1;
    }
    QGraphicsScene before, after;
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    host->initialize(&before, &after);
    auto* module = new CTestCorrectionModule("Keystoning", 3, nullptr, "Keystoning");
    host->addCorrectionModule(ICorrectionModuleInterfacePtr(module));
    CUndoController* undo = CUndoController::instance().get();
    undo->setProcessEngine(engine);
    undo->addSerializable(engine);
    undo->addSerializable(host);

    QElapsedTimer timer;
    timer.start();
    if (!openAsMainWindowDoes(*engine, photo) || !waitForIdle(*engine, 120000)) {
        std::fprintf(stderr, "cannot open the photograph\n");
        return 1;
    }
    const double openMs = timer.nsecsElapsed() / 1e6;
    QSignalSpy opened(engine, SIGNAL(fileOpenCompleated(bool)));
    undo->resetUndoStack();
    undo->createUndoCommand("Image is opened");
    host->processActionAndNotify("Keystoning", "SpecificCorrectionActivated", "vertical");

    // Record the steps: one slider value each, with its preview computed.
    // The first steps' previews fill the engine's caches once; the heap is measured after them.
    const int warmUp = 2;
    qint64 heapBefore = 0;
    qint64 recordNs = 0;
    for (int i = 1; i <= steps; ++i) {
        if (i == warmUp + 1)
            heapBefore = heapInUse();
        module->setValue(i * 3);
        host->processActionAndNotify("Keystoning", "AdditionalControlTouched", "KeystoningUpDown");
        timer.restart();
        undo->createUndoCommand("Slider value changed");
        recordNs += timer.nsecsElapsed();
        waitForIdle(*engine, 120000);
    }
    const qint64 heapAfter = heapInUse();
    const auto* last = dynamic_cast<const CUndoCommand*>(undo->undoStack()->command(undo->undoStack()->count() - 1));
    const qint64 stepBytes = last ? mapBytes(last->afterStates()) : 0;

    // Undo every step: the restore itself, then until the restored preview has arrived. (The spy holds
    // the previews it saw, so it only exists from here on.)
    QSignalSpy previews(engine, SIGNAL(loResResultImageProcessed(PixelDataPtr, QSize)));
    qint64 restoreNs = 0;
    qint64 previewNs = 0;
    const int undos = undo->undoStack()->count();
    for (int i = 0; i < undos; ++i) {
        previews.clear();
        timer.restart();
        undo->undo();
        restoreNs += timer.nsecsElapsed();
        while (previews.isEmpty() && timer.elapsed() < 60000)
            previews.wait(10);
        previewNs += timer.nsecsElapsed();
        waitForIdle(*engine, 120000);
    }

    std::printf("photograph                 6000 x 4000 JPEG (24 MP), opened in %.0f ms\n", openMs);
    std::printf("steps recorded             %d (participants: process engine, module host)\n", undos);
    std::printf("record one step            %.3f ms (captures every participant)\n", ms(recordNs / steps));
    std::printf("state bytes of one step    %lld bytes (after map; the before map is the step below's, shared)\n",
                static_cast<long long>(stepBytes));
    std::printf("heap growth per step       %.1f KiB (heap in use over the last %d steps, engine idle)\n",
                double(heapAfter - heapBefore) / 1024 / (steps - warmUp), steps - warmUp);
    std::printf("undo: restore states       %.3f ms\n", ms(restoreNs / undos));
    std::printf("undo: restored preview     %.1f ms (includes the engine's 200 ms request debounce)\n",
                ms(previewNs / undos));
    std::printf("file opened again          %s\n", opened.isEmpty() ? "no" : "YES");
    std::printf("peak resident              %ld MiB\n", statusKiB("VmHWM:") / 1024);
    return opened.isEmpty() ? 0 : 1;
}
