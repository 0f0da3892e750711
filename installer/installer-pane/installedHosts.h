#pragma once
// Finding the host programs: the lookups behind the pane's detection, one per kind of host.
#include <QString>

namespace InstalledHosts {
// Versions of the installed photo-library releases 3 to 6, joined with ", " (a release whose
// program cannot be found reads "<n>.x"); empty when none is installed.
QString lightroomVersionList();
// Version of the installed Aperture; empty when it is not installed or its program is missing.
QString apertureVersion();
// True when "<support>/Adobe/Plug-Ins/<release>" is a folder.
bool imageEditorPlugInFolderExists(const QString& applicationSupport, const QString& release);

struct PhotoshopBundles
{
    QString cc;     // version 14.x
    QString cc2014; // version 15.x
    QString cc2015; // version 16.x
};
// Every image-editor bundle on this volume, by release; later finds of one release win.
PhotoshopBundles photoshopBundles();
} // namespace InstalledHosts
