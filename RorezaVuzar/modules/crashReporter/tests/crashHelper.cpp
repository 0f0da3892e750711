// A small program that starts like the application (crash watcher first, then the launch mode's
// flag) and then ends the way the test asks:
//   crashHelper <segv|bus|ill|fpe|abort|terminate|scripted-segv|clean> <launch mode>
// "scripted-segv" first switches the crash reporter off, as a scripted run does.
// It prints the previous run's flag as "previous: <state>".

#include "applicationCrashWatcher.h"
#include "crashReporter.h"

#include "utilsDll/crashCounters.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QCoreApplication>
#include <QMap>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

volatile int g_zero = 0;
volatile int g_dividend = 7;
int* volatile g_nowhere = nullptr;

// Real faults for the crash handler: the undefined-behaviour sanitizer must not stop them first.
__attribute__((no_sanitize("undefined"))) void endAs(const QString& how, const QString& key)
{
    if (how == QLatin1String("segv"))
        *g_nowhere = 1;
    else if (how == QLatin1String("scripted-segv")) {
        disableCrashReporter();
        *g_nowhere = 1;
    }
    else if (how == QLatin1String("fpe"))
        std::printf("%d\n", g_dividend / g_zero);
    else if (how == QLatin1String("ill"))
        __builtin_trap();
    else if (how == QLatin1String("bus"))
        std::raise(SIGBUS);
    else if (how == QLatin1String("abort"))
        std::abort();
    else if (how == QLatin1String("terminate"))
        ZYX_zox2::startCrashSenderAndTerminate(key);
}

} // namespace

int main(int argc, char** argv)
{
    CZoh25ApplicationCrashWatcher holder;
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const QMap<QString, QString> keys = {{g_standaloneMode, g_standaloneCrashFlag},
                                         {g_photoshopMode, g_pSCrashFlag},
                                         {g_lrMode, g_lRCrashFlag},
                                         {g_apertureMode, g_aPCrashFlag}};
    const QString mode = arguments.at(2);
    ZYX_zox2::setLastLaunchMode(mode);
    holder.createApplicationCrashWatcher(keys.value(mode));
    std::printf("previous: %s\n", qPrintable(holder.previousState()));
    std::fflush(stdout);
    endAs(arguments.at(1), keys.value(mode));
    return 0;
}
