// zyxdialogshots OUTDIR [LANGUAGE-NUMBER]
// Starts in the given language (1033 English, 1031 German, 1036 French, 1041 Japanese; the number is
// stored in the settings store, so run it with ZOX2_HOME pointing at a scratch folder), shows the
// about box, a warning without a parent, a failed save, a failed update check, a save question, the
// refusal of a damaged file, the refusals of a file picked as the camera original (its EXIF data written by
// another program; no module for its lens), the original-file dialog over a window of the product's look
// with its explanation shown, and the Save As dialog over a folder of pictures, and writes about.png,
// warning.png, failed-save.png, update-error.png, message.png, refused-open.png, not-original.png,
// no-module.png, original-file.png, save-as.png, open-image.png and load-original.png taken from the
// screen.

#include "FileSelectionForExifDialog.h"

#include "CGlobalStrings.h"

#include <baseDialogs/AboutDlg.h>
#include <baseDialogs/NativeDialogs.h>
#include <baseDialogs/messageBox.h>
#include <languageSupport/languageManager.h>
#include <utilsDll/interfaceHelpers.h>
#include <utilsDll/nativeWindow.h>
#include <utilsDll/settings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace ZYX_zox2;

namespace {

bool g_saved = true;

// Saves what the screen shows of the widget, once it is exposed and painted.
void shoot(QWidget* widget, const QString& path)
{
    QCoreApplication::processEvents();
    QThread::msleep(300);
    QCoreApplication::processEvents();
    const QRect area = widget->frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.save(path)) {
        std::fprintf(stderr, "zyxdialogshots: cannot write %s\n", qPrintable(path));
        g_saved = false;
    }
}

// Takes the message box that the next call shows, then closes it.
void shootNextBox(const QString& path, int delay = 500)
{
    QTimer::singleShot(delay, [path] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            g_saved = false;
            return;
        }
        box->move(40, 40);
        shoot(box, path);
        box->close();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fputs("usage: zyxdialogshots OUTDIR [LANGUAGE-NUMBER]\n", stderr);
        return 2;
    }
    const QDir out(app.arguments().at(1));
    if (app.arguments().size() > 2)
        setSettingsValue(QStringLiteral("ZyxAppLanguage"), app.arguments().at(2).toUInt());
    CLanguageManager::instance()->loadLanguageForApp();

    CAboutDlg about;
    QTimer::singleShot(500, &about, [&about, &out] {
        shoot(&about, out.filePath(QStringLiteral("about.png")));
        about.reject();
    });
    about.myExec();

    // A warning with no window of ours below it.
    shootNextBox(out.filePath(QStringLiteral("warning.png")));
    CMessageBox::warning(nullptr, QStringLiteral("Zyx Orthix 2"),
                         QCoreApplication::translate("CMainWindow", "The file could not be opened."));

    // A save that failed for a known reason, as the main window words it.
    shootNextBox(out.filePath(QStringLiteral("failed-save.png")));
    CMessageBox::warning(nullptr, QStringLiteral("Zyx Orthix 2"),
                         QCoreApplication::translate("CMainWindow", "The file could not be saved.") + QStringLiteral("\n\n")
                             + QCoreApplication::translate("QObject", "There is no space left on the disk."));

    // The update check that found no server, as the update checker words it, with Qt's own words for the
    // network's answer.
    shootNextBox(out.filePath(QStringLiteral("update-error.png")));
    CMessageBox::critical(nullptr, QStringLiteral("Zyx Orthix 2"),
                          plainMessageText(QCoreApplication::translate("CCheckForUpdateManager", "The check for updates failed: %1.")
                                               .arg(keptWhole(QCoreApplication::translate("QHttp", "Host %1 not found")
                                                                  .arg(QStringLiteral("updates.zyxlabs.com"))))));

    shootNextBox(out.filePath(QStringLiteral("message.png")));
    CMessageBox::saveDiscardCancelMessage(
        nullptr, QStringLiteral("Zyx Orthix 2"),
        QCoreApplication::translate("QObject", "The following file already exists:%1Do you want to overwrite it?")
            .arg(QStringLiteral("\nfacade.jpg\n")),
        QMessageBox::Save);

    // A file of a type the program opens, refused for its content: one headline above the reason.
    shootNextBox(out.filePath(QStringLiteral("refused-open.png")));
    CMessageBox::warning(nullptr, QStringLiteral("Zyx Orthix 2"),
                         QCoreApplication::translate("QObject", "The file could not be opened.") + QStringLiteral("\n\n")
                             + QCoreApplication::translate("QObject", "The file is damaged."));

    // The file picked as the camera original: its EXIF data was written by another program, or no module
    // knows its lens (the lens name as the photograph gives it).
    shootNextBox(out.filePath(QStringLiteral("not-original.png")));
    CMessageBox::warning(nullptr, QCoreApplication::translate("QObject", "Warning"),
                         QCoreApplication::translate("CAFModulesManager", "Zyx Orthix cannot find the EXIF data it needs in "
                                                                          "this file. It is probably not the original image file."));
    shootNextBox(out.filePath(QStringLiteral("no-module.png")));
    CMessageBox::warning(
        nullptr, QCoreApplication::translate("QObject", "Warning"),
        QCoreApplication::translate("CAFModulesManager", "%1 %2", "a sentence followed by another")
            .arg(QCoreApplication::translate("CAFModulesManager", "No Zyx Optical Module is available to correct this image."),
                 QCoreApplication::translate("CAFModulesManager", "The module database has no calibration of the lens %1.")
                     .arg(nameKeptWhole(QStringLiteral("Canon EF 24-105mm f/4L IS USM")))));

    // The original-file dialog over the program's window, as it comes back after such a message, with
    // its explanation shown.
    {
        QWidget window;
        setCustomStyleSheet(&window);
        window.setGeometry(0, 0, 1000, 700);
        window.show();
        CFileSelectionForExifDialog dialog(ZyxImagePtr(), &window);
        QTimer::singleShot(500, &dialog, [&dialog, &out] {
            if (auto* why = dialog.findChild<QCheckBox*>(QStringLiteral("showExplanatoryCheckBox")))
                why->click();
            dialog.move(40, 40);
            QTimer::singleShot(300, &dialog, [&dialog, &out] {
                shoot(&dialog, out.filePath(QStringLiteral("original-file.png")));
                dialog.reject();
            });
        });
        dialog.exec();
    }

    // The Save As dialog over a window of the product's look, in a folder of pictures of several sizes
    // and dates, some of long names alike but for their ends, with a file name proposed; then the two
    // open dialogs over the same folder.
    QTemporaryDir pictures;
    const char* const names[] = {"facade.jpg", "facade_ZO.jpg", "horizon.tif", "tower.jpg",
                                 "bythewater-harbour-front-evening.jpg", "façade of the old town hall, north side.jpg",
                                 "façade of the old town hall, south side.jpg", "façade of the old town hall, east side.jpg"};
    int index = 0;
    for (const char* name : names) {
        QFile file(pictures.filePath(QString::fromUtf8(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray((++index) * 171234, 'x'));
        file.close();
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2026, 12, 13 - index), QTime(9 + index, 41)), QFileDevice::FileModificationTime);
    }
    QWidget host;
    setCustomStyleSheet(&host);
    host.setGeometry(0, 0, 1000, 700);
    host.show();
    QApplication::setActiveWindow(&host);
    shootNextBox(out.filePath(QStringLiteral("save-as.png")), 2000);
    QString filter = QStringLiteral("JPEG (*.jpg *.jpeg)");
    MacOSNativeSavePanel(QCoreApplication::translate("CBaseMainWindow", "Save File As"),
                         pictures.filePath(QStringLiteral("facade_ZO.jpg")),
                         QStringLiteral("JPEG (*.jpg *.jpeg);;TIFF (*.tif *.tiff)"), &filter);
    // Open Image, as the window's Open asks.
    shootNextBox(out.filePath(QStringLiteral("open-image.png")), 2000);
    CNativeDialogs::getInstance()->getOpenFileName(&host, QCoreApplication::translate("CBaseMainWindow", "Open Image"),
                                                   pictures.path(), CGlobalStrings().openFileFilter());
    // Load original image, through the original-file dialog's Open button, in the folder it remembers.
    {
        setSettingsValue(QStringLiteral("defaultOpenedDirForExifOriginalFile"), pictures.path());
        CFileSelectionForExifDialog dialog(ZyxImagePtr(), &host);
        QTimer::singleShot(500, &dialog, [&dialog, &out] {
            shootNextBox(out.filePath(QStringLiteral("load-original.png")), 2000);
            if (auto* open = dialog.findChild<QAbstractButton*>(QStringLiteral("openPushButton")))
                open->click();
        });
        dialog.exec();
    }
    return g_saved ? 0 : 1;
}
