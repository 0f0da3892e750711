// Hostile outside input fed to the program's own readers, in the running program with its main window:
// EXIF text shown in the distortion palette, the update server's answer, the statistics service's answer,
// a downloaded module database, a module file, an archive, a download, a picture that floods the
// decoder's log, hostile settings files, photographs whose metadata no camera writes and a progressive
// photograph whose scans repeat (each after a real photograph of the same pixel count), metadata whose cost
// a trusting reader multiplies (EXIF entries sharing bytes, XMP of many properties, each after its honest
// twin), JPEG headers whose frame only libjpeg reads (each after the same data under an honest header),
// the program's own files (the settings' lock kept by another program, a snapshot file of 1.5 GiB, a logger
// library cut short, module databases at and past their bounds, each after its honest twin), the analytics
// answer, the module database check's answer, and a save while the analytics server never answers (beside
// the same save without analytics). The services are a real HTTP server on 127.0.0.1 (on the
// GUI thread, so its own work counts against the program).
// For each case it prints the peak resident memory above the memory at the case's start, the longest time
// the GUI thread went without answering, and what the program did. The goals: under 300 MiB above the
// start, the GUI answering within 1 s or within the time a case names (250 ms for the settings files,
// the decoder's log and a server's answer); a hostile photograph costs no more than the real one of its
// pixel count.
//   taskset -c 0,1 bench_hostileInput [text]   (text: only the cases whose input description holds it)

#include "shownToolTip.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "caseMeter.h"
#include "benchAnswers.h"

#include "CProcessEngine.h"
#include "CorrectionInfoWidget.h"
#include "IProcessEngine.h"
#include "baseMainWindow.h"
#include "cafDatabaseCheck.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "cafTestData.h"
#include "checkForUpdateManager.h"
#include "downloadManager.h"
#include "metadataHeavyFiles.h"
#include "ownFileCases.h"
#include "repeatedScans.h"
#include "mixpanelStatisticSender.h"
#include "moduleDownload.h"
#include "statisticSender.h"
#include "testArchive.h"
#include "testHttpServer.h"

#include "baseDialogs/messageBox.h"
#include "correctionEngineStartStop.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/fileManagement.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>
#include <opencv2/imgcodecs.hpp>
#include <zyxsamplegen/hostileJpeg.h>
#include <zyxsamplegen/misreadMakerNotes.h>
#include <zyxsamplegen/sampleImages.h>

#include <QAction>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QByteArray kServicePath = "/CheckForUpdates/WSCheckForUpdates.asmx";
// Markup that reads a file without end wherever it is taken for rich text.
const QString kEndlessImage = QStringLiteral("<img src=\"file:///dev/zero\">");
const qint64 kTwoGiB = qint64(2) << 30;

// Runs the event loop until the condition holds or the time is up; false then.
bool waitFor(const std::function<bool()>& condition, int limitMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// The server sends the body over and over, without announcing a length, up to 2 GiB.
CTestHttpServer::Response endless(const QByteArray& body, const QByteArray& contentType = "text/xml; charset=utf-8")
{
    CTestHttpServer::Response response;
    response.contentType = contentType;
    response.body = body;
    response.repeatTo = kTwoGiB;
    response.announceLength = false;
    return response;
}

// What the server sent for the path since it had sent the given bytes.
QString sentByServer(const CTestHttpServer& server, const QByteArray& path, qint64 before = 0)
{
    return QStringLiteral("the server got to send %1 MiB")
        .arg((server.bytesSent(path) - before) / double(1 << 20), 0, 'f', 1);
}

QString downloadError(CDowloadManager::DownloadError reason)
{
    return QString::fromLatin1(QMetaEnum::fromType<CDowloadManager::DownloadError>().valueToKey(reason));
}

QString shortened(const QString& text)
{
    return text.size() <= 48 ? text : text.left(45) + QStringLiteral("...");
}

struct Case
{
    QString reader;
    QString input;
    std::function<void()> prepare; // outside the measurement: the fixture
    std::function<QString()> run;  // the program at work; what it did
    double guiGoalMs = 1000;       // the longest the GUI may go without answering
};

class CBench
{
public:
    CBench(CBaseMainWindow* window, CTestHttpServer* server, const QString& folder)
        : m_window(window)
        , m_server(server)
        , m_folder(folder)
        , m_engine(dynamic_cast<CProcessEngine*>(getProcessEngine()))
    {
        QObject::connect(m_engine, &CProcessEngine::fileOpenCompleated, [this](bool) { m_opened = true; });
    }

    std::vector<Case> cases();

private:
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    QWidget* palette() const { return m_window->findChild<QWidget*>(QStringLiteral("DistortionSettings")); }
    bool idle() const
    {
        return !m_engine->isProcessingActive() && !m_engine->hasTasksForProcessing();
    }

    // A photograph from the camera with the EXIF fields, opened through the Open command and its dialog.
    void writePhotograph(const QString& name, const zyxsamplegen::ExifFields& exif)
    {
        std::string error;
        if (!zyxsamplegen::writeJpegWithExif(QFile::encodeName(path(name)).toStdString(),
                                              cv::Mat(1000, 1500, CV_8UC3, cv::Scalar(120, 140, 160)), exif, 90, &error))
            qFatal("cannot write the photograph: %s", error.c_str());
    }
    QString open(const QString& name)
    {
        m_opened = false;
        m_answerer.setFileToOpen(path(name));
        m_window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        if (!waitFor([this] { return m_opened && idle(); }))
            return QStringLiteral("the photograph did not open");
        // The window gives its controls back half a second after the engine's last piece of work.
        settle(600);
        return QString();
    }

    QString openedOrWhy(const QString& name)
    {
        const QString failed = open(name);
        return failed.isEmpty() ? QStringLiteral("opened") : failed;
    }

    // A photograph opened as above, with the time from the Open command to the first preview and to the
    // engine's idle.
    QString timedOpen(const QString& name)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 firstPreviewMs = -1;
        const QMetaObject::Connection shown =
            QObject::connect(m_engine, &CProcessEngine::loResResultImageProcessed, [&clock, &firstPreviewMs] {
                if (firstPreviewMs < 0)
                    firstPreviewMs = clock.elapsed();
            });
        m_opened = false;
        m_answerer.setFileToOpen(path(name));
        m_window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        const bool done = waitFor([this] { return m_opened && idle(); });
        const qint64 idleMs = clock.elapsed();
        QObject::disconnect(shown);
        if (!done)
            return QStringLiteral("the photograph did not open");
        settle(600);
        return QStringLiteral("opened: first preview after %1 ms, idle after %2 ms").arg(firstPreviewMs).arg(idleMs);
    }

    // A photograph the program is to refuse, opened through the Open command: what the program said.
    QString refusedOrWhy(const QString& name)
    {
        m_opened = false;
        m_answerer.takeSaid();
        m_answerer.setFileToOpen(path(name));
        m_window->findChild<QAction*>(QStringLiteral("action_Open"))->trigger();
        waitFor([this] { return idle(); });
        const QStringList said = m_answerer.takeSaid();
        if (m_opened)
            return QStringLiteral("opened");
        return said.isEmpty() ? QStringLiteral("refused without a word") : QStringLiteral("refused: ") + said.join(QStringLiteral("; "));
    }

    // The coded data of a 64 x 48 photograph under a frame header of width x height, honest or hidden behind
    // FF 00 where only libjpeg reads it (a comment swallows the photograph's own frame header).
    void writeFrameHeader(const QString& name, unsigned width, unsigned height, bool hidden)
    {
        zyxsamplegen::FacadeOptions facade;
        facade.width = 64;
        facade.height = 48;
        std::vector<unsigned char> jpeg;
        if (!cv::imencode(".jpg", zyxsamplegen::renderFacade(facade), jpeg))
            qFatal("cannot encode the photograph");
        const std::vector<unsigned char> bytes = hidden ? zyxsamplegen::jpegHidingItsFrame(jpeg, width, height)
                                                        : zyxsamplegen::jpegWithFrameSize(jpeg, width, height);
        QFile file(path(name));
        if (bytes.empty() || !file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            qFatal("cannot write the photograph");
        std::printf("(the JPEG: %zu bytes)\n", bytes.size());
    }
    QString exifCameraName();
    QString exifLensName();
    QString moduleFile();
    QString updateCheck(const CTestHttpServer::Response& answer);
    QString statistics();
    QString database();
    QString archive();
    QString download();
    // Settings and log.
    void writeNoisyPicture(const QString& name);
    void writeSettingsFile(const std::function<void(QFile&)>& write);
    QString noisyPicture();
    QString settingsFile();
    QString analyticsAnswer();
    QString databaseCheckAnswer();
    QString saveWithAnalytics(bool consent);
    // The photograph opened, and whether the window then offers the snapshot file for recall.
    QString openedWithRecall(const QString& name);

    CBaseMainWindow* m_window;
    CTestHttpServer* m_server;
    QString m_folder;
    CProcessEngine* m_engine;
    CBenchAnswers m_answerer;
    ownFileCases::CLockHolder m_lockHolder;
    bool m_opened = false;
    QByteArray m_settingsBefore;
};

// The camera's name reaches the palette's camera label and, too wide for it, its tool tip.
QString CBench::exifCameraName()
{
    const QString failed = open(QStringLiteral("camera.jpg"));
    if (!failed.isEmpty())
        return failed;
    auto* automatic = palette()->findChild<QToolButton*>(QStringLiteral("autoDistortion"));
    QTest::mouseClick(automatic, Qt::LeftButton);
    waitFor([this] { return idle(); });
    auto* camera = palette()->findChild<QLabel*>(QStringLiteral("lbBodyInfo"));
    if (!automatic->isChecked() || camera->toolTip().isEmpty())
        return QStringLiteral("no module applied, no camera tool tip");
    const QPoint at = camera->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, camera->mapToGlobal(at));
    QApplication::sendEvent(camera, &help);
    waitFor([] { return QToolTip::isVisible(); }, 2000);
    settle(300);
    const QString shown = shownToolTip();
    QToolTip::hideText();
    return QStringLiteral("module applied; camera tool tip shows %1 characters: \"%2\"")
        .arg(shown.size())
        .arg(shortened(shown.trimmed()));
}

// The lens's name matches no module: the palette's info box says so, naming the lens.
QString CBench::exifLensName()
{
    const QString failed = open(QStringLiteral("lens.jpg"));
    if (!failed.isEmpty())
        return failed;
    auto* info = palette()->findChild<CorrectionInfoWidget*>();
    if (!info || !info->isVisible())
        return QStringLiteral("no info box");
    const QString message = info->message();
    return QStringLiteral("info box shows %1 characters as text: \"%2\"").arg(message.size()).arg(shortened(message));
}

// The module file is read for the open picture, as a module chosen in the dialog is.
QString CBench::moduleFile()
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    manager->loadArbitraryModule(QStringLiteral("C100a_000"));
    waitFor([this] { return idle(); });
    return manager->calibrationModule() ? QStringLiteral("LOADED") : QStringLiteral("refused: no module loaded");
}

// The Check for Updates command of the Help menu.
QString CBench::updateCheck(const CTestHttpServer::Response& answer)
{
    m_server->setResponse(kServicePath, answer);
    const qint64 sentBefore = m_server->bytesSent(kServicePath);
    m_answerer.takeSaid(); // what earlier cases' dialogs said
    auto* manager = m_window->findChild<CCheckForUpdateManager*>();
    bool completed = false;
    // Connected after the window's own handler: it runs once the dialog or message has been answered.
    const QMetaObject::Connection done = QObject::connect(
        manager, &CCheckForUpdateManager::checkForUpdateRequestCompleted, [&completed] { completed = true; });
    m_window->findChild<QAction*>(QStringLiteral("actionCheck_for_updates"))->trigger();
    const bool ended = waitFor([&completed] { return completed; });
    QObject::disconnect(done);
    settle(100);
    const QString said = m_answerer.takeSaid().join(QStringLiteral("; "));
    return (ended ? said : QStringLiteral("NO ANSWER")) + QStringLiteral("; ")
        + sentByServer(*m_server, kServicePath, sentBefore);
}

QString CBench::statistics()
{
    const QByteArray statisticsPath = "/Information/WSStat.asmx";
    m_server->setResponse(statisticsPath, endless(QByteArray(4096, ' ')));
    ZYX_zox2::CSettings().remove(QStringLiteral("UsageStatistic"));
    ZYX_zox2::setStatisticSent(true);
    CStatisticSender sender;
    sender.sendStatistic();
    const bool ended = waitFor([] {
        return !ZYX_zox2::getSettingsValue(QStringLiteral("UsageStatistic/lastSendDate")).toString().isEmpty();
    });
    ZYX_zox2::setStatisticSent(false);
    return (ended ? QStringLiteral("refused as a fault, the day recorded") : QStringLiteral("NO END"))
        + QStringLiteral("; ") + sentByServer(*m_server, statisticsPath);
}

QString CBench::database()
{
    ZYX_zox2::CSettings().remove(QLatin1String(g_cafLastCheckTimeKey));
    CCafDatabaseCheck check;
    QString result;
    QObject::connect(check.downloadManager(), &CDowloadManager::error, [&result](const QString&, CDowloadManager::DownloadError reason) {
        result = QStringLiteral("download refused: %1").arg(downloadError(reason));
    });
    QObject::connect(&check, &CCafDatabaseCheck::databaseDownloaded,
                     [&result] { result = QStringLiteral("KEPT as the next database"); });
    check.checkIfDue(QStringLiteral("10.0.0.9"));
    if (!waitFor([&result] { return !result.isEmpty(); }))
        result = QStringLiteral("NO END");
    const bool waiting = QFile::exists(cafTemporaryDatabaseFilePath());
    return result + (waiting ? QStringLiteral("; A FILE WAITS") : QStringLiteral("; nothing waits to replace the database"));
}

QString CBench::archive()
{
    const QString target = path(QStringLiteral("unpacked"));
    QDir().mkpath(target);
    const bool unpacked = ZYX_zox2::DecompressFiles(path(QStringLiteral("bomb.zip")), target);
    int files = 0;
    for (QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    return QStringLiteral("%1; %2 files in the target folder")
        .arg(unpacked ? QStringLiteral("UNPACKED") : QStringLiteral("refused"))
        .arg(files);
}

// A module downloaded as the module dialog downloads it.
QString CBench::download()
{
    const QString name = QStringLiteral("C200a_000");
    const QByteArray modulePath = "/Modules/C200a_000.caf";
    m_server->setResponse(modulePath, endless(cafTestModuleData(name), "application/octet-stream"));
    const QString target = moduleFilePath(name);
    CDowloadManager manager;
    QString result;
    QObject::connect(&manager, &CDowloadManager::error, [&result](const QString&, CDowloadManager::DownloadError reason) {
        result = QStringLiteral("stopped: %1").arg(downloadError(reason));
    });
    QObject::connect(&manager, &CDowloadManager::downloaded, [&result] { result = QStringLiteral("DOWNLOADED"); });
    const QString id = manager.download(cafModuleDownloadUrl(name), target,
                                        [name](const QString& file) { return isCompleteModuleFile(file, name); },
                                        Zyx::CalibrationModule::kMaxFileBytes);
    if (id.isEmpty())
        return QStringLiteral("not started");
    if (!waitFor([&result] { return !result.isEmpty(); }))
        result = QStringLiteral("NO END");
    return result + (QFile::exists(target) ? QStringLiteral("; A FILE IS IN PLACE") : QStringLiteral("; no file in place"))
        + QStringLiteral("; ") + sentByServer(*m_server, modulePath);
}

// A photograph with a restart marker after every block and no data in any interval: the decoder
// warns once per block ("premature end of data segment"), 23 000 times.
void CBench::writeNoisyPicture(const QString& name)
{
    std::string error;
    if (!zyxsamplegen::writeJpegWithExif(QFile::encodeName(path(name)).toStdString(),
                                          cv::Mat(2000, 3000, CV_8UC3, cv::Scalar(120, 140, 160)),
                                          zyxsamplegen::ExifFields(), 90, &error))
        qFatal("cannot write the photograph: %s", error.c_str());
    QFile file(path(name));
    file.open(QIODevice::ReadOnly);
    const QByteArray jpeg = file.readAll();
    file.close();
    int sos = 2;
    while (sos + 3 < jpeg.size() && !(uchar(jpeg[sos]) == 0xFF && uchar(jpeg[sos + 1]) == 0xDA))
        sos += 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3]));
    const int data = sos + 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3]));
    QByteArray noisy = jpeg.left(sos) + QByteArray("\xFF\xDD\x00\x04\x00\x01", 6) + jpeg.mid(sos, data - sos);
    for (int i = 0; i < 23000; ++i)
        noisy += char(0xFF) + QByteArray(1, char(0xD0 + i % 8));
    noisy += QByteArray("\xFF\xD9", 2);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(noisy);
}

// The program logs as it does when started: the logger library, and the engine's lines through it.
QString CBench::noisyPicture()
{
    const QString log = ZYX_zox2::logFolderPath() + QStringLiteral("/ZyxLogger.log");
    const QString marker = QStringLiteral("hostile-input bench: the line before the picture");
    ZYX_LOG('E', marker);
    const qint64 before = QFileInfo(log).size();
    const QString failed = open(QStringLiteral("noisy.jpg"));
    QFile file(log);
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    const bool kept = text.contains(marker.toUtf8());
    return QStringLiteral("%1; the log grew by %2 KiB, %3 decoder lines; the line before it %4")
        .arg(failed.isEmpty() ? QStringLiteral("opened") : failed)
        .arg((QFileInfo(log).size() - before) / 1024.0, 0, 'f', 1)
        .arg(text.count("CELog Jpeg"))
        .arg(kept ? QStringLiteral("is still in the log") : QStringLiteral("WAS ROTATED AWAY"));
}

// The bench's own settings are kept aside and come back after the case.
void CBench::writeSettingsFile(const std::function<void(QFile&)>& write)
{
    QFile file(ZYX_zox2::CSettings::dataFilePath());
    file.open(QIODevice::ReadOnly);
    m_settingsBefore = file.readAll();
    file.close();
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    write(file);
    std::printf("(the settings file: %.1f MiB)\n", file.size() / double(1 << 20));
}

// What a start does with the settings, then what the window reads as it draws.
QString CBench::settingsFile()
{
    const QString dataFile = ZYX_zox2::CSettings::dataFilePath();
    const QString copy = dataFile + QStringLiteral(".malformed");
    const bool statistics = ZYX_zox2::isStatisticSent();
    ZYX_zox2::getLogLevel();
    ZYX_zox2::isLoggerEnabled();
    ZYX_zox2::isCrashReportSent();
    ZYX_zox2::setLastLaunchMode(QStringLiteral("Standalone"));
    for (int i = 0; i < 20; ++i)
        ZYX_zox2::CSettings().value(QStringLiteral("sceneBackgroundColor"), 68);
    m_window->repaint();
    settle(200);
    const QString outcome = QStringLiteral("%1; Data.plist now %2 KiB")
                                .arg(QFile::exists(copy) ? QStringLiteral("refused as malformed, copy kept (%1 MiB)")
                                                               .arg(QFileInfo(copy).size() / double(1 << 20), 0, 'f', 1)
                                                         : QStringLiteral("READ, consent %1").arg(statistics))
                                .arg(QFileInfo(dataFile).size() / 1024.0, 0, 'f', 1);
    QFile::remove(copy);
    QFile file(dataFile);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(m_settingsBefore);
    return outcome;
}

// An analytics event, as the program sends it, answered without end.
QString CBench::analyticsAnswer()
{
    const QByteArray trackPath = "/track/";
    m_server->setResponse(trackPath, endless(QByteArray(4096, ' '), "application/json"));
    ZYX_zox2::setStatisticSent(true);
    CMixpanelStatisticSender sender(QStringLiteral("Standalone"), QStringLiteral("t"), nullptr);
    sender.send(QStringLiteral("Session Started"), {});
    const bool ended = waitFor([&sender] { return sender.eventsOnTheirWay() == 0; });
    ZYX_zox2::setStatisticSent(false);
    return (ended ? QStringLiteral("transfer ended") : QStringLiteral("NO END")) + QStringLiteral("; ")
        + sentByServer(*m_server, trackPath);
}

// The module database check's answer, without end.
QString CBench::databaseCheckAnswer()
{
    m_server->setResponse(kServicePath, endless(QByteArray(4096, ' ')));
    const qint64 sentBefore = m_server->bytesSent(kServicePath);
    ZYX_zox2::CSettings().remove(QLatin1String(g_cafLastCheckTimeKey));
    CCafDatabaseCheck check;
    bool answered = false;
    QObject::connect(&check.transport(), &CSoapHttpTransport::responseReady, [&answered] { answered = true; });
    check.checkIfDue(QStringLiteral("10.0.0.9"));
    if (!waitFor([&answered] { return answered; }))
        return QStringLiteral("NO END; ") + sentByServer(*m_server, kServicePath, sentBefore);
    const CSoapResponse& response = check.transport().getResponse();
    return (response.isFault() ? QStringLiteral("refused: ") + response.faultString() : QStringLiteral("ACCEPTED"))
        + QStringLiteral("; ") + sentByServer(*m_server, kServicePath, sentBefore);
}

// The Save command on the open photograph, its options answered with OK, with the statistics consent on
// and an analytics server that takes the request and never answers, or with the consent off. The save
// counts when the window holds no unsaved change and the photograph is a new file (the save replaces it
// by its complete copy).
QString CBench::saveWithAnalytics(bool consent)
{
    const QByteArray trackPath = "/track/";
    CTestHttpServer::Response silent;
    silent.body = QByteArray(1024, ' ');
    silent.stallAfter = 0;
    m_server->setResponse(trackPath, silent);
    const auto events = [this, trackPath] {
        int count = 0;
        for (const CTestHttpServer::Request& request : m_server->requests())
            count += request.path.startsWith(trackPath) ? 1 : 0;
        return count;
    };
    const int eventsBefore = events();
    const QByteArray file = QFile::encodeName(path(QStringLiteral("camera.jpg")));
    const auto inode = [file] {
        struct stat status = {};
        return ::stat(file.constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t inodeBefore = inode();
    ZYX_zox2::setStatisticSent(consent);
    m_answerer.takeSaid();
    QAction* save = m_window->findChild<QAction*>(QStringLiteral("action_Save"));
    QElapsedTimer clock;
    clock.start();
    save->trigger();
    const qint64 savedMs = clock.elapsed();
    const bool saved = !m_window->isPictureChanged() && inode() != inodeBefore;
    // The event goes on its own.
    if (consent)
        waitFor([&] { return events() > eventsBefore; }, 10000);
    ZYX_zox2::setStatisticSent(false);
    const QStringList said = m_answerer.takeSaid();
    return QStringLiteral("%1 in %2 ms%3; %4 analytics request(s) reached the server")
        .arg(saved ? QStringLiteral("saved") : QStringLiteral("NOT SAVED"))
        .arg(savedMs)
        .arg(said.isEmpty() ? QString() : QStringLiteral(" (") + said.join(QStringLiteral("; ")) + QLatin1Char(')'))
        .arg(events() - eventsBefore);
}

QString CBench::openedWithRecall(const QString& name)
{
    const QString opened = openedOrWhy(name);
    const bool offered = m_window->findChild<QAction*>(QStringLiteral("actionRestore_Snapshot"))->isEnabled();
    return opened + (offered ? QStringLiteral("; recall offered") : QStringLiteral("; recall not offered"));
}

std::vector<Case> CBench::cases()
{
    // The lens of the module that comes with the program: the palette names the camera.
    const QString cameraName = kEndlessImage + QStringLiteral("<b>EOS</b> ") + QString(2000, QLatin1Char('W'));
    QString lensName;
    while (lensName.size() < 30000)
        lensName += kEndlessImage + QStringLiteral(" EF 24-105mm ");
    QString notes;
    while (notes.size() < 700000)
        notes += kEndlessImage + QStringLiteral("<b>New</b> lens profiles, see https://example.org/notes?a=1&b=2\n");

    std::vector<Case> cases = {
        {QStringLiteral("EXIF text"), QStringLiteral("camera name, 2 KB with <img src=/dev/zero>"),
         [=] {
             writePhotograph(QStringLiteral("camera.jpg"),
                             zyxsamplegen::cameraOriginalExif("Canon", cameraName.toStdString(), "EF24-105mm f/4L IS USM",
                                                              50, 50));
         },
         [this] { return exifCameraName(); }},
        {QStringLiteral("EXIF text"), QStringLiteral("lens name, 30 KB of <img src=/dev/zero>"),
         [=] {
             writePhotograph(QStringLiteral("lens.jpg"),
                             zyxsamplegen::cameraOriginalExif("Canon", "EOS 5D Mark III", lensName.toStdString(), 50, 50));
         },
         [this] { return exifLensName(); }},
        {QStringLiteral("module file"), QStringLiteral("coefficient k1 = 1e300"),
         [] {
             QDir().mkpath(cafModulesFolder());
             QFile file(moduleFilePath(QStringLiteral("C100a_000")));
             if (!file.open(QIODevice::WriteOnly)
                 || file.write(cafTestModuleData(QStringLiteral("C100a_000"),
                                                 R"([ { "focal": 24, "model": "poly3", "k1": 1e300 } ])"))
                        <= 0)
                 qFatal("cannot write the module file");
         },
         [this] { return moduleFile(); }},
        {QStringLiteral("update answer"), QStringLiteral("release notes of 700 K characters of markup"), [] {},
         [=] {
             CTestHttpServer::Response answer;
             answer.contentType = "text/xml; charset=utf-8";
             answer.body = CTestHttpServer::findUpdateWithNotesAnswer("NoError", QStringLiteral("9.0"),
                                                                       QStringLiteral("https://example.org/z"), notes);
             return updateCheck(answer);
         }},
        {QStringLiteral("update answer"), QStringLiteral("2 GiB streamed without a length"), [] {},
         [this] { return updateCheck(endless(QByteArray(4096, ' '))); }},
        {QStringLiteral("statistics answer"), QStringLiteral("2 GiB streamed without a length"), [] {},
         [this] { return statistics(); }},
        {QStringLiteral("downloaded database"), QStringLiteral("Metadata an endless recursive view"),
         [this] {
             const QString file = path(QStringLiteral("served.db"));
             if (!writeCafTestDatabase(file, QStringLiteral("10.0.0.10"), {{"C100a_001", "Zyx", "Test Camera", "Lens"}})
                 || !makeCafTestDatabaseEndless(file, QStringLiteral("10.0.0.10")))
                 qFatal("cannot write the database");
             QFile served(file);
             served.open(QIODevice::ReadOnly);
             CTestHttpServer::Response database;
             database.body = served.readAll();
             m_server->setResponse("/db/CAFList100.db", database);
             CTestHttpServer::Response answer;
             answer.contentType = "text/xml; charset=utf-8";
             answer.body = CTestHttpServer::findUpdateAnswer("NoError", QStringLiteral("10.0.0.10"),
                                                              m_server->url(QStringLiteral("/db/CAFList100.db")).toString());
             m_server->setResponse(kServicePath, answer);
         },
         [this] { return database(); }},
        {QStringLiteral("archive"), QStringLiteral("1 GiB of zeros packed small"),
         [this] {
             if (!writeArchive(path(QStringLiteral("bomb.zip")),
                               {{QStringLiteral("zeros.bin"), QByteArray(1 << 20, '\0'), false, qint64(1) << 30}}))
                 qFatal("cannot write the archive");
             std::printf("(the archive: %lld KiB)\n", QFileInfo(path(QStringLiteral("bomb.zip"))).size() / 1024);
         },
         [this] { return archive(); }},
        {QStringLiteral("module download"), QStringLiteral("2 GiB streamed without a length"), [] {},
         [this] { return download(); }},
        // Settings and log: the goals are a GUI wait under 250 ms and under 300 MiB above the start.
        {QStringLiteral("JPEG decoder log"), QStringLiteral("6 MP picture, 23 000 empty restart intervals"),
         [this] {
             const QString name = QStringLiteral("ZyxLogger");
             ZYX_zox2::initLoggerForUtilsDll(ZYX_zox2::initLogger(nullptr, name), name);
             installEngineLogger();
             writeNoisyPicture(QStringLiteral("noisy.jpg"));
         },
         [this] { return noisyPicture(); }, 250},
        {QStringLiteral("settings file"), QStringLiteral("one string of 200 MB"),
         [this] {
             writeSettingsFile([](QFile& file) {
                 file.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>big</key><string>");
                 const QByteArray block(1 << 20, 'x');
                 for (int i = 0; i < 200; ++i)
                     file.write(block);
                 file.write("</string></dict></plist>");
             });
         },
         [this] { return settingsFile(); }, 250},
        {QStringLiteral("settings file"), QStringLiteral("a million keys"),
         [this] {
             writeSettingsFile([](QFile& file) {
                 file.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>");
                 for (int i = 0; i < 1000000; ++i)
                     file.write(QStringLiteral("<key>k%1</key><string>v</string>\n").arg(i).toLatin1());
                 file.write("</dict></plist>");
             });
         },
         [this] { return settingsFile(); }, 250},
        {QStringLiteral("settings file"), QStringLiteral("7 500 keys, just under the 256 KiB read"),
         [this] {
             writeSettingsFile([this](QFile& file) {
                 file.write(m_settingsBefore.left(m_settingsBefore.lastIndexOf("</dict>")));
                 for (int i = 0; file.size() < (256 << 10) - 64; ++i)
                     file.write(QStringLiteral("<key>k%1</key><string>v</string>").arg(i).toLatin1());
                 file.write("</dict></plist>");
             });
         },
         [this] { return settingsFile(); }, 250},
        // Metadata-heavy photographs opened through the Open command, each after a real photograph of the
        // same pixel count.
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, real (reference)"),
         [this] { hostileFiles::writePhotograph(path(QStringLiteral("plain.jpg"))); },
         [this] { return openedOrWhy(QStringLiteral("plain.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, 255 ICC chunks (16.6 MB)"),
         [this] { hostileFiles::writeWithIccChunks(path(QStringLiteral("icc.jpg"))); },
         [this] { return openedOrWhy(QStringLiteral("icc.jpg")); }},
        // Colour profiles whose conversion costs a trusting colour engine minutes a tile, after the honest
        // sRGB profile: the time to the first preview and to the engine's idle are printed.
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, lcms2's sRGB profile (reference)"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-0.jpg")), 0u, false); },
         [this] { return timedOpen(QStringLiteral("profile-0.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, a profile of 1,000 elements"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-1000.jpg")), 1000u, false); },
         [this] { return timedOpen(QStringLiteral("profile-1000.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, a profile of 10,000 elements"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-10000.jpg")), 10000u, false); },
         [this] { return timedOpen(QStringLiteral("profile-10000.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, a profile of 100,000 elements"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-100000.jpg")), 100000u, false); },
         [this] { return timedOpen(QStringLiteral("profile-100000.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 TIFF, lcms2's sRGB profile (reference)"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-0.tif")), 0u, true); },
         [this] { return timedOpen(QStringLiteral("profile-0.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 TIFF, a profile of 1,000 elements"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-1000.tif")), 1000u, true); },
         [this] { return timedOpen(QStringLiteral("profile-1000.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 TIFF, a profile of 10,000 elements"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-10000.tif")), 10000u, true); },
         [this] { return timedOpen(QStringLiteral("profile-10000.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 TIFF, a profile of 100,000 elements"),
         [this] { hostileFiles::writeWithColourProfile(path(QStringLiteral("profile-100000.tif")), 100000u, true); },
         [this] { return timedOpen(QStringLiteral("profile-100000.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, 50 MB of comments"),
         [this] { hostileFiles::writeWithComments(path(QStringLiteral("comments.jpg"))); },
         [this] { return openedOrWhy(QStringLiteral("comments.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, 50 MB of extended XMP"),
         [this] { hostileFiles::writeWithExtendedXmp(path(QStringLiteral("xmp.jpg"))); },
         [this] { return openedOrWhy(QStringLiteral("xmp.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("14000 x 14000 TIFF, real (reference)"),
         [this] { hostileFiles::writeLargePhotograph(path(QStringLiteral("large.tif"))); },
         [this] { return openedOrWhy(QStringLiteral("large.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("14000 x 14000 TIFF, deflate zeros"),
         [this] { hostileFiles::writeDeflateZeros(path(QStringLiteral("zeros.tif"))); },
         [this] {
             std::printf("(the TIFF: %lld KiB)\n", QFileInfo(path(QStringLiteral("zeros.tif"))).size() / 1024);
             return openedOrWhy(QStringLiteral("zeros.tif"));
         }},
        {QStringLiteral("photograph"), QStringLiteral("3000 x 2000 progressive JPEG, real (reference)"),
         [this] { hostileFiles::writeProgressivePhotograph(path(QStringLiteral("progressive.jpg")), 3000, 2000); },
         [this] { return openedOrWhy(QStringLiteral("progressive.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("3000 x 2000 progressive JPEG, 28 000 empty scans more"),
         [this] { hostileFiles::writeWithRepeatedScans(path(QStringLiteral("scans.jpg")), 3000, 2000, 28000); },
         [this] {
             std::printf("(the JPEG: %lld KiB)\n", QFileInfo(path(QStringLiteral("scans.jpg"))).size() / 1024);
             return openedOrWhy(QStringLiteral("scans.jpg"));
         }},
        // Metadata that costs a reader trusting it far more than its own bytes, each after its honest twin.
        {QStringLiteral("photograph"), QStringLiteral("1000 x 1000 TIFF, 3 MB, EXIF of its own (reference)"),
         [this] { hostileFiles::writeTiffWithMetadata(path(QStringLiteral("exif-twin.tif")), 0); },
         [this] { return openedOrWhy(QStringLiteral("exif-twin.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1000 x 1000 TIFF, 3 MB, 200 EXIF entries on its strip"),
         [this] { hostileFiles::writeTiffWithMetadata(path(QStringLiteral("exif-shared.tif")), 200); },
         [this] { return openedOrWhy(QStringLiteral("exif-shared.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1000 x 1000 TIFF, Olympus maker note: 2 x 200 entries on 1 MiB of it"),
         [this] { hostileFiles::writeTiffWithMakerNote(path(QStringLiteral("maker-olympus.tif")), 200, 0); },
         [this] { return openedOrWhy(QStringLiteral("maker-olympus.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1000 x 1000 TIFF, Canon camera settings one array of 2 MB"),
         [this] { hostileFiles::writeTiffWithMakerNote(path(QStringLiteral("maker-canon.tif")), 0, 2000000); },
         [this] { return openedOrWhy(QStringLiteral("maker-canon.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1000 x 1000 TIFF, the same array as DNG private data"),
         [this] { hostileFiles::writeTiffWithMakerNote(path(QStringLiteral("maker-dng.tif")), 0, 2000000, true); },
         [this] { return openedOrWhy(QStringLiteral("maker-dng.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1000 x 1000 TIFF, own XMP of 30 000 properties"),
         [this] { hostileFiles::writeTiffWithMetadata(path(QStringLiteral("xmp-own.tif")), 0, 30000); },
         [this] { return openedOrWhy(QStringLiteral("xmp-own.tif")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, EXIF segment of its own (reference)"),
         [this] { hostileFiles::writeWithSharedExifEntries(path(QStringLiteral("exif-twin.jpg")), 0); },
         [this] { return openedOrWhy(QStringLiteral("exif-twin.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("1500 x 1000 JPEG, 200 EXIF entries on 60 KB of its segment"),
         [this] { hostileFiles::writeWithSharedExifEntries(path(QStringLiteral("exif-shared.jpg")), 200); },
         [this] { return openedOrWhy(QStringLiteral("exif-shared.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("MRW named .jpg, 1000 x 1000 TIFF block, EXIF of its own (reference)"),
         [this] { hostileFiles::writeRawContainer(path(QStringLiteral("raw-mrw-twin.jpg")), QStringLiteral("MRW"), false); },
         [this] { return refusedOrWhy(QStringLiteral("raw-mrw-twin.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("MRW named .jpg, the same, 200 EXIF entries on the TIFF block's strip"),
         [this] { hostileFiles::writeRawContainer(path(QStringLiteral("raw-mrw-hostile.jpg")), QStringLiteral("MRW"), true); },
         [this] { return refusedOrWhy(QStringLiteral("raw-mrw-hostile.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("RAF named .jpg, the photograph's JPEG, EXIF segment of its own (reference)"),
         [this] { hostileFiles::writeRawContainer(path(QStringLiteral("raw-raf-twin.jpg")), QStringLiteral("RAF"), false); },
         [this] { return refusedOrWhy(QStringLiteral("raw-raf-twin.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("RAF named .jpg, the same, 200 EXIF entries on 60 KB of the JPEG's segment"),
         [this] { hostileFiles::writeRawContainer(path(QStringLiteral("raw-raf-hostile.jpg")), QStringLiteral("RAF"), true); },
         [this] { return refusedOrWhy(QStringLiteral("raw-raf-hostile.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("CRW named .jpg, a camera-settings record (reference)"),
         [this] { hostileFiles::writeRawContainer(path(QStringLiteral("raw-crw-twin.jpg")), QStringLiteral("CRW"), false); },
         [this] { return refusedOrWhy(QStringLiteral("raw-crw-twin.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("CRW named .jpg, 64 camera-settings records on the same 60,000 bytes"),
         [this] { hostileFiles::writeRawContainer(path(QStringLiteral("raw-crw-hostile.jpg")), QStringLiteral("CRW"), true); },
         [this] { return refusedOrWhy(QStringLiteral("raw-crw-hostile.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("13 KB JPEG, side file of 30 properties (reference)"),
         [this] {
             hostileFiles::writeSmallJpeg(path(QStringLiteral("side-twin.jpg")));
             hostileFiles::writeSideFile(path(QStringLiteral("side-twin.xmp")), 30);
         },
         [this] { return openedOrWhy(QStringLiteral("side-twin.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("13 KB JPEG, side file of 30 000 properties"),
         [this] {
             hostileFiles::writeSmallJpeg(path(QStringLiteral("side-many.jpg")));
             hostileFiles::writeSideFile(path(QStringLiteral("side-many.xmp")), 30000);
         },
         [this] { return openedOrWhy(QStringLiteral("side-many.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("13 KB JPEG, side file of 400 000 items"),
         [this] {
             hostileFiles::writeSmallJpeg(path(QStringLiteral("side-items.jpg")));
             hostileFiles::writeSideFile(path(QStringLiteral("side-items.xmp")), 0, 400000);
         },
         [this] {
             std::printf("(the side file: %lld KiB)\n", QFileInfo(path(QStringLiteral("side-items.xmp"))).size() / 1024);
             return openedOrWhy(QStringLiteral("side-items.jpg"));
         }},
        // JPEG headers whose frame libjpeg reads behind FF 00, each after the same data under an honest header.
        {QStringLiteral("photograph"), QStringLiteral("8000 x 8000 JPEG header, honest, 64 x 48 data (reference)"),
         [this] { writeFrameHeader(QStringLiteral("honest-8000.jpg"), 8000, 8000, false); },
         [this] { return refusedOrWhy(QStringLiteral("honest-8000.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("8000 x 8000 JPEG header behind FF 00, the same data"),
         [this] { writeFrameHeader(QStringLiteral("hidden-8000.jpg"), 8000, 8000, true); },
         [this] { return refusedOrWhy(QStringLiteral("hidden-8000.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("20000 x 15000 JPEG header, honest, 64 x 48 data (reference)"),
         [this] { writeFrameHeader(QStringLiteral("honest-20000.jpg"), 20000, 15000, false); },
         [this] { return refusedOrWhy(QStringLiteral("honest-20000.jpg")); }},
        {QStringLiteral("photograph"), QStringLiteral("20000 x 15000 JPEG header behind FF 00, the same data"),
         [this] { writeFrameHeader(QStringLiteral("hidden-20000.jpg"), 20000, 15000, true); },
         [this] { return refusedOrWhy(QStringLiteral("hidden-20000.jpg")); }},
        // The program's own files, each beside its honest twin.
        {QStringLiteral("settings lock"), QStringLiteral("free (reference)"), [] {},
         [] { return ownFileCases::settingsWrite(); }, 250},
        // The write waits for the lock two seconds at most, once a run.
        {QStringLiteral("settings lock"), QStringLiteral("kept by another program"),
         [this] {
             if (!m_lockHolder.take(ZYX_zox2::CSettings::dataFilePath() + QStringLiteral(".lock")))
                 qFatal("no program took the settings' lock");
         },
         [this] {
             const QString first = ownFileCases::settingsWrite();
             const QString second = ownFileCases::settingsWrite();
             m_lockHolder.release();
             return QStringLiteral("%1; again: %2; the lock let go: %3").arg(first, second, ownFileCases::settingsWrite());
         },
         2500},
        {QStringLiteral("snapshot file"), QStringLiteral("a snapshot taken of a photograph (reference)"),
         [this] {
             hostileFiles::writePhotograph(path(QStringLiteral("plain.jpg")));
             open(QStringLiteral("plain.jpg"));
             m_window->findChild<QAction*>(QStringLiteral("actionTake_Snapshot"))->trigger();
             std::printf("(the snapshot file: %lld bytes)\n", QFileInfo(ZYX_zox2::recallFilePath()).size());
         },
         [this] { return openedWithRecall(QStringLiteral("plain.jpg")); }},
        {QStringLiteral("snapshot file"), QStringLiteral("1.5 GiB, sparse, its count naming every byte"),
         [this] {
             // Run alone (a filter leaves out the case that writes it), the case writes its photograph.
             if (!QFile::exists(path(QStringLiteral("plain.jpg"))))
                 hostileFiles::writePhotograph(path(QStringLiteral("plain.jpg")));
             ownFileCases::writeSnapshotFile(ZYX_zox2::recallFilePath(), qint64(1536) << 20);
         },
         [this] { return openedWithRecall(QStringLiteral("plain.jpg")); }},
        {QStringLiteral("logger library"), QStringLiteral("whole, in the data folder of a start (reference)"), [] {},
         [] { return ownFileCases::startWithLoggerLibrary(-1); }},
        {QStringLiteral("logger library"), QStringLiteral("its first 100,000 bytes, in the data folder of a start"), [] {},
         [] { return ownFileCases::startWithLoggerLibrary(100000); }},
        {QStringLiteral("module database"), QStringLiteral("the program's own, 0.2 MB (reference)"), [] {},
         [] { return ownFileCases::loadModuleDatabase(); }},
        {QStringLiteral("module database"), QStringLiteral("8 MiB of real records, at the bound"),
         [] { ownFileCases::plantModuleDatabase((qint64(8) << 20) - (256 << 10), false); },
         [] { return ownFileCases::loadModuleDatabase(); }},
        {QStringLiteral("module database"), QStringLiteral("229 MB: 8 MiB of real records, the rest empty"),
         [] { ownFileCases::plantModuleDatabase((qint64(8) << 20) - (256 << 10), false, 229000000); },
         [] { return ownFileCases::loadModuleDatabase(); }},
        {QStringLiteral("module database"), QStringLiteral("8 MiB of tiny records"),
         [] { ownFileCases::plantModuleDatabase((qint64(8) << 20) - (256 << 10), true); },
         [] {
             const QString read = ownFileCases::loadModuleDatabase();
             ownFileCases::restoreModuleDatabase();
             return read;
         }},
        {QStringLiteral("analytics answer"), QStringLiteral("2 GiB streamed without a length"),
         [this] {
             ZYX_zox2::setSettingsValue(QStringLiteral("Analytics/BaseAddress"), m_server->url(QString()).toString());
         },
         [this] { return analyticsAnswer(); }, 250},
        {QStringLiteral("database check answer"), QStringLiteral("2 GiB streamed without a length"), [] {},
         [this] { return databaseCheckAnswer(); }, 250},
        {QStringLiteral("save, no analytics"), QStringLiteral("the open photograph saved, statistics consent off"),
         [this] {
             ZYX_zox2::setSettingsValue(QStringLiteral("Analytics/BaseAddress"), m_server->url(QString()).toString());
             // Run alone (a filter leaves out the case that writes it), the case writes its photograph.
             if (!QFile::exists(path(QStringLiteral("camera.jpg"))))
                 writePhotograph(QStringLiteral("camera.jpg"), zyxsamplegen::ExifFields());
             open(QStringLiteral("camera.jpg"));
             m_window->setPictureChanged(true);
         },
         [this] { return saveWithAnalytics(false); }, 250},
        {QStringLiteral("save, analytics"), QStringLiteral("the same save, an analytics server that never answers"),
         [this] { m_window->setPictureChanged(true); }, [this] { return saveWithAnalytics(true); }, 250},
    };
    // Maker notes the metadata library reads otherwise than their header or the file's byte order suggests,
    // and arrays it splits one entry per byte: each 64 x 64 TIFF of about 1 MiB after its twin of small
    // values; then metadata too large for a JPEG's segments saved as JPEG by the framework, after a twin
    // that fits. After the TIFF's own XMP of many properties.
    std::vector<Case> metadata;
    const std::vector<zyxsamplegen::MisreadMakerNoteCase> misread = zyxsamplegen::misreadMakerNotes();
    for (const zyxsamplegen::MisreadMakerNoteCase& note : misread) {
        for (const bool hostile : {false, true}) {
            const QString name = QStringLiteral("misread-%1-%2.tif").arg(int(note.kind)).arg(hostile);
            const int kind = int(note.kind);
            metadata.push_back({QStringLiteral("photograph"),
                                QStringLiteral("64 x 64 TIFF, %1%2").arg(QString::fromLatin1(note.name),
                                                                          hostile ? QString() : QStringLiteral(", small twin (reference)")),
                                [=] { hostileFiles::writeMisreadMakerNote(path(name), kind, hostile); },
                                [=] {
                                    std::printf("(the TIFF: %lld KiB)\n", QFileInfo(path(name)).size() / 1024);
                                    return openedOrWhy(name);
                                }});
        }
    }
    // The first and an array again at 4 MiB.
    for (const zyxsamplegen::MisreadMakerNote kind :
         {zyxsamplegen::MisreadMakerNote::CasioType2InLittleEndianFile, zyxsamplegen::MisreadMakerNote::SonyArray2010}) {
        const QString name = QStringLiteral("misread-4-%1.tif").arg(int(kind));
        const auto found = std::find_if(misread.begin(), misread.end(),
                                        [&](const zyxsamplegen::MisreadMakerNoteCase& c) { return c.kind == kind; });
        metadata.push_back({QStringLiteral("photograph"), QStringLiteral("64 x 64 TIFF of 4 MiB, %1").arg(QString::fromLatin1(found->name)),
                            [=] { hostileFiles::writeMisreadMakerNote(path(name), int(kind), true, 4u << 20); },
                            [=] {
                                std::printf("(the TIFF: %lld KiB)\n", QFileInfo(path(name)).size() / 1024);
                                return openedOrWhy(name);
                            }});
    }
    const auto save = [this](const QString& reader, const QString& input, std::function<void()> write,
                             const QString& from) {
        return Case{reader, input, std::move(write), [=] { return hostileFiles::savedAsJpeg(path(from), path(from + QStringLiteral(".jpg"))); }};
    };
    metadata.push_back(save(QStringLiteral("save as JPEG"), QStringLiteral("1000 x 1000 TIFF, own XMP of 60 properties of 1,000 characters (reference)"),
                            [this] { hostileFiles::writeTiffWithLongXmp(path(QStringLiteral("xmp-60.tif")), 60, 1000); },
                            QStringLiteral("xmp-60.tif")));
    metadata.push_back(save(QStringLiteral("save as JPEG"), QStringLiteral("1000 x 1000 TIFF, own XMP of 2,000 properties of 1,000 characters"),
                            [this] { hostileFiles::writeTiffWithLongXmp(path(QStringLiteral("xmp-2000.tif")), 2000, 1000); },
                            QStringLiteral("xmp-2000.tif")));
    metadata.push_back(save(QStringLiteral("save as JPEG"), QStringLiteral("64 x 64 TIFF, 36 KB of EXIF (reference)"),
                            [this] { hostileFiles::writeTiffWithLargeExif(path(QStringLiteral("exif-20k.tif")), 18000, 18000, 1); },
                            QStringLiteral("exif-20k.tif")));
    metadata.push_back(save(QStringLiteral("save as JPEG"), QStringLiteral("64 x 64 TIFF, 100 KB of EXIF (a maker note and four texts of 20 KB)"),
                            [this] { hostileFiles::writeTiffWithLargeExif(path(QStringLiteral("exif-100k.tif")), 20000, 20000, 4); },
                            QStringLiteral("exif-100k.tif")));
    const auto after = std::find_if(cases.begin(), cases.end(), [](const Case& c) {
        return c.input == QLatin1String("1000 x 1000 TIFF, own XMP of 30 000 properties");
    });
    cases.insert(after == cases.end() ? after : after + 1, metadata.begin(), metadata.end());
    return cases;
}

} // namespace

int main(int argc, char** argv)
{
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir home;
    qputenv("ZOX2_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application sees no arguments: it starts as the user starts it, with an empty window.
    int appArgc = 1;
    CApplication application(appArgc, argv);
    QTemporaryDir folder;

    // Every web service is the local server; no check runs by itself during the cases.
    CTestHttpServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "the local server did not start\n");
        return 1;
    }
    const QString address = server.url(QString()).toString();
    ZYX_zox2::setSettingsValue(QStringLiteral("CheckForUpdate/ServiceAddress"), address);
    CCheckForUpdateManager::setAutoCheck(false);
    ZYX_zox2::setSettingsValue(QLatin1String(g_cafLastCheckTimeKey), QDateTime::currentDateTime().toString(Qt::ISODate));
    ZYX_zox2::setSettingsValue(QLatin1String(g_cafModuleServerKey), address);
    qputenv("ZYX_ORTHIX2_STATISTIC_URL", server.hostAndPort().toUtf8());
    ZYX_zox2::setStatisticSent(false);
    // The program's messages come up as on a desktop, so that the bench reads them.
    ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);

    CZoh25ApplicationCrashWatcher crashWatcher;
    if (application.initialize(&crashWatcher) != CBaseApplication::eInitReady) {
        std::fprintf(stderr, "the application did not start\n");
        return 1;
    }
    auto* window = qobject_cast<CBaseMainWindow*>(application.mainWindow());
    if (!window || !dynamic_cast<CProcessEngine*>(getProcessEngine())) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    window->showNormal();
    window->resize(1600, 1000);
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "the window was not exposed\n");
    settle(2500); // past the start's own delayed work

    CBench bench(window, &server, folder.path());
    CCaseMeter meter;
    std::vector<Case> cases = bench.cases();
    bool withinGoals = true;
    std::printf("hostile outside input, the program's own readers in the running program (goals: < 300 MiB above "
                "the case's start, GUI answering within the case's goal)\n\n");
    for (Case& c : cases) {
        if (!c.input.contains(only))
            continue;
        c.prepare();
        settle(200);
        meter.start();
        QElapsedTimer caseClock;
        caseClock.start();
        const QString outcome = c.run();
        const qint64 caseMs = caseClock.elapsed();
        meter.stop();
        const bool ok = meter.peakAboveStartMiB() < 300 && meter.longestGapMs() < c.guiGoalMs;
        withinGoals = withinGoals && ok;
        std::printf("%-20s %s\n", qPrintable(c.reader), qPrintable(c.input));
        std::printf("    memory %7.1f MiB above %.0f MiB, GUI held at most %6.1f ms (goal %.0f ms)%s\n",
                    meter.peakAboveStartMiB(), meter.startMiB(), meter.longestGapMs(), c.guiGoalMs,
                    ok ? "" : "   OVER THE GOAL");
        std::printf("    %s (%lld ms)\n", qPrintable(outcome), caseMs);
        std::fflush(stdout);
    }
    std::printf("\npeak memory taken by the %s; all cases within the goals: %s\n", meter.method(),
                withinGoals ? "yes" : "NO");
    window->setPictureChanged(false);
    window->close();
    return 0;
}
