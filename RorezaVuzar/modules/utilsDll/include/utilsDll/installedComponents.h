#pragma once
// The host programs the installer found: it records them in the settings store; this library only
// reads them, for the usage statistics.

#include <QString>

namespace ZYX_zox2 {

struct SInstalledComponents
{
    QString lightroomInstalledVerList;
    // Photoshop CS3 to CC 2015, 32-bit and 64-bit.
    bool ps_CS3_32 = false;
    bool ps_CS4_32 = false;
    bool ps_CS4_64 = false;
    bool ps_CS5_32 = false;
    bool ps_CS5_64 = false;
    bool ps_CS6_32 = false;
    bool ps_CS6_64 = false;
    bool ps_CC_32 = false;
    bool ps_CC_64 = false;
    bool ps_CC2014_32 = false;
    bool ps_CC2014_64 = false;
    bool ps_CC2015_32 = false;
    bool ps_CC2015_64 = false;
    // Photoshop Elements 9 to 12.
    bool pse_9 = false;
    bool pse_10 = false;
    bool pse_11 = false;
    bool pse_12 = false;
    QString apertureInstalledVersion;
};

// Fills every member from the settings store; a flag is set when its key holds exactly "1".
void GetInstalledComponents(SInstalledComponents& components);

} // namespace ZYX_zox2
