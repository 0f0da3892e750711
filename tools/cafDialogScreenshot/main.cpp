// zyxcafdialogshot OUTDIR
// Shows the module selection dialog over a modules folder with modules in every state (installed, to
// be installed, to be updated because the file is superseded or an older version is installed), and
// writes cafDialog.png, then cafDialogDownloading.png while a module comes in slowly from a local
// server; then originalFileDialog.png, the original-file dialog with its explanation open. Run it with
// ZOX2_HOME pointing at a scratch folder.

#include "CafDialog.h"
#include "CafItem.h"
#include "FileSelectionForExifDialog.h"
#include "CProgressBar.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "cafTestData.h"
#include "moduleDownload.h"
#include "testHttpServer.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/settings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

bool g_saved = true;

void shoot(QWidget* widget, const QString& path)
{
    QCoreApplication::processEvents();
    QThread::msleep(300);
    QCoreApplication::processEvents();
    const QRect area = widget->frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.save(path)) {
        std::fprintf(stderr, "zyxcafdialogshot: cannot write %s\n", qPrintable(path));
        g_saved = false;
    }
}

CafTestModule module(const QString& name, const QString& model, const QString& lens)
{
    return CafTestModule{name, QStringLiteral("Zyx"), model, lens};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fputs("usage: zyxcafdialogshot OUTDIR [LANGUAGE-NUMBER]\n", stderr);
        return 2;
    }
    const QDir out(app.arguments().at(1));
    // The language as the program chooses it at start: the stored number, then its catalogues.
    if (app.arguments().size() > 2)
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), app.arguments().at(2).toUInt());
    ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();

    QDir().mkpath(cafModulesFolder());
    writeCafTestDatabase(cafDatabaseFilePath(), QStringLiteral("10.0.0.1"),
                         {module("C1001a_000", "Z7", "Zyx 24-70mm f/4"),
                          module("C1002a_000", "Z7", "Zyx 14-30mm f/4"), module("C1002a_001", "Z7", "Zyx 14-30mm f/4"),
                          module("C1003a_000", "Z7 II", "Zyx 24-70mm f/2.8"),
                          module("C1004b_000", "Z7", "Zyx 24-120mm f/4"), module("C1004b_001", "Z7", "Zyx 24-120mm f/4"),
                          module("C1005a_000", "Z6", "Zyx 50mm f/1.8")});
    for (const char* installed : {"C1001a_000", "C1002a_000", "C1004b_000"})
        writeCafTestModule(cafModulesFolder() + installed + QStringLiteral(".caf"), QLatin1String(installed));

    CTestHttpServer server;
    server.listen();
    CTestHttpServer::Response slow;
    slow.body = cafTestModuleData(QStringLiteral("C1003a_000")) + QByteArray(200000, ' ');
    slow.chunkSize = 20000;
    slow.chunkDelayMs = 400;
    server.setResponse("/Modules/C1003a_000.caf", slow);
    ZYX_zox2::setSettingsValue(QLatin1String(g_cafModuleServerKey), server.url(QString()).toString());
    ZYX_zox2::setSettingsValue(QStringLiteral("CafListLastCheckUpdateTime"),
                               QDateTime::currentDateTime().toString(Qt::ISODate));
    CAFModulesManager::initialize();

    QString chosen;
    CCafDialog dialog({QStringLiteral("C1001a_000"), QStringLiteral("C1002a_001"), QStringLiteral("C1003a_000"),
                       QStringLiteral("C1004b_000"), QStringLiteral("C1005a_000")},
                      &chosen);
    // The product's look, as the dialog has it over the main window.
    ZYX_zox2::loadFonts();
    ZYX_zox2::setCustomStyleSheet(&dialog);
    dialog.move(60, 60);
    QTimer::singleShot(600, &dialog, [&dialog, &out] {
        shoot(&dialog, out.filePath(QStringLiteral("cafDialog.png")));
        // Download the module to be installed and take the dialog while it comes in.
        QList<CCafItem*> rows = dialog.findChildren<CCafItem*>();
        std::sort(rows.begin(), rows.end(), [](CCafItem* a, CCafItem* b) { return a->y() < b->y(); });
        QTest::mouseClick(rows.at(2)->findChild<QLabel*>(QStringLiteral("cafNameLabel")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
        auto* bar = rows.at(2)->findChild<CProgressBar*>();
        if (!QTest::qWaitFor([bar] { return bar->percent() >= 30; }, 10000))
            g_saved = false;
        shoot(&dialog, out.filePath(QStringLiteral("cafDialogDownloading.png")));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
    });
    dialog.exec();

    CFileSelectionForExifDialog original{ZyxImagePtr()};
    ZYX_zox2::setCustomStyleSheet(&original);
    original.move(60, 60);
    QTimer::singleShot(600, &original, [&original, &out] {
        original.clickOnShowExplanatoryCheckBox();
        shoot(&original, out.filePath(QStringLiteral("originalFileDialog.png")));
        original.clickOnCancel();
    });
    original.exec();
    CAFModulesManager::release();
    return g_saved ? 0 : 1;
}
