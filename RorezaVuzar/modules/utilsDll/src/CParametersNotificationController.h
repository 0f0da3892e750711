#pragma once
// The session-bus side of the argument hand-over: announces the process, notes whether a host was
// there to hear it and takes the first answer.

#include <QObject>
#include <QString>

namespace ZYX_zox2 {

class CApplicationParametersHandler_Abstract;

class CParametersNotificationController : public QObject
{
    Q_OBJECT
public:
    // Starts listening for the answer, asks the bus whether a host is there, then announces the
    // process with a new UUID.
    explicit CParametersNotificationController(CApplicationParametersHandler_Abstract* handler);
    ~CParametersNotificationController() override;

    QString uuid() const { return m_handlerUuid; }
    bool isListening() const { return m_listening; }
    // A host owned its name when the process announced itself and has neither answered nor left.
    bool isHostWaiting() const { return m_listening && m_hostWaiting; }
    bool hasAnswered() const { return m_answered; }
    void stopListening();

signals:
    void answered();
    void hostLeft();

private slots:
    void onParametersReceived(const QString& path);
    void onHostUnregistered();

private:
    // The answer's file, when it is the one the host was asked for: named after our UUID, in our
    // runtime or temporary folder, a regular file of ours of a sensible size.
    bool isExpectedArgumentFile(const QString& path) const;

    CApplicationParametersHandler_Abstract* m_handler;
    QString m_handlerUuid;
    bool m_listening = false;
    bool m_hostWaiting = false;
    bool m_answered = false;
};

} // namespace ZYX_zox2
