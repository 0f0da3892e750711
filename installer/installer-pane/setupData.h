#pragma once
// What the pane leaves for the installer's scripts.
#include <QList>
#include <QString>

class ZyxComponentInstallProp;

namespace SetupData {
// The "Data" file: one "<id> c" or "<id> n" line per row, in table order, with the photo-library
// versions after a ticked "lightroom" line and the Aperture version after a ticked "aperture" line.
QString componentList(const QList<ZyxComponentInstallProp>& rows, const QString& lightroomVersions,
                      const QString& apertureVersion);
// The plug-in folder beside an image-editor bundle: "<bundle>/../Plug-ins", resolved.
QString plugInFolder(const QString& bundlePath);
} // namespace SetupData
