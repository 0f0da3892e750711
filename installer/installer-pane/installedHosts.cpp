/*
 * Looks up host programs either by bundle identifier among the desktop applications or by a
 * plug-in folder on disk. The lookups are independent of each other, and a host that is not found
 * comes back as an empty string, false or an empty bundle field, so callers need no separate error
 * path.
 */
#include "installedHosts.h"

#include <ZyxInstaller/DesktopApplications.h>
#include <ZyxInstaller/SystemFolders.h>

#include <QFileInfo>

namespace InstalledHosts {

QString lightroomVersionList()
{
    QString list;
    for (int release = 3; release <= 6; ++release) {
        const auto app = DesktopApplications::find(QStringLiteral("com.adobe.Lightroom%1").arg(release));
        if (!app)
            continue;
        // An entry whose program does not open still counts: release 4 then reads "4.x".
        const QString version = app->opens() && !app->bundleVersion.isEmpty()
                                    ? app->bundleVersion
                                    : QStringLiteral("%1.x").arg(release);
        list += list.isEmpty() ? version : QStringLiteral(", ") + version;
    }
    return list;
}

QString apertureVersion()
{
    const auto app = DesktopApplications::find(QStringLiteral("com.apple.Aperture"));
    return app && app->opens() ? app->bundleVersion : QString();
}

bool imageEditorPlugInFolderExists(const QString& applicationSupport, const QString& release)
{
    // An empty root would turn the path into "/Adobe/Plug-Ins/...", at the top of the file system.
    if (applicationSupport.isEmpty())
        return false;
    return QFileInfo(QStringLiteral("%1/Adobe/Plug-Ins/%2").arg(applicationSupport, release)).isDir();
}

PhotoshopBundles photoshopBundles()
{
    PhotoshopBundles bundles;
    for (const DesktopApplication& app : DesktopApplications::query(QStringLiteral("com.adobe.Photoshop"))) {
        if (!app.opens() || SystemFolders::isOnOtherVolume(app.bundlePath) || app.shortVersion.isEmpty())
            continue;
        if (!QFileInfo::exists(app.bundlePath))
            continue;
        // The dot keeps the match to the whole major number: "14.2" fits, "140.1" does not. A
        // version such as "17.0" fits no branch and is dropped.
        if (app.shortVersion.startsWith(QLatin1String("14.")))
            bundles.cc = app.bundlePath;
        else if (app.shortVersion.startsWith(QLatin1String("15.")))
            bundles.cc2014 = app.bundlePath;
        else if (app.shortVersion.startsWith(QLatin1String("16.")))
            bundles.cc2015 = app.bundlePath;
    }
    return bundles;
}

} // namespace InstalledHosts
