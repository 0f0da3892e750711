#include "elapsedTimeText.h"

#include <QCoreApplication>
#include <QStringList>

QString elapsedTimeText(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    QStringList parts;
    if (hours)
        parts << QCoreApplication::translate("ZyxAperturePluginzox2", "%1 hours").arg(hours);
    if (minutes)
        parts << QCoreApplication::translate("ZyxAperturePluginzox2", "%1 minutes").arg(minutes);
    if (rest)
        parts << QCoreApplication::translate("ZyxAperturePluginzox2", "%1 seconds").arg(rest);
    if (parts.isEmpty())
        parts << QCoreApplication::translate("ZyxAperturePluginzox2", "%1 seconds").arg(0);
    return QCoreApplication::translate("ZyxAperturePluginzox2", "%1 elapsed").arg(parts.join(QLatin1Char(' ')));
}
