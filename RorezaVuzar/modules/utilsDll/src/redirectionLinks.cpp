/*
 * Builds the address of a redirect page from a base address in the settings, a country part taken
 * from the locale and a page name picked by link type.
 */
#include "utilsDll/redirectionLinks.h"

#include "utilsDll/settings.h"

#include <QLocale>

namespace ZYX_zox2 {

QString CRedirectionLinks::get(zyxLinkType type, bool localized)
{
    static const char* const pages[] = {"zyx_home", "improvement_program", "support", "academy",
                                        "shop",     "patents",             "help",    "modules"};
    QString country = QStringLiteral("intl");
    const QLocale locale;
    // Locale pt_BR gives "br"; the home link, unlocalized links and English locales keep "intl".
    if (type != LinkHome && localized && locale.language() != QLocale::English)
        country = locale.name().section(QLatin1Char('_'), -1).toLower();
    QString base = getSettingsValue(QStringLiteral("RedirectLinks/BaseAddress")).toString().trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://www.zyxlabs.com");
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const int index = static_cast<int>(type);
    // The table must keep the enum's order; a value out of range yields an address ending in
    // "/rq/".
    const QString page = index >= LinkHome && index <= LinkModules ? QLatin1String(pages[index]) : QString();
    return base + QStringLiteral("/%1/redirect/%2/").arg(country, QStringLiteral("rq")) + page;
}

} // namespace ZYX_zox2
