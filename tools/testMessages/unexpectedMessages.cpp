// A warning, a critical message or an assertion line (the program's checks send theirs as critical
// messages in test builds) that the running test did not declare with QTest::ignoreMessage fails that
// test, as a fatal message already does.
//
// Qt 5's QTest has no switch for this, and it cannot be done by installing a handler of our own the usual
// way: QTest installs its own handler when a test program starts its tests, and that one never calls the
// handler it replaces. So the test programs hold a stand-in for qInstallMessageHandler (a definition in the
// program comes before the one in Qt's library, for Qt's own calls as well): the handler below stays the
// one Qt calls, and whatever anyone installs, QTest included, becomes the handler it passes each message to.
// After QTest's handler has seen a message, QTest's count of outstanding declarations tells whether the
// message was one of them.
//
// Every message of the run is judged. One that comes while no test function runs (before the first, between
// two test classes, after the last, at exit), or from a thread an ended test function left running, cannot
// fail the function it belongs to and must not fail the one running: it is noted, and as the program ends
// it fails the program (status 1), named with the function after which it came.

#include "qtSymbols.h"
#include "testFunctionThreads.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using InstallFunction = QtMessageHandler (*)(QtMessageHandler);
using CountFunction = int (*)();

// Qt's own installation, next after this program's stand-in.
InstallFunction qtInstall()
{
    static const auto install = reinterpret_cast<InstallFunction>(ZyxTest::qtFunction(
        "_Z22qInstallMessageHandlerPFv9QtMsgTypeRK18QMessageLogContextRK7QStringE", "qInstallMessageHandler", true));
    return install;
}

// How many of the running test's declared messages have not come yet (QTest's log keeps the count, outside
// its public interface).
CountFunction outstandingDeclarations()
{
    static const auto count = reinterpret_cast<CountFunction>(ZyxTest::qtFunction(
        "_ZN8QTestLog23unhandledIgnoreMessagesEv", "QTestLog::unhandledIgnoreMessages", false));
    return count;
}

// Qt's default handler, and the handler the program believes installed (the default until it installs another).
QtMessageHandler g_default = nullptr;
std::atomic<QtMessageHandler> g_inner{nullptr};

struct Judgement
{
    // One message at a time: the count before and after the inner handler belongs to that one message.
    std::recursive_mutex mutex;
    // The undeclared messages no test function could fail for, judged as the program ends.
    std::vector<std::string> unanswered;
    // Set once they are judged: a message after that ends the program at once.
    bool ended = false;
};

// Made on first use and never destroyed: messages come until the program's very end, after the
// destructors of its static objects.
Judgement& judgement()
{
    static Judgement* const made = new Judgement;
    return *made;
}

// Notes of the headless platform about what it does not do; no test can change them.
bool isPlatformNote(const QString& text)
{
    static const QRegularExpression notes(QStringLiteral("^This plugin does not support "));
    return notes.match(text).hasMatch();
}

std::string undeclared(QtMsgType type)
{
    return type == QtWarningMsg ? "Undeclared warning" : "Undeclared critical message";
}

void failUnexpected(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::string what = undeclared(type) + ": " + text.toStdString();
    QTest::qFail(what.c_str(), context.file ? context.file : "", context.line);
}

// Where a message came that no test function can answer for; empty for one the running function can.
std::string unanswered()
{
    if (!QTest::currentTestFunction()) {
        const std::string last = ZyxTest::lastEndedTestFunction();
        return last.empty() ? "before the first test function" : "after " + last + " ended";
    }
    const std::string starter = ZyxTest::endedStarterOfThisThread();
    if (starter.empty())
        return {};
    return "from a thread started during " + starter + ", after " + starter + " ended";
}

void outerHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Judgement& state = judgement();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    const bool judged = (type == QtWarningMsg || type == QtCriticalMsg) && !isPlatformNote(text);
    const int before = judged ? outstandingDeclarations()() : 0;
    g_inner.load()(type, context, text);
    if (!judged || outstandingDeclarations()() != before)
        return;
    const std::string where = unanswered();
    if (state.ended) {
        std::fprintf(stderr, "FAIL!  : %s as the program ended: %s\n", undeclared(type).c_str(),
                     text.toUtf8().constData());
        std::fflush(nullptr);
        _exit(1);
    }
    if (!where.empty())
        state.unanswered.push_back(undeclared(type) + " " + where + ": " + text.toStdString());
    else
        failUnexpected(type, context, text);
}

// Runs after main and after the destructors of what the program made: the undeclared messages no test
// function could fail for fail the program.
void judgeUnansweredMessages()
{
    Judgement& state = judgement();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    state.ended = true;
    if (state.unanswered.empty())
        return;
    std::fflush(stdout);
    for (const std::string& message : state.unanswered)
        std::fprintf(stderr, "FAIL!  : %s\n", message.c_str());
    std::fprintf(stderr,
                 "%zu undeclared message(s) came where no test function could fail for them: the program fails.\n",
                 state.unanswered.size());
    std::fflush(nullptr);
    _exit(1);
}

void installOuterHandler()
{
    if (g_default)
        return;
    // The rail is whole or the program does not run.
    outstandingDeclarations();
    ZyxTest::armTestFunctionThreads();
    // Qt gives its default handler back when none was installed.
    g_default = qtInstall()(outerHandler);
    g_inner = g_default;
    // Registered before anything of the program's own, so judged after all of it has ended.
    judgement();
    std::atexit(judgeUnansweredMessages);
    // Categorised notes of the headless platform.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*.warning=false"));
}

// Before the program's other static constructors (the home of its own comes first, at 101).
__attribute__((constructor(102))) void armTheRail()
{
    installOuterHandler();
}

} // namespace

// The stand-in: the handler given becomes the one the outer handler passes messages to.
QtMessageHandler qInstallMessageHandler(QtMessageHandler handler)
{
    installOuterHandler();
    return g_inner.exchange(handler ? handler : g_default);
}
