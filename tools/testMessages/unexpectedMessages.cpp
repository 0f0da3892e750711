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

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <QtGlobal>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace {

using InstallFunction = QtMessageHandler (*)(QtMessageHandler);
using CountFunction = int (*)();

// Qt's own installation, next after this program's stand-in.
InstallFunction qtInstall()
{
    static const auto install = reinterpret_cast<InstallFunction>(
        dlsym(RTLD_NEXT, "_Z22qInstallMessageHandlerPFv9QtMsgTypeRK18QMessageLogContextRK7QStringE"));
    return install;
}

// How many of the running test's declared messages have not come yet (QTest's log keeps the count, outside
// its public interface; null where a Qt lacks it, and then no message fails a test).
CountFunction outstandingDeclarations()
{
    static const auto count
        = reinterpret_cast<CountFunction>(dlsym(RTLD_DEFAULT, "_ZN8QTestLog23unhandledIgnoreMessagesEv"));
    return count;
}

// Qt's default handler, and the handler the program believes installed (the default until it installs another).
QtMessageHandler g_default = nullptr;
std::atomic<QtMessageHandler> g_inner{nullptr};
// One message at a time: the count before and after the inner handler belongs to that one message.
std::recursive_mutex g_mutex;

// Notes of the headless platform about what it does not do; no test can change them.
bool isPlatformNote(const QString& text)
{
    static const QRegularExpression notes(QStringLiteral("^This plugin does not support "));
    return notes.match(text).hasMatch();
}

void failUnexpected(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const QByteArray what = QByteArrayLiteral("Undeclared ")
        + (type == QtWarningMsg ? QByteArrayLiteral("warning: ") : QByteArrayLiteral("critical message: "))
        + text.toUtf8();
    QTest::qFail(what.constData(), context.file ? context.file : "", context.line);
}

void outerHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    const CountFunction outstanding = outstandingDeclarations();
    const bool judged = (type == QtWarningMsg || type == QtCriticalMsg) && outstanding
        && QTest::currentTestFunction() && !isPlatformNote(text);
    const int before = judged ? outstanding() : 0;
    g_inner.load()(type, context, text);
    if (judged && outstanding() == before)
        failUnexpected(type, context, text);
}

void installOuterHandler()
{
    if (!qtInstall() || g_default)
        return;
    // Qt gives its default handler back when none was installed.
    g_default = qtInstall()(outerHandler);
    g_inner = g_default;
    // Categorised notes of the headless platform.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*.warning=false"));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(installOuterHandler)

// The stand-in: the handler given becomes the one the outer handler passes messages to.
QtMessageHandler qInstallMessageHandler(QtMessageHandler handler)
{
    installOuterHandler();
    if (!g_default)
        return nullptr;
    return g_inner.exchange(handler ? handler : g_default);
}
