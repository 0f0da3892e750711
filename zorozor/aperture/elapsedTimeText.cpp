#include "elapsedTimeText.h"

#include <QCoreApplication>
#include <QStringList>

QString elapsedTimeText(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    QStringList parts;
    // Counted forms, so that each language says "1 hour" and "2 hours" its own way.
    if (hours)
        parts << QCoreApplication::translate("ZyxAperturePluginzox2", "%n hours", nullptr, int(hours));
    if (minutes)
        parts << QCoreApplication::translate("ZyxAperturePluginzox2", "%n minutes", nullptr, int(minutes));
    if (rest || parts.isEmpty())
        parts << QCoreApplication::translate("ZyxAperturePluginzox2", "%n seconds", nullptr, int(rest));
    return QCoreApplication::translate("ZyxAperturePluginzox2", "%1 elapsed").arg(parts.join(QLatin1Char(' ')));
}
