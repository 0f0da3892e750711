/*
 * Builds the surroundings of a display-profile test: an ICC file written with Little CMS, a bus
 * configuration file, and the fake colord process. A dbus-daemon has to be listening at the
 * configured address before startFakeColord is called, since the process connects to it at once.
 * Each function reports failure by returning false.
 */
#include "displayProfileTesting.h"

#include <lcms2.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

bool writeDisplayProfile(const QString& path, double gamma)
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    // One curve serves all three channels, so greys stay neutral, and it is freed only once.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return false;
    const bool ok = cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    return ok;
}

bool writeTestBusConfig(const QString& path, const QString& address)
{
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QStringLiteral(
                                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig><listen>%1</listen><auth>EXTERNAL</auth>\n"
                                "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                "<allow own=\"*\"/></policy></busconfig>\n")
                                .arg(address)
                                .toUtf8();
    // A short write counts as failure. The file is closed when config goes out of scope, so its
    // text is on disk once the function has returned.
    return config.write(text) == text.size();
}

bool startFakeColord(QProcess& colord, const QString& busAddress, const QByteArray& service)
{
    colord.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/fakeColord"));
    colord.setArguments({busAddress, QString::fromUtf8(service)});
    // Only the error channel is forwarded, so the first line read below comes from standard
    // output.
    colord.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    colord.start();
    // Waits up to ten seconds for the first output. The process prints its line after claiming the
    // name, so calls sent after true find an owner.
    return colord.waitForReadyRead(10000) && colord.readLine().trimmed() == "ready";
}
