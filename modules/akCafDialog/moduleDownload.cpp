#include "moduleDownload.h"

#include "utilsDll/settings.h"

#include <QFile>
#include <QRegularExpression>

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <ZyxFramework/CalibrationDatabase.h>

const char* const g_cafModuleServerKey = "CafModuleDownloadServer";

bool isValidModuleName(const QString& name)
{
    // Identifiers are letters, digits and "_" ("C15515a_000", or the "C15515a" a module's versions
    // share): nothing that could reach another folder or change the address.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return identifier.match(name).hasMatch();
}

QUrl cafModuleDownloadUrl(const QString& name)
{
    QString server = ZYX_zox2::getSettingsValue(QLatin1String(g_cafModuleServerKey),
                                                QStringLiteral("https://download.zyxlabs.com"))
                         .toString();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return QUrl(server + QStringLiteral("/Modules/%1.caf").arg(name));
}

bool isCompleteModuleFile(const QString& path, const QString& name)
{
    Zyx::CalibrationModule module(QFile::encodeName(path).toStdString());
    if (!module.Load())
        return false;
    // The file is the named module, or a version of the module a versionless name stands for.
    const QString id = QString::fromStdString(module.GetModuleID());
    const std::string normalized = Zyx::CAFList::NormalizeCAFId(name.toStdString());
    return id == name || id.startsWith(name + QLatin1Char('_'))
        || (!normalized.empty() && Zyx::CAFList::NormalizeCAFId(id.toStdString()) == normalized);
}
