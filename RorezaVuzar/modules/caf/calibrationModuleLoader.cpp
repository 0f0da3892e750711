/*
 * Turns the image handed to load() into a loaded calibration module. A given name leads straight
 * to one file; an empty name leads to the installed files whose names fit the image's EXIF data,
 * tried in order until one loads. Image and name stay in the private data after load(), so
 * validateImage() and candidateModuleFiles() work on the image of the last load() until reset()
 * drops it. The module list has to be set before an unnamed load, since without it no name
 * matches.
 */
#include "calibrationModuleLoader.h"

#include "baseDialogs/messageBox.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "cafOriginalExif.h"

#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <ZyxFramework/CalibrationDatabase.h>

#include <QApplication>
#include <QDialog>
#include <QFile>

#include <algorithm>

struct CalibrationModuleLoader::Private
{
    ZyxImagePtr image;
    Zyx::CAFList* cafList = nullptr;
    QString name;
};

CalibrationModuleLoader::CalibrationModuleLoader(QObject* parent) : QObject(parent), p(new Private) {}

CalibrationModuleLoader::~CalibrationModuleLoader() = default;

bool CalibrationModuleLoader::setCafList(Zyx::CAFList* list)
{
    p->cafList = list;
    return true;
}

void CalibrationModuleLoader::load(const ZyxImagePtr& image, const QString& name)
{
    p->image = image;
    p->name = name;
    loadModule();
}

void CalibrationModuleLoader::reset()
{
    p->image.reset();
    p->name.clear();
}

void CalibrationModuleLoader::loadModule()
{
    if (!p->image)
        return;
    QStringList files;
    if (!p->name.isEmpty()) {
        files.append(moduleFilePath(p->name));
    } else {
        files = candidateModuleFiles();
        if (files.isEmpty())
            return;
    }
    // The first file that loads wins and goes to the receiver with the signal. A module that fails
    // to load never leaves this function, so it is released here before the next file is tried.
    for (const QString& path : files) {
        auto* module = new Zyx::CalibrationModule(QFile::encodeName(path).toStdString());
        if (module->Load()) {
            emit loaded(module);
            return;
        }
        Zyx::Object::Release(module);
    }
    // Reached only when every file in the list failed to load; the null module tells the receiver
    // that the attempt is over.
    emit loaded(nullptr);
}

QStringList CalibrationModuleLoader::matchingModuleNames(const Zyx::Exif& exif) const
{
    QStringList names;
    if (!p->cafList)
        return names;
    std::vector<std::string> identifiers;
    p->cafList->GetMatchingModules(exif, identifiers);
    for (const std::string& identifier : identifiers)
        names.append(QString::fromLatin1(identifier.c_str()));
    return names;
}

QStringList CalibrationModuleLoader::candidateModuleFiles() const
{
    if (!p->image)
        return QStringList();
    QStringList names = matchingModuleNames(*p->image->exif());
    QStringList files = installedModuleFileNames();
    if (names.isEmpty() || files.isEmpty())
        return QStringList();
    // Sorted, the files are tried in ascending order of name, whatever order the folder and the
    // module list gave: C100a_000 comes before C100a_001.
    std::sort(names.begin(), names.end());
    std::sort(files.begin(), files.end());
    QStringList candidates;
    for (const QString& file : files) {
        for (const QString& name : names) {
            if (file.startsWith(name))
                candidates.append(moduleFilePath(file.chopped(4)));
        }
    }
    return candidates;
}

bool CalibrationModuleLoader::validateImage(Zyx::CalibrationModule* module)
{
    if (!p->image || !module)
        return false;
    const unsigned width = p->image->width(), height = p->image->height();
    // The sides are passed by length, not by direction, so a portrait image of 3000 x 4000 is
    // judged as 4000 by 3000.
    const int longSide = int(std::max(width, height)), shortSide = int(std::min(width, height));
    const int tolerance = ZYX_zox2::getSettingsValue(QStringLiteral("imageSizeValidationCAFTolerance"), 50).toInt();
    // An image that Zyx software has already processed is accepted before its size is looked at.
    if (isProcessedByZyxSoftware(p->image))
        return true;
    bool ok = module->ValidateImageWithSizeTolerance(*p->image->exif(), longSide, shortSide, tolerance);
    if (ok)
        return true;
    CAFModulesManager* manager = CAFModulesManager::instance();
    // Each accepted dialog leads to one more check, with the EXIF data read again from the image
    // but the sides measured above. The loop ends when the check passes or the user declines, and
    // in the second case ok is still false.
    for (;;) {
        QWidget* parent = CAFModulesManager::dialogParent();
        if (manager->runOriginalFileDialogFor(p->image, parent) != QDialog::Accepted)
            break;
        ok = module->ValidateImageWithSizeTolerance(*p->image->exif(), longSide, shortSide, tolerance);
        if (ok)
            break;
        ZYX_zox2::CMessageBox::warning(parent, QObject::tr("Warning"), CAFModulesManager::notOriginalFileMessage(),
                                       QMessageBox::Ok);
    }
    return ok;
}
