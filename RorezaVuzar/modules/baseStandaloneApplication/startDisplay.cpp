#include "startDisplay.h"

#include "utilsDll/logger.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <unistd.h>
#include <xcb/xcb.h>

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

// Why the X display takes no connection, empty when it takes one.
QString x11DisplayProblem(const QByteArray& display)
{
    const QString name = QString::fromLocal8Bit(display);
    if (display.isEmpty())
        return QStringLiteral("no X display is named (DISPLAY is not set)");
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    switch (error) {
    case 0: return QString();
    case XCB_CONN_CLOSED_PARSE_ERR: return QStringLiteral("the X display \"%1\" is no display name").arg(name);
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return QStringLiteral("the X display \"%1\" has no such screen").arg(name);
    default: return QStringLiteral("the X display \"%1\" takes no connection").arg(name);
    }
}

// The requested files for the handler below, which may run on any thread Qt's start uses.
ResultFilePaths g_requested;
std::atomic<bool> g_guarding{false};
QtMessageHandler g_previousHandler = nullptr;

// Qt's fatal message when not one of the platforms could be started ("... no Qt platform plugin could be
// initialized", "could not load the Qt platform plugin ...").
bool isPlatformStartFailure(const QString& text)
{
    return text.contains(QLatin1String("Qt platform plugin"), Qt::CaseInsensitive);
}

void onMessageWhileBuilding(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_previousHandler)
        g_previousHandler(type, context, text);
    if (type != QtFatalMsg || !g_guarding.load() || !isPlatformStartFailure(text))
        return;
    // Right here, before Qt aborts: nothing of the half-built application object may run any more.
    const int status = endStartWithoutDisplay(
        QStringLiteral("the window system could not be started (its display has gone or cannot be reached)"),
        g_requested);
    std::fflush(nullptr);
    ::_exit(status);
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

int endStartWithoutDisplay(const QString& reason, const ResultFilePaths& requested)
{
    const int status = -1;
    const QByteArray line = "ZyxOrthix2 cannot start without a display: " + reason.toLocal8Bit() + '\n';
    std::fputs(line.constData(), stderr);
    ZYX_LOG('E', QStringLiteral("The start has no display: %1").arg(reason));
    if (!requested.resultXml.isEmpty())
        writeResultXmlFile(requested.resultXml, status);
    if (!requested.exitCode.isEmpty())
        writeExitCodeFile(requested.exitCode, status);
    ZYX_LOG('D', QStringLiteral("Exit with result code: %1").arg(status));
    return status;
}

CDisplayLossGuard::CDisplayLossGuard(const ResultFilePaths& requested)
{
    g_requested = requested;
    g_guarding = true;
    g_previousHandler = qInstallMessageHandler(&onMessageWhileBuilding);
}

CDisplayLossGuard::~CDisplayLossGuard()
{
    g_guarding = false;
    qInstallMessageHandler(g_previousHandler);
}
