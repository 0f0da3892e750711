/*
 * Finds, reads and claims crash report files. A fresh report waits under one fixed name in the
 * "temp" subfolder; claimPendingCrashReport() checks it, moves it into the reports folder under a
 * name made from its time, and records the crash. waitingCrashReports() then lists what lies in
 * that folder.
 */
#include "utilsDll/crashReportFiles.h"

#include "utilsDll/crashCounters.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/sharedConstants.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ZYX_zox2 {

namespace {

const QString kReportSuffix = QStringLiteral(".crash");

// A free name in the reports folder, after the time the report was written.
QString claimedReportPath(const QDateTime& written)
{
    const QString base = crashReportsFolder() + QLatin1Char('/') + g_appStorageDir + QLatin1Char(' ')
        + written.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    QString path = base + kReportSuffix;
    // Reports of the same second are numbered from 2: the first has no number, the next gets "
    // (2)" before the suffix.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1)").arg(n) + kReportSuffix;
    return path;
}

} // namespace

QString crashReportsFolder()
{
    return documentsLocation() + QLatin1Char('/') + g_appStorageDir + QStringLiteral("/CrashReports");
}

QString pendingCrashReportPath()
{
    return crashReportsFolder() + QStringLiteral("/temp/") + g_appStorageDir + kReportSuffix;
}

// Fills info only on success, and info may be null when just the validity matters. The file must
// begin with the report's marker line; fields that are absent keep their defaults.
bool readCrashReportInfo(const QString& path, CrashReportInfo* info)
{
    QFile file;
    if (!openRegularFile(path, file))
        return false;
    if (file.readLine(256).trimmed() != g_crashReportFirstLine)
        return false;
    CrashReportInfo read;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line == QLatin1String(g_crashReportBacktraceLine))
            break;
        // The first ": " splits the line, so "a: b: c" gives the field "a" and the value "b: c". A
        // field with an empty value loses its trailing space in trimmed(), finds no separator and
        // is skipped.
        const int colon = line.indexOf(QLatin1String(": "));
        if (colon < 0)
            continue;
        const QString field = line.left(colon);
        const QString value = line.mid(colon + 2);
        if (field == QLatin1String(g_crashReportKeyField))
            read.crashFlagKey = value;
        else if (field == QLatin1String(g_crashReportModeField))
            read.launchMode = value;
        else if (field == QLatin1String(g_crashReportSendField))
            read.sendEnabled = value == QLatin1String("yes");
    }
    if (info)
        *info = read;
    return true;
}

QString claimPendingCrashReport()
{
    const QString pending = pendingCrashReportPath();
    if (!setAsideUnlessRegularFile(pending))
        return QString();
    CrashReportInfo info;
    // A report that can't be read or has sending switched off stays where it is and is not counted
    // here.
    if (!readCrashReportInfo(pending, &info) || !info.sendEnabled)
        return QString();
    if (!QDir().mkpath(crashReportsFolder()))
        return QString();
    const QString claimed = claimedReportPath(QFileInfo(pending).lastModified());
    // rename() is atomic: of a crash sender and a starting application only one gets the report, so
    // the crash is counted once.
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(claimed).constData()) != 0)
        return QString();
    // Reached only by the process whose rename succeeded; recording any earlier would let both
    // count the same crash.
    recordCrash(info.crashFlagKey, info.launchMode);
    return claimed;
}

QStringList waitingCrashReports()
{
    const QDir folder(crashReportsFolder());
    QStringList reports;
    // QDir::Time puts the newest first and Reversed turns that round, so the oldest report leads.
    // The listing does not descend into "temp", which keeps the pending report out.
    const QFileInfoList entries = folder.entryInfoList({QLatin1Char('*') + kReportSuffix}, QDir::Files,
                                                        QDir::Time | QDir::Reversed);
    for (const QFileInfo& entry : entries)
        reports << entry.absoluteFilePath();
    return reports;
}

} // namespace ZYX_zox2
