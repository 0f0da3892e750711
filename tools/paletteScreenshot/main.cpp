// Opens a photograph, shows the settings column with the distortion, volume-deformation and horizon
// panels and saves a picture of each palette in its typical states, and of the horizon tool pane.
//   paletteScreenshot PHOTO OUT_FOLDER [LANGUAGE-NUMBER]
// The distortion palette is shown twice: over a copy of the photograph whose EXIF data name a phone's body
// and no lens, which the module database knows no lens for (the palette says why), and over the
// photograph itself, whose EXIF data name a calibrated camera and lens (automatic correction on). The
// volume palette is shown with its note, in each tool, over a copy without EXIF data. A language number
// shows the palettes in that language.

#include "AnamorphosisCorrection.h"
#include "CProcessEngine.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "CBaseCorrectionGlobalData.h"
#include "DistortionCorrection.h"
#include "HorizonCorrection.h"
#include "application.h"
#include "cafModulesManager.h"
#include "correctionModuleHost.h"
#include "testSupport.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/settings.h"

#include <exiv2/exiv2.hpp>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QThread>

#include <cstdio>

namespace {

QString readSheet(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void settle(CProcessEngine* engine)
{
    waitForIdle(*engine);
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(60);
        QCoreApplication::processEvents();
    }
}

void click(QWidget* parent, const char* name)
{
    if (auto* button = parent->findChild<QAbstractButton*>(name))
        button->click();
    else
        std::fprintf(stderr, "no %s\n", name);
}

// A copy of the photograph as a phone would write it: its body, no lens (the lens is built in), and a
// body the module database knows no lens for.
QString uncalibratedCopy(const QString& photo, const QString& folder)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("uncalibrated-copy.jpg"));
    QFile::remove(copy);
    if (!QFile::copy(photo, copy))
        return QString();
    try {
        auto image = Exiv2::ImageFactory::open(copy.toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        exif["Exif.Image.Make"] = std::string("Nokia");
        exif["Exif.Image.Model"] = std::string("N9");
        exif["Exif.Image.Software"] = std::string("Firmware 1.2.3");
        const auto lens = exif.findKey(Exiv2::ExifKey("Exif.Photo.LensModel"));
        if (lens != exif.end())
            exif.erase(lens);
        image->writeMetadata();
    } catch (const Exiv2::Error&) {
        return QString();
    }
    return copy;
}

// A copy of the photograph without EXIF data, as a program that drops them writes it: its field of view is
// unknown, and the volume palette asks for its sliders to be set by hand.
QString copyWithoutExif(const QString& photo, const QString& folder)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("copy-without-exif.jpg"));
    QFile::remove(copy);
    if (!QFile::copy(photo, copy))
        return QString();
    try {
        auto image = Exiv2::ImageFactory::open(copy.toStdString());
        image->readMetadata();
        image->clearExifData();
        image->writeMetadata();
    } catch (const Exiv2::Error&) {
        return QString();
    }
    return copy;
}

bool save(QWidget* widget, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const bool saved = widget->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: paletteScreenshot PHOTO OUT_FOLDER [LANGUAGE-NUMBER]\n");
        return 2;
    }
    if (argc == 4)
        ZYX_zox2::setSettingsValue(QStringLiteral("ZyxAppLanguage"), QString::fromLocal8Bit(argv[3]).toUInt());
    int appArgc = 1;
    CApplication app(appArgc, argv);
    ZYX_zox2::CLanguageManager::instance()->loadLanguageForApp();
    CBaseApplication::initializeEngine();
    auto* engine = static_cast<CProcessEngine*>(getProcessEngine());
    CAFModulesManager::initialize();
    CAFModulesManager::instance()->setProcessEngine(engine);
    // No selection dialog here: the first match is chosen when it is installed.
    CAFModulesManager::setModulesDialogRunner([](const QStringList& ids, QString* chosen, QWidget*) {
        if (!ids.isEmpty() && installedModuleNames().contains(ids.first()))
            *chosen = ids.first();
        return chosen->isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
    QGraphicsScene before, after;
    host->initialize(&before, &after);
    host->addCorrectionModule(ICorrectionModuleInterfacePtr(new CDistortionCorrection(0)));
    host->addCorrectionModule(ICorrectionModuleInterfacePtr(new CAnamorphosisCorrection(1)));
    CBaseCorrectionGlobalData pixmaps;
    auto* horizonModule = new CHorizonCorrection(&pixmaps, 4);
    host->addCorrectionModule(ICorrectionModuleInterfacePtr(horizonModule));
    CUndoController* undo = CUndoController::instance().get();
    undo->setProcessEngine(engine);
    undo->addSerializable(engine);
    undo->addSerializable(host);

    CSettingsWidget column;
    // The preview's backdrop, then the product sheet with the language's additions, as a window has them.
    column.setStyleSheet(readSheet(QStringLiteral(ZYX_PREVIEW_SHEET)));
    ZYX_zox2::setCustomStyleSheet(&column, true);
    column.addCorrectionModules(host->correctionModules(), host);
    column.resize(300, 900);
    column.show();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString photo = QString::fromLocal8Bit(argv[1]);
    const QString copy = uncalibratedCopy(photo, folder);
    host->resetBeforeImageOpen();
    if (copy.isEmpty() || !openAsMainWindowDoes(*engine, copy)) {
        std::fprintf(stderr, "cannot open a copy of %s\n", argv[1]);
        return 1;
    }
    settle(engine);
    emit host->correctionOrModuleStateIsChanged();
    settle(engine);

    QWidget* distortion = column.findChild<QWidget*>(QStringLiteral("DistortionPane"));
    QWidget* anamorphosis = column.findChild<QWidget*>(QStringLiteral("AnamorphosisPane"));
    bool ok = distortion && anamorphosis;
    // Without calibration modules the palette says so and keeps its automatic tool off.
    ok = ok && save(distortion, folder, QStringLiteral("distortion-no-module.png"));
    click(distortion, "manualDistortion");
    click(distortion, "toolButtonPincushion");
    settle(engine);
    ok = ok && save(distortion, folder, QStringLiteral("distortion-manual.png"));
    click(anamorphosis, "hvTool");
    settle(engine);
    ok = ok && save(anamorphosis, folder, QStringLiteral("anamorphosis-horizontal-vertical.png"));
    click(anamorphosis, "fisheyeTool");
    settle(engine);
    ok = ok && save(anamorphosis, folder, QStringLiteral("anamorphosis-diagonal.png"));
    QWidget* horizon = column.findChild<QWidget*>(QStringLiteral("HorizonPane"));
    ok = ok && horizon;
    if (horizon) {
        click(horizon, "horizonHTool");
        settle(engine);
        horizonModule->setRotationAngle(-2.5);
        settle(engine);
        ok = ok && save(horizon, folder, QStringLiteral("horizon-horizontal-level.png"));
        QScopedPointer<QWidget> pane(horizonModule->createToolPaneWidget(nullptr));
        pane->setStyleSheet(column.styleSheet());
        pane->resize(539, 39);
        pane->show();
        settle(engine);
        ok = ok && save(pane.data(), folder, QStringLiteral("horizon-tool-pane.png"));
    }
    ok = ok && save(&column, folder, QStringLiteral("settings-column.png"));

    // The volume palette's note over a photograph without EXIF data, in each of its two tools: it names the
    // sliders the tool shows.
    const QString withoutExif = copyWithoutExif(photo, folder);
    host->resetBeforeImageOpen();
    ok = ok && !withoutExif.isEmpty() && openAsMainWindowDoes(*engine, withoutExif);
    settle(engine);
    emit host->correctionOrModuleStateIsChanged();
    settle(engine);
    click(anamorphosis, "hvTool");
    settle(engine);
    ok = ok && save(anamorphosis, folder, QStringLiteral("anamorphosis-note-horizontal-vertical.png"));
    click(anamorphosis, "fisheyeTool");
    settle(engine);
    ok = ok && save(anamorphosis, folder, QStringLiteral("anamorphosis-note-diagonal.png"));
    click(anamorphosis, "fisheyeTool");
    settle(engine);

    host->resetBeforeImageOpen();
    ok = ok && openAsMainWindowDoes(*engine, photo);
    settle(engine);
    emit host->correctionOrModuleStateIsChanged();
    settle(engine);
    click(distortion, "autoDistortion");
    settle(engine);
    ok = ok && save(distortion, folder, QStringLiteral("distortion-automatic.png"));
    CBaseApplication::releaseEngine();
    return ok ? 0 : 1;
}
