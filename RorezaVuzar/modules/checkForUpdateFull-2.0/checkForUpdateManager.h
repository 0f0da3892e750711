#pragma once
// The application's update check: asks the check-for-updates service whether a newer version
// exists. Automatic checks (at most once a day, and never when the user turned them off) stay
// silent unless a newer version is found; a forced check always answers, with the update dialog, an
// error box or a "latest version" box. On "Update" the download address opens in the web browser.
//
// Settings, group "CheckForUpdate": "isAutoCheck" (bool, default true) and "lastCheckDate" (the
// local date-time of the last completed check, or of a forced check minus one day).

#include "checkForUpdateData.h"
#include "soapHttpTransport.h"

#include <QObject>
#include <QPointer>

class QWidget;

class CCheckForUpdateManager : public QObject
{
    Q_OBJECT
public:
    // The dialog and message boxes open over the parent.
    explicit CCheckForUpdateManager(QObject* parent);

    static bool isAutoCheck();
    static void setAutoCheck(bool autoCheck);

    // What the request says about this copy of the application.
    static QString requestLocale();
    static QString productName();
    static QString platformName();
    static QString productVersion();

signals:
    void checkForUpdateStopAnimation();
    void checkForUpdateRequestCompleted(SCheckForUpdateData data);

public slots:
    void onCancelCheckForUpdate();
    void onForceCheckForUpdate();
    void onCheckForUpdate();

private slots:
    void responseSuccess();
    void onCheckForUpdateRequestCompleted(SCheckForUpdateData data);

private:
    void checkForUpdate(bool force);
    // The update dialog, the error box or the "latest version" box.
    void showAnswer(const SCheckForUpdateData& data);
    void sendCheckForUpdateRequest();

    CSoapHttpTransport m_transport;
    bool m_showResult = false;
    QPointer<QWidget> m_parentWidget;
};
