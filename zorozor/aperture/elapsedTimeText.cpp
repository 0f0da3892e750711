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
    // Joined as the language joins them: "1 hour 3 minutes", but "1時間3分" in Japanese.
    QString joined = parts.takeFirst();
    for (const QString& part : parts)
        joined = QCoreApplication::translate("ZyxAperturePluginzox2", "%1 %2", "a time's hours or minutes (%1) and what follows (%2)")
                     .arg(joined, part);
    return QCoreApplication::translate("ZyxAperturePluginzox2", "%1 elapsed").arg(joined);
}
