// The window while the metadata check of outside files does not answer: its checking server, or the
// reading the server forked, stopped by a signal from outside. An open, the camera original picked in the
// original-file dialog, and undo and redo of that choice each wait for such a reading off the GUI thread:
// the window goes on painting, and a reading that fails is told.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "IProcessEngine.h"
#include "cafModulesManager.h"
#include "mainWindow.h"
#include "sanitizerBuild.h"

#include <zyxsamplegen/costlyMetadata.h>
#include <zyxsamplegen/sampleImages.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <thread>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

// The processes the given one has started, from any of its threads.
std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    QDir tasks(QStringLiteral("/proc/%1/task").arg(parent));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : file.readAll().split(' ')) {
            if (!pid.trimmed().isEmpty())
                children.push_back(pid_t(pid.trimmed().toInt()));
        }
    }
    return children;
}

// When the process started, in clock ticks since the machine's start (0 when it is gone): with its number,
// it names one process, since the kernel hands a number out again once its process is gone, which on a
// busy machine is soon.
unsigned long long startOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the name (which may hold spaces), from the state on: the start is the 22nd field.
    const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return rest.size() > 19 ? rest.at(19).toULongLong() : 0;
}

bool isMetadataCheck(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    // The kernel keeps the first fifteen bytes of the name. The server's readings are forks of it, named
    // alike until each takes its request and names itself for it.
    return comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("zyxMetadataChec");
}

// While it lives, every reading of outside metadata that starts is stopped, from a thread of its own (the
// GUI thread is the one that may be held): the checking server that forked it, or the reading itself. Each
// stays stopped for `hold`, then goes on or is ended (killed, as the guard would). Whatever is still
// stopped goes on when it goes.
class CCheckStopper
{
public:
    enum What { Server, Reading };
    enum Then { GoOn, End };

    CCheckStopper(What what, Then then, std::chrono::milliseconds hold)
        : m_what(what)
        , m_then(then)
        , m_hold(hold)
        , m_watch([this] { watch(); })
    {
        // What is there already is stopped before the caller goes on: a reading handed over at once (to a
        // reader ready for it) would otherwise be read before the watch first looks.
        while (!m_looked)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ~CCheckStopper()
    {
        m_ending = true;
        m_watch.join();
        for (const auto& stop : m_stopped) {
            if (stillTheOneStopped(stop))
                ::kill(stop.first, SIGCONT);
        }
    }
    CCheckStopper(const CCheckStopper&) = delete;
    CCheckStopper& operator=(const CCheckStopper&) = delete;

    int stopped() const { return m_stoppedCount; }

private:
    using Clock = std::chrono::steady_clock;
    using Stop = std::pair<const pid_t, std::pair<Clock::time_point, unsigned long long>>;

    // Whether the process stopped is still there, the same one: known by its start, not its name, which
    // a reading changes as it takes its request (a reading found late is stopped under its new name).
    static bool stillTheOneStopped(const Stop& stop)
    {
        return stop.second.second != 0 && startOf(stop.first) == stop.second.second;
    }

    void watch()
    {
        std::set<std::pair<pid_t, unsigned long long>> seen;
        while (!m_ending) {
            for (pid_t server : childrenOf(::getpid())) {
                if (!isMetadataCheck(server))
                    continue;
                for (pid_t reading : childrenOf(server)) {
                    const unsigned long long readingStart = startOf(reading);
                    if (!seen.insert({reading, readingStart}).second)
                        continue;
                    const pid_t target = m_what == Server ? server : reading;
                    const unsigned long long start = m_what == Server ? startOf(server) : readingStart;
                    if (m_stopped.count(target) || ::kill(target, SIGSTOP) != 0)
                        continue;
                    m_stopped[target] = {Clock::now() + m_hold, start};
                    ++m_stoppedCount;
                }
            }
            m_looked = true;
            for (auto it = m_stopped.begin(); it != m_stopped.end();) {
                if (Clock::now() < it->second.first) {
                    ++it;
                    continue;
                }
                if (stillTheOneStopped(*it))
                    ::kill(it->first, m_then == End ? SIGKILL : SIGCONT);
                it = m_stopped.erase(it);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    const What m_what;
    const Then m_then;
    const std::chrono::milliseconds m_hold;
    // Each process stopped: when it goes on, and when it started, which tells it from a later process of
    // the same number.
    std::map<pid_t, std::pair<Clock::time_point, unsigned long long>> m_stopped;
    std::atomic<int> m_stoppedCount{0};
    std::atomic<bool> m_ending{false};
    std::atomic<bool> m_looked{false};
    std::thread m_watch;
};

// The longest time the GUI thread went without turning its event loop, while this lives: a 10 ms timer
// on it, which any nested loop (a dialog's, a wait's) turns too.
class CGuiHoldMeter
{
public:
    CGuiHoldMeter()
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_clock.restart());
        });
        m_timer.start();
    }
    qint64 longest() const { return qMax(m_longest, m_clock.elapsed()); }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_longest = 0;
};

// A reading of each of these files takes the checking program some tens of milliseconds of processor
// time (IPTC data sets it searches one by one), far below its ceiling: long enough to be seen and stopped.
constexpr uint32_t kSlowDataSets = 10000;

bool writeSlowJpeg(const QString& path, const zyxsamplegen::ExifFields& exif)
{
    std::string error;
    ZYX_CHECK2(zyxsamplegen::writeJpegWithExif(path.toStdString(), cv::Mat(600, 900, CV_8UC3, cv::Scalar(120, 140, 160)),
                                                exif, 90, &error),
               error.c_str());
    QFile file(path);
    ZYX_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray plain = file.readAll();
    file.close();
    const std::vector<unsigned char> slow =
        zyxsamplegen::jpegWithIptc(std::vector<unsigned char>(plain.begin(), plain.end()), kSlowDataSets);
    ZYX_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ZYX_CHECK(file.write(reinterpret_cast<const char*>(slow.data()), qint64(slow.size())) == qint64(slow.size()));
    return true;
}

// The original-file dialog's Open button, clicked from a turn of its own so that the file dialog it opens
// is answered on the answerer's next look.
CDialogAnswerer::Answer openInOriginalFileDialog()
{
    return [](QWidget* dialog) {
        auto* open = dialog->objectName() == QLatin1String("FileSelectionForExifDialog")
            ? dialog->findChild<QPushButton*>(QStringLiteral("openPushButton"))
            : nullptr;
        if (!open)
            return false;
        QTimer::singleShot(0, open, [open] { QTest::mouseClick(open, Qt::LeftButton); });
        return true;
    };
}

// Each reading is stopped this long; the GUI thread may be held for far less even on a busy machine (it
// turns in milliseconds), and a read on it would hold it at least this long. A sanitizer build's window
// is that much slower in all it does (a file dialog's first show takes seconds there): both stretch alike.
constexpr std::chrono::milliseconds kStop(8000 * ZyxTest::kSanitizerSlowdown);
constexpr qint64 kMostHoldMilliseconds = 4000 * ZyxTest::kSanitizerSlowdown;

} // namespace

class TestMainWindowStoppedCheck : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    void initTestCase() { CDocumentWindowCase::initTestCase(); }
    void init() { CDocumentWindowCase::init(); }

    void readsWaitOffTheGuiThread_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("checking server stopped") << int(CCheckStopper::Server);
        QTest::newRow("reading stopped") << int(CCheckStopper::Reading);
    }

    // Open an edited copy, switch the automatic distortion correction on and pick the camera's original in
    // the dialog it asks with, undo and redo that choice: every reading stopped, the window goes on. Then a
    // redo whose reading is ended: the user hears that the camera data could not be read again.
    void readsWaitOffTheGuiThread()
    {
        QFETCH(int, what);
        const QString folder = folderFor(QString::fromLatin1(QTest::currentDataTag()));
        const QString original = QDir(folder).filePath(QStringLiteral("IMG_0042.jpg"));
        const QString copy = QDir(folder).filePath(QStringLiteral("IMG_0042-edited.jpg"));
        QVERIFY(writeSlowJpeg(original, zyxsamplegen::cameraOriginalExif("Canon", "EOS 5D Mark III",
                                                                          "EF24-105mm f/4L IS USM", 50, 50)));
        zyxsamplegen::ExifFields edited;
        edited.make.clear();
        edited.model.clear();
        edited.software = "Photo Editor 5.1";
        QVERIFY(writeSlowJpeg(copy, edited));
        const Ui_MainWindow& form = mainWindow()->form();
        QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("DistortionSettings"));
        QVERIFY(palette);
        auto* automatic = palette->findChild<QToolButton*>(QStringLiteral("autoDistortion"));
        QVERIFY(automatic);

        CDialogAnswerer answers(CDialogAnswerer::click(QMessageBox::Ok));
        CGuiHoldMeter meter;
        QStringList holds;
        const auto step = [&](const QString& name, const std::function<bool()>& take, bool reads) {
            CCheckStopper stopper(CCheckStopper::What(what), CCheckStopper::GoOn, kStop);
            CGuiHoldMeter stepMeter;
            ZYX_CHECK2(take(), qPrintable(name));
            ZYX_CHECK(waitForIdleWindow());
            holds << QStringLiteral("%1 %2 ms (%3 stopped)").arg(name).arg(stepMeter.longest()).arg(stopper.stopped());
            ZYX_CHECK2(!reads || stopper.stopped() > 0, qPrintable(name + QStringLiteral(": no reading was stopped")));
            return true;
        };
        QVERIFY(step(QStringLiteral("open"), [&] { return openThroughTheWindow(copy, answers); }, true));
        QCOMPARE(engine()->getExifFileName(), copy);
        QVERIFY(step(QStringLiteral("original picked"),
                     [&] {
                         answers.plan(openInOriginalFileDialog());
                         answers.plan(CDialogAnswerer::typePath(original));
                         QTest::mouseClick(automatic, Qt::LeftButton);
                         return answers.done();
                     },
                     true));
        QVERIFY(automatic->isChecked());
        QCOMPARE(engine()->getExifFileName(), original);
        QVERIFY(CAFModulesManager::instance()->isCalibrationModuleAvailable());
        // Back to the copy's own data, which the open read: nothing is read again.
        QVERIFY(step(QStringLiteral("undo"), [&] { return pressOnWindow(Qt::Key_Z, Qt::ControlModifier); }, false));
        QCOMPARE(engine()->getExifFileName(), copy);
        QVERIFY(step(QStringLiteral("redo"), [&] { return pressOnWindow(Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier); },
                     true));
        QCOMPARE(engine()->getExifFileName(), original);
        QVERIFY(answers.takeTexts().isEmpty());
        qInfo("GUI thread held at most: %s", qPrintable(holds.join(QStringLiteral(", "))));
        QVERIFY2(meter.longest() < kMostHoldMilliseconds, qPrintable(holds.join(QStringLiteral(", "))));

        // The original's reading ended from outside on the next redo: the copy's data stays, and the user
        // is told.
        QVERIFY(pressOnWindow(Qt::Key_Z, Qt::ControlModifier));
        QVERIFY(waitForIdleWindow());
        {
            CCheckStopper stopper(CCheckStopper::What(what), CCheckStopper::End, std::chrono::milliseconds(500));
            QVERIFY(pressOnWindow(Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier));
            QVERIFY(waitUntil([&] { return !answers.texts().isEmpty(); }));
            QVERIFY(waitForIdleWindow());
            QVERIFY(stopper.stopped() > 0);
        }
        QCOMPARE(engine()->getExifFileName(), copy);
        QCOMPARE(answers.takeTexts(), QStringList{CAFModulesManager::originalNotReadAgainMessage(original)});
        QVERIFY2(meter.longest() < kMostHoldMilliseconds, qPrintable(QString::number(meter.longest())));
        QVERIFY(form.actionUndo->isEnabled());
    }
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowStoppedCheck)

#include "tst_mainWindowStoppedCheck.moc"
