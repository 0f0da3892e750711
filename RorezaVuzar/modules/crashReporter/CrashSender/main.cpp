// The crash sender: started after a crash (or by the next start of the program), it claims the
// crashed run's report and offers every report that waits for the user's decision, one at a time.

#include "crashSenderDialog.h"
#include "crashSenderLook.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/crashReportFiles.h"
#include "utilsDll/displayReach.h"

#include <QApplication>

#include <cstdio>

namespace {

// Where no one can answer a dialog, the reports wait for a start on a real display.
bool canAskTheUser()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display Qt would abort, and that abort would be taken for a crash of its own. The report
    // stays unclaimed where the crash left it: the next start of the program claims it and starts the
    // crash sender again, on its display.
    const QString noDisplay = ZYX_zox2::missingDisplayReason(argc, argv);
    if (!noDisplay.isEmpty()) {
        const QByteArray line = "CrashSender cannot ask about the crash report without a display: "
            + noDisplay.toLocal8Bit() + "; the report waits for the next start of the program\n";
        std::fputs(line.constData(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CrashSender"));
    ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();
    applyCrashSenderLook(app);
    ZYX_zox2::claimPendingCrashReport();
    if (!canAskTheUser())
        return 0;
    for (const QString& report : ZYX_zox2::waitingCrashReports()) {
        CCrashSenderDialog dialog(report);
        dialog.exec();
    }
    return 0;
}
