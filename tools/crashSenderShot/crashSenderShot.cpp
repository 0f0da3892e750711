// Shows the crash sender's window for a sample report, as the crash sender shows it, and saves three
// screenshots: as it opens, after a send that failed (no server listens), and with the report shown and
// a comment typed.
//   crashSenderShot OUTDIR

#include "crashSenderDialog.h"
#include "crashSenderLook.h"

#include "crashReportUploader.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/crashReportFiles.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QLabel>
#include <QTcpServer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The literals join into one null-terminated string, which is how the write in main finds its
// length. Named fields come first, then one stack frame a line after "Backtrace:", some with a
// mangled symbol and some with only an offset.
const char* const kSampleReport =
    "Zyx Orthix 2 crash report\n"
    "Crash flag key: appStandaloneCrashFlag\n"
    "Launch mode: Standalone\n"
    "Send: yes\n"
    "Signal: 11 SIGSEGV\n"
    "Fault address: 0x0\n"
    "Process: 4242\n"
    "Time: 1796000000\n"
    "Backtrace:\n"
    "/opt/zyx/bin/ZyxOrthix2(+0x1a2b3c)[0x55d0c01a2b3c]\n"
    "/lib/x86_64-linux-gnu/libc.so.6(+0x3c050)[0x7f3a1a23c050]\n"
    "/opt/zyx/bin/ZyxOrthix2(_ZN14CProcessEngine12openImageNowEv+0x51)[0x55d0c0184511]\n"
    "/usr/lib/x86_64-linux-gnu/libQt5Core.so.5(_ZN7QObject5eventEP6QEvent+0x1fc)[0x7f3a1b8f1a3c]\n"
    "/usr/lib/x86_64-linux-gnu/libQt5Widgets.so.5(_ZN19QApplicationPrivate13notify_helperEP7QObjectP6QEvent+0x82)[0x7f3a1c3a5e12]\n"
    "/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85)[0x7f3a1a227245]\n";

// Waits with the event loop running, so that pending paints reach the screen, then copies the
// window from there. The window therefore has to be showing already. The path's suffix picks the
// image format.
bool save(QWidget& window, const QString& path)
{
    QTest::qWait(300);
    return window.screen()->grabWindow(window.winId()).save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Language and look are set before the dialog exists, so it is built with both in place.
    ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();
    applyCrashSenderLook(app);
    QDir().mkpath(ZYX_zox2::crashReportsFolder());
    const QString report = ZYX_zox2::crashReportsFolder() + QStringLiteral("/sample.crash");
    QFile file(report);
    if (!file.open(QIODevice::WriteOnly) || file.write(kSampleReport) < 0)
        return 1;
    // Closing flushes the buffered text, so the whole report is on disk before the dialog is given
    // its path.
    file.close();

    CCrashSenderDialog dialog(report);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog) || !save(dialog, out + QStringLiteral("/crash-sender.png")))
        return 1;
    // A port just given up by a listener on this machine: the send is refused at once.
    QTcpServer nobody;
    // With no port named, the system picks a free one. It has to be read before close(), after
    // which serverPort() gives 0.
    nobody.listen(QHostAddress::LocalHost);
    const quint16 port = nobody.serverPort();
    nobody.close();
    ZYX_zox2::setSettingsValue(QLatin1String(g_crashReportUrlKey), QStringLiteral("http://127.0.0.1:%1/submit").arg(port));
    // The children are found by object name, so these strings must match the names the dialog
    // sets; findChild returns null otherwise.
    auto* send = dialog.findChild<QPushButton*>(QStringLiteral("sendButton"));
    auto* status = dialog.findChild<QLabel*>(QStringLiteral("statusLabel"));
    QTest::mouseClick(send, Qt::LeftButton);
    // The button was enabled before the click too, so that alone would not show that the send has
    // ended; the visible status is required as well. Events are handled while waiting, for up to
    // 10 seconds.
    if (!QTest::qWaitFor([send, status] { return send->isEnabled() && status->isVisible(); }, 10000)
        || !save(dialog, out + QStringLiteral("/crash-sender-failed.png")))
        return 1;
    // The same dialog goes on from the failed send, so the last picture builds on that state.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("detailsButton")), Qt::LeftButton);
    auto* comment = dialog.findChild<QPlainTextEdit*>(QStringLiteral("commentEdit"));
    comment->setFocus();
    QTest::keyClicks(comment, QStringLiteral("Opened a panorama and rotated it."));
    // The exit code is 0 only when all three pictures were saved.
    return save(dialog, out + QStringLiteral("/crash-sender-details.png")) ? 0 : 1;
}
