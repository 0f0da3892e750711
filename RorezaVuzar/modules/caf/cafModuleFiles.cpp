// Adding, removing and age-testing the module files of the modules folder.
#include "cafModulesManager.h"
#include "cafModulesManagerData.h"

#include "utilsDll/logger.h"
#include "utilsDll/wholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Module files copied from the resources are read-only: make one removable by its owner first.
bool removeFile(const QString& path, QString* failure = nullptr)
{
    QFile file(path);
    file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.remove())
        return true;
    ZYX_LOG('W', QStringLiteral("Could not remove the module file %1: %2").arg(path, file.errorString()));
    if (failure)
        *failure = file.errorString();
    return false;
}

// The name is checked before it is joined to a path, so a refused one leaves the disk untouched;
// the folder is created on demand because a first module may arrive before it exists.
bool copyIntoModulesFolder(const QString& source, const QString& name)
{
    if (!isSafeModuleFileName(name)) {
        ZYX_LOG('W', QStringLiteral("Refused a module file name: ") + name);
        return false;
    }
    return QDir().mkpath(cafModulesFolder()) && ZYX_zox2::copyToFreeName(source, cafModulesFolder() + name);
}

} // namespace

bool CAFModulesManager::removeCafModules()
{
    bool ok = true;
    // Lists the modules folder alone, so modules installed with the program stay. The removal
    // stands left of && and therefore runs for the remaining files after one has failed.
    for (const QString& name : moduleFileNames())
        ok = removeFile(cafModulesFolder() + name) && ok;
    return ok;
}

bool CAFModulesManager::addCafModule(const QString& path, const QString& newName)
{
    return copyIntoModulesFolder(path, newName);
}

bool CAFModulesManager::addCafModules(const QString& folder)
{
    bool ok = true;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QStringList{QStringLiteral("*.caf")}))
        ok = copyIntoModulesFolder(folder + QDir::separator() + name, name) && ok;
    return ok;
}

bool CAFModulesManager::isModuleFileRemovable(const QString& name) const
{
    // A module that exists only in the program's folder gives false here, although it counts as
    // installed.
    return isSafeModuleFileName(name + QStringLiteral(".caf"))
        && QFileInfo(cafModulesFolder() + name + QStringLiteral(".caf")).isFile();
}

// The failure text is written only when the removal itself fails; a name that is not removable
// returns false and leaves it as it was.
bool CAFModulesManager::removeModuleFile(const QString& name, QString* failure)
{
    if (!isModuleFileRemovable(name))
        return false;
    return removeFile(cafModulesFolder() + name + QStringLiteral(".caf"), failure);
}

bool CAFModulesManager::isModuleOutOfDate(const QString& name) const
{
    if (name.isEmpty()) {
        ZYX_ASSERT_X(false);
        return false;
    }
    // An installed file whose name begins with the given one leaves the answer to the database
    // list. Otherwise any installed module of the same number means out of date: asked for
    // "C15515a_001" with only "C15515a_000.caf" present, the loop finds nothing, latestModuleName
    // returns "C15515a_000", and the result is true.
    for (const QString& file : installedModuleFileNames()) {
        if (file.startsWith(name))
            return d && d->cafList.IsProfileOutOfDate(name.toStdString());
    }
    return !latestModuleName(name, installedModuleNames()).isEmpty();
}
