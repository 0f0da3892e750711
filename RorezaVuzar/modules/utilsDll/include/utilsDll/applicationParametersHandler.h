#pragma once
// Command-line arguments handed to a process that was started without any. Such a process announces
// itself on the user's session bus with the notification "APP_CAN_HANDLE_CMD_LINE_ARGSzox2" and a
// new UUID; the host that started it writes its arguments, one per line, into a file named after
// that UUID in the user's runtime folder and answers "CMD_LINE_ARGSzox2" with the file's path. The
// first answer is taken; the file is read and deleted. A host owns the bus name
// g_argumentsHostService from before it starts the program until it has forwarded its arguments, so
// a process that finds no owner when it announces itself knows that no answer will come.

#include <QStringList>

#include <list>
#include <memory>
#include <string>

namespace ZYX_zox2 {

class CParametersNotificationController;

// The notifications' path and interface on the session bus; the member is the notification's name
// and the one argument its object text.
extern const char* const g_notificationPath;
extern const char* const g_notificationInterface;
// The name a host owns while it has arguments to forward.
extern const char* const g_argumentsHostService;

class CApplicationParametersHandler_Abstract
{
public:
    // Listens and announces only when argc is 1 (the program path alone).
    CApplicationParametersHandler_Abstract(int& argc, char** argv);
    virtual ~CApplicationParametersHandler_Abstract();

    // The application path followed by the texts received, in order.
    void onApplicationCommandLineArgumentsReceived(const std::list<std::string>& arguments);
    // Forwarded arguments, starting with the application path; empty when none came.
    const QStringList& receivedArguments() const { return m_arguments; }
    // The command line has been read: later answers are ignored.
    void onArgumentsProcessed() const;
    enum EHostAnswer {
        eNoHostToWaitFor, // no host was there when the process announced itself, or nothing is awaited
        eHostAnswered,
        eHostLeft, // the host gave up its name without answering
        eHostTimedOut,
    };
    // Runs the event loop until an answer has come, no answer can come any more, or the time is up;
    // returns at once when no host was there to answer.
    EHostAnswer waitForForwardedArguments(int timeoutMs) const;

private:
    std::unique_ptr<CParametersNotificationController> m_controller;
    QStringList m_arguments;
};

} // namespace ZYX_zox2
