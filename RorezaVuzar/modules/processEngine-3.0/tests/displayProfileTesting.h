#pragma once
// What the display-profile tests share: a display profile of a chosen tone curve, and the configuration of
// a dbus-daemon that serves as the test's own system bus (colord's stand-in, fakeColord, lives on it).

#include <QByteArray>
#include <QString>

class QProcess;

// An RGB display profile with sRGB primaries and the tone curve of the gamma (1: linear light): below
// sRGB's, mid tones come out darker than in sRGB.
bool writeDisplayProfile(const QString& path, double gamma);

// A bus configuration that listens at the address and lets every connection own, send and receive.
bool writeTestBusConfig(const QString& path, const QString& address);

// Starts fakeColord (beside the test program) on the bus with the service's JSON description; true once it
// says it owns colord's name.
bool startFakeColord(QProcess& colord, const QString& busAddress, const QByteArray& service);
