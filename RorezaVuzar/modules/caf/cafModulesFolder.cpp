#include "cafModulesFolder.h"

#include "utilsDll/dataLocations.h"

#include <QDir>

QString cafModulesFolder()
{
    // The desktop's data folder stands in for the user's library folder.
    return ZYX_zox2::dataHomeLocation() + QStringLiteral("/Zyx Orthix 2/Modules") + QDir::separator();
}

QStringList moduleFileNames()
{
    return QDir(cafModulesFolder()).entryList({QStringLiteral("*.caf")}, QDir::Files | QDir::NoDotAndDotDot);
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
