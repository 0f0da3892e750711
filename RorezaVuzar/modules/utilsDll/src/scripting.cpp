#include "utilsDll/scripting.h"

#include "scriptCallGate.h"
#include "scriptWatchdog.h"

#include "utilsDll/GuiUtils.h"
#include "utilsDll/addressSpace.h"
#include "utilsDll/flowGuard.h"
#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/productVersion.h"
#include "utilsDll/runOutputs.h"
#include "utilsDll/wholeFile.h"
#include "utilsDll/scriptRunEnd.h"
#include "utilsDll/settings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QTest>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <thread>
#include <unistd.h>
#include <utility>

#include <sys/mman.h>

namespace ZYX_zox2 {

namespace {

const char* const g_productName = "Zyx Orthix 2";

// The runner whose run is under way (from its start to its verdict), for the ends that come from
// outside its thread: the watchdog, a signal, a crash.
std::atomic<CScripting*> g_running{nullptr};
// The report's descriptor, for the crash handler, which may write nothing but bytes.
std::atomic<int> g_reportFd{-1};
// The run's one verdict, taken once by whichever thread comes first; a process runs one script. Kept
// outside the runner, so that an end from outside reads it without asking for the runner (which would make
// it on that thread).
enum EVerdict : int { kNoVerdict, kFailVerdict, kPassVerdict };
std::atomic<int> g_verdict{kNoVerdict};
// A signal came after PASS: the run's settling ends at once.
std::atomic<bool> g_endAfterPass{false};

const char* signalName(CScripting::jsSignal signal)
{
    switch (signal) {
    case CScripting::jsInitializeTest: return "initializeTest";
    case CScripting::jsStartTest: return "startTest";
    case CScripting::jsCleanupTest: return "cleanupTest";
    case CScripting::jsExceptionInTest: return "exceptionInTest";
    }
    return "";
}

// How often a script that runs on its own lets events through, and how often the runner looks at it.
constexpr int kScriptEventsIntervalMs = 100;
constexpr int kScriptWatchMs = 100;
// What the process keeps free of its address-space limit while the script runs on its own, besides room
// for the script's objects to double: the engine crashes on an allocation it cannot have, so the run ends
// before. After a collection that frees little the engine grows its heap by as much as it holds, at once;
// between two looks the script fills up to some 200 MiB more (1 GiB a second, looked at every 100 ms, and
// a collection between); the program's own work goes on meanwhile.
constexpr quint64 kKeptFreeOfTheLimit = quint64(256) << 20;

// How long an end from outside the script's thread waits for its answer to the host (the result files
// come first in it, and take milliseconds).
constexpr int kOutsideAnswerMs = 2000;

// After PASS: how often a dialog that came is looked for, and how long it may stay unanswered.
constexpr int kAfterVerdictLookMs = 100;
// A dialog the script's handlers answer goes within their notification's 100 ms and their own work.
constexpr int kUnansweredAfterVerdictMs = 1500;

// Lets queued work run for up to ms milliseconds, at least once; eachTurn is called before every turn.
// Ends early once `stop` (when given) holds.
void processEventsFor(int ms, const std::function<void()>& eachTurn = {}, const std::atomic<bool>* stop = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (eachTurn)
            eachTurn();
        QCoreApplication::processEvents(QEventLoop::AllEvents, qMax(ms, 0));
        QTest::qSleep(10);
    } while (timer.elapsed() < ms && !(stop && stop->load()));
}

template <class T>
T* findNamed(QWidget* widget, const QString& name)
{
    if (!widget || name.isEmpty())
        return nullptr;
    return widget->findChild<T*>(name);
}

// Qt Script's compiler crashes when it cannot have its block (under an address-space limit, ulimit -v):
// the room is looked for first, and a run without it ends as one out of memory.
void ensureRoomForTheEngine()
{
    void* room = ::mmap(nullptr, kScriptEngineAddressSpace, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
    if (room == MAP_FAILED) {
        ZYX_LOG('E', QStringLiteral("No room for the script engine: it needs %1 MiB of address space")
                         .arg(kScriptEngineAddressSpace >> 20));
        throw std::bad_alloc();
    }
    ::munmap(room, kScriptEngineAddressSpace);
}

} // namespace

boost::shared_ptr<CScripting> CScripting::getInstance()
{
    // The runner outlives the static objects: an exit from inside the event loop (the display gone) is
    // answered by an exit handler that asks it for the run's status, and a handler registered before the
    // runner's first use runs after the runner's static holder would have been destroyed.
    static auto* const sp_instance = new boost::shared_ptr<CScripting>(new CScripting);
    return *sp_instance;
}

CScripting::CScripting() = default;

QScriptEngine* CScripting::engine()
{
    buildEngine();
    return m_engine.get();
}

void CScripting::buildEngine()
{
    if (m_engine)
        return;
    ensureRoomForTheEngine();
    m_engine = std::make_unique<QScriptEngine>();
    // A script that runs on its own for long still lets the window paint and take input, and lets the
    // watch below end it.
    m_engine->setProcessEventsInterval(kScriptEventsIntervalMs);
    m_gate = std::make_unique<CScriptCallGate>(m_engine.get());
    connect(m_engine.get(), &QScriptEngine::signalHandlerException, this, &CScripting::handleJScriptException);
    const QList<SWaiting> waiting = std::exchange(m_waiting, {});
    for (const SWaiting& entry : waiting)
        expose(entry.name, entry.object, entry.calls);
}

CScripting::~CScripting() = default;

void CScripting::writeLine(const QString& text)
{
    // A thread that waits long for the other's line goes on without its own: its end must come.
    const std::unique_lock<std::timed_mutex> lock(m_reportLock, std::chrono::seconds(1));
    // Looked at under the lock: a verdict taken on another thread (a signal, the watchdog) writes its
    // lines under it too, so that no line of the run comes after them.
    if (!lock.owns_lock() || verdictTaken())
        return;
    writeReportLineLocked(text);
}

void CScripting::writeReportLine(const QString& text)
{
    const std::unique_lock<std::timed_mutex> lock(m_reportLock, std::chrono::seconds(1));
    if (lock.owns_lock())
        writeReportLineLocked(text);
}

void CScripting::writeReportLineLocked(const QString& text)
{
    if (m_reportCut) {
        std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
        return;
    }
    if (!m_report.device())
        return;
    const qint64 before = m_reportFile.size();
    const qint64 bytes = m_report.codec()->fromUnicode(text + QLatin1Char('\n')).size();
    m_report << text << "\n";
    m_report.flush();
    if (m_report.status() == QTextStream::Ok && m_reportFile.size() == before + bytes)
        return;
    // A line the report cannot take whole (a full disk, a file-size limit) is taken back, never left cut
    // short; it and the lines after it, the verdict among them, go to the error output.
    const QString why = writeFailureReason(m_reportFile, before + bytes);
    m_report.setDevice(nullptr);
    // A fatal signal's verdict goes to the error output too: the closed report's number may be reused.
    g_reportFd = STDERR_FILENO;
    m_reportFile.close();
    // By name: the open file would first write out what it could not write.
    QFile::resize(m_reportPath, before);
    m_reportCut = true;
    const QString told = QStringLiteral("The script's report %1 cannot be written on (%2): its lines go on on the error output")
                             .arg(m_reportPath, why);
    ZYX_LOG('E', told);
    std::fputs(qPrintable(QStringLiteral("ZyxOrthix2: ") + told + QLatin1Char('\n')), stderr);
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

void CScripting::setPathToScript(const QString& path)
{
    // Judged on what was opened and never waited for: a pipe put at the name after the start's look is
    // not read.
    QFile script;
    if (!openRegularFile(path, script))
        return;
    const QByteArray bytes = script.readAll();
    const int end = bytes.indexOf('\0');
    m_scriptText = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    script.close();
    if (!m_scriptText.isEmpty())
        buildEngine();
    ZYX_LOG('D', QStringLiteral("Automation script: ") + path);

    if (m_report.device()) {
        m_report.setDevice(nullptr);
        m_reportFile.close();
        m_currentTestName.clear();
    }
    const QFileInfo info(path);
    m_currentTestName = info.completeBaseName();
    const QString reportPath = reportPathOf(path);
    m_reportCut = false;
    // The file is opened by its descriptor, which holds no name.
    m_reportPath = reportPath;
    QString refused;
    const int fd = openRunReport(reportPath, &refused);
    if (fd >= 0 && m_reportFile.open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        m_report.setDevice(&m_reportFile);
        g_reportFd = m_reportFile.handle();
    } else {
        // The name is not the run's to write (another run's report, the script, a pipe): the run's lines
        // go to the error output, and what stands at the name stays as it is.
        if (fd >= 0)
            ::close(fd);
        m_reportCut = true;
        g_reportFd = STDERR_FILENO;
        const QString told =
            QStringLiteral("The script's report %1 cannot be written: %2; its lines go on the error output")
                .arg(reportPath, refused.isEmpty() ? m_reportFile.errorString() : refused);
        ZYX_LOG('E', told);
        std::fputs(qPrintable(QStringLiteral("ZyxOrthix2: ") + told + QLatin1Char('\n')), stderr);
    }
    writeLine(QStringLiteral("Build number: ") + QLatin1String(ProductVersion::kBuildText));
    writeLine(QStringLiteral("Product name: ") + QLatin1String(g_productName));
    m_startTimeMs = QDateTime::currentMSecsSinceEpoch();
    // From its load on the run has a report its end answers in: an end of the program before the script's
    // first line (a signal during the start) is its verdict too.
    if (!m_scriptText.isEmpty())
        g_running = this;
}

void CScripting::startScript()
{
    if (m_scriptText.isEmpty())
        return;
    QTimer::singleShot(100, this, &CScripting::runInItsTurn);
}

void CScripting::runInItsTurn()
{
    if (isInsideAFlowsWait()) {
        // Tried again from the event loop once the flow has ended: nothing of the flow's runs the script.
        runWhenNoFlow(this, [this] { QTimer::singleShot(0, this, &CScripting::runInItsTurn); });
        return;
    }
    run();
}

void CScripting::makeObjectScriptable(const QString& name, QObject* object)
{
    expose(name, object, EScriptCalls::Program);
}

void CScripting::makeAnswersScriptable(const QString& name, QObject* object)
{
    expose(name, object, EScriptCalls::KeptAnswers);
}

void CScripting::expose(const QString& name, QObject* object, EScriptCalls calls)
{
    if (!object || name.isEmpty())
        return;
    if (!m_engine) {
        // The first registration under a name keeps it, as in the engine.
        const bool taken = std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                                       [&name](const SWaiting& entry) { return entry.name == name; });
        if (!taken)
            m_waiting.append({name, object, calls});
        return;
    }
    QScriptValue global = m_engine->globalObject();
    if (global.property(name, QScriptValue::ResolvePrototype).isValid())
        return;
    global.setProperty(name, m_gate->view(object, calls, name),
                       QScriptValue::KeepExistingFlags);
}

void CScripting::run()
{
    // The script runs once: a second call (the program's own) would run it again inside itself.
    if (m_ran.exchange(true))
        return;
    buildEngine();
    // The runner's own commands reach the program only through the objects handed to them.
    expose(QStringLiteral("scripting"), this, EScriptCalls::Arguments);
    // The watch is the runner's alone: the script reaches the runner's children (findChildren()), and a
    // timer among them could be stopped or stretched by the script it watches.
    m_watch = std::make_unique<QTimer>();
    m_watch->setInterval(kScriptWatchMs);
    connect(m_watch.get(), &QTimer::timeout, this, &CScripting::watch);
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] { m_windowClosed = true; });
    m_watch->start();
    m_runClock.start();
    m_watchdog = std::make_unique<CScriptWatchdog>(kScriptWatchMs, [this](qint64 silentMs, bool runOver) {
        endAfterSilence(silentMs, runOver);
    });
    m_watchdog->setLimitMs(m_modalDialogLimitMs);
    m_watchdog->setRunLimitMs(m_runLimitMs);
    g_running = this;
    m_mappedAtStart = mappedAddressSpace();
    const QScriptValue result = m_gate->runTopLevel(m_scriptText);
    // The message is taken now: running the handlers below clears the engine's exception state.
    const QString topLevelException = lastExceptionMessage(result);
    invokeSignalForScript(jsInitializeTest);
    invokeSignalForScript(jsStartTest);
    if (!topLevelException.isEmpty()) {
        failOnException(topLevelException);
        return;
    }
    invokeSignalForScript(jsCleanupTest);
    if (!takeVerdict(true))
        endInFailure();
    writeVerdict(QStringLiteral("PASS"));
    closeWhatComesAfterTheVerdict();
    // What the script set off settles, unless a signal asks for the end now (it answers by the verdict).
    processEventsFor(3000, {}, &g_endAfterPass);
    emit testFinished();
    // The run's end is the runner's: nothing the script set (the application's quitOnLastWindowClosed, the
    // window hidden) keeps the process after its verdict, and a close that did not happen does not either.
    QCoreApplication::quit();
}

void CScripting::closeWhatComesAfterTheVerdict()
{
    // Nobody is left to answer what comes after the verdict (the update check's answer, say; the script's
    // handlers no longer run): a dialog that stays is closed unanswered, including one whose loop would
    // otherwise hold the end of the run.
    struct Seen
    {
        QPointer<QDialog> dialog;
        QElapsedTimer shown;
    };
    auto seen = std::make_shared<QList<Seen>>();
    m_afterVerdictWatch = std::make_unique<QTimer>();
    QTimer* watch = m_afterVerdictWatch.get();
    watch->setInterval(kAfterVerdictLookMs);
    connect(watch, &QTimer::timeout, this, [seen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            auto it = std::find_if(seen->begin(), seen->end(), [dialog](const Seen& s) { return s.dialog == dialog; });
            if (it == seen->end()) {
                seen->append({dialog, QElapsedTimer()});
                seen->last().shown.start();
                continue;
            }
            if (it->shown.elapsed() < kUnansweredAfterVerdictMs)
                continue;
            ZYX_LOG('D', QStringLiteral("Closed unanswered after the script's verdict: ") + dialog->windowTitle());
            seen->erase(it);
            dialog->reject();
        }
    });
    watch->start();
}

void CScripting::watch()
{
    // How long the GUI thread went without turning its events while the script ran: the watch looks only
    // when they turn. Told in the log with the verdict.
    if (m_lookedAt.isValid())
        m_longestBetweenLooksMs = qMax(m_longestBetweenLooksMs, m_lookedAt.elapsed());
    m_lookedAt.start();
    if (m_watchdog)
        m_watchdog->lookedIn();
    watchModalDialogs();
    watchTheScript();
    watchTheMemory();
}

void CScripting::watchTheScript()
{
    if (m_runClock.isValid() && m_runClock.elapsed() >= m_runLimitMs) {
        endTheScript(runOverReason());
        return;
    }
    const qint64 ownMs = m_gate ? m_gate->ownRunningMs() : 0;
    // A call that does not come back while no dialog waits for an answer (the dialog has a watch of its
    // own, which names it).
    const qint64 callMs = m_gate ? m_gate->callMs() : 0;
    if (callMs >= m_modalDialogLimitMs && !QApplication::activeModalWidget()) {
        endTheScript(callNotBackReason(m_gate->callName()));
        return;
    }
    if (ownMs == 0)
        return;
    if (m_windowClosed) {
        endTheScript(QStringLiteral("fail reason: the window was closed while the script ran on its own"));
        return;
    }
    if (ownMs >= m_modalDialogLimitMs)
        endTheScript(ranOnItsOwnReason());
}

QString CScripting::ranOnItsOwnReason() const
{
    return QStringLiteral("fail reason: the script ran for %1 ms without coming back to the program, and was ended")
        .arg(m_modalDialogLimitMs);
}

QString CScripting::runOverReason() const
{
    return QStringLiteral("fail reason: the script's run lasted its limit of %1 ms, and was ended").arg(m_runLimitMs);
}

QString CScripting::callNotBackReason(const QString& call) const
{
    return QStringLiteral("fail reason: the script's call %1 did not come back within %2 ms, and was ended")
        .arg(call)
        .arg(m_modalDialogLimitMs);
}

void CScripting::setModalDialogLimit(int ms)
{
    if (ms < 1) {
        if (m_engine)
            m_engine->currentContext()->throwError(
                QStringLiteral("setModalDialogLimit() refused: the limit is a number of milliseconds from 1 on, not %1").arg(ms));
        return;
    }
    m_modalDialogLimitMs = ms;
    if (m_watchdog)
        m_watchdog->setLimitMs(ms);
}

void CScripting::setRunLimit(int ms)
{
    constexpr int kLongestRunMs = 24 * 60 * 60 * 1000;
    if (ms < 1 || ms > kLongestRunMs) {
        if (m_engine)
            m_engine->currentContext()->throwError(
                QStringLiteral("setRunLimit() refused: the limit is a number of milliseconds from 1 to %1, not %2")
                    .arg(kLongestRunMs)
                    .arg(ms));
        return;
    }
    m_runLimitMs = ms;
    if (m_watchdog)
        m_watchdog->setRunLimitMs(ms);
}

void CScripting::endAfterSilence(qint64 silentMs, bool runOver)
{
    const QString call = m_gate ? m_gate->callName() : QString();
    ZYX_LOG('W', QStringLiteral("The script's thread has not turned its events for %1 ms").arg(silentMs));
    const QString reason = runOver ? runOverReason() : call.isEmpty() ? ranOnItsOwnReason() : callNotBackReason(call);
    if (!endRunFromOutside(reason))
        return;
    ::kill(::getpid(), SIGKILL);
    std::_Exit(EXIT_FAILURE);
}

bool CScripting::endRunByProgramEnd(const QString& cause)
{
    CScripting* runner = g_running.load();
    if (!runner)
        return false;
    return endRunFromOutside(QStringLiteral("fail reason: %1 %2")
                                 .arg(cause, runner->m_ran ? QStringLiteral("while the script ran")
                                                           : QStringLiteral("before the script ran")));
}

bool CScripting::endRunFromOutside(const QString& reason)
{
    CScripting* runner = g_running.load();
    if (!runner || !runner->takeVerdict())
        return false;
    // Before anything is answered: from here on no call of the script acts and no handler of its runs,
    // and no line of the run comes after the verdict's (writeLine looks at the verdict).
    if (runner->m_gate)
        runner->m_gate->close();
    ZYX_LOG('W', reason);
    runner->writeReportLine(reason);
    runner->writeReportLine(QStringLiteral("FAIL"));
    // The verdict taken here, the runner's own end never calls it. What holds the script's thread may hold
    // part of the answer too (the settings' lock, where the crash flag is written after the result files):
    // it gets a thread of its own and a while, and the end comes after that while whatever it reached.
    if (runner->m_beforeFailureEnd) {
        auto answered = std::make_shared<std::promise<void>>();
        std::future<void> done = answered->get_future();
        std::thread([answer = runner->m_beforeFailureEnd, answered] {
            answer();
            answered->set_value();
        }).detach();
        if (done.wait_for(std::chrono::milliseconds(kOutsideAnswerMs)) != std::future_status::ready)
            ZYX_LOG('W', QStringLiteral("The answer to the host did not end within %1 ms").arg(kOutsideAnswerMs));
    }
    return true;
}

void CScripting::watchTheMemory()
{
    // Only the script's own code makes its objects; the program's work meanwhile answers for its own.
    const quint64 limit = addressSpaceLimit();
    if (limit == 0 || !m_gate || !m_gate->runsOnItsOwn())
        return;
    const quint64 mapped = mappedAddressSpace();
    const quint64 scriptsOwn = mapped > m_mappedAtStart ? mapped - m_mappedAtStart : 0;
    if (mapped + scriptsOwn + kKeptFreeOfTheLimit <= limit)
        return;
    endTheScript(QStringLiteral("fail reason: the script's objects took the memory the program has (%1 MiB of its "
                                "limit of %2 MiB), and the script was ended")
                     .arg(mapped >> 20)
                     .arg(limit >> 20));
}

void CScripting::endTheScript(const QString& text)
{
    ZYX_LOG('W', text);
    // Nothing of the script runs any more: not its own loop, not a handler, not its cleanup.
    m_gate->close();
    m_engine->abortEvaluation(QScriptValue(text));
    endInFailure(text);
}

void CScripting::watchModalDialogs()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != m_watchedModal) {
        m_watchedModal = modal;
        m_watchedModalClock.start();
        return;
    }
    // The dialog waits within a call of the script, whose limit counts too: the call began before it.
    const qint64 callMs = m_gate ? m_gate->callMs() : 0;
    if (!modal || (m_watchedModalClock.elapsed() < m_modalDialogLimitMs && callMs < m_modalDialogLimitMs))
        return;
    const QString name = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                       : modal->objectName();
    fail(QStringLiteral("fail reason: the dialog %1 (\"%2\") was not answered within %3 ms")
             .arg(name, modal->windowTitle())
             .arg(m_modalDialogLimitMs));
}

void CScripting::invokeSignalForScript(jsSignal signal)
{
    const char* name = signalName(signal);
    const QByteArray signature = QByteArray("2") + name + "()";
    if (receivers(signature.constData()) <= 0)
        return;
    writeLine(QStringLiteral("[%1] start of execute").arg(QLatin1String(name)));
    QMetaObject::invokeMethod(this, name, Qt::AutoConnection);
    writeLine(QStringLiteral("[%1] finish of execute").arg(QLatin1String(name)));
    if (signal == jsCleanupTest) {
        const float seconds = float(QDateTime::currentMSecsSinceEpoch() - m_startTimeMs) / 1000;
        writeLine(QStringLiteral("Test time: %1").arg(QString::number(seconds, 'g')));
    }
}

QString CScripting::lastExceptionMessage(const QScriptValue& exception) const
{
    if (!m_engine || !m_engine->hasUncaughtException())
        return QString();
    const QString text = exceptionText(exception.isNull() ? m_engine->uncaughtException() : exception);
    return QStringList{QStringLiteral("uncaught exception at line"),
                       QString::number(m_engine->uncaughtExceptionLineNumber()), QStringLiteral("("), text,
                       QStringLiteral(")")}
        .join(QLatin1Char(' '));
}

QString CScripting::exceptionText(const QScriptValue& exception) const
{
    // The engine calls the exception's own toString() (the script's, or a library's Error.prototype.toString):
    // that is the script's code, and its run on its own is watched as any other.
    return m_gate ? m_gate->textOfOwn(exception) : exception.toString();
}

void CScripting::handleJScriptException(const QScriptValue& exception)
{
    if (verdictTaken())
        return;
    failOnException(lastExceptionMessage(exception));
}

void CScripting::failOnException(const QString& text)
{
    if (m_engine)
        disconnect(m_engine.get(), nullptr, this, nullptr);
    invokeSignalForScript(jsExceptionInTest);
    fail(text);
}

void CScripting::fail(const QString& text)
{
    // A run has one verdict: what comes after it changes nothing.
    if (verdictTaken())
        return;
    invokeSignalForScript(jsCleanupTest);
    endInFailure(text);
}

void CScripting::writeVerdict(const QString& verdict)
{
    g_running = nullptr;
    ZYX_LOG('D', QStringLiteral("Script run: %1; the runner's watch looked at it every %2 ms at the longest")
                     .arg(verdict)
                     .arg(qMax(m_longestBetweenLooksMs, m_lookedAt.isValid() ? m_lookedAt.elapsed() : 0)));
    if (m_watch)
        m_watch->stop();
    if (m_gate)
        m_gate->close();
    writeReportLine(verdict);
}

int CScripting::statusOfTheEnd(int status)
{
    const boost::shared_ptr<CScripting> runner = getInstance();
    if (!runner->isScriptingMode() || passed())
        return status;
    return -1;
}

bool CScripting::passed()
{
    return g_verdict.load() == kPassVerdict;
}

void CScripting::endAfterPass()
{
    g_endAfterPass = true;
}

bool CScripting::takeVerdict(bool pass)
{
    int none = kNoVerdict;
    return g_verdict.compare_exchange_strong(none, pass ? kPassVerdict : kFailVerdict);
}

bool CScripting::verdictTaken()
{
    return g_verdict.load() != kNoVerdict;
}

void CScripting::endInFailure(const QString& reason)
{
    if (!takeVerdict()) {
        // The watchdog or a signal has taken the verdict while the run was under way, and its end comes;
        // after PASS, the verdict stands.
        while (g_running.load() == this)
            ::pause();
        ::kill(::getpid(), SIGKILL);
        std::_Exit(EXIT_FAILURE);
    }
    if (!reason.isEmpty())
        writeReportLine(reason);
    writeVerdict(QStringLiteral("FAIL"));
    if (auto answer = std::exchange(m_beforeFailureEnd, nullptr))
        answer();
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be caught; should delivery ever be late, never return to the caller.
    std::_Exit(EXIT_FAILURE);
}

void CScripting::log(const QString& text)
{
    writeLine(text);
}

void CScripting::sendSignal(QObject* object)
{
    emit resendSignal(object);
}

void CScripting::compare(const QVariant& actual, const QVariant& expected)
{
    if (actual == expected)
        return;
    fail(QStringLiteral("fail reason: compare actual (%1) != expected (%2)").arg(actual.toString(), expected.toString()));
}

void CScripting::wait(int ms)
{
    // What the script waits for comes from the window: once the window has gone, it never will.
    processEventsFor(ms, [this] {
        if (m_windowClosed)
            endTheScript(QStringLiteral("fail reason: the window was closed while the script waited"));
    });
}

bool CScripting::loadImagesForCheck(const QString& a, const QString& b, QImage* imageA, QImage* imageB)
{
    for (const QString& path : {a, b}) {
        if (!QFileInfo::exists(path)) {
            writeLine(QStringLiteral("Image [%1] doesn't exist!").arg(path));
            return false;
        }
    }
    // Read from what was opened, and only a regular file: a named pipe nobody writes to would hold the
    // check for ever.
    for (const auto& [path, image] : {std::make_pair(a, imageA), std::make_pair(b, imageB)}) {
        QFile file;
        bool notAFile = false;
        if (!openRegularFile(path, file, &notAFile)) {
            writeLine(notAFile ? QStringLiteral("Image [%1] is not a regular file!").arg(path)
                               : QStringLiteral("Loading image [%1] failed!").arg(path));
            return false;
        }
        QImageReader reader(&file);
        *image = reader.read();
    }
    for (const auto& [path, image] : {std::make_pair(a, imageA), std::make_pair(b, imageB)}) {
        if (image->isNull()) {
            writeLine(QStringLiteral("Loading image [%1] failed!").arg(path));
            return false;
        }
    }
    return true;
}

bool CScripting::isEqualImages(const QString& a, const QString& b, double tolerance)
{
    QImage imageA;
    QImage imageB;
    if (!loadImagesForCheck(a, b, &imageA, &imageB))
        return false;
    double difference = 0.0;
    switch (compareImages(imageA, imageB, &difference, tolerance)) {
    case eImageIsNull:
        writeLine(QStringLiteral("Source image(-s) doesn't exist!"));
        return false;
    case eSizesDiffer:
        writeLine(QStringLiteral("Error, pictures must have identical dimensions!"));
        return false;
    case eBelowTolerance:
        writeLine(QStringLiteral("The difference of the two pictures is %1 !").arg(QString::number(difference, 'g')));
        return true;
    default:
        writeLine(QStringLiteral("The difference of the two pictures is %1 !").arg(QString::number(difference, 'g')));
        return false;
    }
}

bool CScripting::isEqualImagesBySize(const QString& a, const QString& b, int tolerance)
{
    QImage imageA;
    QImage imageB;
    if (!loadImagesForCheck(a, b, &imageA, &imageB))
        return false;
    const int dw = std::abs(imageA.width() - imageB.width());
    const int dh = std::abs(imageA.height() - imageB.height());
    if (dw > tolerance || dh > tolerance) {
        writeLine(QStringLiteral("The difference of the two pictures is %1 in width and %2 in height!").arg(dw).arg(dh));
        return false;
    }
    return true;
}

void CScripting::shortcut(QWidget* widget, QChar character, int modifiers)
{
    if (!widget)
        return;
    // Qt's key table knows the printable ASCII characters and a few control keys; for any other
    // character it stops the whole program in an assertion, so the script fails here with its reason.
    const ushort code = character.unicode();
    const bool tableKey = (code >= 0x20 && code < 0x7f) || code == '\b' || code == '\t' || code == '\r' || code == 0x1b;
    if (!tableKey) {
        fail(QStringLiteral("fail reason: shortcut takes a printable ASCII character or backspace, tab, return or "
                            "escape, not U+%1")
                 .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        return;
    }
    const char ascii = char(code);
    QTest::sendKeyEvent(QTest::Click, widget, QTest::asciiToKey(ascii), QString(character),
                        Qt::KeyboardModifiers(modifiers));
}

void CScripting::setLineEditText(QWidget* widget, const QString& name, const QString& text)
{
    if (auto* edit = findNamed<QLineEdit>(widget, name))
        edit->setText(text);
}

QString CScripting::getLineEditText(QWidget* widget, const QString& name)
{
    auto* edit = findNamed<QLineEdit>(widget, name);
    return edit ? edit->text() : QString();
}

void CScripting::clickButton(QWidget* widget, const QString& name)
{
    auto* button = findNamed<QAbstractButton>(widget, name);
    if (!button)
        return;
    button->click();
    widget->repaint();
}

void CScripting::triggerAction(QWidget* widget, const QString& name)
{
    if (auto* action = findNamed<QAction>(widget, name))
        action->activate(QAction::Trigger);
}

void CScripting::setItemChecked(QWidget* widget, const QString& name, bool checked)
{
    if (auto* button = findNamed<QAbstractButton>(widget, name))
        button->setChecked(checked);
    else if (auto* action = findNamed<QAction>(widget, name))
        action->setChecked(checked);
}

bool CScripting::isItemChecked(QWidget* widget, const QString& name)
{
    if (auto* button = findNamed<QAbstractButton>(widget, name))
        return button->isChecked();
    if (auto* action = findNamed<QAction>(widget, name))
        return action->isChecked();
    return false;
}

bool CScripting::isItemEnabled(QWidget* widget, const QString& name)
{
    if (auto* child = findNamed<QWidget>(widget, name))
        return child->isEnabled();
    if (auto* action = findNamed<QAction>(widget, name))
        return action->isEnabled();
    return false;
}

bool CScripting::isItemVisible(QWidget* widget, const QString& name)
{
    if (auto* child = findNamed<QWidget>(widget, name))
        return child->isVisible();
    if (auto* action = findNamed<QAction>(widget, name))
        return action->isVisible();
    return false;
}

void CScripting::setSlider(QWidget* widget, const QString& name, int value)
{
    auto* slider = findNamed<QAbstractSlider>(widget, name);
    if (!slider)
        return;
    slider->setValue(value);
    emit createUndoCommandForSlider(name);
}

int CScripting::getSliderValue(QWidget* widget, const QString& name)
{
    auto* slider = findNamed<QAbstractSlider>(widget, name);
    return slider ? slider->value() : 0;
}

QObject* CScripting::getSubObject(QWidget* widget, const QString& name)
{
    return findNamed<QObject>(widget, name);
}

int CScripting::dirContentCount(const QString& path, bool filesOnly)
{
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable())
        return 0;
    const QDir::Filters filters = QDir::Readable | QDir::NoDotAndDotDot |
                                  (filesOnly ? QDir::Files : QDir::Files | QDir::Dirs | QDir::Drives);
    return QDir(path).entryList(filters).size();
}

void CScripting::clearDir(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable() || !info.isWritable())
        return;
    QDir dir(path);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        // Only empty sub-folders go: no recursion into the test data.
        if (QFileInfo(dir.filePath(entry)).isDir())
            dir.rmdir(entry);
        else
            dir.remove(entry);
    }
}

bool CScripting::removeFile(const QString& path)
{
    return QFile::remove(path);
}

bool CScripting::isFileExist(const QString& path)
{
    return QFileInfo::exists(path);
}

bool CScripting::copyFile(const QString& source, const QString& target)
{
    // As QFile::copy, from a regular file alone, onto a name that is free, through a complete temporary copy.
    return copyToFreeName(source, target);
}

bool CScripting::isEqualFiles(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Regular files alone, read from what was opened: a named pipe would hold the call for ever.
    QFile fileA;
    QFile fileB;
    if (!openRegularFile(a, fileA) || !openRegularFile(b, fileB))
        return false;
    if (fileA.size() != fileB.size())
        return false;
    char bufferA[512] = {};
    char bufferB[512] = {};
    while (!fileA.atEnd() && !fileB.atEnd()) {
        const qint64 readA = fileA.read(bufferA, sizeof bufferA);
        const qint64 readB = fileB.read(bufferB, sizeof bufferB);
        if (readA != readB || std::memcmp(bufferA, bufferB, sizeof bufferA) != 0)
            return false;
    }
    return true;
}

bool CScripting::isMessageBoxShown(const QString& text, int index)
{
    if (m_shownMessageBoxes.isEmpty())
        return false;
    if (index == -1)
        return m_shownMessageBoxes.contains(text);
    if (index < 0 || index >= m_shownMessageBoxes.size())
        return false;
    return m_shownMessageBoxes.at(index) == text;
}

QVariant CScripting::getSettingValue(const QString& key)
{
    return CSettings().value(key);
}

bool CScripting::hasSettingKey(const QString& key)
{
    return CSettings().contains(key);
}

void CScripting::setSettingValue(const QString& key, const QVariant& value)
{
    // What the store would not read back is not stored, and neither is what cannot be written whole:
    // the script hears of either as an error.
    QString refusal;
    CSettings settings;
    const bool had = settings.contains(key);
    const QVariant before = settings.value(key);
    const bool accepted = settings.setOutsideValue(key, value, &refusal);
    if (accepted && settings.save(&refusal))
        return;
    // A value refused is not read back, whichever write refused it: where Qt's own copy could not be
    // written (a file-size limit) Qt would keep it for the run, and write it at a later sync.
    if (accepted && had)
        settings.QSettings::setValue(key, before);
    else if (accepted)
        settings.QSettings::remove(key);
    if (m_engine)
        m_engine->currentContext()->throwError(QStringLiteral("setSettingValue() refused: ") + refusal);
}

void CScripting::removeSettingKey(const QString& key)
{
    QString failure;
    CSettings settings;
    settings.remove(key);
    if (!settings.save(&failure) && m_engine)
        m_engine->currentContext()->throwError(QStringLiteral("removeSettingKey() failed: ") + failure);
}

void CScripting::failCurrentCall(const QString& reason)
{
    CScripting* runner = g_running.load();
    if (runner && runner->m_engine && QThread::currentThread() == runner->thread() && runner->m_engine->isEvaluating())
        runner->m_engine->currentContext()->throwError(reason);
}

bool endScriptRunOnFatalSignal(int signal, const void* faultAddress)
{
    CScripting* runner = g_running.load();
    const int fd = g_reportFd.load();
    if (!runner || !runner->takeVerdictOnSignal())
        return false;
    // The script engine's own end when an allocation of its fails: a write at this address.
    const bool engineOutOfMemory = faultAddress == reinterpret_cast<const void*>(kScriptEngineMemoryEnd);
    const char* text = engineOutOfMemory
        ? "fail reason: the script engine could not have the memory the script asked for, and the script was ended\nFAIL\n"
        : signal == SIGABRT ? "fail reason: the program aborted while the script ran\nFAIL\n"
                            : "fail reason: the program crashed while the script ran\nFAIL\n";
    if (fd >= 0) {
        for (size_t left = std::strlen(text); left > 0;) {
            const ssize_t written = ::write(fd, text, left);
            if (written <= 0)
                break;
            text += written;
            left -= size_t(written);
        }
    }
    return engineOutOfMemory;
}

} // namespace ZYX_zox2
