// Starts the program as a user does, without a picture, and takes the screenshots of its start screen,
// the recent-images menu, the preferences dialog and the save-options dialog, in the language the
// program itself would speak.
//   windowPartsScreenshot OUTDIR [LANGUAGE-NUMBER]
// Runs with ZOX2_HOME pointing at a scratch folder: sample pictures are drawn into its pictures folder.
#include "FileSaveDialog.h"
#include "PreferencesDlg.h"
#include "RecentFilesWidget.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "mainWindow.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/settings.h"
#include "zyxsamplegen/horizonSamples.h"
#include "zyxsamplegen/sampleImages.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

#include <opencv2/imgproc.hpp>

#include <cstdio>

namespace {

void drawSamples(const QString& folder)
{
    QDir().mkpath(folder);
    zyxsamplegen::FacadeOptions options;
    const cv::Mat facade = zyxsamplegen::renderFacade(options);
    const zyxsamplegen::ExifFields exif;
    std::string error;
    auto write = [&](const char* name, const cv::Mat& image) {
        zyxsamplegen::writeJpegWithExif((folder + QLatin1String(name)).toStdString(), image, exif, 90, &error);
    };
    write("facade-keystone.jpg", zyxsamplegen::applyKeystone(facade, 0.7));
    write("facade-barrel.jpg", zyxsamplegen::applyRadialDistortion(facade, 0.12));
    write("horizon.jpg", zyxsamplegen::tiltedHorizonPicture(1600, 1067, 4.0));
    zyxsamplegen::FacadeOptions tall;
    tall.width = 900;
    tall.height = 1400;
    tall.storeys = 9;
    tall.windowsPerStorey = 4;
    write("tower.jpg", zyxsamplegen::applyKeystone(zyxsamplegen::renderFacade(tall), 0.6));
    write("grid.jpg", zyxsamplegen::applyRadialDistortion(zyxsamplegen::renderGrid(1200, 900, 100, 4), -0.15));
}

bool save(QWidget* widget, const QString& path)
{
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: windowPartsScreenshot OUTDIR [LANGUAGE-NUMBER]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    // The language is the user's stored choice, read by the program itself at start.
    if (argc > 2)
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), QString::fromLocal8Bit(argv[2]).toUInt());
    // The program sees no picture on its command line: it opens on its start screen.
    int programArgc = 1;
    char* programArgv[] = {argv[0], nullptr};
    CZoh25ApplicationCrashWatcher crashWatcherHolder;
    CApplication application(programArgc, programArgv);
    drawSamples(ZYX_zox2::getSamplePicturesLocation());
    if (application.initialize(&crashWatcherHolder) != CBaseApplication::eInitReady) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    auto* window = qobject_cast<CMainWindow*>(application.mainWindow());
    window->setGeometry(0, 0, 1100, 780);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "a window did not appear\n");
    QTest::qWait(1500);
    // Hover the first thumbnail, so the highlight shows.
    auto* table = window->findChild<CRecentFilesWidget*>(QStringLiteral("recentFilesWidget"));
    if (table)
        QTest::mouseMove(table->viewport(), table->visualRect(table->model()->index(0, 0)).center());
    QTest::qWait(200);
    bool ok = save(window, out + QStringLiteral("start-screen.png"));

    QMenu* recent = window->form().actionRecent_images->menu();
    if (recent) {
        recent->popup(window->mapToGlobal(QPoint(40, 60)));
        if (!QTest::qWaitForWindowExposed(recent))
            std::fprintf(stderr, "a window did not appear\n");
        QTest::qWait(200);
        ok = save(recent, out + QStringLiteral("recent-menu.png")) && ok;
        recent->hide();
    }

    CPreferencesDlg preferences(window);
    ZYX_zox2::setCustomStyleSheet(&preferences, false, QString());
    preferences.show();
    if (!QTest::qWaitForWindowExposed(&preferences))
        std::fprintf(stderr, "a window did not appear\n");
    QTest::qWait(300);
    ok = save(&preferences, out + QStringLiteral("preferences.png")) && ok;
    preferences.hide();

    for (const char* which : {"jpeg", "tiff"}) {
        CFileSaveDialog options(window);
        ZYX_zox2::setCustomStyleSheet(&options, false, QString());
        options.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->setCurrentIndex(which[0] == 'j' ? 0 : 1);
        options.show();
        if (!QTest::qWaitForWindowExposed(&options))
            std::fprintf(stderr, "a window did not appear\n");
        QTest::qWait(200);
        ok = save(&options, out + QStringLiteral("save-options-%1.png").arg(QLatin1String(which))) && ok;
    }
    return ok ? 0 : 1;
}
