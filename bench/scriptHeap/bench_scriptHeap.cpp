// An automation script whose objects fill the memory the program has, against one whose objects come and
// go: the whole program under an address-space limit of 4.5 GB (ulimit -v), in a home of its own. For
// each run it prints the peak resident memory and the peak address space above the script's start, how
// long the program ran from the script's start, and the longest wait of the program's GUI thread while the
// script ran: the runner's watch looks whenever the GUI thread turns its events, and its log tells the
// longest time between two looks. The medians follow.
//   taskset -c 0,1 bench_scriptHeap [--runs N]

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr rlim_t kLimitKiB = 4500000;

class CLimitedProgram : public QProcess
{
protected:
    void setupChildProcess() override
    {
        const struct rlimit limit = {kLimitKiB * 1024, kLimitKiB * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
    }
};

struct Figures
{
    double rssMiB = 0;
    double mappedMiB = 0;
    double ranMs = 0;
    double longestWaitMs = 0;
    QByteArray end;
};

// Peak resident memory and address space so far, in KiB, from the process's status.
void peaks(qint64 pid, long* hwm, long* peak)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            *hwm = std::max(*hwm, line.mid(6).trimmed().split(' ').value(0).toLong());
        if (line.startsWith("VmPeak:"))
            *peak = std::max(*peak, line.mid(7).trimmed().split(' ').value(0).toLong());
    }
}

// The longest time between two looks of the runner's watch, as the program's log tells it; -1 without.
double longestBetweenLooks(const QString& home)
{
    QDirIterator logs(home, {QStringLiteral("ZyxLogger.log")}, QDir::Files | QDir::Hidden,
                      QDirIterator::Subdirectories);
    double longest = -1;
    const QRegularExpression told(QStringLiteral("watch looked at it every (\\d+) ms at the longest"));
    while (logs.hasNext()) {
        QFile log(logs.next());
        if (!log.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpressionMatch match = told.match(QString::fromUtf8(log.readAll()));
        if (match.hasMatch())
            longest = match.captured(1).toDouble();
    }
    return longest;
}

Figures runOnce(const QByteArray& lines)
{
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("heap.js"));
    const QString reportPath = dir.filePath(QStringLiteral("heapReport.txt"));
    QFile script(scriptPath);
    script.open(QIODevice::WriteOnly);
    script.write("scripting.startTest.connect(function() {\n    scripting.log(\"started\");\n" + lines + "});\n");
    script.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QLatin1String(folder));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("ZOX2_HOME"), dir.path());
    CLimitedProgram program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(ZYX_PROGRAM), {QStringLiteral("--script"), scriptPath});
    program.waitForStarted();
    QElapsedTimer clock;
    clock.start();
    qint64 startedAt = -1;
    long hwmAtStart = 0;
    long peakAtStart = 0;
    long hwm = 0;
    long peak = 0;
    const QDeadlineTimer deadline(300000);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (startedAt < 0) {
            QFile report(reportPath);
            if (report.open(QIODevice::ReadOnly) && report.readAll().contains("started")) {
                startedAt = clock.elapsed();
                peaks(program.processId(), &hwmAtStart, &peakAtStart);
                hwm = hwmAtStart;
                peak = peakAtStart;
            }
        } else {
            peaks(program.processId(), &hwm, &peak);
        }
        program.waitForFinished(10);
    }
    const qint64 endedAt = clock.elapsed();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    QFile report(reportPath);
    report.open(QIODevice::ReadOnly);
    const QList<QByteArray> reportLines = report.readAll().trimmed().split('\n');
    Figures figures;
    figures.rssMiB = double(hwm - hwmAtStart) / 1024;
    figures.mappedMiB = double(peak - peakAtStart) / 1024;
    figures.ranMs = startedAt < 0 ? 0 : double(endedAt - startedAt);
    figures.longestWaitMs = longestBetweenLooks(dir.path());
    figures.end = reportLines.size() > 1 && reportLines.last() == "FAIL" ? reportLines.at(reportLines.size() - 2)
                                                                         : reportLines.value(reportLines.size() - 1);
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int runs = 3;
    const QStringList arguments = application.arguments();
    const int at = arguments.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments.at(at + 1).toInt());
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"fills its heap", "    var objects = [];\n    for (;;)\n        objects.push({number: objects.length, "
                           "name: \"object \" + objects.length});\n"},
        {"objects that come and go", "    var objects = [];\n    var clock = new Date();\n"
                                     "    for (var i = 0; new Date() - clock < 3000; ++i)\n"
                                     "        objects[i % 100000] = {number: i, name: \"object \" + i};\n"},
    };
    std::printf("address-space limit %lu KiB, %d runs a case\n", static_cast<unsigned long>(kLimitKiB), runs);
    for (const auto& [name, lines] : cases) {
        std::vector<double> rss, mapped, ran, longest;
        for (int run = 0; run < runs; ++run) {
            const Figures figures = runOnce(lines);
            std::printf("%-26s run %d: resident +%.0f MiB, mapped +%.0f MiB, ran %.0f ms, longest GUI wait %.0f ms; %s\n",
                        name, run + 1, figures.rssMiB, figures.mappedMiB, figures.ranMs, figures.longestWaitMs,
                        figures.end.constData());
            std::fflush(stdout);
            rss.push_back(figures.rssMiB);
            mapped.push_back(figures.mappedMiB);
            ran.push_back(figures.ranMs);
            longest.push_back(figures.longestWaitMs);
        }
        std::printf("%-26s median: resident +%.0f MiB, mapped +%.0f MiB, ran %.0f ms, longest GUI wait %.0f ms\n", name,
                    median(rss), median(mapped), median(ran), median(longest));
    }
    return 0;
}
