// The installer pane over a made-up desktop: application entries, plug-in folders and running
// programs in a temporary folder, driven through the installer window with real clicks and keys.
#include "ZyxFindInstalledProgramsPane.h"
#include "ZyxInstallerProgramListDataSource.h"
#include "setupData.h"
#include "writeFault.h"

#include <ZyxInstaller/InstallerWindow.h>
#include <ZyxInstaller/SystemFolders.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Creates the parent folders as well, so tests can name deep paths directly. A failed QVERIFY
// marks the test as failed but returns only from this helper.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The marker text lets a comparison tell an absent file from an empty one.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// A program "installed" in a folder of its own: a copy of a small system program.
QString installProgram(const QString& folder, const QString& name)
{
    // The copy is a real executable, so a test can start it and find it running under the given
    // name. QFile::copy does not overwrite, so each path must be new within a test; init empties
    // the folder between tests.
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile::copy(QStringLiteral("/bin/sleep"), path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// Clicks the named button of the next message box that comes up and remembers its text.
void answerNextMessageBox(const QString& button, QString* informative)
{
    // Has to be called before the action that opens the box, because a modal box blocks that
    // action until it is closed. The timer fires inside the box's own event loop; while no box is
    // up it sets itself again every 20 ms. The string behind the pointer must live until then.
    QTimer::singleShot(20, [button, informative] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextMessageBox(button, informative);
            return;
        }
        // Read before the click, since the click closes the box.
        if (informative)
            *informative = box->informativeText();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    });
}

// Closes the next message box that comes up by its one button and remembers its text.
void closeNextMessageBox(QString* text)
{
    // Polls in the same way as answerNextMessageBox, but keeps the main text and presses the first
    // button whatever its label, which suits a box with a single button.
    QTimer::singleShot(20, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            closeNextMessageBox(text);
            return;
        }
        *text = box->text();
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    });
}

} // namespace

// Each test builds its own desktop below m_root, opens a new pane in an installer window, and then
// checks the rows or the files left in the setup folder. Entries and folders have to be in place
// before the pane is entered, since entering it again does not repeat the detection.
class tst_installerPane : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // The user's data folder, the system's data folder, the runtime folder that receives the setup
    // data, and the place where test programs are put; init fills in all four.
    QString m_home, m_system, m_runtime, m_programs;

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    // An empty name gives the folder itself with its closing slash, which the permission and
    // message checks rely on.
    QString setupFile(const QString& name) const { return m_runtime + QStringLiteral("/zyx-setup-data/") + name; }

    // Writes a desktop entry into the user's applications folder. The extra text holds further
    // lines such as "X-BundleVersion=5.7.1". The "%f" passes through arg untouched, because only
    // numbered markers are replaced.
    void addEntry(const QString& desktopId, const QString& name, const QString& exec, const QString& extra = {})
    {
        writeFile(m_home + QStringLiteral("/applications/") + desktopId + QStringLiteral(".desktop"),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\n%3\n")
                      .arg(name, exec, extra)
                      .toUtf8());
    }

    // Clicks the real Continue button. When the pane asks something, the whole modal dialog runs
    // inside this call, so any answer has to be arranged beforehand.
    void leaveForward(InstallerWindow& window)
    {
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("installerContinue")), Qt::LeftButton);
    }

private slots:
    // QtTest runs this before each test function and each data row, so no entry, program or setup
    // file carries over from one to the next.
    void init()
    {
        QVERIFY(m_root.isValid());
        // The temporary folder belongs to the class and lives through all tests, so it is emptied
        // and made again here.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        m_home = path(QStringLiteral("home"));
        m_system = path(QStringLiteral("system"));
        m_runtime = path(QStringLiteral("runtime"));
        m_programs = path(QStringLiteral("programs"));
        QDir().mkpath(m_runtime);
        // The desktop's base directory rules ask for a runtime folder that only its owner can use
        // (mode 0700).
        QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Points the lookups at the temporary folders before a pane exists, so that programs
        // installed on the testing machine do not show up in the results.
        qputenv("XDG_DATA_HOME", m_home.toUtf8());
        qputenv("XDG_DATA_DIRS", m_system.toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_runtime.toUtf8());
        // Whatever lies below this root counts as another volume; the hosts test puts one bundle
        // there. The closing slash keeps a sibling such as "volumes2" from sharing the prefix.
        SystemFolders::setOtherVolumeRoots({path(QStringLiteral("volumes")) + QLatin1Char('/')});
    }

    // With an empty desktop only the standalone row stays ticked, and the destination field and
    // its browse button are off.
    void nothingInstalled()
    {
        ZyxFindInstalledProgramsPane* pane = new ZyxFindInstalledProgramsPane;
        InstallerWindow window(pane);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(pane->title(), QStringLiteral("Select components to install"));
        // One standalone row, lightroom, aperture, seven photoshop releases and six phelements
        // releases make 16, the same rows and order as in the Data text below.
        QCOMPARE(pane->rows().size(), 16);
        QVERIFY(!pane->findChild<QLineEdit*>(QStringLiteral("m_pathField"))->isEnabled());
        QVERIFY(!pane->findChild<QPushButton*>(QStringLiteral("m_browsePath"))->isEnabled());

        leaveForward(window);
        QVERIFY(window.leftForward());
        QCOMPARE(readFile(setupFile(QStringLiteral("Data"))),
                 QStringLiteral("standalone c\nlightroom n\naperture n\nphotoshopcs3 n\nphotoshopcs4 n\n"
                                "photoshopcs5 n\nphotoshopcs6 n\nphotoshopcc n\nphotoshopcc2014 n\n"
                                "photoshopcc2015 n\nphelements9 n\nphelements10 n\nphelements11 n\n"
                                "phelements12 n\nphelements13 n\nphelements14 n\n"));
        // In Qt's permission values 0x0070 stands for the group and 0x0007 for others, so the
        // setup folder must grant nothing to either.
        QCOMPARE(QFileInfo(setupFile(QString())).permissions() & 0x0077, QFileDevice::Permissions());
        // Without a destination to pass on, the file is left out rather than written empty.
        QVERIFY(!QFileInfo::exists(setupFile(QStringLiteral("zyx-photoshop-dest.txt"))));
    }

    // Follows one full run: detection, a change by mouse, the rule for the Continue button, a
    // second entry, and the files written at the end.
    void hostsFoundAndChoicesWritten()
    {
        const QString lr5 = installProgram(m_programs + QStringLiteral("/lightroom5"), QStringLiteral("lightroom"));
        const QString lr6 = installProgram(m_programs + QStringLiteral("/lightroom6"), QStringLiteral("lightroom"));
        addEntry(QStringLiteral("com.adobe.Lightroom5"), QStringLiteral("Lightroom"), lr5, QStringLiteral("X-BundleVersion=5.7.1"));
        addEntry(QStringLiteral("com.adobe.Lightroom6"), QStringLiteral("Lightroom"), lr6, QStringLiteral("X-BundleVersion=6.0"));
        // Lightroom 4's program is gone: it counts as installed, with an unknown version.
        addEntry(QStringLiteral("com.adobe.Lightroom4"), QStringLiteral("Lightroom"), m_programs + QStringLiteral("/gone/lr4"));
        // One image-editor bundle on this disk, one on another volume, one of a release we do not know.
        const QString cc2015 = installProgram(m_programs + QStringLiteral("/Photoshop CC 2015/app"), QStringLiteral("photoshop"));
        // Below the volume root set in init. Its version 14.2 would otherwise fill the photoshopcc
        // row, so that row staying off shows that the volume check works.
        const QString other = installProgram(path(QStringLiteral("volumes/usb/Photoshop")), QStringLiteral("photoshop"));
        const QString cc17 = installProgram(m_programs + QStringLiteral("/Photoshop 2016"), QStringLiteral("photoshop"));
        // The path contains spaces, so Exec needs the quotes to keep it one argument.
        addEntry(QStringLiteral("ps2015"), QStringLiteral("Photoshop"), QLatin1Char('"') + cc2015 + QLatin1Char('"'),
                 QStringLiteral("X-BundleIdentifier=com.adobe.Photoshop\nX-BundleShortVersion=16.1.2"));
        addEntry(QStringLiteral("psusb"), QStringLiteral("Photoshop"), other,
                 QStringLiteral("X-BundleIdentifier=com.adobe.Photoshop\nX-BundleShortVersion=14.2"));
        // Version 17.0 matches none of the prefixes "14.", "15." and "16.", so this bundle must
        // not tick any row.
        addEntry(QStringLiteral("ps2016"), QStringLiteral("Photoshop"), cc17,
                 QStringLiteral("X-BundleIdentifier=com.adobe.Photoshop\nX-BundleShortVersion=17.0"));
        // These two hosts are recognised by their plug-in folder alone and need no desktop entry.
        QDir().mkpath(m_system + QStringLiteral("/Adobe/Plug-Ins/CS5"));
        QDir().mkpath(m_system + QStringLiteral("/Adobe/Plug-Ins/Elements 11"));

        ZyxFindInstalledProgramsPane* pane = new ZyxFindInstalledProgramsPane;
        InstallerWindow window(pane);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList found;
        for (const ZyxComponentInstallProp& row : pane->rows()) {
            // After detection a row is ticked exactly when it is enabled. The standalone row is
            // the exception: it is ticked although it cannot be changed.
            QCOMPARE(row.isChecked(), row.propID() == QLatin1String("standalone") || row.isEnabled());
            if (row.isChecked())
                found << row.propID();
        }
        QCOMPARE(found, QStringList({"standalone", "lightroom", "photoshopcs5", "photoshopcc2015", "phelements11"}));

        // Untick CS5 with a real click on its check box.
        auto* table = pane->findChild<QTableView*>(QStringLiteral("m_TableView"));
        // Row 5 is photoshopcs5, counting from standalone at 0.
        const QModelIndex cs5 = table->model()->index(5, ZyxInstallerProgramListDataSource::checkColumn);
        QStyleOptionViewItem option;
        option.initFrom(table);
        option.rect = table->visualRect(cs5);
        // Without this feature the style reserves no room for a check box and the rectangle asked
        // for below would not be where the box is drawn.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
        // Clicks go to the viewport because visualRect gives its coordinates, not those of the
        // table's frame.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(!pane->rows().at(5).isChecked());
        // The standalone row cannot be unticked.
        QVERIFY(!table->model()->setData(table->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));

        // Continue follows the destination field.
        auto* field = pane->findChild<QLineEdit*>(QStringLiteral("m_pathField"));
        auto* next = window.findChild<QPushButton*>(QStringLiteral("installerContinue"));
        QVERIFY(field->isEnabled());
        QTest::keyClicks(field, QStringLiteral("/opt/ps"));
        // Leaves "/opt/p", which still counts as a destination: any text will do, and only the
        // emptied field further down turns Continue off.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(next->isEnabled());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QVERIFY(!next->isEnabled());
        QTest::keyClicks(field, QStringLiteral("/opt/plugins"));
        QVERIFY(next->isEnabled());

        // Entering again keeps the ticks and does not look again.
        QDir().mkpath(m_system + QStringLiteral("/Adobe/Plug-Ins/CS6"));
        pane->didEnterPane(InstallerDirectionForward);
        QVERIFY(!pane->rows().at(5).isChecked());
        // Row 6 is photoshopcs6, whose folder was created just above; a second detection would
        // have enabled it.
        QVERIFY(!pane->rows().at(6).isEnabled());

        leaveForward(window);
        QVERIFY(window.leftForward());
        // Lightroom releases are listed by number, not in the order the entries were added: 4 has
        // no program and gives "4.x", then come 5.7.1 and 6.0. Photoshopcs5 was found but
        // unticked, so it reads "n".
        QCOMPARE(readFile(setupFile(QStringLiteral("Data"))),
                 QStringLiteral("standalone c\nlightroom c\nZYXLRINSTALLEDVERLIST \"4.x, 5.7.1, 6.0\"\naperture n\n"
                                "photoshopcs3 n\nphotoshopcs4 n\nphotoshopcs5 n\nphotoshopcs6 n\nphotoshopcc n\n"
                                "photoshopcc2014 n\nphotoshopcc2015 c\nphelements9 n\nphelements10 n\n"
                                "phelements11 c\nphelements12 n\nphelements13 n\nphelements14 n\n"));
        // The bundle here is the folder ".../Photoshop CC 2015/app" that holds the program, so its
        // neighbour is ".../Photoshop CC 2015/Plug-ins".
        QCOMPARE(readFile(setupFile(QStringLiteral("zyx-photoshop-cc2015-dest.txt"))),
                 m_programs + QStringLiteral("/Photoshop CC 2015/Plug-ins"));
        // The only 14.x bundle sits on the other volume, so no path is passed on for that release.
        QVERIFY(!QFileInfo::exists(setupFile(QStringLiteral("zyx-photoshop-cc-dest.txt"))));
        // The text of the destination field arrives as it was typed.
        QCOMPARE(readFile(setupFile(QStringLiteral("zyx-photoshop-dest.txt"))), QStringLiteral("/opt/plugins"));
    }

    // Running hosts are asked about only when their row is ticked; the program itself always.
    void runningProgramsAreClosedFirst()
    {
        const QString lightroom = installProgram(m_programs + QStringLiteral("/lr"), QStringLiteral("lightroom"));
        const QString zox = installProgram(m_programs + QStringLiteral("/zox"), QStringLiteral("ZyxOrthix2"));
        addEntry(QStringLiteral("com.adobe.Lightroom5"), QStringLiteral("Lightroom"), lightroom, QStringLiteral("X-BundleVersion=5.0"));
        addEntry(QStringLiteral("com.zyx-labs.zox2.standalone"), QStringLiteral("Zyx Orthix 2"), zox);
        QProcess lightroomRun, zoxRun;
        // The programs are copies of sleep, so the argument keeps each one running for 60 seconds,
        // longer than the test needs.
        lightroomRun.start(lightroom, {QStringLiteral("60")});
        zoxRun.start(zox, {QStringLiteral("60")});
        QVERIFY(lightroomRun.waitForStarted() && zoxRun.waitForStarted());

        ZyxFindInstalledProgramsPane* pane = new ZyxFindInstalledProgramsPane;
        InstallerWindow window(pane);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* table = pane->findChild<QTableView*>(QStringLiteral("m_TableView"));
        // Row 1 is lightroom. It is unticked before leaving, so its running program must neither
        // be named nor closed.
        QVERIFY(table->model()->setData(table->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));

        // Lightroom is unticked: only the program itself is named. Refusing keeps the pane.
        QString asked;
        // Arranged before the click on Continue, which does not return until the box has been
        // answered.
        answerNextMessageBox(QStringLiteral("No"), &asked);
        leaveForward(window);
        QCOMPARE(asked, QStringLiteral("You need to close Zyx Orthix 2 to continue."));
        QVERIFY(!window.leftForward());
        // Nothing may be written before the user has agreed to close the program.
        QVERIFY(!QFileInfo::exists(setupFile(QStringLiteral("Data"))));
        QCOMPARE(zoxRun.state(), QProcess::Running);

        answerNextMessageBox(QStringLiteral("Yes"), &asked);
        leaveForward(window);
        QVERIFY(window.leftForward());
        // Agreeing has to end the process itself, not just dismiss the question; up to five
        // seconds are allowed for that.
        QVERIFY(zoxRun.waitForFinished(5000));
        QCOMPARE(lightroomRun.state(), QProcess::Running);
        QVERIFY(readFile(setupFile(QStringLiteral("Data"))).startsWith(QStringLiteral("standalone c\nlightroom n\n")));
        // Still running on purpose, so the test ends it here and waits, before the process object
        // is destroyed.
        lightroomRun.kill();
        lightroomRun.waitForFinished();
    }

    // The setup data over an earlier installation's under each of the one writer's faults: the box says the
    // installation failed, the pane stays, the earlier file is as it was and no copy is left beside it.
    void writerFailsWhole_data()
    {
        // Each row added here runs writerFailsWhole once, with its "fault" column naming the
        // failure to produce.
        addWriteFaultRows("WriteWholeFile");
    }

    void writerFailsWhole()
    {
        QFETCH(QString, fault);
        // Also creates the setup folder, so the pane meets an existing file that it would have to
        // replace.
        writeFile(setupFile(QStringLiteral("Data")), "an earlier installation's choices\n");
        ZyxFindInstalledProgramsPane* pane = new ZyxFindInstalledProgramsPane;
        InstallerWindow window(pane);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString told;
        closeNextMessageBox(&told);
        {
            // The fault is aimed at the Data file and lasts only for this block, so the checks
            // below read the folder under normal conditions.
            const WriteFault faulted(fault, QStringLiteral("*/zyx-setup-data/Data"));
            leaveForward(window);
        }
        // The folder is named with its closing slash, as setupFile gives it for an empty name.
        QCOMPARE(told, QStringLiteral("Failed to install. Please delete the following directory: %1").arg(setupFile(QString())));
        QVERIFY(!window.leftForward());
        QCOMPARE(readFile(setupFile(QStringLiteral("Data"))), QStringLiteral("an earlier installation's choices\n"));
        QCOMPARE(copiesLeftIn(setupFile(QString())), QStringList());
    }

    void plugInFolderIsResolved()
    {
        // The bundle's own name and the ".." cancel each other out, and the closing slash goes as
        // well. No such folder has to exist for this.
        QCOMPARE(SetupData::plugInFolder(QStringLiteral("/Applications/Adobe Photoshop CC/Adobe Photoshop CC.app")),
                 QStringLiteral("/Applications/Adobe Photoshop CC/Plug-ins"));
    }
};

QTEST_MAIN(tst_installerPane)
#include "tst_installerPane.moc"
