#pragma once
// Installed programs, as the desktop knows them: the desktop entries of the XDG application folders.
// An entry stands for a program's bundle: its file name (the desktop-file ID, reverse-DNS by
// convention) is the bundle identifier unless the entry names one under "X-BundleIdentifier"; the
// bundle opens when its Exec program is found (absolute, or on PATH), and the bundle's folder is the
// folder of that program. Versions come from "X-BundleVersion" and "X-BundleShortVersion".
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct DesktopApplication
{
    QString desktopId;
    QString entryPath;
    QString name;
    QString bundleIdentifier;
    QString executable;  // resolved program; empty when it cannot be found
    QString bundlePath;  // folder of the program
    QString bundleVersion;
    QString shortVersion;

    bool opens() const { return !executable.isEmpty(); }
};

namespace DesktopApplications {
// The application folders, the user's first, as the XDG base directories give them.
QStringList folders();
// Every entry of every folder, shadowed ones included (a search of the whole disk).
QList<DesktopApplication> all();
// The entry the desktop would use for a bundle identifier: the first one found.
std::optional<DesktopApplication> find(const QString& bundleIdentifier);
// Every entry with that bundle identifier.
QList<DesktopApplication> query(const QString& bundleIdentifier);
// Reads one entry; nullopt when the file is no application entry (or is hidden).
std::optional<DesktopApplication> read(const QString& entryPath);
} // namespace DesktopApplications
