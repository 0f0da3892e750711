// When a newer module database downloaded by the daily check is put in place: at once when no image is
// open, otherwise before the next image is opened or at the next start.
#include "cafModulesManager.h"
#include "cafModulesManagerData.h"

#include "utilsDll/flowGuard.h"
#include "utilsDll/settings.h"

void CAFModulesManager::checkDatabaseVersion()
{
    if (d)
        d->databaseCheck.checkIfDue(databaseVersion());
}

void CAFModulesManager::replaceDatabase()
{
    replaceDatabaseFile(cafTemporaryDatabaseFilePath(), cafDatabaseFilePath());
}

void CAFModulesManager::onDownloadManagerFinished(const QString&)
{
    // Replacing rebuilds the data, the download manager that reports this included: not from inside
    // its signal. Nor inside a flow: an open lets its picture go before it reads the next one, and the
    // database must not change under it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ZYX_zox2::runWhenNoFlow(this, [this] {
                if (!d)
                    return;
                if (d->image) {
                    ZYX_zox2::setSettingsValue(QLatin1String(g_cafReplaceRequestKey), QStringLiteral("true"));
                    return;
                }
                release();
                replaceDatabase();
                initialize();
            });
        },
        Qt::QueuedConnection);
}
