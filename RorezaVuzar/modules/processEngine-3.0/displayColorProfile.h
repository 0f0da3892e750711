#pragma once

#include <QString>

class QDBusConnection;

// The output colour profile previews are rendered for: the main display's profile as the desktop's colour
// manager (colord, on the system bus) knows it. "sRGB" when no profile can be learnt (no bus, no colord, no
// display device, no profile), an empty text when colord names a profile without a file, otherwise the
// profile file's path.
QString displayColorProfile();

// One look-up on the given bus, without the cache. Among several display devices the one whose XRandR output
// is screenName is taken, else the first; every call waits at most timeoutMs for its answer.
QString lookUpDisplayColorProfile(const QDBusConnection& bus, const QString& screenName, int timeoutMs);
