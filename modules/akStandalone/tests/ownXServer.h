#pragma once
// An X server of the test's own (Xvfb) for the tests that show the program's windows on a real display.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// Starts the server and gives its display's name (":N") once it takes connections; empty when none
// started within the limit. Its display number comes from this process's id, not from the server's own
// pick of the first free one: tests running side by side start and kill their servers at any moment, and
// a display the server picked itself was at times taken from under a program that was still starting on
// it ("could not connect to display :0"). Servers of two tests never try the same number.
// The server never resets: by default it resets each time its last client leaves, and closes every
// connection still in its set-up then. The tests look at the server's windows with short connections of
// their own while the program connects, so a look that ended at the wrong moment closed the program's
// first connection ("the X display takes no connection", "could not connect to display"). A desktop's
// server has its session's clients at all times and does not reset under a starting program.
inline QString startOwnXServer(QProcess& server, const QString& xvfb, int limitMs)
{
    constexpr int kTries = 20;
    const QDeadlineTimer ready(limitMs);
    for (int attempt = 0; attempt < kTries && !ready.hasExpired(); ++attempt) {
        const qint64 number = 1000 + (QCoreApplication::applicationPid() * kTries + attempt) % 50000;
        const QString display = QStringLiteral(":%1").arg(number);
        server.start(xvfb, {display, "-displayfd", "1", "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server.waitForStarted())
            return QString();
        // The server writes its number once it takes connections, or ends when the display is taken.
        QByteArray written;
        while (!written.endsWith('\n') && server.waitForReadyRead(int(qMax<qint64>(1, ready.remainingTime()))))
            written += server.readAllStandardOutput();
        if (written.trimmed() == display.mid(1).toLatin1())
            return display;
        server.kill();
        server.waitForFinished();
    }
    return QString();
}
