// updateCheckShot OUTDIR [LANGUAGE-NUMBER]
// Runs a forced update check against a local check-for-updates server that offers a newer version
// with release notes, and saves what the screen shows of the update dialog as update-dialog.png.
// Run it with ZOX2_HOME pointing at a scratch folder: the language and the service address are
// stored in the settings store.

#include "checkForUpdateDialog.h"
#include "checkForUpdateManager.h"
#include "testHttpServer.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

const char* const kNotes =
    "<p><b>Zyx Orthix 2.6</b> brings:</p>"
    "<ul><li>Faster previews while dragging the keystoning handles.</li>"
    "<li>Lens profiles for 120 new camera and lens pairs.</li>"
    "<li>Crop presets remember the last ratio.</li></ul>"
    "<p>Read the <a href=\"https://www.zyxlabs.com/intl/redirect/rq/support\">full release notes</a>.</p>";

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fputs("usage: updateCheckShot OUTDIR [LANGUAGE-NUMBER]\n", stderr);
        return 2;
    }
    const QDir out(app.arguments().at(1));
    // The language goes into the store before loadLanguageForApp() runs. Text that is not a number
    // becomes 0 through toUInt() and is stored like any other; without the argument the stored
    // language stays as it was.
    if (app.arguments().size() > 2)
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), app.arguments().at(2).toUInt());
    ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();

    CTestHttpServer server;
    if (!server.listen())
        return 1;
    // The request is not looked at: whatever path or query comes in gets this same answer.
    server.setHandler([](const CTestHttpServer::Request&) {
        CTestHttpServer::Response reply;
        reply.body = CTestHttpServer::findUpdateWithNotesAnswer("NoError", QStringLiteral("2.6.0"),
                                                                 QStringLiteral("https://www.zyxlabs.com/download"),
                                                                 QString::fromUtf8(kNotes));
        return reply;
    });
    // Stored only after listen() has succeeded and before the manager is made, so the check
    // started below finds this server's address.
    ZYX_zox2::setSettingsValue(QStringLiteral("CheckForUpdate/ServiceAddress"), server.baseAddress());

    QWidget window;
    window.setWindowTitle(QStringLiteral("Zyx Orthix 2"));
    window.resize(900, 600);
    window.show();
    CCheckForUpdateManager manager(&window);
    bool saved = false;
    QTimer poll;
    // Nothing here is handed a pointer to the dialog, so it is looked for among the top-level
    // windows. The timer also fires inside a nested event loop, so a dialog that runs its own
    // would still be found.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CCheckForUpdateDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            // Stopped before processEvents() below: the 300 ms sleep is longer than the 200 ms
            // interval, so a running timer would be due at once and enter this function a second
            // time.
            poll.stop();
            QThread::msleep(300);
            QCoreApplication::processEvents();
            // Taken from the screen with the window's frame, so anything lying over the dialog is
            // in the picture too.
            const QRect area = dialog->frameGeometry();
            saved = QGuiApplication::primaryScreen()
                        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                        .save(out.filePath(QStringLiteral("update-dialog.png")));
            dialog->reject();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            return;
        }
    });
    poll.start(200);
    // A zero timer, so the check begins only once exec() below runs the event loop.
    QTimer::singleShot(0, &manager, &CCheckForUpdateManager::onForceCheckForUpdate);
    // The limit for a run in which no dialog shows: after 20 seconds the loop ends with saved
    // still false, and the status is 1.
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();
    if (!saved)
        std::fputs("updateCheckShot: no update dialog came up\n", stderr);
    return saved ? 0 : 1;
}
