/*
 * Derives the paths of the module files and the database, lists what is installed, and picks the
 * newest version of a module by its number. Paths are built anew on each call from the data
 * location or the program's folder, and no state is kept. Installed modules come from two folders:
 * the user's is searched first, so a file there hides one of the same name shipped with the
 * program. Names that come from outside must pass isSafeModuleFileName before they are joined to a
 * folder, since the path functions do not check them.
 */
#include "cafModulesFolder.h"

#include "utilsDll/dataLocations.h"

#include <ZyxFramework/CalibrationDatabase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString cafModulesFolder()
{
    return ZYX_zox2::dataHomeLocation() + QStringLiteral("/Zyx Orthix 2/Modules") + QDir::separator();
}

QString cafDatabaseProductName()
{
    return QStringLiteral("CAFList100");
}

QString cafDatabaseFileName()
{
    return cafDatabaseProductName() + QStringLiteral(".db");
}

QString cafDatabaseFilePath()
{
    return cafModulesFolder() + cafDatabaseFileName();
}

QString cafTemporaryDatabaseFilePath()
{
    return cafModulesFolder() + QStringLiteral("TmpCAFList.db");
}

QString cafBackupFolder()
{
    // Other users may read the modules folder; what is kept aside during an update is the user's only.
    const QString folder = cafModulesFolder() + QStringLiteral(".backups");
    if (!QDir().mkpath(folder))
        return QString();
    // mkpath leaves the permissions of an existing folder alone, so they are set on every call; if
    // that fails, the caller gets an empty path rather than a folder others could read.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QFile::setPermissions(folder, owner))
        return QString();
    return folder + QDir::separator();
}

QString cafProgramModulesFolder()
{
    // applicationDirPath needs the application object.
    if (!QCoreApplication::instance())
        return QString();
    // cleanPath strips a trailing slash, so the separator is added after it.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ZYX_BUNDLED_MODULES_DIR))
        + QDir::separator();
}

namespace {

QStringList cafFilesOf(const QString& folder)
{
    // An empty path would make QDir list the current directory, and stray files there would pass
    // for modules.
    if (folder.isEmpty())
        return QStringList();
    return QDir(folder).entryList(QStringList{QStringLiteral("*.caf")}, QDir::Files | QDir::NoDotAndDotDot);
}

} // namespace

QStringList moduleFileNames()
{
    return cafFilesOf(cafModulesFolder());
}

QStringList installedModuleFileNames()
{
    QStringList names = moduleFileNames() + cafFilesOf(cafProgramModulesFolder());
    names.removeDuplicates();
    // Two sorted lists joined end to end are not sorted as a whole, so the order is made again.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString moduleFilePath(const QString& name)
{
    const QString file = name + QStringLiteral(".caf");
    const QString own = cafModulesFolder() + file;
    if (QFileInfo(own).isFile())
        return own;
    const QString program = cafProgramModulesFolder();
    if (!program.isEmpty() && QFileInfo(program + file).isFile())
        return program + file;
    // The result is never empty, so a caller must still test whether the file exists.
    return own;
}

QStringList installedModuleNames()
{
    QStringList names = installedModuleFileNames();
    // The filter lets through only names that end in the four characters of ".caf", so a fixed cut
    // is enough.
    for (QString& name : names)
        name.chop(4);
    return names;
}

// Only the number of the given name is compared; its letters and version are parsed but play no
// part. For "C15515a" and a list of "C15515a_000" and "C15515a_001", the first entry becomes best,
// then version 1 beats 0 and "C15515a_001" is returned.
QString latestModuleName(const QString& name, const QStringList& names)
{
    unsigned number = 0, version = 0;
    char letters[16] = {0};
    // A module number without its version ("C15515a") stands for every version of it.
    if (!Zyx::CAFList::ParseCAFId(name.toLatin1().constData(), &number, letters, &version)
        && !Zyx::CAFList::ParseCAFId((name + QStringLiteral("_000")).toLatin1().constData(), &number, letters, &version))
        return QString();
    QString best;
    for (const QString& entry : names) {
        unsigned n = 0, v = 0;
        char l[16] = {0};
        // Entries that do not parse as module names are passed over, so foreign files in the
        // folders do no harm.
        if (!Zyx::CAFList::ParseCAFId(entry.toLatin1().constData(), &n, l, &v) || n != number)
            continue;
        if (best.isEmpty()) {
            best = entry;
            continue;
        }
        unsigned bn = 0, bv = 0;
        char bl[16] = {0};
        Zyx::CAFList::ParseCAFId(best.toLatin1().constData(), &bn, bl, &bv);
        if (bn == n && (QString::fromLatin1(bl) < QString::fromLatin1(l) || bv < v))
            best = entry;
    }
    return best;
}

bool isSafeModuleFileName(const QString& name)
{
    // Refusing a leading dot also keeps out "." and the ".backups" folder.
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        // Both kinds of slash are refused on every platform.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
