/*
 * Turns a download method into its English label; a value outside the enum passes through the
 * switch, is logged as an assertion and gives an empty string.
 */
#include "DownloadedModuleData.h"

#include "utilsDll/logger.h"

QString DownloadedModuleData::methodToString(DownloadingMethod method)
{
    switch (method) {
    case Unknown:
        return QStringLiteral("Unknown");
    case AutoDownload:
        return QStringLiteral("Auto download");
    case WithAmbiguity:
        return QStringLiteral("With ambiguity");
    case Upgrade:
        return QStringLiteral("Upgrade");
    }
    ZYX_zox2::logAssertion("ASSERT_X_RETURN_VALUE", __FILE__, __LINE__);
    return QString();
}
