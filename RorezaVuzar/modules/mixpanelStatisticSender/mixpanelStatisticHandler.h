#pragma once
// The analytics handler. Sending events is still to come: the slots only log what they would send.

#include <QObject>
#include <QString>

class CBaseApplication;
class IProcessEngine;

class MixpanelStatisticHandler : public QObject
{
    Q_OBJECT

public:
    explicit MixpanelStatisticHandler(QObject* parent);

    // Set by the application right after construction.
    CBaseApplication* m_application = nullptr;
    IProcessEngine* m_processEngine = nullptr;

public slots:
    void sendSessionStartedStatistics();
    void sendImageSavedStatistics(const QString& path);
};
