#include "moduleDownload.h"

#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <ZyxFramework/CalibrationDatabase.h>

const char* const g_cafModuleServerKey = "CafModuleDownloadServer";

bool isValidModuleName(const QString& name)
{
    // An identifier is "C", digits, letters, "_", digits: no separator, dot or other character.
    const QByteArray bytes = name.toUtf8();
    return !name.isEmpty() && bytes.size() < 64
        && Zyx::CAFList::ParseCAFId(bytes.constData(), nullptr, nullptr, nullptr);
}

QUrl cafModuleDownloadUrl(const QString& name)
{
    QString server = ZYX_zox2::getSettingsValue(QLatin1String(g_cafModuleServerKey),
                                                QStringLiteral("http://download.zyxlabs.com"))
                         .toString();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return QUrl(server + QStringLiteral("/Modules/%1.caf").arg(name));
}

bool isCompleteModuleFile(const QString& path, const QString& name)
{
    Zyx::CalibrationModule module(path.toStdString());
    if (!module.Load())
        return false;
    const std::string id = module.GetModuleID();
    return id.empty() || Zyx::CAFList::NormalizeCAFId(id) == Zyx::CAFList::NormalizeCAFId(name.toStdString());
}
