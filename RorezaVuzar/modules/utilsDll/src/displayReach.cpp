#include "utilsDll/displayReach.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <xcb/xcb.h>

namespace ZYX_zox2 {

namespace {

// The value after an option of Qt's own command line ("-name value", also spelt "--name value"), empty
// when it is not given; the last one counts, as in Qt.
QByteArray qtOption(int argc, char** argv, const char* name)
{
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] == '-' && argument[1] == '-')
            ++argument;
        if (std::strcmp(argument, name) == 0)
            value = argv[++i];
    }
    return value;
}

// The platforms Qt tries, in order, each by its name alone (what follows a ":" are its parameters).
QByteArrayList platformNames(int argc, char** argv)
{
    // Qt's default on this system is X11.
    QByteArray names = "xcb";
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        names = qgetenv("QT_QPA_PLATFORM");
    const QByteArray option = qtOption(argc, argv, "-platform");
    if (!option.isEmpty())
        names = option;
    QByteArrayList platforms;
    for (const QByteArray& entry : names.split(';'))
        platforms << entry.split(':').first().toLower();
    return platforms;
}

// The answer of one connection, shared with the thread that connects: a server that never answers holds
// that thread for ever, and the program ends without it.
struct SConnectAnswer
{
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    int error = 0;
};

// The connection's error (0 for none), or -1 when the server has not answered within the limit.
int connectionError(const QByteArray& display)
{
    auto answer = std::make_shared<SConnectAnswer>();
    std::thread([answer, display] {
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        const int error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        const std::lock_guard<std::mutex> lock(answer->mutex);
        answer->error = error;
        answer->done = true;
        answer->answered.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(answer->mutex);
    if (!answer->answered.wait_for(lock, std::chrono::milliseconds(kDisplayAnswerMs), [&] { return answer->done; }))
        return -1;
    return answer->error;
}

// Why the X display takes no connection, empty when it takes one.
QString x11DisplayProblem(const QByteArray& display)
{
    const QString name = QString::fromLocal8Bit(display);
    if (display.isEmpty())
        return QStringLiteral("no X display is named (DISPLAY is not set)");
    switch (connectionError(display)) {
    case 0: return QString();
    case -1:
        return QStringLiteral("the X display \"%1\" does not answer (no answer within %2 s)")
            .arg(name)
            .arg(kDisplayAnswerMs / 1000);
    case XCB_CONN_CLOSED_PARSE_ERR: return QStringLiteral("the X display \"%1\" is no display name").arg(name);
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return QStringLiteral("the X display \"%1\" has no such screen").arg(name);
    default: return QStringLiteral("the X display \"%1\" takes no connection").arg(name);
    }
}

} // namespace

QString missingDisplayReason(int argc, char** argv)
{
    QString reason;
    for (const QByteArray& platform : platformNames(argc, argv)) {
        if (platform != "xcb")
            return QString();
        QByteArray display = qtOption(argc, argv, "-display");
        if (display.isEmpty())
            display = qgetenv("DISPLAY");
        reason = x11DisplayProblem(display);
        if (reason.isEmpty())
            return QString();
    }
    return reason;
}

} // namespace ZYX_zox2
