// Takes the screenshots of the start screen (in a small host window with the product style sheet),
// the recent-images menu, the preferences dialog and the save-options dialog.
//   windowPartsScreenshot OUTDIR [LANGUAGE-NUMBER]
// Runs with ZOX2_HOME pointing at a scratch folder: sample pictures are drawn into its pictures folder.
#include "FileSaveDialog.h"
#include "PreferencesDlg.h"
#include "RecentFiles.h"
#include "RecentFilesWidget.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/settings.h"
#include "zyxsamplegen/horizonSamples.h"
#include "zyxsamplegen/sampleImages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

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
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zyx Orthix 2"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: windowPartsScreenshot OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    if (argc > 2)
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), QString::fromLocal8Bit(argv[2]).toUInt());
    ZYX_zox2::CLanguageManager::instance()->loadLanguages();
    ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();
    ZYX_zox2::loadFonts();
    ZYX_zox2::loadAppLogoIcon();
    drawSamples(ZYX_zox2::getSamplePicturesLocation());

    QMainWindow window;
    window.setObjectName(QStringLiteral("MainWindow"));
    window.setWindowTitle(QStringLiteral("Zyx Orthix 2"));
    ZYX_zox2::setCustomStyleSheet(&window, false, QString());
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    QAction* open = file->addAction(QStringLiteral("Open..."));
    QAction* recentAction = file->addAction(QStringLiteral("Recent images"));
    window.menuBar()->addMenu(QStringLiteral("Edit"));
    window.menuBar()->addMenu(QStringLiteral("Display"));
    window.menuBar()->addMenu(QStringLiteral("Help"));
    QToolBar* bar = window.addToolBar(QStringLiteral("toolBar"));
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setFixedHeight(41);
    bar->addAction(open);

    auto* recent = new CRecentFiles(&window, &window);
    recent->setMenuAction(recentAction);
    recentAction->setMenu(recent);

    auto* page = new RecentFilesBackgroundWidget(&window);
    page->setObjectName(QStringLiteral("recentFilesPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setObjectName(QStringLiteral("verticalLayout_8"));
    layout->setSpacing(6);
    layout->setContentsMargins(150, 116, 150, 112);
    auto* table = new CRecentFilesWidget(page);
    table->setObjectName(QStringLiteral("recentFilesWidget"));
    table->setMouseTracking(true);
    table->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setShowGrid(false);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    layout->addWidget(table);
    table->setProvider(recent);
    window.setCentralWidget(page);
    window.resize(1100, 780);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "a window did not appear\n");
    QTest::qWait(1500);
    // Hover the first thumbnail, so the highlight shows.
    QTest::mouseMove(table->viewport(), table->visualRect(table->model()->index(0, 0)).center());
    QTest::qWait(200);
    bool ok = save(&window, out + QStringLiteral("start-screen.png"));

    recent->popup(window.mapToGlobal(QPoint(40, 60)));
    if (!QTest::qWaitForWindowExposed(recent))
        std::fprintf(stderr, "a window did not appear\n");
    QTest::qWait(200);
    ok = save(recent, out + QStringLiteral("recent-menu.png")) && ok;
    recent->hide();

    CPreferencesDlg preferences(&window);
    ZYX_zox2::setCustomStyleSheet(&preferences, false, QString());
    preferences.show();
    if (!QTest::qWaitForWindowExposed(&preferences))
        std::fprintf(stderr, "a window did not appear\n");
    QTest::qWait(300);
    ok = save(&preferences, out + QStringLiteral("preferences.png")) && ok;
    preferences.hide();

    for (const char* which : {"jpeg", "tiff"}) {
        CFileSaveDialog options(&window);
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
