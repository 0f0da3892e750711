#include "crashReporter.h"

#include "crashSignalCatcher.h"

#include "utilsDll/crashReportFiles.h"
#include "utilsDll/logger.h"
#include "utilsDll/ownFiles.h"
#include "utilsDll/settings.h"
#include "utilsDll/wholeFile.h"

#include <QFile>
#include <QtDebug>

namespace {

// Whether a crash starts the crash sender is kept by the signal catcher, which reads it in the handler.
QString s_crashFlagKey;

// The handler writes the key and the launch mode into the report, so that whoever claims it records
// the crash for the right run.
void publishCrashFlagKey()
{
    const QByteArray lines = QByteArray(ZYX_zox2::g_crashReportKeyField) + ": " + s_crashFlagKey.toUtf8() + '\n'
        + ZYX_zox2::g_crashReportModeField + ": " + ZYX_zox2::getLastLaunchMode().toUtf8() + '\n';
    crashSignalCatcher::setReportHeader(lines);
}

} // namespace

void setCrashReporterEnabled(bool enabled, const QString& crashFlagKey)
{
    if (ZYX_zox2::isCrashReportSent() && enabled)
        enableCrashReporter(crashFlagKey);
    else
        disableCrashReporter();
}

void enableCrashReporter(const QString& crashFlagKey)
{
    if (crashSignalCatcher::isInstalled()) {
        if (!crashFlagKey.isEmpty() && s_crashFlagKey.isEmpty()) {
            s_crashFlagKey = crashFlagKey;
            publishCrashFlagKey();
        }
        ZYX_LOG('D', QStringLiteral("Crash reporter is already enabled"));
        return;
    }
    QString error;
    if (!crashSignalCatcher::install(&error)) {
        s_crashFlagKey.clear();
        ZYX_LOG('E', QStringLiteral("Could not enable crash reporter: %1").arg(error));
        return;
    }
    s_crashFlagKey = crashFlagKey;
    publishCrashFlagKey();
    crashSignalCatcher::setSendEnabled(true);
    ZYX_LOG('D', QStringLiteral("Crash reporter initialised"));
}

void disableCrashReporter()
{
    crashSignalCatcher::setSendEnabled(false);
    ZYX_LOG('D', QStringLiteral("Crash reporter cannot be uninstalled; crashes do not start the crash sender"));
}

bool convertCrashReportToText(const char* reportPath, const char* textPath)
{
    const QString report = QFile::decodeName(reportPath);
    qDebug() << "Reading crash report from file:" << report;
    QFile file;
    if (!ZYX_zox2::openRegularFile(report, file)) {
        qWarning() << "Could not read crash data from file:" << report;
        return false;
    }
    const QByteArray data = file.readAll();
    if (!ZYX_zox2::readCrashReportInfo(report, nullptr)) {
        qWarning() << "Could not convert readed data to crash reports";
        return false;
    }
    // Our reports are text already: the frames as the C library names them.
    const QString textName = QFile::decodeName(textPath);
    QString failure;
    const bool written = ZYX_zox2::writeWholeFile(textName, data, &failure);
    if (written)
        qDebug() << "Crash report saved to:" << textName;
    else
        qWarning() << "Failed to write crash report to file:" << textName << failure;
    return written;
}
