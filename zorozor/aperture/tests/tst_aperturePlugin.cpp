// The photo-library plug-in in a test host: single and batch edit sessions with a stand-in for
// the program, the progress window driven by real clicks, and the argument hand-over.
#include "ZyxAperturePluginzox2.h"
#include "dialogAnswerer.h"
#include "elapsedTimeText.h"
#include "writeFault.h"

#include <ZyxPhotoLibraryHost/DistributedNotificationCenter.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QLibrary>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// The host's side: selected versions with an editable file each; records how the session ends.
class TestPhotoLibrary : public ApertureAPIManager, public ApertureEditManager
{
public:
    explicit TestPhotoLibrary(const QString& folder, int versions) : m_folder(folder)
    {
        for (int i = 1; i <= versions; ++i)
            m_versions << QStringLiteral("version-%1").arg(i);
    }
    void* apiForProtocol(const QString& protocol) override
    {
        return protocol == QLatin1String("ApertureEditManager") ? static_cast<ApertureEditManager*>(this) : nullptr;
    }
    QStringList selectedVersionIds() override { return m_versions; }
    QList<QVariantMap> editableVersionsOfVersions(const QStringList& ids, bool stack) override
    {
        QList<QVariantMap> editable;
        if (stack)
            for (const QString& id : ids)
                editable << QVariantMap{{QStringLiteral(kExportKeyUniqueID), id + QStringLiteral("-edit")}};
        return editable;
    }
    QString pathOfEditableFileForVersion(const QString& id) override { return m_folder + QLatin1Char('/') + id + QStringLiteral(".tif"); }
    void endEditSession() override { ended = QStringLiteral("end"); }
    void cancelEditSession() override { ended = QStringLiteral("cancel"); }

    QString ended;

private:
    QString m_folder;
    QStringList m_versions;
};

bool hostNameOwned()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral(ZYX_ARGUMENTS_HOST_SERVICE));
}

// The host's edit session ends only when the plug-in is done: the wait is for that end itself, bounded far
// above the slowest runs here (seconds) and below the test's own time limit, so that a session that never
// ends fails the test that started it.
bool sessionEnded(const TestPhotoLibrary& host)
{
    return QTest::qWaitFor([&host] { return !host.ended.isEmpty(); }, 60000);
}

} // namespace

class tst_aperturePlugin : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_log;
    QString m_hostLog;

    QStringList runs() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Per run: whether the plug-in owned the host's name on the bus when the program started.
    QStringList hostsSeen() const
    {
        QFile file(m_hostLog);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        m_log = m_dir.filePath(QStringLiteral("runs.log"));
        QFile::remove(m_log);
        m_hostLog = m_dir.filePath(QStringLiteral("hosts.log"));
        QFile::remove(m_hostLog);
        qputenv("ZYX_ORTHIX2_PROGRAM", ZYX_FAKE_PROGRAM);
        qputenv("ZYX_FAKE_APP_LOG", m_log.toUtf8());
        qputenv("ZYX_FAKE_APP_HOST_LOG", m_hostLog.toUtf8());
        qputenv("ZYX_FAKE_APP_DELAY_MS", "0");
        qputenv("ZYX_FAKE_APP_LINGER_MS", "0");
    }

    void theLibraryGivesThePlugIn()
    {
        QLibrary library(QStringLiteral(ZYX_APERTURE_PLUGIN));
        auto factory = reinterpret_cast<ApertureEditPlugInFactory>(library.resolve(ZYX_APERTURE_PLUGIN_FACTORY));
        QVERIFY(factory);
        TestPhotoLibrary host(m_dir.path(), 1);
        ApertureEditPlugIn* plugIn = factory(&host);
        QVERIFY(plugIn);
        delete plugIn;
        struct NoEditing : ApertureAPIManager {
            void* apiForProtocol(const QString&) override { return nullptr; }
        } noEditing;
        QVERIFY(!factory(&noEditing));
    }

    void singleImage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ended");
        QTest::addColumn<QByteArray>("stale");
        QTest::newRow("saved") << "0" << "end" << QByteArray();
        QTest::newRow("left without saving") << "3" << "cancel" << QByteArray();
        QTest::newRow("refused") << "-1" << "cancel" << QByteArray();
        QTest::newRow("no exit code") << "none" << "cancel" << QByteArray();
        // An earlier run was stopped before it could read its code: this run's absence of one counts.
        QTest::newRow("no exit code, a stale one left") << "none" << "cancel" << QByteArray("0");
    }
    void singleImage()
    {
        QFETCH(QString, code);
        QFETCH(QString, ended);
        QFETCH(QByteArray, stale);
        qputenv("ZYX_FAKE_APP_CODES", code.toUtf8());
        TestPhotoLibrary host(m_dir.path(), 1);
        ZyxAperturePluginzox2 plugIn(&host);
        if (!stale.isEmpty()) {
            QFile file(plugIn.exitCodeFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stale);
        }
        plugIn.beginEditSession();
        QCOMPARE(plugIn.editWindow()->objectName(), QStringLiteral("singleUI"));
        QCOMPARE(plugIn.editWindow()->findChild<QLabel*>(QStringLiteral("singleUILabel"))->text(),
                 QStringLiteral("The picture is open in Zyx Orthix 2. When you have finished, save it or cancel in "
                                "Zyx Orthix 2 to return to the photo library."));
        QVERIFY(sessionEnded(host));
        QCOMPARE(host.ended, ended);
        QCOMPARE(runs(), QStringList{QStringLiteral("--plugin-name aperture --exit-code-file %1 --process-image %2/version-1-edit.tif")
                                         .arg(plugIn.exitCodeFilePath(), m_dir.path())});
        QVERIFY(!QFile::exists(plugIn.exitCodeFilePath()));
        // Known on the bus from before the start; the program ended without asking, so no more.
        QCOMPARE(hostsSeen(), QStringList{QStringLiteral("host")});
        QVERIFY(!hostNameOwned());
    }

    // A second edit session starts while the first one's program, saved, is ending: each host is told
    // its own outcome.
    void twoSessionsAtOnce()
    {
        qputenv("ZYX_FAKE_APP_CODES", "0,3");
        qputenv("ZYX_FAKE_APP_LINGER_MS", "1000");
        TestPhotoLibrary first(m_dir.path(), 1);
        TestPhotoLibrary second(m_dir.path(), 1);
        ZyxAperturePluginzox2 firstPlugIn(&first);
        ZyxAperturePluginzox2 secondPlugIn(&second);
        firstPlugIn.beginEditSession();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(firstPlugIn.exitCodeFilePath()), 60000);
        secondPlugIn.beginEditSession();
        QVERIFY(sessionEnded(first));
        QVERIFY(sessionEnded(second));
        QCOMPARE(first.ended + QLatin1Char(' ') + second.ended, QStringLiteral("end cancel"));
    }

    // Three versions: the preset run, then one run per image; a failed image is counted and the
    // batch goes on.
    void batchOfThree()
    {
        qputenv("ZYX_FAKE_APP_CODES", "1,0,2,0");
        CDialogAnswerer answers(CDialogAnswerer::click(QMessageBox::Ok));
        TestPhotoLibrary host(m_dir.path(), 3);
        ZyxAperturePluginzox2 plugIn(&host);
        plugIn.beginEditSession();
        auto* progress = plugIn.editWindow()->findChild<QProgressBar*>(QStringLiteral("progressIndicator"));
        QVERIFY(progress);
        QCOMPARE(progress->maximum(), 4);
        QCOMPARE(progress->value(), 1);
        QCOMPARE(plugIn.editWindow()->findChild<QLabel*>(QStringLiteral("topLabel"))->text(), QStringLiteral("Selecting preset…"));
        QSignalSpy values(progress, &QProgressBar::valueChanged);
        QVERIFY(sessionEnded(host));
        QCOMPARE(host.ended, QStringLiteral("end"));
        QList<int> seen;
        for (const auto& v : values)
            seen << v.at(0).toInt();
        QCOMPARE(seen, (QList<int>{2, 3, 4}));
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("2 image(s) were successfully processed\n1 image(s) could not be processed.")});
        const QStringList r = runs();
        QCOMPARE(r.size(), 4);
        QVERIFY(r.at(0).contains(QStringLiteral("--batch-mode=true --session {")));
        QVERIFY(r.at(0).endsWith(QStringLiteral("--select-preset=true")));
        QVERIFY(r.at(2).endsWith(QStringLiteral("--process-image %1/version-2-edit.tif").arg(m_dir.path())));
        QCOMPARE(hostsSeen(), QVector<QString>(4, QStringLiteral("host")).toList());
        QVERIFY(!hostNameOwned());
        QVERIFY(plugIn.editWindow()->findChild<QLabel*>(QStringLiteral("bottomLabel"))->text().endsWith(QStringLiteral(" elapsed")));
    }

    // Cancel during the second image: the third is not started and the session is ended.
    void batchCancelled()
    {
        qputenv("ZYX_FAKE_APP_CODES", "1,0,0,0");
        qputenv("ZYX_FAKE_APP_DELAY_MS", "400");
        CDialogAnswerer answers(CDialogAnswerer::click(QMessageBox::Ok));
        TestPhotoLibrary host(m_dir.path(), 3);
        ZyxAperturePluginzox2 plugIn(&host);
        plugIn.beginEditSession();
        plugIn.editWindow()->show();
        auto* cancel = plugIn.editWindow()->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        QTRY_COMPARE(runs().size(), 3);  // the second image is being processed
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(cancel->text(), QStringLiteral("Canceling…"));
        QVERIFY(!cancel->isEnabled());
        QVERIFY(sessionEnded(host));
        QCOMPARE(host.ended, QStringLiteral("end"));
        QCOMPARE(runs().size(), 3);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("2 image(s) were successfully processed")});
    }

    // The program refuses batches: the preset run's -1 ends the batch with the summary, cancelled.
    void presetRefused()
    {
        qputenv("ZYX_FAKE_APP_CODES", "-1");
        CDialogAnswerer answers(CDialogAnswerer::click(QMessageBox::Ok));
        TestPhotoLibrary host(m_dir.path(), 2);
        ZyxAperturePluginzox2 plugIn(&host);
        plugIn.beginEditSession();
        QVERIFY(sessionEnded(host));
        QCOMPARE(host.ended, QStringLiteral("cancel"));
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("0 image(s) were successfully processed")});
        QCOMPARE(runs().size(), 1);
    }

    void launchFailure()
    {
        qputenv("ZYX_ORTHIX2_PROGRAM", QFile::encodeName(m_dir.filePath(QStringLiteral("no-such-program"))));
        CDialogAnswerer answers(CDialogAnswerer::click(QMessageBox::Ok));
        TestPhotoLibrary host(m_dir.path(), 1);
        ZyxAperturePluginzox2 plugIn(&host);
        plugIn.beginEditSession();
        QCOMPARE(host.ended, QStringLiteral("cancel"));
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(answers.texts().first().startsWith(QStringLiteral("Error launching application: ")));
        QVERIFY(!hostNameOwned());
    }

    // A program started without arguments asks for them; each launch answers once, and only with a
    // file name of its own folder.
    void argumentHandOver()
    {
        qputenv("ZYX_FAKE_APP_CODES", "0");
        qputenv("ZYX_FAKE_APP_DELAY_MS", "1500");
        TestPhotoLibrary host(m_dir.path(), 1);
        ZyxAperturePluginzox2 plugIn(&host);
        DistributedNotificationCenter replies;
        QVERIFY(replies.observe(QStringLiteral("CMD_LINE_ARGSzox2")));
        QSignalSpy answered(&replies, &DistributedNotificationCenter::notified);
        plugIn.beginEditSession();
        QVERIFY(hostNameOwned());
        QVERIFY(DistributedNotificationCenter::post(QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"), QStringLiteral("../escape")));
        QVERIFY(DistributedNotificationCenter::post(QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"), QStringLiteral("{1234}")));
        QTRY_COMPARE(answered.size(), 1);
        // Answered: a program that announces itself now finds no host to wait for.
        QVERIFY(!hostNameOwned());
        const QString file = answered.first().at(1).toString();
        QVERIFY(file.endsWith(QStringLiteral("/{1234}")));
        QFile arguments(file);
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(arguments.readAll()),
                 QStringLiteral("--plugin-name\naperture\n--exit-code-file\n%1\n--process-image\n%2/version-1-edit.tif\n")
                     .arg(plugIn.exitCodeFilePath(), m_dir.path()));
        QVERIFY(DistributedNotificationCenter::post(QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"), QStringLiteral("{5678}")));
        QTest::qWait(200);
        QCOMPARE(answered.size(), 1);
        QVERIFY(sessionEnded(host));
        QCOMPARE(host.ended, QStringLiteral("end"));
    }

    // The arguments file named by the program that asks for its arguments, over an earlier one of that
    // name, under each of the one writer's faults: no name is handed over, the earlier file is as it was,
    // no copy is left beside it, and the failure is logged.
    void writerFailsWhole_data()
    {
        addWriteFaultRows("WriteWholeFile");
    }

    void writerFailsWhole()
    {
        QFETCH(QString, fault);
        qputenv("ZYX_FAKE_APP_CODES", "0");
        qputenv("ZYX_FAKE_APP_DELAY_MS", "1500");
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        const QString earlier = folder + QStringLiteral("/{2468}");
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("an earlier launch's arguments\n");
        }
        TestPhotoLibrary host(m_dir.path(), 1);
        ZyxAperturePluginzox2 plugIn(&host);
        DistributedNotificationCenter replies;
        QVERIFY(replies.observe(QStringLiteral("CMD_LINE_ARGSzox2")));
        QSignalSpy answered(&replies, &DistributedNotificationCenter::notified);
        plugIn.beginEditSession();
        {
            const WriteFault faulted(fault, QStringLiteral("*/{2468}"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                "^The arguments for the program could not be written to \".*/\\{2468\\}\" : \".+\"$")));
            QVERIFY(DistributedNotificationCenter::post(QStringLiteral("APP_CAN_HANDLE_CMD_LINE_ARGSzox2"),
                                                        QStringLiteral("{2468}")));
            QVERIFY(sessionEnded(host));
        }
        QCOMPARE(answered.size(), 0);
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("an earlier launch's arguments\n"));
        QCOMPARE(copiesLeftIn(folder), QStringList());
        file.remove();
    }

    void elapsedTime_data()
    {
        QTest::addColumn<QString>("language"); // empty: the source texts
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << QString() << qint64(0) << "0 seconds elapsed";
        QTest::newRow("a minute") << QString() << qint64(60) << "1 minutes elapsed";
        QTest::newRow("mixed") << QString() << qint64(3725) << "1 hours 2 minutes 5 seconds elapsed";
        QTest::newRow("long") << QString() << qint64(216000) << "60 hours elapsed";
        QTest::newRow("German") << "de" << qint64(3722) << "Verstrichene Zeit: 1 Stunde 2 Minuten 2 Sekunden";
        // Japanese writes the parts of a time without spaces between them.
        QTest::newRow("Japanese") << "ja" << qint64(3782)
                                  << QStringLiteral("\u7d4c\u904e\u6642\u9593\uff1a1\u6642\u95933\u52062\u79d2");
    }
    void elapsedTime()
    {
        QFETCH(QString, language);
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QTranslator catalogue;
        if (!language.isEmpty()) {
            QVERIFY(catalogue.load(QStringLiteral(":/aperture-test/zyx_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&catalogue);
        }
        const QString shown = elapsedTimeText(seconds);
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(shown, text);
    }
};

QTEST_MAIN(tst_aperturePlugin)
#include "tst_aperturePlugin.moc"
