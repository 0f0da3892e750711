#pragma once
// The session-bus side of the argument hand-over: announces the process and takes the first answer.

#include <QObject>
#include <QString>

namespace ZYX_zox2 {

class CApplicationParametersHandler_Abstract;

class CParametersNotificationController : public QObject
{
    Q_OBJECT
public:
    // Starts listening for the answer, then announces the process with a new UUID.
    explicit CParametersNotificationController(CApplicationParametersHandler_Abstract* handler);
    ~CParametersNotificationController() override;

    QString uuid() const { return m_handlerUuid; }
    bool isListening() const { return m_listening; }
    void stopListening();

signals:
    void answered();

private slots:
    void onParametersReceived(const QString& path);

private:
    // The answer's file, when it is the one the host was asked for: named after our UUID, in our
    // runtime or temporary folder, a regular file of ours of a sensible size.
    bool isExpectedArgumentFile(const QString& path) const;

    CApplicationParametersHandler_Abstract* m_handler;
    QString m_handlerUuid;
    bool m_listening = false;
};

} // namespace ZYX_zox2
