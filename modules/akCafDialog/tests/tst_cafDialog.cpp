// The module selection dialog and its rows against a real download server on 127.0.0.1, driven by
// clicks: choosing, downloading with progress, cancelling, a server that dies part-way, a full disk,
// damaged data, the update of an out-of-date module, and a deleted module brought back by undo.

#include "shownLanguage.h"
#include "CProcessEngine.h"
#include "CafDialog.h"
#include "CafItem.h"
#include "CustomUndoCommands.h"
#include "windowTestDriver.h"
#include "CUndoController.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"
#include "cafTestData.h"
#include "downloadManager.h"
#include "freeSpaceOverride.h"
#include "moduleDownload.h"
#include "testHttpServer.h"

#include "CProgressBar.h"
#include "utilsDll/settings.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

using Response = CTestHttpServer::Response;

namespace {

// The name is appended without a separator, so cafModulesFolder() has to end with one.
QString modulePath(const QString& name)
{
    return cafModulesFolder() + name + ".caf";
}

// A file that cannot be opened reads as empty, so comparing the result with a non-empty body also
// proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// findChildren() follows the object tree, not the screen, so the rows are sorted from top to
// bottom and an index then means what the user sees. The positions count only once the dialog has
// been laid out. The extra row that offers no download is included and comes last.
QList<CCafItem*> rowsOf(const CCafDialog& dialog)
{
    QList<CCafItem*> rows = dialog.findChildren<CCafItem*>();
    std::sort(rows.begin(), rows.end(), [](CCafItem* a, CCafItem* b) { return a->y() < b->y(); });
    return rows;
}

// The dialog has one button for everything: it confirms the choice, and while a download runs the
// same button reads "Cancel" and stops it.
QPushButton* pushButton(const CCafDialog& dialog)
{
    return dialog.findChild<QPushButton*>("pushButton");
}

// Clicks the description of a row, as the user picks a module.
void clickRowText(CCafItem* row)
{
    QTest::mouseClick(row->findChild<QLabel*>("cafNameLabel"), Qt::LeftButton);
}


} // namespace

// Qt Test calls the private slots in the order of their declaration and wraps each test, and each
// row of its data, in init() and cleanup(). Every run therefore has its own server and starts
// without installed modules; what a test needs it sets up with installModules().
class TestCafDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsShowInstallationStates();
    void unitStaysWithItsNumber();
    void rowsSpeakTheLanguage_data();
    void rowsSpeakTheLanguage();
    void rowSelection();
    void modeFollowsInstalledModules_data();
    void modeFollowsInstalledModules();
    void installedModuleChosenWithoutDownload();
    void noneOfTheAboveRejects();
    void downloadWithProgress();
    void cancelDuringDownload_data();
    void cancelDuringDownload();
    void downloadFailures_data();
    void downloadFailures();
    void fullDiskRefusesDownload();
    void outOfDateModuleUpdated();
    void failedUpdateKeepsInstalledModule();
    void useCurrentVersion();
    void deletedModuleComesBackWithUndo();
    void scriptSlots();
    void manyRowsScroll();
    void unsafeNamesAreNotOffered();
    void moduleAddress();

private:
    // The module database and the installed module files of a test; whether they could be written.
    bool installModules(const QStringList& files, const QList<CafTestModule>& database);
    // Shows the dialog and waits until it is on screen; whether it came.
    bool showDialog(CCafDialog& dialog);

    // Lives from init() to cleanup(), so the list of requests a test examines holds only its own.
    CTestHttpServer* m_server = nullptr;
};

void TestCafDialog::initTestCase()
{
    // No database check in these tests: one ran a moment ago.
    ZYX_zox2::setSettingsValue("CafListLastCheckUpdateTime", QDateTime::currentDateTime().toString(Qt::ISODate));
}

// The server's address goes into the settings before any dialog exists, so downloads reach the
// local server and not the default one. The value stays behind after cleanup(), and the next
// init() overwrites it.
void TestCafDialog::init()
{
    m_server = new CTestHttpServer;
    QVERIFY(m_server->listen());
    ZYX_zox2::setSettingsValue(g_cafModuleServerKey, m_server->url(QString()).toString());
}

// Qt Test also calls this after a failed test, so a failure leaves no module files behind for the
// next one.
void TestCafDialog::cleanup()
{
    delete m_server;
    m_server = nullptr;
    CAFModulesManager::release();
    QDir(cafModulesFolder()).removeRecursively();
}

// The folder is emptied first and the manager initialized last, when the database and the files
// are in place. The two lists are independent: a module in the database without a file counts as
// not installed. The result is a bool because QVERIFY in a helper would only leave the helper;
// callers wrap the call in QVERIFY to stop the test itself.
bool TestCafDialog::installModules(const QStringList& files, const QList<CafTestModule>& database)
{
    CAFModulesManager::release();
    QDir(cafModulesFolder()).removeRecursively();
    ZYX_CHECK(QDir().mkpath(cafModulesFolder()));
    ZYX_CHECK(writeCafTestDatabase(cafModulesFolder() + "CAFList100.db", "10.0.0.1", database));
    for (const QString& name : files)
        ZYX_CHECK2(writeCafTestModule(modulePath(name), name), qPrintable(name));
    CAFModulesManager::initialize();
    return true;
}

bool TestCafDialog::showDialog(CCafDialog& dialog)
{
    // Shown without exec(), so the test goes on and can click and look in between. Waiting for the
    // window matters because row positions and isVisible() mean little before it is on screen.
    dialog.show();
    ZYX_CHECK(QTest::qWaitForWindowExposed(&dialog));
    return true;
}

// Modules made here differ in their names alone unless a test passes a lens name to tell their
// descriptions apart.
static CafTestModule lens(const QString& name, const QString& lensName = "Test Lens 24-70mm")
{
    return CafTestModule{name, "Zyx", "Test Camera", lensName};
}

void TestCafDialog::rowsShowInstallationStates()
{
    // Installed and current; not installed; an older version installed; installed but superseded.
    QVERIFY(installModules({"C100a_000", "C300a_000", "C400a_000"},
                           {lens("C100a_000"), lens("C200a_000"), lens("C300a_000"), lens("C300a_001"), lens("C400a_000"),
                            lens("C400a_001")}));
    // The text put in beforehand shows that the constructor itself clears the result, so a dialog
    // that is refused cannot leave an old name there.
    QString chosen = "stale";
    CCafDialog dialog({"C100a_000", "C200a_000", "C300a_001", "C400a_000"}, &chosen);
    QVERIFY(chosen.isEmpty());
    QVERIFY(showDialog(dialog));
    const QList<CCafItem*> rows = rowsOf(dialog);
    // Four candidates and the extra row that applies no module.
    QCOMPARE(rows.size(), 5);
    // C100a_000 has its file and no newer version; C200a_000 has no file; C300a_001 is offered
    // while only C300a_000 is on disk; C400a_000 is on disk but the database also lists C400a_001.
    // The last two give the same state by different ways.
    const QStringList expected{"Installed", "To be installed", "To be updated", "To be updated"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rows[i]->findChild<QLabel*>("cafStateLabel")->text(), expected[i]);
        QVERIFY(!rows[i]->findChild<CProgressBar*>()->isVisible());
    }
    QCOMPARE(dialog.cafState(0), 0);
    QCOMPARE(dialog.cafState(1), 1);
    QCOMPARE(dialog.cafState(2), 2);
    // The extra row: no state, state 1, its text.
    QVERIFY(!rows[4]->findChild<QLabel*>("cafStateLabel"));
    QCOMPARE(rows[4]->state(), 1);
    QCOMPARE(rows[4]->text(), QString("None of the above (correction won’t be applied)"));
    // The first row is checked from the start, so pressing the button at once takes the first
    // candidate. Other tests rely on this.
    QVERIFY(rows[0]->isChecked());

    // A description on one line makes a low row, one that wraps a tall row.
    QCOMPARE(CCafItem(QString(), "Use current version", true).height(), 40);
    // This text is too long for one line of the label and gives the row 60 pixels instead of 40.
    QCOMPARE(CCafItem(QString(), "Zyx Test Camera Mark II with Zyx Test Lens 24-70mm f/2.8, 24-70 mm", true).height(), 60);
    // A description from the database is shown as it stands, markup and all.
    const CCafItem marked("C500a_000", "<img src=\"file:///nonexistent/zero.png\"><b>Lens</b>", false);
    // A QLabel left to detect the format by itself would take this text for rich text, hide the
    // tags and try to load the picture.
    QCOMPARE(marked.findChild<QLabel*>("cafNameLabel")->textFormat(), Qt::PlainText);
}

void TestCafDialog::rowsSpeakTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("description");
    // U+00A0 is the no-break space between number and unit. In the German and French rows the en
    // dash is followed by U+2060, a word joiner, which forbids a line break at that place.
    const QString nb(QChar(0xa0));
    QTest::newRow("English") << "en" << "en_US" << "Zyx Test Camera with Test Lens, 4.5-12 mm";
    QTest::newRow("German") << "de" << "de_DE" << QString("Zyx Test Camera mit Test Lens, 4,5\u2013\u206012" + nb + "mm");
    QTest::newRow("French") << "fr" << "fr_FR" << QString("Zyx Test Camera avec Test Lens, 4,5\u2013\u206012" + nb + "mm");
    // Japanese keeps the decimal point and the hyphen, has no space before the unit, and sets the
    // range off with the ideographic comma U+3001.
    QTest::newRow("Japanese") << "ja" << "ja_JP" << QString::fromUtf8("Zyx Test Camera + Test Lens\u30014.5-12mm");
}

// A module's row joins body and lens with the language's word and writes the focal range by its rules.
// A range never breaks after its dash.
void TestCafDialog::rowsSpeakTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QString, description);
    // Created before the dialog and kept until the end of the test, so the row is built and read
    // in this language. A translation that failed to load has to stop the test here, or the
    // comparison would fail for a misleading reason.
    const ShownLanguage shown(language, locale);
    QVERIFY(shown.loaded());
    CafTestModule module{"C100a_000", "Zyx", "Test Camera", "Test Lens"};
    module.shortest = 4.5;
    module.longest = 12;
    QVERIFY(installModules({}, {module}));
    QString chosen;
    CCafDialog dialog({"C100a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QCOMPARE(rowsOf(dialog).first()->text(), description);
}

void TestCafDialog::unitStaysWithItsNumber()
{
    // A description whose line is full just before its unit: "mm" never starts the next line, and
    // the row still gives the description as the database holds it.
    const CCafItem probe("C100a_000", "x", false);
    const QLabel* probeLabel = probe.findChild<QLabel*>("cafNameLabel");
    const QFontMetrics metrics(probeLabel->font());
    QString lens = "Zyx Z";
    // Sevens are added until the text with its unit no longer fits. One digit is narrower than "
    // mm", so the text without the unit still fits, which the check below confirms; ordinary
    // wrapping would then break just before "mm".
    while (metrics.horizontalAdvance(lens + " 10-200 mm") <= probeLabel->width())
        lens += '7';
    const QString description = lens + " 10-200 mm";
    QVERIFY(metrics.horizontalAdvance(lens + " 10-200") <= probeLabel->width());

    const CCafItem item("C100a_000", description, false);
    QCOMPARE(item.text(), description);
    const QLabel* label = item.findChild<QLabel*>("cafNameLabel");
    // QLabel does not tell where it breaks its lines, so the label's text is laid out again with
    // the same font, width and word wrapping. createLine() returns an invalid line when the text
    // is used up, which ends the loop.
    QTextLayout layout(label->text(), label->font());
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->width());
        lines << label->text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Two lines prove that the text really wrapped; with a single line the check for "mm" would
    // pass without testing anything.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(!lines.last().startsWith("mm"), qPrintable(lines.join(" | ")));
}

void TestCafDialog::rowSelection()
{
    QVERIFY(installModules({}, {lens("C100a_000"), lens("C200a_000")}));
    QString chosen;
    CCafDialog dialog({"C100a_000", "C200a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    const QList<CCafItem*> rows = rowsOf(dialog);
    // The spy counts the signals of the second row, so a click that changes nothing can be told
    // from one that selects.
    QSignalSpy selected(rows[1], &CCafItem::itemSelected);

    clickRowText(rows[1]); // a click on the description picks the row
    QCOMPARE(selected.size(), 1);
    QVERIFY(rows[1]->isChecked());
    QVERIFY(!rows[0]->isChecked() && !rows[2]->isChecked());

    // Clicking the checked row again neither unchecks it nor sends itemSelected a second time, so
    // the count stays at 1.
    QTest::mouseClick(rows[1]->findChild<QRadioButton*>(), Qt::LeftButton); // already checked
    QVERIFY(rows[1]->isChecked());
    QCOMPARE(selected.size(), 1);

    // Qt makes radio buttons exclusive by itself only when they share a parent. Each of these sits
    // in its own row, so the dialog has to see to it that the old row is cleared.
    QTest::mouseClick(rows[2]->findChild<QRadioButton*>(), Qt::LeftButton);
    QVERIFY(rows[2]->isChecked() && !rows[1]->isChecked());
}

// The expected modes: 2 when exactly one candidate is installed and current, so there is nothing
// to ask; 1 when the installed module has a newer version; 0 when the user has to choose, with no
// candidate installed or with several.
void TestCafDialog::modeFollowsInstalledModules_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<int>("mode");
    QTest::newRow("one installed, current") << QStringList{"C100a_000"} << QStringList{"C100a_000"} << 2;
    // The installed module is the second candidate, so its place in the list does not matter, and
    // the one that is not installed does not force a question.
    QTest::newRow("one of several installed") << QStringList{"C100a_000"} << QStringList{"C200a_000", "C100a_000"} << 2;
    QTest::newRow("one out of date") << QStringList{"C400a_000"} << QStringList{"C400a_000"} << 1;
    QTest::newRow("older version installed") << QStringList{"C300a_000"} << QStringList{"C300a_001"} << 1;
    QTest::newRow("one not installed") << QStringList{} << QStringList{"C200a_000"} << 0;
    QTest::newRow("two installed") << QStringList{"C100a_000", "C200a_000"} << QStringList{"C100a_000", "C200a_000"} << 0;
    // Every module of the lens database comes with the program: none of them needs a download.
    QString program = QDir(cafProgramModulesFolder()).entryList({"C*.caf"}).value(7);
    // Any module shipped with the program would do; the eighth by name is taken. Removing the four
    // characters of ".caf" turns the file name into the module's name.
    program.chop(4);
    QTest::newRow("installed with the program") << QStringList{} << QStringList{program} << 2;
    // A module from the program's folder and one from the user's folder count as two installed
    // modules, so the user is asked.
    QTest::newRow("with the program and installed") << QStringList{"C100a_000"} << QStringList{"C100a_000", program} << 0;
}

void TestCafDialog::modeFollowsInstalledModules()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, candidates);
    QFETCH(int, mode);
    QVERIFY(installModules(installed, {lens("C100a_000"), lens("C200a_000"), lens("C300a_000"), lens("C300a_001"),
                                       lens("C400a_000"), lens("C400a_001")}));
    QCOMPARE(CCafDialog::selectionMode(candidates), mode);
    // Only mode 2 lets exec() return without a click. In the other modes the call below would wait
    // for a user who never comes.
    if (mode != 2)
        return;
    // Nothing to ask: exec answers at once with the installed module.
    QString chosen;
    // The dialog is never shown here; both the result and the name have to come from exec() alone.
    CCafDialog dialog(candidates, &chosen);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // The installed module, by its name, which is its file's too.
    QVERIFY(candidates.contains(chosen));
    QCOMPARE(latestModuleName(chosen, installedModuleNames()), chosen);
    QVERIFY(!dialog.isVisible());
}

void TestCafDialog::installedModuleChosenWithoutDownload()
{
    // Two installed candidates give mode 0, so exec() really opens the dialog instead of answering
    // by itself.
    QVERIFY(installModules({"C100a_000", "C200a_000"}, {lens("C100a_000"), lens("C200a_000")}));
    QString chosen;
    CCafDialog dialog({"C100a_000", "C200a_000"}, &chosen);
    // The way the manager runs it: modal, with the user's clicks arriving in its loop.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickRowText(rowsOf(dialog)[1]);
        QTest::mouseClick(pushButton(dialog), Qt::LeftButton);
    });
    // exec() blocks until the dialog closes, so the clicks were queued beforehand and run inside
    // its event loop.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(chosen, QString("C200a_000"));
    // The choice was already on disk, so the server must not have been asked for anything.
    QVERIFY(m_server->requests().isEmpty());
}

void TestCafDialog::noneOfTheAboveRejects()
{
    QVERIFY(installModules({"C100a_000", "C200a_000"}, {lens("C100a_000"), lens("C200a_000")}));
    QString chosen;
    CCafDialog dialog({"C100a_000", "C200a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    clickRowText(rowsOf(dialog).last());
    QTest::mouseClick(pushButton(dialog), Qt::LeftButton);
    // No waiting is needed: without a download the dialog finishes within the click itself.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(chosen.isEmpty());
}

void TestCafDialog::downloadWithProgress()
{
    QVERIFY(installModules({"C100a_000"}, {lens("C100a_000"), lens("C200a_000")}));
    Response slow;
    // The trailing spaces only make the file longer; it still counts as a complete module. More
    // than 60000 bytes in pieces of 8000 are at least 8 pieces, and 40 ms between them leaves some
    // 280 ms in which the progress can be seen.
    slow.body = cafTestModuleData("C200a_000") + QByteArray(60000, ' ');
    slow.chunkSize = 8000;
    slow.chunkDelayMs = 40;
    m_server->setResponse("/Modules/C200a_000.caf", slow);

    QString chosen;
    CCafDialog dialog({"C100a_000", "C200a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    const QList<CCafItem*> rows = rowsOf(dialog);
    clickRowText(rows[1]);
    QTest::mouseClick(pushButton(dialog), Qt::LeftButton);

    // Downloading: "Cancel", the other rows out of reach, the bar in place of the state.
    QCOMPARE(dialog.buttonText(), QString("Cancel"));
    // Only the row being downloaded stays enabled; the row for no module is locked as well, so the
    // choice cannot change under a running download.
    QVERIFY(!rows[0]->isEnabled() && !rows[2]->isEnabled() && rows[1]->isEnabled());
    auto* bar = rows[1]->findChild<CProgressBar*>();
    // Polled, because the bar appears and moves only as data arrives. Values strictly between 0
    // and 100 prove that the progress is reported on the way and not just at the end.
    QTRY_VERIFY(bar->isVisible() && bar->percent() > 0 && bar->percent() < 100);
    QVERIFY(!rows[1]->findChild<QLabel*>("cafStateLabel")->isVisible());
    QVERIFY(!rows[0]->findChild<CProgressBar*>()->isVisible());

    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(chosen, QString("C200a_000"));
    // Compared byte for byte with what the server sent, padding included, so a shortened or
    // altered file would be noticed.
    QCOMPARE(readFile(modulePath("C200a_000")), slow.body);
    QCOMPARE(m_server->requestCount("/Modules/C200a_000.caf"), 1);
}

void TestCafDialog::cancelDuringDownload_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void TestCafDialog::cancelDuringDownload()
{
    QFETCH(bool, escape);
    QVERIFY(installModules({}, {lens("C200a_000")}));
    Response slow; // the whole module in two halves, 300 ms apart
    slow.body = cafTestModuleData("C200a_000");
    // Half the size plus one always gives two pieces: 101 bytes, for example, are sent as 51 and
    // 50. The module is therefore incomplete for 300 ms after the first piece.
    slow.chunkSize = slow.body.size() / 2 + 1;
    slow.chunkDelayMs = 300;
    m_server->setResponse("/Modules/C200a_000.caf", slow);
    CMessageBoxAnswerer boxes;

    QString chosen;
    CCafDialog dialog({"C200a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(pushButton(dialog), Qt::LeftButton); // the one module, checked first
    // The cancellation has to meet a running transfer, so the test waits until the request has
    // reached the server.
    QTRY_COMPARE(m_server->requestCount("/Modules/C200a_000.caf"), 1);
    // Escape during a download has to do the same as the button: stop the transfer, reject the
    // dialog and leave no name.
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(pushButton(dialog), Qt::LeftButton); // "Cancel"
    QTRY_VERIFY(!finished.isEmpty());
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(chosen.isEmpty());
    QTest::qWait(800); // the server has sent everything meanwhile: the download went with the answer
    QVERIFY(boxes.texts().isEmpty()); // a cancellation is no error
    // Hidden files are listed too, and the pattern matches any ending, so a temporary file named
    // after the module would also be found.
    QCOMPARE(QDir(cafModulesFolder()).entryList({"C200a*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestCafDialog::downloadFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("closeAfter");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("repeatTo"); // >= 0: the body sent over and over, no length announced

    // The padding makes the body much longer than the 3000 bytes after which the first row's
    // server hangs up, and than the 100 spare bytes of the full-disk row.
    const QByteArray module = cafTestModuleData("C200a_000") + QByteArray(20000, ' ');
    // 2 to the power of 40 bytes, a terabyte, so disk space plays no part in the rows that use it.
    // The cast comes before the shift because the result does not fit into an int.
    const qint64 plenty = qint64(1) << 40;
    const QString network = "The download failed because of a network connection issue. Please try again.";
    QTest::newRow("server dies part-way") << 200 << qint64(3000) << module << plenty << network << qint64(-1);
    QTest::newRow("module not on the server") << 404 << qint64(-1) << QByteArray("no") << plenty << network << qint64(-1);
    // The server reports success here, so only a look at the file's contents can reveal that it is
    // no module.
    QTest::newRow("damaged data") << 200 << qint64(-1) << QByteArray("<html>maintenance</html>") << plenty
                                  << "The downloaded file is not a complete Zyx Optical Module. Please try again." << qint64(-1);
    // This file is a proper module under another identifier, so being readable is not enough: the
    // identifier has to match the requested name.
    QTest::newRow("another module's file") << 200 << qint64(-1) << cafTestModuleData("C999a_000") << plenty
                                           << "The downloaded file is not a complete Zyx Optical Module. Please try again." << qint64(-1);
    // With 100 bytes above the minimum the download is allowed to begin, and the space runs out
    // while it is being written. fullDiskRefusesDownload() covers the case in which it never
    // begins.
    QTest::newRow("disk fills during the download")
        << 200 << qint64(-1) << module << CDowloadManager::minimalFreeSpace + 100
        << "The download failed because the file cannot be written on disk." << qint64(-1);
    // A hostile server that would send a gigabyte is stopped at a module's bound.
    QTest::newRow("endless data") << 200 << qint64(-1) << module << plenty
                                  << "The download was stopped because the file is larger than a Zyx Optical Module "
                                     "can be."
                                  << (qint64(1) << 30);
}

void TestCafDialog::downloadFailures()
{
    QFETCH(int, status);
    QFETCH(qint64, closeAfter);
    QFETCH(QByteArray, body);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, message);
    QFETCH(qint64, repeatTo);
    QVERIFY(installModules({}, {lens("C200a_000")}));
    Response response;
    response.status = status;
    response.body = body;
    response.chunkSize = 1000;
    response.chunkDelayMs = 5;
    response.closeAfter = closeAfter;
    // Without an announced length the size cannot be judged in advance, so the limit has to work
    // on the bytes received. The slow pacing of the other rows is dropped, as it would make this
    // much data take too long.
    if (repeatTo >= 0) {
        response.repeatTo = repeatTo;
        response.announceLength = false;
        response.chunkSize = 0;
        response.chunkDelayMs = 0;
    }
    m_server->setResponse("/Modules/C200a_000.caf", response);
    // The override has to stay in scope for the whole download, since free space also matters
    // after the start.
    const FreeSpaceOverride space(freeBytes);
    CMessageBoxAnswerer boxes;

    QString chosen;
    CCafDialog dialog({"C200a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(pushButton(dialog), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    // Comparing the whole list also proves that the failure was reported once and not in several
    // boxes.
    QCOMPARE(boxes.texts(), QStringList{message});
    QVERIFY(chosen.isEmpty());
    // Nothing half-written stays.
    QCOMPARE(QDir(cafModulesFolder()).entryList({"C200a*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestCafDialog::fullDiskRefusesDownload()
{
    QVERIFY(installModules({}, {lens("C200a_000")}));
    // One byte below the minimum is the largest amount of space that is still refused.
    const FreeSpaceOverride space(CDowloadManager::minimalFreeSpace - 1);
    CMessageBoxAnswerer boxes;
    QString chosen;
    CCafDialog dialog({"C200a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(pushButton(dialog), Qt::LeftButton);
    QTRY_VERIFY(!finished.isEmpty());
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(boxes.texts(),
             QStringList{"The Zyx Optical Module cannot be saved on your disk. Please check that there is enough free space."});
    // The refusal comes before any network traffic: not even a request was sent.
    QVERIFY(m_server->requests().isEmpty());
}

void TestCafDialog::outOfDateModuleUpdated()
{
    QVERIFY(installModules({"C400a_000"}, {lens("C400a_000"), lens("C400a_001")}));
    // Kept for the comparison after the update, where it shows that the file was really replaced.
    const QByteArray installed = readFile(modulePath("C400a_000"));
    Response update;
    // One added line break keeps the file a valid module with the same identifier, yet makes it
    // differ from the installed one.
    update.body = cafTestModuleData("C400a_000") + "\n"; // the server's newer file of the module
    m_server->setResponse("/Modules/C400a_000.caf", update);

    QString chosen;
    CCafDialog dialog({"C400a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(),
             QString("An updated version of the following Zyx Optical Module is available."));
    // For an update the last row is not a refusal but a way to keep the installed module.
    QCOMPARE(rowsOf(dialog).last()->text(), QString("Use current version"));
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Nothing was picked before this click: the module's row is checked from the start, so the
    // button begins the update.
    QTest::mouseClick(pushButton(dialog), Qt::LeftButton);
    QTRY_VERIFY(!finished.isEmpty());
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(chosen, QString("C400a_000"));
    QVERIFY(readFile(modulePath("C400a_000")) != installed);
    QCOMPARE(readFile(modulePath("C400a_000")), update.body);
    // The update replaces the file under its old name, and neither a backup nor a partial download
    // remains beside it.
    QCOMPARE(QDir(cafModulesFolder()).entryList({"C400a*"}, QDir::Files | QDir::Hidden), QStringList{"C400a_000.caf"});
}

void TestCafDialog::failedUpdateKeepsInstalledModule()
{
    QVERIFY(installModules({"C400a_000"}, {lens("C400a_000"), lens("C400a_001")}));
    const QByteArray installed = readFile(modulePath("C400a_000"));
    Response dying;
    dying.body = cafTestModuleData("C400a_000") + QByteArray(20000, ' ');
    dying.chunkSize = 1000;
    dying.chunkDelayMs = 5;
    // The connection ends after 5000 of more than 20000 bytes, so the update breaks off with part
    // of the file already received.
    dying.closeAfter = 5000;
    m_server->setResponse("/Modules/C400a_000.caf", dying);
    CMessageBoxAnswerer boxes;
    {
        QString chosen;
        CCafDialog dialog({"C400a_000"}, &chosen);
        QVERIFY(showDialog(dialog));
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(pushButton(dialog), Qt::LeftButton);
        QTRY_VERIFY(!finished.isEmpty());
        // A failed update does not fall back to the installed module: the dialog is rejected and
        // names none, although the old file is still usable.
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(chosen.isEmpty());
        QCOMPARE(boxes.texts().size(), 1);
    }
    // The dialog is gone: the installed file is as it was and no copy is left beside it.
    QCOMPARE(readFile(modulePath("C400a_000")), installed);
    QCOMPARE(QDir(cafModulesFolder()).entryList({"C400a*"}, QDir::Files | QDir::Hidden), QStringList{"C400a_000.caf"});
}

// The last row accepts here, whereas "None of the above" rejects: the installed module is handed
// back under its name, and nothing is downloaded.
void TestCafDialog::useCurrentVersion()
{
    QVERIFY(installModules({"C400a_000"}, {lens("C400a_000"), lens("C400a_001")}));
    QString chosen;
    CCafDialog dialog({"C400a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    clickRowText(rowsOf(dialog).last());
    QTest::mouseClick(pushButton(dialog), Qt::LeftButton);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(chosen, QString("C400a_000"));
    QVERIFY(m_server->requests().isEmpty());
}

void TestCafDialog::deletedModuleComesBackWithUndo()
{
    QVERIFY(installModules({"C100a_000"}, {lens("C100a_000")}));
    QCOMPARE(CCafDialog::selectionMode({"C100a_000"}), 2);

    // The distortion palette's delete command, recorded as an undo step.
    CProcessEngine engine;
    CUndoController* undo = CUndoController::instance().get();
    // The undo controller is shared by the whole process, so the test gives it a local engine and
    // an empty stack, and has to take both back at the end.
    undo->setProcessEngine(&engine);
    undo->resetUndoStack();
    undo->createUndoCommand("Image is opened");
    undo->pushUndoCommand(new CCafDeleteUndoCommand("Caf module was deleted", "C100a_000"));
    // Pushing the command already carries out the deletion; no separate call is needed.
    QVERIFY(!QFile::exists(modulePath("C100a_000")));
    {
        QString chosen;
        CCafDialog dialog({"C100a_000"}, &chosen);
        QVERIFY(showDialog(dialog));
        QCOMPARE(dialog.cafState(0), 1); // to be downloaded again
    }
    // One step back undoes just the deletion; the step for opening the image was recorded before
    // it.
    undo->undo();
    QVERIFY(QFile::exists(modulePath("C100a_000")));
    QCOMPARE(CCafDialog::selectionMode({"C100a_000"}), 2);
    QString chosen;
    CCafDialog dialog({"C100a_000"}, &chosen);
    // The restored file counts as installed and current again, so exec() answers without showing
    // the dialog.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(chosen, QString("C100a_000"));
    // The engine is a local object and the controller outlives it, so the recorded steps and the
    // pointer have to go before this function returns.
    undo->resetUndoStack();
    undo->setProcessEngine(nullptr);
}

void TestCafDialog::scriptSlots()
{
    QVERIFY(installModules({"C100a_000"}, {lens("C100a_000", "Lens A"), lens("C200a_000", "Lens B")}));
    QString chosen;
    CCafDialog dialog({"C100a_000", "C200a_000"}, &chosen);
    QVERIFY(showDialog(dialog));
    // Two modules and the extra row, so the valid indexes are 0 to 2.
    QCOMPARE(dialog.cafCount(), 3);
    QCOMPARE(dialog.cafID(1), QString("C200a_000"));
    // The extra row is a valid index but stands for no module, hence the empty identifier.
    QCOMPARE(dialog.cafID(2), QString());
    QVERIFY(dialog.cafName(0).contains("Lens A"));
    // The nearest indexes outside 0 to 2 on either side. Scripts get an empty text, -1 or false
    // for them, and a click on such a row does nothing, as the check of row 0 after the loop
    // confirms.
    for (int outside : {-1, 3}) {
        QCOMPARE(dialog.cafName(outside), QString());
        QCOMPARE(dialog.cafID(outside), QString());
        QCOMPARE(dialog.cafState(outside), -1);
        QCOMPARE(dialog.isChecked(outside), false);
        dialog.clickCaf(outside);
    }
    QVERIFY(dialog.isChecked(0));
    dialog.clickCaf(2);
    QVERIFY(dialog.isChecked(2) && !dialog.isChecked(0));
    QCOMPARE(dialog.buttonText(), QString("OK"));
    QSignalSpy finished(&dialog, &QDialog::finished);
    // clickOK() goes the same way as a user's click: with the extra row checked, the dialog is
    // rejected.
    dialog.clickOK();
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
}

void TestCafDialog::manyRowsScroll()
{
    QList<CafTestModule> database;
    QStringList names;
    // Gives the names C100a_000 to C113a_000, which with the extra row makes 15 rows.
    for (int i = 0; i < 14; ++i) {
        names << QString("C%1a_000").arg(100 + i);
        database << lens(names.last());
    }
    QVERIFY(installModules({}, database));
    QString chosen;
    CCafDialog dialog(names, &chosen);
    QVERIFY(showDialog(dialog));
    // Rows are at least 40 high, so 15 of them need 600 or more; the area stops at 465 and the
    // rest is reached by scrolling.
    QCOMPARE(dialog.findChild<QScrollArea*>("scrollArea")->height(), 465);

    // This dialog is never shown, so its height has to be right after construction. Three rows
    // stay below the limit: at 40 each the area would be 120 + 15 = 135 high.
    CCafDialog small(names.mid(0, 2), &chosen);
    int rows = 0;
    for (CCafItem* row : rowsOf(small))
        rows += row->height();
    QCOMPARE(small.findChild<QScrollArea*>("scrollArea")->height(), rows + 15);
}

void TestCafDialog::unsafeNamesAreNotOffered()
{
    QVERIFY(installModules({}, {lens("C200a_000")}));
    QString chosen;
    CCafDialog dialog({"../../escape", "C200a_000", "a/b", ".."}, &chosen);
    // Of the four names only one is valid; with the extra row that makes two. The bad names are
    // left out without a gap, so the valid module moves up to index 0.
    QCOMPARE(dialog.cafCount(), 2);
    QCOMPARE(dialog.cafID(0), QString("C200a_000"));
    // A database that names nothing usable: only the row that applies no module is offered.
    CCafDialog refusedAll({"../../escape", "a/b"}, &chosen);
    QCOMPARE(refusedAll.cafCount(), 1);
    // A dot is not allowed, so a name that already carries the file's ending is refused, while one
    // without a version part is accepted.
    QVERIFY(!isValidModuleName("C1a_000.caf"));
    QVERIFY(isValidModuleName("C15515a"));
}

// Modules come from our server over HTTPS unless the settings name another server.
void TestCafDialog::moduleAddress()
{
    // init() has pointed the setting to the local server. It is removed to bring out the built-in
    // default and then put back, which also checks that a configured server replaces it.
    const QVariant local = ZYX_zox2::getSettingsValue(g_cafModuleServerKey);
    ZYX_zox2::CSettings().remove(g_cafModuleServerKey);
    QCOMPARE(cafModuleDownloadUrl("C200a_000"), QUrl("https://download.zyxlabs.com/Modules/C200a_000.caf"));
    ZYX_zox2::setSettingsValue(g_cafModuleServerKey, local);
    QCOMPARE(cafModuleDownloadUrl("C200a_000"), QUrl(local.toString() + "/Modules/C200a_000.caf"));
}

// Called from main(), which adds up the results of the test classes; qExec() returns 0 when all
// tests passed.
int runCafDialogTests(int argc, char** argv)
{
    TestCafDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cafDialog.moc"
