#include "cafModulesManager.h"

#include "CUndoController.h"
#include "IProcessEngine.h"
#include "applicationInterface.h"
#include "baseDialogs/messageBox.h"
#include "cafModulesManagerData.h"
#include "cafOriginalExif.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"
#include "utilsDll/shownNumbers.h"
#include "utilsDll/wholeFile.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <ZyxCorrectionEngine/Engine.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

const char kExifFileNameKey[] = "image_exifFileName";
const char kLoadedCIdKey[] = "image_currentLoadedCId";
// The picture the state was taken on: a snapshot outlives its picture and may be recalled on another.
const char kImageFileNameKey[] = "image_fileName";

CAFModulesManager*& currentManager()
{
    static CAFModulesManager* manager = nullptr;
    return manager;
}

CAFModulesManager::ModulesDialogRunner& modulesDialogRunner()
{
    static CAFModulesManager::ModulesDialogRunner runner;
    return runner;
}

CAFModulesManager::OriginalFileDialogRunner& originalFileDialogRunner()
{
    static CAFModulesManager::OriginalFileDialogRunner runner;
    return runner;
}

} // namespace

IApplicationInterface::EApplicationMode cafApplicationMode()
{
    const auto* application = dynamic_cast<const IApplicationInterface*>(QCoreApplication::instance());
    ZYX_ASSERT(application);
    if (!application)
        return IApplicationInterface::eUndefinedMode;
    try {
        return application->applicationMode();
    } catch (const char*) {
        return IApplicationInterface::eUndefinedMode;
    }
}

namespace {

bool ensureModulesFolder()
{
    return QDir().mkpath(cafModulesFolder());
}

} // namespace

// The built-in files are compiled into the application's static library: registered on first use.
static void registerBuiltInFiles()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(caf);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

bool installDefaultDatabase()
{
    registerBuiltInFiles();
    return ensureModulesFolder()
        && ZYX_zox2::copyToFreeName(QStringLiteral(":/caf/") + cafDatabaseFileName(), cafDatabaseFilePath());
}

bool installBuiltInModules()
{
    registerBuiltInFiles();
    if (!ensureModulesFolder())
        return false;
    bool ok = true;
    for (const char* name : {"C15515a_000.caf", "C1576a_000.caf"}) {
        const QString file = QString::fromLatin1(name);
        // A module already there (the user's, or an update of it) is kept: only a missing one is copied.
        if (QFileInfo::exists(cafModulesFolder() + file))
            continue;
        QString failure;
        if (!ZYX_zox2::copyToFreeName(QStringLiteral(":/caf/") + file, cafModulesFolder() + file, &failure)) {
            ZYX_LOG('E', QStringLiteral("The built-in module %1 cannot be installed in %2: %3")
                             .arg(file, cafModulesFolder(), failure));
            ok = false;
        }
    }
    return ok;
}

bool replaceRequested()
{
    return ZYX_zox2::getSettingsChoice(QLatin1String(g_cafReplaceRequestKey), false);
}

// A camera's or lens's name as the image gives it, to be shown: a text longer than any name (a file may
// hold a megabyte there) is cut after the characters a name may have, the cut marked, so that no label
// or message lays out more than a line's worth of it.
QString shownImageName(const std::string& name)
{
    constexpr int kShownCharacters = 120;
    // At most four bytes a character: the characters beyond are not read.
    const size_t bytes = std::min(name.size(), size_t(kShownCharacters) * 4 + 4);
    QString text = QString::fromUtf8(name.data(), int(bytes)).trimmed();
    if (bytes == name.size() && text.size() <= kShownCharacters)
        return text;
    int kept = std::min(kShownCharacters, int(text.size()));
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}

// The texts of a module of the database.
CalibrationModuleInfo moduleTexts(const Zyx::CalibrationModuleDatabase& database, const std::string& identifier)
{
    CalibrationModuleInfo info;
    if (identifier.empty())
        return info;
    Zyx::Dictionary texts;
    database.GetModuleInfo(identifier, &texts);
    auto text = [&texts](const char* key) { return QString::fromUtf8(texts.GetValueForKey(key).AsCStr()); };
    info.camera = text(Zyx::kModuleBodyBrand) + QLatin1Char(' ') + text(Zyx::kModuleBodyName);
    info.lens = text(Zyx::kModuleLensName);
    return info;
}

} // namespace

CAFModulesManager::Data::~Data()
{
    Zyx::Object::Release(loadedModule);
}

CAFModulesManager::CAFModulesManager()
{
    CUndoController::instance()->addSerializable(this);
}

CAFModulesManager::~CAFModulesManager()
{
    delete d;
}

CAFModulesManager* CAFModulesManager::instance()
{
    CAFModulesManager*& manager = currentManager();
    if (!manager)
        manager = new CAFModulesManager;
    return manager;
}

void CAFModulesManager::setInstance(CAFModulesManager* manager)
{
    currentManager() = manager;
}

void CAFModulesManager::setModulesDialogRunner(ModulesDialogRunner runner)
{
    modulesDialogRunner() = std::move(runner);
}

void CAFModulesManager::setOriginalFileDialogRunner(OriginalFileDialogRunner runner)
{
    originalFileDialogRunner() = std::move(runner);
}

bool CAFModulesManager::initialize()
{
    ZYX_TRACE();
    CAFModulesManager* manager = instance();
    // Automation scripts manage the module files through the manager (the script engine needs the
    // application object, which exists from the start-up on).
    if (QCoreApplication::instance())
        ZYX_zox2::CScripting::getInstance()->makeObjectScriptable(QStringLiteral("cafManager"), manager);
    delete manager->d;
    manager->d = new Data;
    Data* d = manager->d;
    connect(&d->loader, &CalibrationModuleLoader::loaded, manager, &CAFModulesManager::onCalibrationModuleLoaded);
    connect(&d->databaseCheck, &CCafDatabaseCheck::newVersionDetected, manager,
            &CAFModulesManager::detectedNewCafListVersion);
    connect(&d->databaseCheck, &CCafDatabaseCheck::databaseDownloaded, manager,
            &CAFModulesManager::onDownloadManagerFinished);

    // Whatever is no file at the database's name is moved aside: the start goes on as without one.
    ZYX_zox2::setAsideUnlessRegularFile(cafDatabaseFilePath());
    if (!QFile::exists(cafDatabaseFilePath()) && !installDefaultDatabase()) {
        ZYX_LOG('E', QStringLiteral("The module database cannot be installed in ") + cafModulesFolder());
        return false;
    }
    installBuiltInModules();
    if (replaceRequested())
        replaceDatabase();

    // The module texts come from the list just read: the file is read once.
    if (!d->cafList.LoadDB(QFile::encodeName(cafDatabaseFilePath()).toStdString())
        || !d->moduleDatabase.Load(d->cafList)) {
        // The file stays as it is: a later update or the user may still mend it.
        ZYX_LOG('E', QStringLiteral("The module database cannot be read: ") + cafDatabaseFilePath());
        return false;
    }
    d->loader.setCafList(&d->cafList);
    manager->checkDatabaseVersion();
    return true;
}

bool CAFModulesManager::release()
{
    ZYX_TRACE();
    // A start that ended before the manager was made has nothing to release, and making it now,
    // after the application object is gone, would fail.
    CAFModulesManager* manager = currentManager();
    if (manager && manager->d) {
        manager->d->cafList.UnloadDB();
        manager->deleteData();
    }
    return true;
}

bool CAFModulesManager::unloadDatabase()
{
    if (d)
        d->cafList.UnloadDB();
    return true;
}

void CAFModulesManager::deleteData()
{
    delete d;
    d = nullptr;
}

QString CAFModulesManager::databaseVersion() const
{
    return d ? QString::fromStdString(d->cafList.GetVersion()) : QString();
}

void CAFModulesManager::onImageOpened(const ZyxImagePtr& image)
{
    ZYX_TRACE();
    reopenImage(image);
}

void CAFModulesManager::reopenImage(const ZyxImagePtr& image)
{
    reset();
    if (!d)
        return;
    d->imageOpened = true;
    if (!image)
        return;
    d->image = image;
    updateModuleAvailability();
}

void CAFModulesManager::forgetModule()
{
    d->loader.blockSignals(true);
    d->loader.reset();
    d->loader.blockSignals(false);
    Zyx::Object::Release(d->loadedModule);
    d->loadedModule = nullptr;
    d->noModuleMessageShown = false;
    d->arbitraryName.clear();
}

void CAFModulesManager::reset()
{
    if (!d)
        return;
    forgetModule();
    d->moduleAvailable = false;
    d->imageOpened = false;
    d->image.reset();
    d->matchingIdsCache.clear();
    if (replaceRequested()) {
        release();
        replaceDatabase();
        initialize();
    }
}

void CAFModulesManager::updateModuleAvailability()
{
    if (!d || !d->image) {
        ::ZYX_zox2::logAssertion("ASSERT_X_RETURN", __FILE__, __LINE__);
        return;
    }
    // Judged on the EXIF data in force as they were read (the open's read, off the GUI thread): the file is
    // not read again here, where a slow or stopped metadata check would hold the window.
    d->moduleAvailable = !matchingModules().isEmpty()
        && Zyx::Engine::IsImageSupported(*d->image->exif()) != Zyx::Engine::kImageNotSupported;
}

bool CAFModulesManager::isImageOpened() const
{
    return d && d->imageOpened;
}

ZyxImagePtr CAFModulesManager::openedImage() const
{
    return d ? d->image : ZyxImagePtr();
}

Zyx::CalibrationModule* CAFModulesManager::calibrationModule() const
{
    return d ? d->loadedModule : nullptr;
}

bool CAFModulesManager::isCalibrationModuleAvailable() const
{
    return d && d->moduleAvailable;
}

QString CAFModulesManager::arbitraryModuleName() const
{
    return d ? d->arbitraryName : QString();
}

void CAFModulesManager::setNoModuleMessageShown()
{
    if (d)
        d->noModuleMessageShown = true;
}

bool CAFModulesManager::isNoModuleMessageShown() const
{
    return d && d->noModuleMessageShown;
}

QStringList CAFModulesManager::matchingModules() const
{
    QStringList names;
    if (!d || !d->image)
        return names;
    std::vector<std::string> identifiers;
    d->cafList.GetMatchingModules(*d->image->exif(), identifiers);
    for (const std::string& identifier : identifiers)
        names.append(QString::fromStdString(identifier));
    return names;
}

QStringList CAFModulesManager::matchingModuleIds() const
{
    if (!d)
        return QStringList();
    if (!d->matchingIdsCache.isEmpty())
        return d->matchingIdsCache;
    // One entry per calibration ("cid"), named by its newest version: the module name is the key the
    // dialog, the download, the file and the loader share.
    QStringList cids;
    for (const QString& name : matchingModules()) {
        const QString cid =
            QString::fromUtf8(d->cafList.GetModuleInfo(name.toStdString()).GetValueForKey("cid").AsCStr());
        const int known = cids.indexOf(cid);
        if (known < 0) {
            cids.append(cid);
            d->matchingIdsCache.append(name);
        } else if (latestModuleName(name, {d->matchingIdsCache.at(known), name}) == name) {
            d->matchingIdsCache[known] = name;
        }
    }
    return d->matchingIdsCache;
}

QString CAFModulesManager::noMatchReason() const
{
    if (!d || !d->image)
        return QString();
    const Zyx::MatchReport report = d->cafList.ExplainMatch(*d->image->exif());
    // The names as the photograph gives them, never broken inside ("f/" | "4L").
    const QString camera = ZYX_zox2::nameKeptWhole(shownImageName(report.camera));
    const QString lens = ZYX_zox2::nameKeptWhole(shownImageName(report.lens));
    switch (report.failure) {
    case Zyx::MatchFailure::None:
        return QString();
    case Zyx::MatchFailure::NoDatabase:
        return tr("The module database cannot be read.");
    case Zyx::MatchFailure::NoCamera:
        return tr("The image does not name the camera that took it.");
    case Zyx::MatchFailure::UnnamedLens:
        // The database fits no module to the body alone. Said without guessing why: a phone's built-in lens
        // and an unnamed interchangeable lens look alike here.
        return tr("The image does not name its lens, and the module database knows no lens for the camera %1.")
            .arg(camera);
    case Zyx::MatchFailure::UnknownLens:
        return tr("The module database has no calibration of the lens %1.").arg(lens);
    case Zyx::MatchFailure::FocalOutOfRange:
        return tr("The lens %1 is not calibrated at %2 mm.").arg(lens, ZYX_zox2::shownNumber(report.focal));
    case Zyx::MatchFailure::FileKind:
        return tr("The modules for the lens %1 do not fit this kind of file.").arg(lens);
    }
    return QString();
}

QString CAFModulesManager::noModuleMessage() const
{
    const QString noModule = tr("No Zyx Optical Module is available to correct this image.");
    const QString reason = noMatchReason();
    // Two sentences in a row: the languages that set no space between sentences leave it out.
    return reason.isEmpty() ? noModule : tr("%1 %2", "a sentence followed by another").arg(noModule, reason);
}

QString CAFModulesManager::notOriginalFileMessage()
{
    return tr("Zyx Orthix cannot find the EXIF data it needs in this file. It is probably not the original image "
              "file.");
}

QString CAFModulesManager::originalNotReadAgainMessage(const QString& path)
{
    return tr("The camera data of %1 could not be read again. The picture keeps the camera data it has.")
        .arg(ZYX_zox2::nameKeptWhole(QFileInfo(path).fileName()));
}

QWidget* CAFModulesManager::dialogParent()
{
    const auto* application = dynamic_cast<const IApplicationInterface*>(QCoreApplication::instance());
    QWidget* window = application ? application->mainWindow() : nullptr;
    return window ? window : QApplication::activeWindow();
}

void CAFModulesManager::loadArbitraryModule(const QString& name)
{
    ZYX_TRACE();
    if (!d || !d->image || name.isEmpty() || !loadModuleFile(name))
        return;
    if (d->loadedModule) {
        d->arbitraryName = name;
        emit arbitraryAvailableCalibrationModuleLoaded(true);
    }
}

bool CAFModulesManager::fitsOpenImage(const QString& name) const
{
    return isCalibrationModuleAvailable() && !latestModuleName(name, matchingModuleIds()).isEmpty();
}

void CAFModulesManager::loadNamedModule(const QString& name)
{
    if (d)
        loadModuleFile(name);
}

bool CAFModulesManager::loadModuleFile(const QString& name)
{
    // The name comes from a dialog or a saved state and becomes part of a path.
    if (!isSafeModuleFileName(name)) {
        ZYX_LOG('W', QStringLiteral("Refused to load a module of the name ") + name);
        return false;
    }
    {
        const IProcessEngine::ImageProcessingHold hold(m_processEngine);
        d->loader.load(d->image, name);
    }
    return true;
}

void CAFModulesManager::onCalibrationModuleLoaded(Zyx::CalibrationModule* module)
{
    if (!d) {
        Zyx::Object::Release(module);
        return;
    }
    if (module != d->loadedModule)
        Zyx::Object::Release(d->loadedModule);
    d->loadedModule = module;
    if (!module)
        d->moduleAvailable = false;
}

void CAFModulesManager::unloadCalibrationModule()
{
    if (!m_processEngine || !d)
        return;
    const IProcessEngine::ImageProcessingHold hold(m_processEngine);
    m_processEngine->removeCalibrationProfile();
    forgetModule();
}

CalibrationModuleInfo CAFModulesManager::calibrationModuleInfo(Zyx::CalibrationModule* module) const
{
    if (!module || !d)
        return CalibrationModuleInfo();
    const std::string moduleId = module->GetModuleID();
    unsigned number = 0;
    std::string identifier = moduleId;
    if (Zyx::CAFList::ParseCAFId(moduleId.c_str(), &number, nullptr, nullptr)) {
        const QString digits = QString::number(number);
        for (const QString& name : matchingModules()) {
            if (name.contains(digits)) {
                identifier = Zyx::CAFList::NormalizeCAFId(name.toStdString());
                break;
            }
        }
    }
    CalibrationModuleInfo info = moduleTexts(d->moduleDatabase, identifier);
    // A lens module fits any body: the camera is the one the image names.
    if (info.camera.trimmed().isEmpty() && d->image) {
        const Zyx::Exif& exif = *d->image->exif();
        info.camera = shownImageName(exif.GetValue(Zyx::Exif::kMetaDataModelKey).AsString());
    }
    return info;
}

QString CAFModulesManager::moduleDescription(const QString& name) const
{
    if (!d || name.isEmpty())
        return QString();
    const std::string identifier = Zyx::CAFList::NormalizeCAFId(name.toStdString());
    if (identifier.empty())
        return QString();
    Zyx::Dictionary texts;
    if (!d->moduleDatabase.GetModuleInfo(identifier, &texts))
        return QString();
    auto text = [&texts](const char* key) { return QString::fromUtf8(texts.GetValueForKey(key).AsCStr()); };
    // Built here rather than taken from the database's own description, so that the words between
    // body and lens and the focal lengths follow the user's language.
    const QString brand = text(Zyx::kModuleBodyBrand);
    const QString body = text(Zyx::kModuleBodyName);
    const QString lens = text(Zyx::kModuleLensName);
    const QString camera = (brand + body).trimmed().isEmpty() ? QString() : brand + QLatin1Char(' ') + body;
    const QString description = camera.isEmpty() ? lens
        : lens.isEmpty()                          ? camera
                                                  : tr("%1 with %2", "a camera body (%1) with a lens (%2)").arg(camera, lens);
    const double shortest = texts.GetValueForKey(Zyx::kModuleFocalMin).AsDouble();
    const double longest = texts.GetValueForKey(Zyx::kModuleFocalMax).AsDouble();
    if (longest <= 0)
        return description;
    const QString mm = QCoreApplication::translate("QObject", "mm");
    if (std::fabs(longest - shortest) < 0.05)
        return tr("%1, %2 %3", "a module's description, its focal length and unit")
            .arg(description, ZYX_zox2::shownNumber(shortest), mm);
    return tr("%1, %2-%3 %4", "a module's description, its focal range and unit")
        .arg(description, ZYX_zox2::shownNumber(shortest), ZYX_zox2::shownNumber(longest), mm);
}

int CAFModulesManager::runModulesDialog(const QStringList& ids, QString* chosenName, QWidget* parent)
{
    const ModulesDialogRunner& runner = modulesDialogRunner();
    return runner ? runner(ids, chosenName, parent) : int(QDialog::Rejected);
}

int CAFModulesManager::runOriginalFileDialogFor(const ZyxImagePtr& image, QWidget* parent)
{
    const OriginalFileDialogRunner& runner = originalFileDialogRunner();
    return runner && image ? runner(image, parent) : int(QDialog::Rejected);
}

int CAFModulesManager::runOriginalFileDialog(QWidget* parent)
{
    return runOriginalFileDialogFor(openedImage(), parent);
}

int CAFModulesManager::showCalibrationModulesDialog()
{
    ZYX_TRACE();
    if (!d || !d->image)
        return 0;
    QString chosen;
    const QStringList ids = matchingModuleIds();
    const auto* application = dynamic_cast<const IApplicationInterface*>(QCoreApplication::instance());
    ZYX_ASSERT(application);
    const int result = runModulesDialog(ids, &chosen, application ? application->mainWindow() : nullptr);
    if (!chosen.isEmpty())
        loadArbitraryModule(latestModuleName(chosen, installedModuleNames()));
    return result;
}

QByteArray CAFModulesManager::doSerialize()
{
    if (!d || !d->image)
        return QByteArray();
    QVariantMap state;
    state.insert(QLatin1String(kExifFileNameKey), d->image->exifFileName());
    state.insert(QLatin1String(kLoadedCIdKey), d->arbitraryName);
    state.insert(QLatin1String(kImageFileNameKey), d->image->fileName);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << state;
    return bytes;
}

bool CAFModulesManager::isEqual(const QByteArray& first, const QByteArray& second)
{
    return first == second;
}

void CAFModulesManager::deserialize(const QByteArray& state, bool, const QString&)
{
    ZYX_TRACE();
    // Without an image there is nothing the state could be applied to; a state without a word on the
    // module (a snapshot written before snapshots kept it) leaves the module as it is.
    if (!d || !d->image || state.isEmpty())
        return;
    QVariantMap map;
    QDataStream in(state);
    in >> map;
    const ZyxImagePtr image = d->image;
    const QString picture = map.value(QLatin1String(kImageFileNameKey)).toString();
    // A snapshot of another picture: the EXIF files it names belong to that picture, and its module is
    // taken only where it fits this one.
    const bool samePicture = picture.isEmpty() || picture == image->fileName;
    const QString exifFile = map.value(QLatin1String(kExifFileNameKey)).toString();
    if (samePicture && !exifFile.isEmpty()) {
        // The image's own EXIF data is in memory since its open: going back to it reads nothing. Another
        // file is read again off the GUI thread; when that fails the image keeps the EXIF data it has, and
        // the user hears why the correction does not follow the step.
        if (exifFile == image->fileName && image->hasExternalExif()) {
            image->clearExternalExif();
        } else if (exifFile != image->exifFileName() && !loadExifOffGuiThread(image, exifFile)) {
            ZYX_zox2::CMessageBox::warning(dialogParent(), QObject::tr("Warning"),
                                           ZYX_zox2::plainMessageText(originalNotReadAgainMessage(exifFile)),
                                           QMessageBox::Ok);
        }
        reopenImage(image);
    } else if (samePicture && cafApplicationMode() != IApplicationInterface::ePhotoshopMode
               && image->clearExternalExif()) {
        reopenImage(image);
    }
    const QString name = map.value(QLatin1String(kLoadedCIdKey)).toString();
    if (!name.isEmpty() && (samePicture || fitsOpenImage(name)))
        loadArbitraryModule(name);
    else
        unloadCalibrationModule();
}
