#include "testFunctionThreads.h"

#include "qtSymbols.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QTest>

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

using InvokeFunction = bool (*)(const QMetaMethod*, QObject*, Qt::ConnectionType, QGenericReturnArgument,
                                QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                                QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                                QGenericArgument, QGenericArgument);

InvokeFunction qtInvoke()
{
    static const auto invoke = reinterpret_cast<InvokeFunction>(ZyxTest::qtFunction(
        "_ZNK11QMetaMethod6invokeEP7QObjectN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS5_S5_S5_S5_"
        "S5_S5_S5_S5_S5_",
        "QMetaMethod::invoke", true));
    return invoke;
}

struct Starter
{
    std::string function; // "Class::function(tag)", empty outside the test functions
    std::string testClass;
    bool classWide = false; // initTestCase: what it starts serves every function of its class
};

struct Threads
{
    std::mutex mutex;
    std::unordered_map<pid_t, Starter> starters;
    Starter running;             // the part running now, nothing between two
    std::string runningClass;    // the test class of the part running or last run
    std::string lastEnded;
};

// Made on first use and never destroyed: the messages at the program's end still ask.
Threads& threads()
{
    static Threads* const made = new Threads;
    return *made;
}

// Notes the threads that came since the last look as started by `starter`, and forgets the ended ones.
void noteThreads(Threads& state, const Starter& starter)
{
    DIR* folder = opendir("/proc/self/task");
    if (!folder)
        return;
    std::unordered_set<pid_t> alive;
    while (const dirent* entry = readdir(folder)) {
        const pid_t thread = static_cast<pid_t>(std::atoi(entry->d_name));
        if (thread > 0)
            alive.insert(thread);
    }
    closedir(folder);
    for (auto it = state.starters.begin(); it != state.starters.end();)
        it = alive.count(it->first) ? std::next(it) : state.starters.erase(it);
    for (pid_t thread : alive)
        state.starters.emplace(thread, starter);
}

// Whether QTest calls `method` as a part of the running test function (or of its class's setup).
bool isTestFunctionPart(const QMetaMethod& method, const char* function)
{
    if (method.methodType() != QMetaMethod::Slot || gettid() != getpid())
        return false;
    const QByteArray name = method.name();
    return name == function || name == QByteArray(function) + "_data" || name == "init" || name == "cleanup"
        || name == "initTestCase" || name == "initTestCase_data" || name == "cleanupTestCase";
}

} // namespace

namespace ZyxTest {

void armTestFunctionThreads()
{
    qtInvoke();
    threads();
}

std::string endedStarterOfThisThread()
{
    const pid_t thread = gettid();
    if (thread == getpid())
        return {};
    Threads& state = threads();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.starters.find(thread);
    // A thread started since the last look belongs to what runs now.
    if (found == state.starters.end())
        return {};
    const Starter& starter = found->second;
    if (starter.function.empty() || starter.function == state.running.function
        || (starter.classWide && starter.testClass == state.runningClass))
        return {};
    return starter.function;
}

std::string lastEndedTestFunction()
{
    Threads& state = threads();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.lastEnded;
}

} // namespace ZyxTest

// The stand-in: Qt's own invoke, with a look at the threads before and after each part of a test function.
bool QMetaMethod::invoke(QObject* object, Qt::ConnectionType connectionType, QGenericReturnArgument returnValue,
                         QGenericArgument val0, QGenericArgument val1, QGenericArgument val2, QGenericArgument val3,
                         QGenericArgument val4, QGenericArgument val5, QGenericArgument val6, QGenericArgument val7,
                         QGenericArgument val8, QGenericArgument val9) const
{
    const char* function = QTest::currentTestFunction();
    const bool part = object && function && isTestFunctionPart(*this, function);
    if (part) {
        const QByteArray name = this->name();
        const char* tag = QTest::currentDataTag();
        Starter now;
        now.testClass = object->metaObject()->className();
        now.function = now.testClass + "::" + function + "(" + (tag ? tag : "") + ")";
        now.classWide = name == "initTestCase" || name == "initTestCase_data";
        Threads& state = threads();
        std::lock_guard<std::mutex> lock(state.mutex);
        // What came between two parts came from the one before.
        noteThreads(state, state.running);
        state.running = now;
        state.runningClass = now.testClass;
    }
    const bool invoked = qtInvoke()(this, object, connectionType, returnValue, val0, val1, val2, val3, val4, val5,
                                    val6, val7, val8, val9);
    if (part) {
        Threads& state = threads();
        std::lock_guard<std::mutex> lock(state.mutex);
        noteThreads(state, state.running);
        state.lastEnded = state.running.function;
        state.running = Starter();
    }
    return invoked;
}
