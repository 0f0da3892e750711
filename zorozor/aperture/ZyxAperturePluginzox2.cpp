/*
 * Edits the library's selected versions by running a separate program, one run at a time, and
 * tells the host's edit manager how the session ended. beginEditSession() collects the versions,
 * opens the window and starts the first run; appTerminated() reads that run's exit code from a
 * file and then starts the next run or closes the session, so the end of each process drives the
 * batch. With several versions an extra run comes first, to choose the preset. The launched
 * program may also ask for its arguments over the session bus. _launchedAppPid,
 * _currentVersionIndex and _selectPresetMode carry the state from one callback to the next.
 */
#include "ZyxAperturePluginzox2.h"

#include "apertureWindows.h"
#include "elapsedTimeText.h"

#include <ZyxPhotoLibraryHost/DistributedNotificationCenter.h>
#include <ZyxPhotoLibraryHost/Workspace.h>
#include <ZyxWholeFile/WholeFile.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

#include <dlfcn.h>

namespace {

const char* const kAppName = "Zyx Orthix 2";

// A folder only this user can reach, ending with "/": the exit-code and arguments files live there
// so that no other user can plant or read them.
QString privateTemporaryFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Blocks until the user answers, but the event loop keeps turning meanwhile, so timers and
// notifications can still reach the plug-in.
void alert(const QString& text, const QString& informative)
{
    QMessageBox box;
    box.setWindowTitle(QString());
    box.setText(text);
    box.setInformativeText(informative);
    box.addButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

ZyxAperturePluginzox2::ZyxAperturePluginzox2(ApertureAPIManager* apiManager)
    : _apiManager(apiManager)
    , _argumentsHostName(QStringLiteral(ZYX_ARGUMENTS_HOST_SERVICE))
{
    // One file per edit session: two sessions at once (two libraries, or a library and a test) would
    // otherwise take each other's codes, and a saved edit would be read as cancelled.
    _exitCodeFilePath = QStringLiteral("%1%2-exit-code-for-aperture-%3")
                            .arg(privateTemporaryFolder(), QStringLiteral("zox2"),
                                 QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The manager stays null when the host offers none. The session methods call it without a
    // check, so valid() must be true before a session begins.
    if (_apiManager)
        _editManager = static_cast<ApertureEditManager*>(_apiManager->apiForProtocol(QStringLiteral("ApertureEditManager")));
}

ZyxAperturePluginzox2::~ZyxAperturePluginzox2()
{
    if (_notifications)
        _notifications->stopObserving();
    Workspace::shared()->disconnect(this);
    // A QPointer, so it is already null, and the delete harmless, if the host destroyed the window
    // first.
    delete _editWindow;
    if (!_cmdArgsFileName.isEmpty())
        QFile::remove(_cmdArgsFileName);
    if (!_exitCodeFilePath.isEmpty())
        QFile::remove(_exitCodeFilePath);
}

QString ZyxAperturePluginzox2::applicationPath()
{
    // Another program, as ZYX_ORTHIX2_PLUGIN_LIBRARY names another library for the image editor's plug-ins
    // (README): read in every build, as the batch window's screenshot runs a stand-in without the tests.
    if (const QString other = qEnvironmentVariable("ZYX_ORTHIX2_PROGRAM"); !other.isEmpty())
        return other;
    // Installed beside the program: "<prefix>/lib/..." next to "<prefix>/bin/ZyxOrthix2".
    Dl_info info;
    // dladdr() names the library that holds this very function, not the host's executable: from
    // "/opt/zyx/lib/plugin.so" the candidate becomes "/opt/zyx/bin/ZyxOrthix2".
    if (dladdr(reinterpret_cast<void*>(&ZyxAperturePluginzox2::applicationPath), &info) && info.dli_fname) {
        const QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
        const QString candidate = QDir::cleanPath(folder.filePath(QStringLiteral("../bin/ZyxOrthix2")));
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    // The search path comes second, so that a program installed beside the library wins over
    // another copy.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ZyxOrthix2"));
    return onPath.isEmpty() ? QStringLiteral("ZyxOrthix2") : onPath;
}

void ZyxAperturePluginzox2::beginEditSession()
{
    _numOKProcessedFiles = 0;
    _numBadlyProcessedFiles = 0;
    _selectedVersions = _editManager->selectedVersionIds();
    const int n = versionCount();
    if (n < 1)
        return;
    // The session number is the same for every run of the batch, and the preset run goes before
    // the first picture.
    if (n > 1) {
        _sessionID = QUuid::createUuid().toString();
        _selectPresetMode = true;
    }
    _currentVersionIndex = 0;
    // The versions, the index and the preset mode must be set by now, as awakeFromNib() reads them
    // for the progress range and the top label.
    if (!_editWindow) {
        const ApertureWindow loaded = loadApertureWindow(n == 1 ? QStringLiteral("singleUI") : QStringLiteral("multipleUI"));
        _editWindow = loaded.window;
        _progressIndicator = loaded.progressIndicator;
        _topLabel = loaded.topLabel;
        _bottomLabel = loaded.bottomLabel;
        _cancelButton = loaded.cancelButton;
        _singleUILabel = loaded.singleUILabel;
        if (_cancelButton)
            connect(_cancelButton, &QPushButton::clicked, this, &ZyxAperturePluginzox2::cancel);
        awakeFromNib();
    }
    // Unique, as a second session on this object would otherwise connect again and run each slot
    // twice for one signal.
    connect(Workspace::shared(), &Workspace::applicationLaunched, this, &ZyxAperturePluginzox2::appLaunched,
            Qt::UniqueConnection);
    connect(Workspace::shared(), &Workspace::applicationTerminated, this, &ZyxAperturePluginzox2::appTerminated,
            Qt::UniqueConnection);
    // Observed before the launch, so that the program's request for its arguments cannot come
    // while nobody listens.
    if (!_notifications) {
        _notifications = new DistributedNotificationCenter(this);
        connect(_notifications, &DistributedNotificationCenter::notified, this,
                &ZyxAperturePluginzox2::onApplicationcanHandleCommandLineArgumentsNotification);
        _notifications->observe(QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"));
    }
    if (!launchApp())
        _editManager->cancelEditSession();
}

void ZyxAperturePluginzox2::awakeFromNib()
{
    if (_singleUILabel && !_singleUILabel->text().isEmpty())
        _singleUILabel->setText(tr("The picture is open in %1. When you have finished, save it or cancel in %2 to "
                                   "return to the photo library.",
                                   "singleLabel")
                                    .arg(QLatin1String(kAppName), QLatin1String(kAppName)));
    _editWindow->setWindowTitle(QLatin1String(kAppName));
    if (_progressIndicator) {
        // One step more than the versions, and the bar starts at 1 to show some progress at once.
        // With three versions the range is 0 to 4: it stands at 2 after the first picture and is
        // full after the third.
        _progressIndicator->setRange(0, versionCount() + 1);
        _progressIndicator->setValue(1);
        updateTopLabel();
        _startTime = QDateTime::currentSecsSinceEpoch();
        _timer = new QTimer(this);
        _timer->setInterval(1000);
        connect(_timer, &QTimer::timeout, this, &ZyxAperturePluginzox2::timerAction);
        _timer->start();
        // Called once by hand, or the label and the title would lack the time until the first
        // second has passed.
        timerAction();
    }
}

void ZyxAperturePluginzox2::timerAction()
{
    const QString text = elapsedTimeText(QDateTime::currentSecsSinceEpoch() - _startTime);
    if (_bottomLabel)
        _bottomLabel->setText(text);
    if (_editWindow)
        _editWindow->setWindowTitle(tr("%1 - Batch Processing").arg(text));
}

void ZyxAperturePluginzox2::updateTopLabel()
{
    if (!_topLabel)
        return;
    if (_selectPresetMode)
        _topLabel->setText(tr("Selecting preset…"));
    else
        _topLabel->setText(tr("Processing image %1 of %2…").arg(_currentVersionIndex + 1).arg(versionCount()));
}

QStringList ZyxAperturePluginzox2::createLaunchArguments(bool* ok)
{
    *ok = true;
    QStringList arguments{QStringLiteral("--plugin-name"), QStringLiteral("aperture"), QStringLiteral("--exit-code-file"),
                          _exitCodeFilePath};
    if (_exitCodeFilePath.isEmpty())
        qInfo() << "Empty exit code file path passed to the Standalone";
    if (versionCount() > 1) {
        arguments << QStringLiteral("--batch-mode=true") << QStringLiteral("--session") << _sessionID;
        // The preset run names no picture, so it needs no editable file from the host and leaves
        // the version index alone.
        if (_selectPresetMode) {
            arguments << QStringLiteral("--select-preset=true");
            return arguments;
        }
    }
    // Asked for the current version only, just before its run. An empty answer at either step
    // leaves the path empty, which is reported through ok.
    const QList<QVariantMap> editable =
        _editManager->editableVersionsOfVersions({_selectedVersions.value(_currentVersionIndex)}, true);
    const QString editableId = editable.isEmpty() ? QString() : editable.first().value(QStringLiteral(kExportKeyUniqueID)).toString();
    const QString path = editableId.isEmpty() ? QString() : _editManager->pathOfEditableFileForVersion(editableId);
    qInfo() << "Editable version file path:" << path;
    if (path.isEmpty()) {
        *ok = false;
        return {};
    }
    arguments << QStringLiteral("--process-image") << path;
    return arguments;
}

bool ZyxAperturePluginzox2::launchApp()
{
    bool ok = false;
    // Kept in a member because the same list goes on the command line now and may be asked for
    // over the bus later.
    _launchArguments = createLaunchArguments(&ok);
    // Known on the bus before the program starts: a program that finds no host does not wait for one.
    setLaunchArgumentsPending(ok);
    qInfo() << "new task is staring";
    // A code left by an earlier run that ended without writing its own would be read as this run's.
    QFile::remove(_exitCodeFilePath);
    QString error;
    // Without an editable file there is nothing to edit: the program would start without arguments.
    _launchedAppPid = Workspace::shared()->launchApplication(applicationPath(), _launchArguments, &error);
    // Without a process id appTerminated() ignores every ending, so the wait for a request has to
    // be closed here.
    if (!_launchedAppPid) {
        setLaunchArgumentsPending(false);
        alert(QString(), tr("Error launching application: %1").arg(error));
    }
    return _launchedAppPid != 0;
}

void ZyxAperturePluginzox2::setLaunchArgumentsPending(bool pending)
{
    // Failing to hold the name is only logged: the launch goes on, as the program has the same
    // arguments on its command line.
    _launchArgumentsPending = pending;
    if (!pending)
        _argumentsHostName.release();
    else if (!_argumentsHostName.hold())
        qInfo() << "No session bus: the arguments cannot be forwarded";
}

void ZyxAperturePluginzox2::appLaunched(qint64 pid)
{
    if (_launchedAppPid && pid == _launchedAppPid)
        Workspace::shared()->activate(pid);
}

void ZyxAperturePluginzox2::onApplicationcanHandleCommandLineArgumentsNotification(const QString& name,
                                                                                   const QString& object)
{
    if (name != QLatin1String("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"))
        return;
    // The object names the arguments file: a plain name, never a path of someone else's choosing.
    if (object.isEmpty() || object.contains(QLatin1Char('/')) || object == QLatin1String("..") || object == QLatin1String("."))
        return;
    _cmdArgsFileName = privateTemporaryFolder() + object;
    // A repeated request, or one that comes after the run has ended, gets no answer.
    if (!_launchArgumentsPending)
        return;
    QString text;
    // One argument to a line, each line ended: "--plugin-name", then "aperture", and so on.
    for (const QString& argument : qAsConst(_launchArguments))
        text += argument + QLatin1Char('\n');
    _launchArguments.clear();
    const QByteArray bytes = text.toUtf8();
    std::string error;
    int systemError = 0;
    // The file is written before the notification that names it, so the program is never sent to a
    // file that failed to be written.
    if (Zyx::WriteWholeFile(QFile::encodeName(_cmdArgsFileName).toStdString(), bytes.constData(), size_t(bytes.size()),
                            &error, &systemError))
        DistributedNotificationCenter::post(QStringLiteral("CMD_LINE_ARGSzox2"), _cmdArgsFileName);
    else
        qWarning() << "The arguments for the program could not be written to" << _cmdArgsFileName << ":"
                   << QString::fromStdString(error);
    // The name goes after the answer, which the bus delivers first: one answer per launch.
    setLaunchArgumentsPending(false);
}

void ZyxAperturePluginzox2::appTerminated(qint64 pid)
{
    if (!_launchedAppPid || pid != _launchedAppPid)
        return;
    // Tells a real 0 from the 0 that toInt() gives for a missing, empty or garbled file; without
    // it a crashed run would pass for a saved edit.
    bool read = false;
    int code = 0;
    {
        QFile file(_exitCodeFilePath);
        if (file.open(QIODevice::ReadOnly))
            code = QString::fromLatin1(file.readAll()).trimmed().toInt(&read);
        if (!read)
            qInfo() << "Error reading exit code from file:" << _exitCodeFilePath;
    }
    QFile::remove(_exitCodeFilePath);
    // Cleared before any message or new launch, so that a repeated report of this ending is
    // ignored.
    _launchedAppPid = 0;
    // A program that ended without asking asks no more.
    setLaunchArgumentsPending(false);

    const int n = versionCount();
    // A single picture has no counts or closing message: 0 keeps the edit and anything else
    // cancels it.
    if (n == 1) {
        if (read && code == 0)
            _editManager->endEditSession();
        else
            _editManager->cancelEditSession();
        return;
    }
    if (_timer)
        timerAction();
    // The preset run must return 1 for the batch to go on, while a picture's run may return any
    // readable number, 0 counting as done and the rest as failed. With three versions, the codes
    // 1, 0, 2, 0 give two done and one failed, and the index reaches 3.
    if (read && (!_selectPresetMode || code == 1)) {
        if (!_selectPresetMode) {
            if (code == 0)
                ++_numOKProcessedFiles;
            else
                ++_numBadlyProcessedFiles;
            ++_currentVersionIndex;
            if (_progressIndicator)
                _progressIndicator->setValue(_currentVersionIndex + 1);
        } else if (_progressIndicator) {
            _progressIndicator->setValue(1);
        }
        _selectPresetMode = false;
        // A cancel asked for during a run is honoured here, once that run has been counted. The
        // session is ended, not cancelled, so the pictures already done are kept.
        if (_forceCancel || _currentVersionIndex >= n) {
            showLastMessage();
            _editManager->endEditSession();
            return;
        }
        updateTopLabel();
        if (launchApp())
            return;
    }
    // Reached when the code could not be read, no preset was chosen or the next launch failed;
    // each of these cancels the whole session.
    showLastMessage();
    _editManager->cancelEditSession();
}

// Only raises a flag: the program now running is left to finish, and appTerminated() then starts
// no other.
void ZyxAperturePluginzox2::cancel()
{
    _forceCancel = true;
    if (_cancelButton) {
        _cancelButton->setText(tr("Canceling…"));
        _cancelButton->setEnabled(false);
    }
}

void ZyxAperturePluginzox2::showLastMessage()
{
    // The counts choose the plural form in each language. The second sentence appears only after a
    // failure, and pictures never reached because of a cancel are in neither count.
    QString text = tr("%n image(s) were successfully processed", nullptr, int(_numOKProcessedFiles));
    if (_numBadlyProcessedFiles)
        text += tr("\n%n image(s) could not be processed.", nullptr, int(_numBadlyProcessedFiles));
    alert(text, QString());
}
