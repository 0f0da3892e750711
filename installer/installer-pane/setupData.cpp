/*
 * Builds the text and the folder path of the setup data from values passed in, and leaves all
 * writing to the caller.
 */
#include "setupData.h"

#include "ZyxComponentInstallProp.h"

#include <QDir>

namespace SetupData {

QString componentList(const QList<ZyxComponentInstallProp>& rows, const QString& lightroomVersions,
                      const QString& apertureVersion)
{
    QString text;
    for (const ZyxComponentInstallProp& row : rows) {
        text += QStringLiteral("%1 %2\n").arg(row.propID(), row.isChecked() ? QStringLiteral("c") : QStringLiteral("n"));
        // Version lines belong to ticked rows only, so an "n" row ends here.
        if (!row.isChecked())
            continue;
        if (row.propID() == QLatin1String("lightroom") && !lightroomVersions.isEmpty())
            text += QStringLiteral("ZYXLRINSTALLEDVERLIST \"%1\"\n").arg(lightroomVersions);
        else if (row.propID() == QLatin1String("aperture") && !apertureVersion.isEmpty())
            text += QStringLiteral("ZYXAPERTUREINSTALLEDVERSION \"%1\"\n").arg(apertureVersion);
    }
    return text;
}

QString plugInFolder(const QString& bundlePath)
{
    // Works on the text alone: "/a/X.app/../Plug-ins/" becomes "/a/Plug-ins", without the last
    // slash and whether or not the folder exists.
    return QDir::cleanPath(bundlePath + QStringLiteral("/../Plug-ins/"));
}

} // namespace SetupData
