#include "utilsDll/redirectionLinks.h"

#include <QLocale>

namespace ZYX_zox2 {

QString CRedirectionLinks::get(zyxLinkType type, bool localized)
{
    static const char* const pages[] = {"zyx_home", "improvement_program", "support", "academy",
                                        "shop",     "patents",             "help",    "modules"};
    QString country = QStringLiteral("intl");
    const QLocale locale;
    if (type != zyx_home && localized && locale.language() != QLocale::English)
        country = locale.name().section(QLatin1Char('_'), -1).toLower();
    const QString page = type >= zyx_home && type <= modules ? QLatin1String(pages[type]) : QString();
    return QStringLiteral("https://www.zyxlabs.com/%1/redirect/rq/%2").arg(country, page);
}

} // namespace ZYX_zox2
