#pragma once
// The photo-library application's edit plug-in: starts the program on the editable file of each
// selected version, one at a time, waits for it to end and reads its exit code from a file; with
// several versions it first lets the user choose a preset and shows the batch's progress.
#include <ZyxPhotoLibraryHost/ApertureEditPlugIn.h>
#include <ZyxPhotoLibraryHost/SessionBusName.h>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class DistributedNotificationCenter;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class ZyxAperturePluginzox2 : public QObject, public ApertureEditPlugIn
{
    Q_OBJECT
public:
    // Null-equivalent when the host offers no edit manager: check valid().
    explicit ZyxAperturePluginzox2(ApertureAPIManager* apiManager);
    ~ZyxAperturePluginzox2() override;
    bool valid() const { return _editManager != nullptr; }

    void beginEditSession() override;
    QWidget* editWindow() override { return _editWindow; }
    void didImportImageAtPath(const QString&, const QString&) override {}
    void didNotImportImageAtPath(const QString&, const QString&) override {}

    // The program this plug-in starts.
    static QString applicationPath();
    QString exitCodeFilePath() const { return _exitCodeFilePath; }

public slots:
    void cancel();
    void timerAction();

private slots:
    void appLaunched(qint64 pid);
    void appTerminated(qint64 pid);
    void onApplicationcanHandleCommandLineArgumentsNotification(const QString& name, const QString& object);

private:
    void awakeFromNib();
    void updateTopLabel();
    QStringList createLaunchArguments(bool* ok);
    bool launchApp();
    // While the launch's arguments wait to be forwarded, this host owns its name on the session bus.
    void setLaunchArgumentsPending(bool pending);
    void showLastMessage();
    int versionCount() const { return _selectedVersions.size(); }

    ApertureAPIManager* _apiManager = nullptr;
    ApertureEditManager* _editManager = nullptr;
    QPointer<QWidget> _editWindow;
    QProgressBar* _progressIndicator = nullptr;
    QLabel* _topLabel = nullptr;
    QLabel* _bottomLabel = nullptr;
    QPushButton* _cancelButton = nullptr;
    QLabel* _singleUILabel = nullptr;
    qint64 _launchedAppPid = 0;
    QString _sessionID;
    int _currentVersionIndex = 0;
    QTimer* _timer = nullptr;
    qint64 _startTime = 0;
    QString _exitCodeFilePath;
    bool _forceCancel = false;
    bool _selectPresetMode = false;
    int _numOKProcessedFiles = 0;
    int _numBadlyProcessedFiles = 0;
    QStringList _launchArguments;
    bool _launchArgumentsPending = false;
    SessionBusName _argumentsHostName;
    QString _cmdArgsFileName;
    QStringList _selectedVersions;
    DistributedNotificationCenter* _notifications = nullptr;
};
