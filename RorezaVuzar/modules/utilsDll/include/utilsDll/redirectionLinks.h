#pragma once
// Addresses of our web pages, reached through redirect addresses on our web host:
// "<address>/<country>/redirect/rq/<page word>". The address is the setting
// "RedirectLinks/BaseAddress" (scheme and host), by default our web host over HTTPS.

#include <QString>

namespace ZYX_zox2 {

class CRedirectionLinks
{
public:
    enum zyxLinkType {
        LinkHome = 0,
        LinkImprovementProgram = 1,
        LinkSupport = 2,
        LinkAcademy = 3,
        LinkShop = 4,
        LinkPatents = 5,
        LinkHelp = 6,
        LinkModules = 7,
        // The same kinds under the names the first callers use.
        zyx_home = LinkHome,
        improvement_program = LinkImprovementProgram,
        support = LinkSupport,
        academy = LinkAcademy,
        shop = LinkShop,
        patents = LinkPatents,
        help = LinkHelp,
        modules = LinkModules,
    };

    // The country part is "intl" for the home page, when not localised, or for an English default
    // locale; otherwise the last "_" part of the default locale's name, in lower case. A kind outside
    // the table gets no page word.
    static QString get(zyxLinkType type, bool localized);
};

} // namespace ZYX_zox2
