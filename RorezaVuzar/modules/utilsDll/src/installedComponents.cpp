/*
 * Collects which host programs an installer recorded, by reading settings and writing the answers
 * into the caller's struct. The yes/no fields go through two helpers, one per bitness, which build
 * a settings key from a fixed prefix, a release tag and a suffix. The two version texts are read
 * straight from a settings object that lives for one call.
 */
#include "utilsDll/installedComponents.h"

#include "utilsDll/settings.h"

namespace ZYX_zox2 {

namespace {

bool isKeyPresent(const QString& key)
{
    // An empty key answers false without asking the settings at all.
    return !key.isEmpty() && getSettingsChoice(key, false);
}

// A 32-bit host counts as installed also when the installer found it beside a 64-bit one.
bool isInstalled32(const char* release)
{
    // For "CS5" this asks for ZYXCS532INSTALLED first, and for ZYXCS532FOR64INSTALLED only when
    // the first says no.
    const QString prefix = QStringLiteral("ZYX") + QLatin1String(release);
    return isKeyPresent(prefix + QStringLiteral("32INSTALLED")) || isKeyPresent(prefix + QStringLiteral("32FOR64INSTALLED"));
}

bool isInstalled64(const char* release)
{
    return isKeyPresent(QStringLiteral("ZYX") + QLatin1String(release) + QStringLiteral("64INSTALLED"));
}

} // namespace

void GetInstalledComponents(SInstalledComponents& components)
{
    CSettings settings;
    components.lightroomInstalledVerList = settings.value(QStringLiteral("ZYXLRINSTALLEDVERLIST")).toString();
    // The tag must match the spelling in the settings key exactly: a mistyped one does not fail to
    // compile, it just asks for another key.
    components.ps_CS3_32 = isInstalled32("CS3");
    components.ps_CS4_32 = isInstalled32("CS4");
    components.ps_CS4_64 = isInstalled64("CS4");
    components.ps_CS5_32 = isInstalled32("CS5");
    components.ps_CS5_64 = isInstalled64("CS5");
    components.ps_CS6_32 = isInstalled32("CS6");
    components.ps_CS6_64 = isInstalled64("CS6");
    components.ps_CC_32 = isInstalled32("CC");
    components.ps_CC_64 = isInstalled64("CC");
    components.ps_CC2014_32 = isInstalled32("CC2014");
    components.ps_CC2014_64 = isInstalled64("CC2014");
    components.ps_CC2015_32 = isInstalled32("CC2015");
    components.ps_CC2015_64 = isInstalled64("CC2015");
    components.pse_9 = isInstalled32("EL9");
    components.pse_10 = isInstalled32("EL10");
    components.pse_11 = isInstalled32("EL11");
    components.pse_12 = isInstalled32("EL12");
    components.apertureInstalledVersion = settings.value(QStringLiteral("ZYXAPERTUREINSTALLEDVERSION")).toString();
}

} // namespace ZYX_zox2
