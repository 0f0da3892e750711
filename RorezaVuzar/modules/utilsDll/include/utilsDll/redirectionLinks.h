#pragma once
// Addresses of the maker's web pages, reached through redirect addresses on the maker's web host:
// "https://<host>/<country>/redirect/rq/<page word>".

#include <QString>

namespace ZYX_zox2 {

class CRedirectionLinks
{
public:
    enum zyxLinkType { zyx_home = 0, improvement_program, support, academy, shop, patents, help, modules };

    // The country part is "intl" for the home page, when not localised, or for an English locale;
    // otherwise the country of the default locale.
    static QString get(zyxLinkType type, bool localized);
};

} // namespace ZYX_zox2
