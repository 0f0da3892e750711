// Saving from the main window as a user meets it: Save and Save As in JPEG and TIFF with the options
// dialog, a file changed elsewhere since its open, saves that fail and lose nothing, the metadata and
// the comment kept, a save on a dropped picture, a save while the analytics server never answers, and
// Save As while the engine renders, also on a machine of one processor; and the crop rectangle's moves
// by hand and by held keys that come before a save.

#include "analyticsRequests.h"
#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "BaseGraphicsView.h"
#include "BeforeAfterView.h"
#include "IProcessEngine.h"
#include "mainWindow.h"
#include "RecentFiles.h"
#include "application.h"
#include "utilsDll/settings.h"
#include "CUndoController.h"
#include "programRun.h"
#include "windowTestFiles.h"
#include "viewInput.h"

#include <zyxsamplegen/costlyColourProfiles.h>
#include <zyxsamplegen/hostileMetadata.h>
#include <zyxsamplegen/metadataSamples.h>
#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUndoStack>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include <string>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Why a full or read-only disk case is skipped where the superuser lacks the right to mount (in a
// container without it, say).
QString noRightToMount(int error)
{
    return QStringLiteral("a full or read-only disk is a small file system mounted for the case, and the superuser "
                          "here may not mount one: %1")
        .arg(QString::fromLocal8Bit(strerror(error)));
}

// A small file system of `room` bytes mounted on a folder for a case, as a full or read-only disk, and
// unmounted however the case ends (the picture on it is closed by then). Only the superuser with the
// right to mount gets one: skipped() says why a case goes without, failed() why a mount failed.
class CSmallDisk
{
public:
    CSmallDisk(const QString& folder, qint64 room)
        : m_folder(QFile::encodeName(folder))
    {
        if (geteuid() != 0) {
            m_skipped = QStringLiteral("a full or read-only disk is a small file system that only the superuser can mount here");
            return;
        }
        if (mount("zyxfull", m_folder.constData(), "tmpfs", 0,
                  QStringLiteral("size=%1,mode=0755").arg(room).toLatin1().constData())
            == 0) {
            m_mounted = true;
            return;
        }
        const int error = errno;
        if (error == EPERM || error == EACCES)
            m_skipped = noRightToMount(error);
        else
            m_failed = QStringLiteral("cannot mount the small file system: %1").arg(strerror(error));
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;
    ~CSmallDisk()
    {
        if (m_mounted)
            umount2(m_folder.constData(), MNT_DETACH);
    }

    const QString& skipped() const { return m_skipped; }
    const QString& failed() const { return m_failed; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_skipped;
    QString m_failed;
};

// Whether the other end keeps the connection open: no end of stream waits in the socket.
bool isOpenFromThePeer(QTcpSocket* socket)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    char byte;
    const ssize_t peeked = ::recv(int(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

// The palette's aspect-ratio combo set to 3/2 by the keyboard, as a user picks it; null when it cannot be.
QComboBox* chooseThreeByTwo()
{
    QWidget* ratioWidget = mainWindow()->findChild<QWidget*>(QStringLiteral("comboBoxAspectRatio"));
    auto* ratios = ratioWidget ? ratioWidget->findChild<QComboBox*>() : nullptr;
    if (!ratios)
        return nullptr;
    ratios->setFocus();
    for (int i = 0; i < 10 && ratios->currentText() != QLatin1String("3/2"); ++i)
        QTest::keyClick(ratios, Qt::Key_Down);
    return ratios->currentText() == QLatin1String("3/2") ? ratios : nullptr;
}

// Within a pixel: one more or less on either side gives 3/2.
bool isThreeByTwoWithinAPixel(const QSize& size)
{
    return std::fabs(size.width() - 1.5 * size.height()) <= 1.0 || std::fabs(size.height() - size.width() / 1.5) <= 1.0;
}

// The visible crop item of that name in the view: its centre in the viewport, or (-1, -1).
QPoint cropItemInView(QGraphicsView* view, const QString& name)
{
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* object = dynamic_cast<QObject*>(item);
        if (object && object->objectName() == name && item->isVisible())
            return view->mapFromScene(item->sceneBoundingRect().center());
    }
    return QPoint(-1, -1);
}

// The middle of the crop rectangle in the viewport, between two opposite corner handles.
QPoint cropBodyInView(QGraphicsView* view)
{
    return (cropItemInView(view, QStringLiteral("CropLeftTop")) + cropItemInView(view, QStringLiteral("CropRightBottom"))) / 2;
}

// A key as the display server hands it on, with its time stamp and whether the platform marked it as a
// repeat, to the widget that has the keyboard focus.
bool sendKey(QEvent::Type type, Qt::Key key, ulong time, bool repeat)
{
    QWidget* focus = QApplication::focusWidget();
    ZYX_CHECK(focus);
    QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
    event.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&event);
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(focus, time, key, Qt::NoModifier, QString(), repeat))
        return true;
    QApplication::instance()->notify(focus, &event);
    return true;
}


// The pixel size an editor writes into its packet, which a save sets: the packet is written again.
constexpr char kPixelSize[] = "<exif:PixelXDimension>1800</exif:PixelXDimension><exif:PixelYDimension>1200</exif:PixelYDimension>";

// An XMP packet of the Description's namespaces and properties, with a pixel size, a title and a creator
// of its own.
QByteArray xmpPacket(const QString& namespaces, const QString& properties)
{
    return (QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" ")
            + namespaces + QStringLiteral(">") + QString::fromLatin1(kPixelSize)
            + QStringLiteral("<xmp:Rating>4</xmp:Rating><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">"
                                          "Harbour at dawn</rdf:li></rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>Ada "
                                          "Lindqvist</rdf:li></rdf:Seq></dc:creator>")
            + properties + QStringLiteral("</rdf:Description></rdf:RDF></x:xmpmeta>"))
        .toUtf8();
}

// The editor's packet of document ancestors that most nearly fills a JPEG's XMP segment.
QByteArray packetFillingItsSegment()
{
    constexpr int kSegmentRoom = 65535 - 2 - 29;
    const auto packet = [](unsigned count) {
        std::string p = zyxsamplegen::xmpWithDocumentAncestors(count);
        p.insert(p.find("<xmp:Rating>"), kPixelSize);
        p.insert(p.find("xmlns:xmp="), "xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" ");
        return p;
    };
    unsigned count = 1000;
    while (packet(count + 1).size() <= size_t(kSegmentRoom) - 40)
        ++count;
    return QByteArray::fromStdString(packet(count));
}

// The text in UTF-16, big-endian, after its byte order mark.
QByteArray utf16BigEndian(const QString& text)
{
    QByteArray bytes("\xfe\xff", 2);
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return bytes;
}

// A JPEG segment of that marker holding body.
QByteArray jpegSegment(char marker, const QByteArray& body)
{
    const int length = body.size() + 2;
    return QByteArray("\xff", 1) + marker + char(length >> 8) + char(length & 0xff) + body;
}

// sRGB's profile in as many ICC chunks as order names, stored in that order of their sequence numbers (from
// 1), with between given before each chunk but the first.
QByteArray profileInChunks(const std::vector<int>& order, const QByteArray& between = QByteArray())
{
    const std::vector<uint8_t> p = zyxsamplegen::srgbProfile();
    const QByteArray profile(reinterpret_cast<const char*>(p.data()), int(p.size()));
    const int count = int(order.size());
    const int part = (profile.size() + count - 1) / count;
    QByteArray chunks;
    for (const int number : order) {
        if (!chunks.isEmpty())
            chunks += between;
        chunks += jpegSegment('\xe2', QByteArray("ICC_PROFILE\0", 12) + char(number) + char(count)
                                           + profile.mid((number - 1) * part, part));
    }
    return chunks;
}

// sRGB's profile with its red matrix column declared 4 bytes long: its tags read, no conversion is built.
QByteArray profileOfADamagedTag()
{
    std::vector<uint8_t> p = zyxsamplegen::srgbProfile();
    const auto word = [&p](size_t at) {
        return uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
    };
    for (uint32_t i = 0, count = word(128); i < count; ++i) {
        const size_t entry = 132 + 12 * size_t(i);
        if (word(entry) == 0x7258595Au /* rXYZ */) {
            p[entry + 8] = p[entry + 9] = p[entry + 10] = 0;
            p[entry + 11] = 4;
        }
    }
    return QByteArray(reinterpret_cast<const char*>(p.data()), int(p.size()));
}
} // namespace

class TestMainWindowSaving : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    // Save As pressed while the engine renders the picture: the dialog shows, the user cancels it, and the
    // window takes input again with the picture as it was. Its entry of one processor runs the program
    // under an X server, whose windows have their icons converted on Qt's global pool when they are made,
    // while the GUI thread waits: with one processor that pool has one thread, which the engine's render
    // must not hold, for the render waits for the GUI thread as it hands its result over.
    void saveAsDuringARenderShowsItsDialog()
    {
        const QString hold = path(QStringLiteral("hold-the-render"));
        qputenv("ZOX2_TEST_HOLD_RENDER", QFile::encodeName(hold));
        const auto release = qScopeGuard([&] { QFile::remove(hold); });
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(waitForIdleWindow());
        const int opened = engine()->getCurrentImageRotation();
        QFile held(hold);
        QVERIFY(held.open(QIODevice::WriteOnly));
        held.close();
        // A turn: the engine renders the turned picture, held there as a large picture on a loaded
        // machine holds it.
        QVERIFY(pressOnWindow(Qt::Key_R, Qt::ControlModifier));
        QVERIFY(waitUntil([&] {
            return engine()->isProcessingActive() && QFile::exists(hold + QStringLiteral(".held"));
        }));
        // The dialog comes while the render is held; once it shows, the render goes on, and the user
        // cancels the dialog.
        answers.plan([&](QWidget* dialog) {
            QFile::remove(hold);
            return CDialogAnswerer::cancelFiles()(dialog);
        });
        QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(mainWindow()->isPictureChanged());
        QVERIFY(engine()->getCurrentImageRotation() != opened);
        QVERIFY(discardPicture(answers));
    }

    // A picture whose metadata the open left out (its checking program ends without a verdict, or the
    // installation lacks it) opens and says so; a save says first that the saved file will lack it, and
    // that the original loses it when Save writes over it: No writes nothing and keeps the change, Yes
    // writes the picture.
    void aPictureWithoutItsMetadataSaysSoAndSaveAsksFirst_data()
    {
        QTest::addColumn<QString>("checker");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("overOriginal");
        const QString fails = QStandardPaths::findExecutable(QStringLiteral("false"));
        const QString failure = QStringLiteral("The camera data in this picture could not be checked for safety, so it "
                                               "was not read.");
        QTest::newRow("checking program ends without a verdict, Save As") << fails << failure << false;
        QTest::newRow("checking program missing, Save As")
            << path(QStringLiteral("no-such-checking-program"))
            << QStringLiteral("The installation of the program is incomplete: the part that checks camera data")
            << false;
        QTest::newRow("checking program ends without a verdict, Save") << fails << failure << true;
    }

    void aPictureWithoutItsMetadataSaysSoAndSaveAsksFirst()
    {
        QFETCH(QString, checker);
        QFETCH(QString, reason);
        QFETCH(bool, overOriginal);
        const QString folder = folderFor(QStringLiteral("left-out-%1").arg(QTest::currentDataTag()));
        const QString original = folder + QStringLiteral("/photo.jpg");
        const QString copy = folder + QStringLiteral("/copy.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        const CMetadataCheckingProgram checking(checker);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        QVERIFY(engine()->isPictureLoaded());
        const QStringList told = answers.takeTexts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().startsWith(QStringLiteral("The camera data and color profile of this picture were left "
                                                        "out when it was opened.")),
                 qPrintable(told.front()));
        QVERIFY2(told.front().contains(reason), qPrintable(told.front()));

        QVERIFY(changePicture());
        const QByteArray before = bytesOf(original);
        const auto save = [&](const char* answer) {
            if (!overOriginal)
                answers.plan(CDialogAnswerer::typePath(copy));
            answers.plan(CDialogAnswerer::acceptOptions());
            answers.plan(CDialogAnswerer::clickText(QLatin1String(answer)));
            return overOriginal ? chooseFromMenu(mainWindow()->form().action_Save)
                                : clickToolBar(mainWindow()->form().actionToolBarSaveAs);
        };
        QVERIFY(save("No"));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        const QStringList asked = answers.takeTexts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.front().startsWith(QStringLiteral("The camera data and color profile of the original will not "
                                                         "be in the saved file.")),
                 qPrintable(asked.front()));
        QVERIFY2(asked.front().contains(reason), qPrintable(asked.front()));
        QVERIFY2(asked.front().contains(QStringLiteral("The saved file replaces the original")) == overOriginal,
                 qPrintable(asked.front()));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.jpg")});
        QCOMPARE(bytesOf(original), before);
        QVERIFY(mainWindow()->isPictureChanged());

        QVERIFY(save("Yes"));
        QVERIFY(waitUntil([&] { return answers.done() && !mainWindow()->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.takeTexts().size(), 1);
        // The pixels, without the metadata.
        const QString saved = overOriginal ? original : copy;
        QVERIFY(cv::imread(saved.toStdString()).cols > 0);
        QCOMPARE(bytesOf(original) == before, !overOriginal);
        QVERIFY(discardPicture(answers));
    }

    // A file another program changed or replaced after it was opened is written over only when the user
    // says so.
    void saveAsksBeforeOverwritingAFileChangedElsewhere()
    {
        const QString folder = folderFor(QStringLiteral("changed-elsewhere"));
        const QString original = folder + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        QVERIFY(changePicture());
        // Another program writes its own version of the file.
        const QByteArray theirs = bytesOf(m_photo) + QByteArray("their edit");
        {
            QSaveFile other(original);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(theirs);
            QVERIFY(other.commit());
        }
        const QString question = QStringLiteral(
            "The file has been changed by another program since it was opened. Do you want to overwrite it?");
        answers.plan(CDialogAnswerer::clickText(QStringLiteral("No")));
        QVERIFY(chooseFromMenu(mainWindow()->form().action_Save));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(), QStringList{question});
        QCOMPARE(bytesOf(original), theirs);
        QVERIFY(mainWindow()->isPictureChanged());

        answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
        QVERIFY(saveThroughTheMenu(answers));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(bytesOf(original) != theirs);
        QVERIFY(cv::imread(original.toStdString()).cols > 0);
        QVERIFY(!mainWindow()->isPictureChanged());
    }

    // A save that cannot happen keeps the file on disk as it was, leaves no temporary file, keeps the
    // change and says why; Save stays enabled and closing still asks.
    void aSaveThatFailsLosesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        // With a reason, the headline says no more than that saving failed.
        const QString notSaved = QStringLiteral("The file could not be saved.\n\n");
        QTest::newRow("read-only folder") << "readOnlyFolder" << notSaved + "The folder cannot be written.";
        QTest::newRow("write-protected file") << "writeProtected" << notSaved + "The file is write-protected.";
        QTest::newRow("full disk") << "fullDisk" << notSaved + "There is no space left on the disk.";
        QTest::newRow("read-only disk") << "readOnlyDisk" << notSaved + "The disk or folder is read-only.";
        QTest::newRow("folder removed") << "folderGone" << notSaved + "The folder no longer exists.";
        QTest::newRow("file-size limit") << "sizeLimit" << notSaved + "The file is too large for this disk.";
        // Copies left by a killed save go with the next save to that file; a running save's copy and
        // other files stay.
        QTest::newRow("stale temporary copies") << "staleCopies" << notSaved + "The file is too large for this disk.";
        // Save As under a new name, the metadata refused: the reason says so, not a guess at permissions,
        // and no file appears.
        QTest::newRow("metadata not written") << "metadataRefused"
                                              << notSaved + "The picture’s metadata could not be written. No file was changed.";
        QTest::newRow("Save As cancelled") << "saveAsCancelled" << QString();
        // Last: before the mend this case closed the window.
        QTest::newRow("image editor gone") << "editorGone"
                                           << "Photoshop has closed unexpectedly. Would you like to save the image to a file?";
    }

    void aSaveThatFailsLosesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const QString folder = folderFor(QStringLiteral("save-") + failure);
        const bool fullDisk = failure == QLatin1String("fullDisk");
        const bool readOnlyDisk = failure == QLatin1String("readOnlyDisk");
        const bool sizeLimit = failure == QLatin1String("sizeLimit") || failure == QLatin1String("staleCopies");
        std::optional<CSmallDisk> disk;
        if (fullDisk || readOnlyDisk) {
            // Room for the photograph, not for a second, finer copy of it beside it.
            disk.emplace(folder, (QFileInfo(m_photo).size() / 4096 + 4) * 4096 * (readOnlyDisk ? 4 : 1));
            if (!disk->skipped().isEmpty())
                QSKIP(qPrintable(disk->skipped()));
            if (!disk->failed().isEmpty())
                QFAIL(qPrintable(disk->failed()));
        }
        const QString original = folder + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        const QByteArray before = bytesOf(original);
        QStringList kept{QStringLiteral("photo.jpg")};
        QFile runningCopy(folder + QStringLiteral("/.photo.jpg.zyxtmp-Run123"));
        if (failure == QLatin1String("staleCopies")) {
            // Two copies of killed saves, one of a save still running (it holds its lock), and files that
            // only look alike.
            for (const QString& name : {QStringLiteral(".photo.jpg.zyxtmp-a1B2c3"), QStringLiteral(".photo.jpg.zyxtmp-Zz9Yy8"),
                                        QStringLiteral(".other.jpg.zyxtmp-a1B2c3"), QStringLiteral(".photo.jpg.zyxtmp-a1B2c3.keep"),
                                        QStringLiteral("photo.jpg.zyxtmp-a1B2c3")}) {
                QFile planted(folder + QLatin1Char('/') + name);
                QVERIFY(planted.open(QIODevice::WriteOnly));
                planted.write(QByteArray(2 << 20, 'x'));
                if (!name.startsWith(QLatin1String(".photo.jpg.zyxtmp-")) || name.endsWith(QLatin1String(".keep")))
                    kept << name;
            }
            QVERIFY(runningCopy.open(QIODevice::WriteOnly));
            QCOMPARE(flock(runningCopy.handle(), LOCK_EX), 0);
            kept << QFileInfo(runningCopy).fileName();
        }
        kept.sort();

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        QVERIFY(changePicture());
        QString checked = folder;
        if (failure == QLatin1String("readOnlyFolder")) {
            // The user's own photograph, in a folder the user may not write.
            if (geteuid() == 0)
                QCOMPARE(chown(QFile::encodeName(original).constData(), 65534, 65534), 0);
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
            CAsOrdinaryUser user;
            QVERIFY(saveThroughTheMenu(answers));
        } else if (failure == QLatin1String("writeProtected")) {
            QVERIFY(QFile::setPermissions(original, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            QVERIFY(saveThroughTheMenu(answers));
        } else if (fullDisk) {
            QVERIFY(saveThroughTheMenu(answers));
        } else if (readOnlyDisk) {
            if (mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                const int error = errno;
                if (error == EPERM || error == EACCES)
                    QSKIP(qPrintable(noRightToMount(error)));
                QFAIL(qPrintable(QStringLiteral("cannot make the small file system read-only: %1").arg(strerror(error))));
            }
            QVERIFY(saveThroughTheMenu(answers));
        } else if (failure == QLatin1String("folderGone")) {
            // Moved away while the picture is open: the original stays, under another name.
            checked = folder + QStringLiteral("-moved");
            QDir(checked).removeRecursively();
            QVERIFY(QDir().rename(folder, checked));
            QVERIFY(saveThroughTheMenu(answers));
        } else if (sizeLimit) {
            // A limit below the picture's size, on this process alone, until the save has answered.
            struct rlimit previous;
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
            struct rlimit limit = previous;
            limit.rlim_cur = rlim_t(before.size() / 4);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
            const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &previous); });
            QVERIFY(saveThroughTheMenu(answers));
            QVERIFY(waitUntil([&] { return answers.done(); }));
        } else if (failure == QLatin1String("metadataRefused")) {
            qputenv("ZOX2_TEST_FAIL_METADATA", "1");
            const auto restore = qScopeGuard([] { qunsetenv("ZOX2_TEST_FAIL_METADATA"); });
            answers.plan(CDialogAnswerer::typePath(folder + QStringLiteral("/copy.jpg")));
            answers.plan(CDialogAnswerer::acceptOptions());
            QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
            QVERIFY(waitUntil([&] { return answers.done() && !answers.texts().isEmpty(); }));
        } else if (failure == QLatin1String("saveAsCancelled")) {
            answers.plan(CDialogAnswerer::cancelFiles());
            QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        } else {
            // The image editor that started the window has gone: its Save offers a file instead, and that
            // file dialog is cancelled.
            auto* application = static_cast<CApplication*>(qApp);
            application->setApplicationMode(CApplication::ePhotoshopMode);
            answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
            answers.plan(CDialogAnswerer::cancelFiles());
            QVERIFY(chooseFromMenu(mainWindow()->form().action_Save));
            QVERIFY(waitUntil([&] { return answers.done(); }));
            application->setApplicationMode(CApplication::eStandaloneMode);
            QVERIFY(mainWindow()->isVisible());
        }
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        if (!message.isEmpty())
            QCOMPARE(answers.texts().value(0), message);
        QCOMPARE(bytesOf(checked + QStringLiteral("/photo.jpg")), before);
        QStringList left = QDir(checked).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, kept);
        if (checked != folder)
            QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(mainWindow()->isPictureChanged());
        QVERIFY(mainWindow()->form().action_Save->isEnabled());

        answers.plan(CDialogAnswerer::click(QMessageBox::Cancel));
        QVERIFY(closeImage());
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QCOMPARE(answers.texts().last(), QStringLiteral("The picture has been modified. Do you want to save changes?"));
        QVERIFY(engine()->isPictureLoaded());
        QVERIFY(discardPicture(answers));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A save on a full disk chosen in the File menu with the keyboard: the menu opened by a click, Save
    // reached with the arrow keys and Return, the options answered with Return. The message saying why is
    // shown as any other (shown, on screen, laid out) and answered with a key; the window then takes
    // input again.
    void aFailedSaveChosenWithTheKeyboardShowsItsMessage()
    {
        const QString folder = folderFor(QStringLiteral("keyboard-full-disk"));
        const CSmallDisk disk(folder, (QFileInfo(m_photo).size() / 4096 + 4) * 4096);
        if (!disk.skipped().isEmpty())
            QSKIP(qPrintable(disk.skipped()));
        if (!disk.failed().isEmpty())
            QFAIL(qPrintable(disk.failed()));
        const QString original = folder + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        const QByteArray before = bytesOf(original);

        QStringList seen;
        // The message is answered here, by hand, as the user answers it; the answerer leaves it alone.
        CDialogAnswerer answers([](QWidget* dialog) { return qobject_cast<QMessageBox*>(dialog) != nullptr; });
        QVERIFY(openThroughTheWindow(original, answers));
        pressOnWindow(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(waitForIdleWindow());
        QVERIFY(mainWindow()->isPictureChanged());

        // The options: Return on their window, as the user presses it.
        answers.plan([](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("FileSaveDialog") || !dialog->windowHandle()
                || !dialog->windowHandle()->isExposed())
                return false;
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            return true;
        });
        // The message is read for a while (the window goes on with its work meanwhile), then Return is
        // pressed where the keyboard's focus is, as a user's key goes. A message that never comes on screen
        // or that the key does not reach is noted and ended after a while, so that the case fails rather
        // than waits for ever.
        QTimer user;
        user.setInterval(20);
        QElapsedTimer reading;
        QElapsedTimer sincePressed;
        connect(&user, &QTimer::timeout, this, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<QMessageBox*>(widget)) {
                    if (candidate->windowModality() != Qt::NonModal && !candidate->property("zyxEnded").toBool())
                        box = candidate;
                }
            }
            if (!box)
                return;
            if (!reading.isValid())
                reading.start();
            const auto state = [box] {
                return QStringLiteral("shown %1, on screen %2, laid out %3, focus on it %4")
                    .arg(box->isVisible())
                    .arg(box->windowHandle() && box->windowHandle()->isExposed())
                    .arg(box->size().expandedTo(box->minimumSizeHint()) == box->size())
                    .arg(QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == box->windowHandle());
            };
            if (!sincePressed.isValid() && reading.elapsed() >= 2000 && (box->isVisible() || reading.elapsed() >= 20000)) {
                seen << state();
                note(QStringLiteral("Return on the focus window"));
                sincePressed.start();
                if (QWindow* focus = QGuiApplication::focusWindow())
                    QTest::keyClick(focus, Qt::Key_Return);
            } else if (sincePressed.isValid() && sincePressed.elapsed() >= 5000) {
                seen << QStringLiteral("not answered: ") + state();
                box->setProperty("zyxEnded", true);
                box->done(QMessageBox::Ok);
            }
        });
        user.start();

        const Ui_MainWindow& form = mainWindow()->form();
        QMenuBar* bar = form.menuBar;
        QMenu* menu = form.menu_File;
        QVERIFY(bar->isEnabled());
        note(QStringLiteral("click on the menu bar's File"));
        QTest::mouseClick(mainWindow()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          bar->mapTo(mainWindow(), bar->actionGeometry(menu->menuAction()).center()));
        QVERIFY(waitUntil([menu] { return menu->isVisible() && QApplication::activePopupWidget() == menu; }));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
        QCOMPARE(menu->activeAction(), form.action_Save);
        note(QStringLiteral("Return on the File menu's Save"));
        QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return answers.done() && !seen.isEmpty(); }));
        QVERIFY(waitForIdleWindow());
        user.stop();

        QCOMPARE(seen.join(QStringLiteral(" | ")), QStringLiteral("shown 1, on screen 1, laid out 1, focus on it 1"));
        QCOMPARE(answers.texts().value(0),
                 QStringLiteral("The file could not be saved.\n\nThere is no space left on the disk."));
        QCOMPARE(bytesOf(original), before);
        QVERIFY(mainWindow()->isPictureChanged());
        // The window takes the user's input again: the menu opens, and Close asks about the change.
        answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        clickMenuEntry(menu, form.action_Close);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(!engine()->isPictureLoaded());
    }

    // A save keeps the photograph's metadata: every EXIF, XMP and IPTC field and the maker note as it
    // was, but for the fields the save itself sets (software, orientation, pixel size); an XMP packet
    // that cannot be parsed is written back byte for byte.
    void aSaveKeepsTheMetadata_data()
    {
        QTest::addColumn<int>("sample");
        QTest::addColumn<bool>("tiff");
        QTest::newRow("XMP with duplicated properties")
            << int(zyxsamplegen::MetadataSample::DuplicatedXmp) << false;
        QTest::newRow("16-bit TIFF, camera only in such XMP")
            << int(zyxsamplegen::MetadataSample::CameraOnlyInDuplicatedXmp) << true;
        QTest::newRow("IPTC, maker note and XMP") << int(zyxsamplegen::MetadataSample::IptcMakerNoteXmp) << false;
    }

    void aSaveKeepsTheMetadata()
    {
        QFETCH(int, sample);
        QFETCH(bool, tiff);
        const QString folder = folderFor(QStringLiteral("metadata-%1").arg(sample));
        const QString file = folder + (tiff ? QStringLiteral("/photo.tif") : QStringLiteral("/photo.jpg"));
        if (tiff) {
            cv::Mat deep;
            cv::imread(m_photo.toStdString()).convertTo(deep, CV_16UC3, 257.0);
            QVERIFY(cv::imwrite(file.toStdString(), deep));
        } else {
            QVERIFY(QFile::copy(m_photo, file));
        }
        std::string error;
        QVERIFY2(zyxsamplegen::addSampleMetadata(file.toStdString(), zyxsamplegen::MetadataSample(sample), &error),
                 error.c_str());
        const QString original = folder + QStringLiteral("/original.") + QFileInfo(file).suffix();
        QVERIFY(QFile::copy(file, original));

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(changePicture());
        // Waits for the save's own end: under load the changed state alone was once seen cleared while the
        // file still held the original's bytes.
        QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
        QVERIFY(saveThroughTheMenu(answers));
        QVERIFY(waitUntil([&] { return answers.done() && !saved.isEmpty() && !mainWindow()->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        // Seen once under load and not since: the steps that led there are what can tell why.
        const bool leftAsItWas = bytesOf(file) == bytesOf(original);
        if (leftAsItWas)
            CScreenJournal::instance().print();
        QVERIFY2(!leftAsItWas, qPrintable(answers.texts().join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
        const std::vector<std::string> lost = zyxsamplegen::lostMetadata(original.toStdString(), file.toStdString());
        QVERIFY2(lost.empty(), lost.empty() ? "" : lost.front().c_str());
    }

    // A fault after the question before the save leaves entries out of the written file: the save reads its
    // complete copy back before that replaces anything, fails, keeps the user's file as it was and names
    // what differed, the first few and how many more; the picture stays changed.
    void aSaveThatWritesLessThanItKeepsFails_data()
    {
        QTest::addColumn<bool>("tiff");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("named");
        QTest::newRow("JPEG, an EXIF entry") << false << "Exif.Image.Model" << "Model";
        QTest::newRow("JPEG, an XMP property") << false << "aux:Lens" << "aux:Lens";
        QTest::newRow("TIFF, an EXIF entry") << true << "Exif.Image.Make" << "Make";
        QTest::newRow("TIFF, an XMP property") << true << "dc:creator" << "dc:creator";
        QTest::newRow("JPEG, six of them")
            << false << "Exif.Image.Make,Exif.Image.Model,Exif.Photo.FocalLength,Exif.Photo.DateTimeOriginal,aux:Lens,dc:creator"
            << "Make, Model, DateTimeOriginal, FocalLength and 2 more";
    }

    void aSaveThatWritesLessThanItKeepsFails()
    {
        QFETCH(bool, tiff);
        QFETCH(QString, dropped);
        QFETCH(QString, named);
        const QString folder = folderFor(QStringLiteral("written-less-%1").arg(qHash(QString(QTest::currentDataTag()))));
        const QString file = folder + (tiff ? QStringLiteral("/photo.tif") : QStringLiteral("/photo.jpg"));
        if (tiff)
            QVERIFY(cv::imwrite(file.toStdString(), cv::imread(m_photo.toStdString())));
        else
            QVERIFY(QFile::copy(m_photo, file));
        std::string error;
        QVERIFY2(zyxsamplegen::addSampleMetadata(file.toStdString(), zyxsamplegen::MetadataSample::IptcMakerNoteXmp, &error),
                 error.c_str());
        const QByteArray before = bytesOf(file);

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(changePicture());
        qputenv("ZYX_TEST_DROP_WRITTEN_METADATA", "copy:" + dropped.toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("ZYX_TEST_DROP_WRITTEN_METADATA"); });
        QVERIFY(saveThroughTheMenu(answers));
        QVERIFY(waitUntil([&] { return answers.done() && !answers.texts().isEmpty(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("The file could not be saved.\n\n"
                                                             "The picture’s metadata could not be written. No file was "
                                                             "changed.\n\n"
                                                             "These parts of its metadata would not have been saved as "
                                                             "the picture holds them: %1.").arg(named)});
        QCOMPARE(bytesOf(file), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
        QVERIFY(mainWindow()->isPictureChanged());
        QVERIFY(discardPicture(answers));
    }

    // What the save would write otherwise than the picture holds it, by a fault no case foresaw, is found
    // by writing the metadata in memory before the save and asked about by its name: No keeps the file as
    // it was, Yes saves it so, and the saved file lacks that entry alone.
    void aSaveAsksForWhatItWouldWriteOtherwise_data()
    {
        QTest::addColumn<bool>("tiff");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("lost");
        QTest::newRow("JPEG, an EXIF entry") << false << "Exif.Image.Model" << "Model" << "Exif.Image.Model";
        QTest::newRow("TIFF, an XMP property") << true << "aux:Lens" << "aux:Lens" << "Lens";
    }

    void aSaveAsksForWhatItWouldWriteOtherwise()
    {
        QFETCH(bool, tiff);
        QFETCH(QString, dropped);
        QFETCH(QString, named);
        QFETCH(QString, lost);
        const QString folder = folderFor(QStringLiteral("written-otherwise-%1").arg(tiff ? "tiff" : "jpeg"));
        const QString file = folder + (tiff ? QStringLiteral("/photo.tif") : QStringLiteral("/photo.jpg"));
        const QString kept = folder + (tiff ? QStringLiteral("/kept.tif") : QStringLiteral("/kept.jpg"));
        if (tiff)
            QVERIFY(cv::imwrite(file.toStdString(), cv::imread(m_photo.toStdString())));
        else
            QVERIFY(QFile::copy(m_photo, file));
        std::string error;
        QVERIFY2(zyxsamplegen::addSampleMetadata(file.toStdString(), zyxsamplegen::MetadataSample::IptcMakerNoteXmp, &error),
                 error.c_str());
        QVERIFY(QFile::copy(file, kept));
        const QByteArray before = bytesOf(file);

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY2(answers.takeTexts().isEmpty(), "a picture whose metadata the open keeps whole is told of nothing");
        QVERIFY(changePicture());
        qputenv("ZYX_TEST_DROP_WRITTEN_METADATA", dropped.toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("ZYX_TEST_DROP_WRITTEN_METADATA"); });
        const QString question = QStringLiteral("Part of the original’s metadata will not be in the saved file.\n\n"
                                                "A save would not write these parts of this picture’s metadata as the "
                                                "picture holds them: %1.\n\n"
                                                "The saved file replaces the original: what was left out will be lost."
                                                "\n\nDo you want to save the picture all the same?").arg(named);
        answers.plan(CDialogAnswerer::acceptOptions());
        answers.plan(CDialogAnswerer::clickText(QStringLiteral("No")));
        QVERIFY(chooseFromMenu(mainWindow()->form().action_Save));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.takeTexts(), QStringList{question});
        QCOMPARE(bytesOf(file), before);
        QVERIFY(mainWindow()->isPictureChanged());

        answers.plan(CDialogAnswerer::acceptOptions());
        answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
        QVERIFY(chooseFromMenu(mainWindow()->form().action_Save));
        QVERIFY(waitUntil([&] { return answers.done() && !mainWindow()->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.takeTexts(), QStringList{question});
        QVERIFY(discardPicture(answers));
        const std::vector<std::string> gone = zyxsamplegen::lostMetadata(kept.toStdString(), file.toStdString());
        QVERIFY2(gone.size() == 1 && QString::fromStdString(gone.front()).contains(lost),
                 gone.empty() ? "nothing lost" : gone.front().c_str());
    }

    // A photograph whose XMP declares namespaces in ways the metadata library's process-wide registries
    // cannot forget (a namespace without its closing '/', one prefix bound to two namespaces) or names
    // structure fields and qualifiers with unusual prefixes opens with all its metadata, told nothing, and
    // a save keeps every property; an honest photograph opened after it keeps all of its metadata too.
    void unusualXmpNeverCostsAPictureItsMetadata_data()
    {
        QTest::addColumn<QString>("namespaces");
        QTest::addColumn<QString>("properties");
        const QString dc = QStringLiteral("xmlns:dc=\"http://purl.org/dc/elements/1.1/\" ");
        const QString title = QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour at dawn</rdf:li>"
                                             "</rdf:Alt></dc:title><dc:creator><rdf:Seq><rdf:li>Ada Lindqvist</rdf:li>"
                                             "</rdf:Seq></dc:creator>");
        QTest::newRow("namespace without its closing slash")
            << dc + QStringLiteral("xmlns:ex=\"http://example.com/exx\"") << title + QStringLiteral("<ex:Place>Quay</ex:Place>");
        QTest::newRow("one prefix bound to two namespaces")
            << dc + QStringLiteral("xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"")
            << title + QStringLiteral("<tiff:Make>Canon</tiff:Make></rdf:Description><rdf:Description rdf:about=\"\" "
                                      "xmlns:tiff=\"http://example.com/othertiff/\"><tiff:Lens>50 mm</tiff:Lens>");
        QTest::newRow("structure field of prefix my.ns")
            << dc + QStringLiteral("xmlns:ex=\"http://example.com/ex/\" xmlns:my.ns=\"http://example.com/my/\"")
            << title + QStringLiteral("<ex:Shot rdf:parseType=\"Resource\"><my.ns:Field>field value</my.ns:Field></ex:Shot>");
        QTest::newRow("qualifier of a non-ASCII prefix")
            << dc + QStringLiteral("xmlns:ex=\"http://example.com/ex/\" xmlns:\u5199\u771f=\"http://example.com/photo/\"")
            << title + QStringLiteral("<ex:Note rdf:parseType=\"Resource\"><rdf:value>noted</rdf:value>"
                                      "<\u5199\u771f:Qualifier>qualified</\u5199\u771f:Qualifier></ex:Note>");
    }

    void unusualXmpNeverCostsAPictureItsMetadata()
    {
        QFETCH(QString, namespaces);
        QFETCH(QString, properties);
        const QString folder = folderFor(QStringLiteral("unusual-xmp-%1").arg(QTest::currentDataTag()));
        const QString unusual = folder + QStringLiteral("/unusual.jpg");
        const QString honest = folder + QStringLiteral("/honest.jpg");
        // The photograph with an XMP segment of its own right after its start.
        const QByteArray packet = (QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                                  "<rdf:Description rdf:about=\"\" ")
                                   + namespaces + QStringLiteral(">") + properties
                                   + QStringLiteral("</rdf:Description></rdf:RDF></x:xmpmeta>")).toUtf8();
        QByteArray segment = QByteArray("\xff\xe1\0\0", 4) + QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet;
        segment[2] = char((segment.size() - 2) >> 8);
        segment[3] = char(segment.size() - 2);
        QByteArray jpeg = bytesOf(m_photo);
        jpeg.insert(2, segment);
        QFile file(unusual);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size());
        file.close();
        QVERIFY(QFile::copy(m_photo, honest));
        std::string error;
        QVERIFY2(zyxsamplegen::addSampleMetadata(honest.toStdString(), zyxsamplegen::MetadataSample::IptcMakerNoteXmp,
                                                 &error),
                 error.c_str());
        for (const QString& picture : {unusual, honest}) {
            const QString original = picture + QStringLiteral(".original.jpg");
            QVERIFY(QFile::copy(picture, original));
            CDialogAnswerer answers;
            QVERIFY(openThroughTheWindow(picture, answers));
            QVERIFY(engine()->isPictureLoaded());
            // Nothing left out, so nothing told.
            QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(QLatin1Char('\n'))));
            QVERIFY(changePicture());
            QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
            QVERIFY(saveThroughTheMenu(answers));
            QVERIFY(waitUntil([&] { return answers.done() && !saved.isEmpty() && !mainWindow()->isPictureChanged(); }));
            QVERIFY(waitForIdleWindow());
            QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(QLatin1Char('\n'))));
            QVERIFY(discardPicture(answers));
            QVERIFY(bytesOf(picture) != bytesOf(original));
            const std::vector<std::string> lost = zyxsamplegen::lostMetadata(original.toStdString(), picture.toStdString());
            QVERIFY2(lost.empty(), lost.empty() ? "" : lost.front().c_str());
        }
    }

    // A photograph beside the side file another editor wrote: each of the side file's properties replaces
    // the picture's own whole (its rating, its history of fewer steps), and Save As writes them, asking
    // nothing. Where they cannot be written with the picture's own packet, the open says so and the save
    // asks first; a packet larger than a JPEG holds is asked about before a JPEG save.
    void aSideFileIsSavedWithThePictureOrAskedAbout_data()
    {
        QTest::addColumn<QString>("own");        // the picture's own XMP packet; empty: one that cannot be parsed
        QTest::addColumn<bool>("tiff");          // the picture a TIFF, saved as JPEG
        QTest::addColumn<QString>("told");       // the open's and the save's sentence, a pattern; empty: nothing told
        QTest::addColumn<QString>("rating");     // the saved file's rating
        const QString description = QStringLiteral(
            "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
            "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\" "
            "xmlns:ex=\"http://example.com/ex/\"><xmp:Rating>2</xmp:Rating><xmpMM:History><rdf:Seq>%1</rdf:Seq></xmpMM:History>%2"
            "</rdf:Description>");
        const QString step = QStringLiteral("<rdf:li rdf:parseType=\"Resource\"><stEvt:action>saved</stEvt:action></rdf:li>");
        QString notes;
        for (int i = 0; i < 280; ++i)
            notes += QStringLiteral("<ex:Note%1>%2</ex:Note%1>").arg(i).arg(QString(400, QLatin1Char('x')));
        QTest::newRow("side file over the picture's own XMP") << description.arg(step.repeated(5), QString()) << false
                                                            << QString() << QStringLiteral("5");
        QTest::newRow("own XMP that cannot be parsed")
            << QString() << false
            << QStringLiteral("The XMP sidecar file beside this picture cannot be written together with the XMP data")
            << QString();
        QTest::newRow("XMP larger than a JPEG holds, TIFF saved as JPEG")
            << description.arg(step.repeated(5), notes) << true
            << QStringLiteral("The XMP data of this picture is larger than a JPEG file holds, so a JPEG save leaves out "
                              "these properties: (ex:Note\\d+, ){3}ex:Note\\d+ and \\d+ more\\.")
            << QStringLiteral("5");
    }

    void aSideFileIsSavedWithThePictureOrAskedAbout()
    {
        QFETCH(QString, own);
        QFETCH(bool, tiff);
        QFETCH(QString, told);
        QFETCH(QString, rating);
        const QString folder = folderFor(QStringLiteral("side-file-%1").arg(QTest::currentDataTag()));
        const QString picture = folder + (tiff ? QStringLiteral("/photo.tif") : QStringLiteral("/photo.jpg"));
        const QString copy = folder + QStringLiteral("/copy.jpg");
        const std::string packet = own.isEmpty() ? zyxsamplegen::duplicatedPropertyXmp(false)
                                                 : ("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf="
                                                    "\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" + own.toStdString()
                                                    + "</rdf:RDF></x:xmpmeta>");
        std::vector<unsigned char> bytes;
        if (tiff) {
            zyxsamplegen::TiffMetadataLayout layout;
            layout.xmp = packet;
            bytes = zyxsamplegen::tiffWithMetadata(layout);
        } else {
            const QByteArray photo = bytesOf(m_photo);
            bytes = zyxsamplegen::jpegWithXmpSegment(std::vector<unsigned char>(photo.begin(), photo.end()), packet);
        }
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size()));
        file.close();
        QFile side(folder + QStringLiteral("/photo.xmp"));
        QVERIFY(side.open(QIODevice::WriteOnly));
        side.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                   "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                   "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\">"
                   "<xmp:Rating>5</xmp:Rating><xmp:Label>Red</xmp:Label><xmpMM:History><rdf:Seq>"
                   "<rdf:li rdf:parseType=\"Resource\"><stEvt:action>derived</stEvt:action><stEvt:changed>/</stEvt:changed></rdf:li>"
                   "</rdf:Seq></xmpMM:History></rdf:Description></rdf:RDF></x:xmpmeta>");
        side.close();

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(picture, answers));
        QVERIFY(engine()->isPictureLoaded());
        // Told at the open only what the open left out; what a JPEG save leaves out is asked at that save.
        const QStringList atOpen = answers.takeTexts();
        const bool toldAtOpen = !told.isEmpty() && !tiff;
        QVERIFY2(atOpen.size() == (toldAtOpen ? 1 : 0) && (!toldAtOpen || atOpen.front().contains(QRegularExpression(told))),
                 qPrintable(atOpen.join(QLatin1Char('\n'))));
        QVERIFY(changePicture());
        QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
        answers.plan(CDialogAnswerer::typePath(copy));
        answers.plan(CDialogAnswerer::acceptOptions());
        if (!told.isEmpty())
            answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && !saved.isEmpty(); }));
        QVERIFY(waitForIdleWindow());
        const QStringList atSave = answers.takeTexts();
        QVERIFY2(atSave.size() == (told.isEmpty() ? 0 : 1) && (told.isEmpty() || atSave.front().contains(QRegularExpression(told))),
                 qPrintable(atSave.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
        const std::map<std::string, std::string> written = zyxsamplegen::xmpProperties(copy.toStdString());
        const auto value = [&](const char* key) {
            return written.count(key) ? QString::fromStdString(written.at(key)) : QString();
        };
        QCOMPARE(value("Xmp.xmp.Rating"), rating);
        if (!rating.isEmpty()) {
            QCOMPARE(value("Xmp.xmp.Label"), QStringLiteral("Red"));
            QCOMPARE(value("Xmp.xmpMM.History[1]/stEvt:action"), QStringLiteral("derived"));
            QCOMPARE(value("Xmp.xmpMM.History[2]/stEvt:action"), QString());
        }
    }

    // A photograph's metadata as it came, turned and saved from the window: every XMP property the picture
    // held is in the saved file with its value, read back by the metadata library; a namespace and the
    // first comment keep their bytes; what the open cannot carry is told at the open and asked at the save.
    void aSaveWritesTheMetadataAsItCame_data()
    {
        QTest::addColumn<QByteArray>("packet");   // the picture's own XMP packet
        QTest::addColumn<QByteArray>("side");     // its side file; "folder": a folder stands there, unreadable
        QTest::addColumn<QByteArray>("segments"); // further segments of the JPEG, first after its start
        QTest::addColumn<int>("saves");           // Save As, then as many Saves more
        QTest::addColumn<QString>("told");        // at the open and at the save; empty: nothing told
        QTest::addColumn<QByteArray>("spelt");    // bytes the saved file holds as they came
        const QByteArray plain = xmpPacket(QString(), QString());
        QString markup;
        for (int i = 0; markup.size() < 56000; ++i)
            markup += QStringLiteral("<p class=\"c%1\">A <b>line</b> &amp; its <i>markup</i></p>\n").arg(i);
        QTest::newRow("a packet that fills its segment") << packetFillingItsSegment() << QByteArray() << QByteArray()
                                                         << 1 << QString() << QByteArray();
        // A segment's last bytes: it fits with the pixel size the save writes, of as many digits as before.
        for (const int size : {65502, 65503, 65504}) {
            QByteArray full = packetFillingItsSegment();
            full.insert(full.lastIndexOf("</rdf:Description>"), QByteArray(size - full.size(), ' '));
            QTest::addRow("a packet of %d bytes", size) << full << QByteArray() << QByteArray() << 1 << QString() << QByteArray();
        }
        QTest::newRow("a caption of markup in character data")
            << xmpPacket(QString(), QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\"><![CDATA[")
                                        + markup + QStringLiteral("]]></rdf:li></rdf:Alt></dc:description>"))
            << QByteArray() << QByteArray() << 1 << QString() << QByteArray();
        QTest::newRow("a side file in UTF-16 binding dc elsewhere")
            << plain
            << utf16BigEndian(QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/"
                                             "02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" xmlns:dc=\"http://example."
                                             "com/elsewhere/\"><dc:title>Elsewhere</dc:title><dc:creator>Someone else"
                                             "</dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>"))
            << QByteArray() << 1 << QString() << QByteArray();
        QTest::newRow("a namespace that is a URN")
            << xmpPacket(QStringLiteral("xmlns:rating=\"urn:example:photo:rating\""),
                         QStringLiteral("<rating:Percent>75</rating:Percent>"))
            << QByteArray() << QByteArray() << 1 << QString() << QByteArray("\"urn:example:photo:rating\"");
        QTest::newRow("a side file that cannot be read")
            << plain << QByteArray("folder") << QByteArray() << 1
            << QStringLiteral("The XMP sidecar file beside this picture is too large, too complex or damaged") << QByteArray();
        QTest::newRow("a colour profile of a damaged tag")
            << plain << QByteArray()
            << jpegSegment('\xe2', QByteArray("ICC_PROFILE\0\1\1", 14) + profileOfADamagedTag()) << 1
            << QStringLiteral("The color profile embedded in this picture is damaged") << QByteArray();
        const std::vector<uint8_t> srgb = zyxsamplegen::srgbProfile();
        const QByteArray profile(reinterpret_cast<const char*>(srgb.data()), int(srgb.size()));
        QTest::newRow("a colour profile stored last chunk first")
            << plain << QByteArray() << profileInChunks({3, 2, 1}) << 1 << QString() << profile;
        QTest::newRow("a colour profile shuffled among other segments")
            << plain << QByteArray() << profileInChunks({2, 4, 1, 3}, jpegSegment('\xfe', QByteArray("A note between")))
            << 1 << QString() << profile;
        const QByteArray comment = jpegSegment('\xfe', QByteArray("Photograph by Ada Lindqvist, CC BY 4.0"));
        QTest::newRow("a comment, saved twice") << plain << QByteArray() << comment << 2 << QString() << comment;
        const QByteArray empty = jpegSegment('\xfe', QByteArray());
        const QByteArray afterIt = empty + jpegSegment('\xfe', QByteArray("\xcb", 1));
        QTest::newRow("an empty comment before another") << plain << QByteArray() << afterIt << 1 << QString() << afterIt;
        QTest::newRow("an empty comment alone") << plain << QByteArray() << empty << 1 << QString() << empty;
        const QByteArray kept = jpegSegment('\xfe', QByteArray(30000, 'a')) + jpegSegment('\xfe', QByteArray(30000, 'b'));
        QTest::newRow("comments past their bound") << plain << QByteArray() << kept + jpegSegment('\xfe', QByteArray(30000, 'c'))
                                                   << 1 << QStringLiteral("The comments in this picture are too long")
                                                   << kept;
    }

    void aSaveWritesTheMetadataAsItCame()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, side);
        QFETCH(QByteArray, segments);
        QFETCH(int, saves);
        QFETCH(QString, told);
        QFETCH(QByteArray, spelt);
        const QString folder = folderFor(QStringLiteral("as-it-came-%1").arg(QTest::currentDataTag()));
        const QString picture = folder + QStringLiteral("/photo.jpg");
        const QString copy = folder + QStringLiteral("/copy.jpg");
        const QByteArray photo = bytesOf(m_photo);
        const std::vector<unsigned char> withXmp = zyxsamplegen::jpegWithXmpSegment(
            std::vector<unsigned char>(photo.begin(), photo.end()), packet.toStdString());
        QByteArray bytes(reinterpret_cast<const char*>(withXmp.data()), int(withXmp.size()));
        // The properties held, read before the further segments go in: the metadata library itself
        // refuses a file whose colour profile's chunks are out of their order.
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const std::map<std::string, std::string> held = zyxsamplegen::xmpProperties(picture.toStdString());
        QVERIFY(held.count("Xmp.dc.title"));
        bytes.insert(2, segments);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const QString sideFile = folder + QStringLiteral("/photo.xmp");
        if (side == "folder") {
            QVERIFY(QDir().mkpath(sideFile));
        } else if (!side.isEmpty()) {
            QFile sideBytes(sideFile);
            QVERIFY(sideBytes.open(QIODevice::WriteOnly) && sideBytes.write(side) == side.size());
        }

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(picture, answers));
        QVERIFY(engine()->isPictureLoaded());
        const QStringList atOpen = answers.takeTexts();
        QVERIFY2(atOpen.size() == (told.isEmpty() ? 0 : 1) && (told.isEmpty() || atOpen.front().contains(told)),
                 qPrintable(atOpen.join(QLatin1Char('\n'))));
        QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
        for (int save = 0; save < saves; ++save) {
            QVERIFY(clickMenuEntry(mainWindow()->form().menu_Edit, mainWindow()->form().actionRotate_Right));
            QVERIFY(waitUntil([&] { return mainWindow()->isPictureChanged(); }));
            if (save == 0) {
                answers.plan(CDialogAnswerer::typePath(copy));
                answers.plan(CDialogAnswerer::acceptOptions());
                if (!told.isEmpty())
                    answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
                QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
            } else {
                QVERIFY(saveThroughTheMenu(answers));
            }
            QVERIFY(waitUntil([&] { return answers.done() && saved.size() > save && !mainWindow()->isPictureChanged(); }));
            QVERIFY(waitForIdleWindow());
        }
        const QStringList atSave = answers.takeTexts();
        QVERIFY2(atSave.size() == (told.isEmpty() ? 0 : 1) && (told.isEmpty() || atSave.front().contains(told)),
                 qPrintable(atSave.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));

        // Every property as the picture held it, but for the pixel size and orientation a turn changes.
        const std::map<std::string, std::string> written = zyxsamplegen::xmpProperties(copy.toStdString());
        QStringList lost;
        for (const auto& [key, value] : held) {
            const bool setBySave = key == "Xmp.tiff.Orientation" || key == "Xmp.tiff.ImageWidth"
                || key == "Xmp.tiff.ImageLength" || key == "Xmp.exif.PixelXDimension" || key == "Xmp.exif.PixelYDimension";
            if (!setBySave && (!written.count(key) || written.at(key) != value))
                lost << QString::fromStdString(key + " = " + value).left(200);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 of %2 properties lost or changed, first: %3")
                                                .arg(lost.size()).arg(held.size()).arg(lost.value(0))));
        QVERIFY2(spelt.isEmpty() || bytesOf(copy).contains(spelt), spelt.constData());
    }

    // A side file's properties merged into the picture's own packet as an XMP reader finds them: with
    // every character the side file held, whatever encoding the packet declares, and inside its RDF.
    void aSideFileMergesIntoThePictureAsItReads_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("key");     // of a property the side file holds
        QTest::addColumn<QString>("value");   // its value, in the saved file as in the side file
        const QString label = QString::fromUtf8("Side title \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac");
        const QByteArray latin1 = QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
            + xmpPacket(QString(), QString::fromUtf8("<dc:rights><rdf:Alt><rdf:li xml:lang=\"x-default\">Caf\xc3\xa9 "
                                                     "du port</rdf:li></rdf:Alt></dc:rights>"))
                  .replace("Caf\xc3\xa9", "Caf\xe9");
        QTest::newRow("a packet in Latin-1, a side file beyond it") << latin1 << "Xmp.xmp.Label" << label;
        QTest::newRow("a packet of one empty rdf:RDF tag")
            << QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/"
                          "22-rdf-syntax-ns#\"/></x:xmpmeta>")
            << "Xmp.xmp.Label" << label;
    }

    void aSideFileMergesIntoThePictureAsItReads()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString folder = folderFor(QStringLiteral("side-merge-%1").arg(QTest::currentDataTag()));
        const QString picture = folder + QStringLiteral("/photo.jpg");
        const QString copy = folder + QStringLiteral("/copy.jpg");
        const QByteArray photo = bytesOf(m_photo);
        const std::vector<unsigned char> withXmp = zyxsamplegen::jpegWithXmpSegment(
            std::vector<unsigned char>(photo.begin(), photo.end()), packet.toStdString());
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(reinterpret_cast<const char*>(withXmp.data()), qint64(withXmp.size())) == qint64(withXmp.size()));
        file.close();
        const std::map<std::string, std::string> held = zyxsamplegen::xmpProperties(picture.toStdString());
        QFile side(folder + QStringLiteral("/photo.xmp"));
        QVERIFY(side.open(QIODevice::WriteOnly));
        side.write((QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/"
                                   "02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe."
                                   "com/xap/1.0/\"><xmp:Label>")
                    + value + QStringLiteral("</xmp:Label></rdf:Description></rdf:RDF></x:xmpmeta>"))
                       .toUtf8());
        side.close();

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(picture, answers));
        QVERIFY(engine()->isPictureLoaded());
        QVERIFY(clickMenuEntry(mainWindow()->form().menu_Edit, mainWindow()->form().actionRotate_Right));
        QVERIFY(waitUntil([&] { return mainWindow()->isPictureChanged(); }));
        QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
        answers.plan(CDialogAnswerer::typePath(copy));
        answers.plan(CDialogAnswerer::acceptOptions());
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && !saved.isEmpty(); }));
        QVERIFY(waitForIdleWindow());
        const QStringList told = answers.takeTexts();
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));

        const std::map<std::string, std::string> written = zyxsamplegen::xmpProperties(copy.toStdString());
        QCOMPARE(QString::fromStdString(written.count(key.toStdString()) ? written.at(key.toStdString()) : "(none)"), value);
        for (const auto& [heldKey, heldValue] : held) {
            if (heldKey.rfind("Xmp.exif.Pixel", 0) != 0)
                QCOMPARE(QString::fromStdString(written.count(heldKey) ? written.at(heldKey) : "(none)"),
                         QString::fromStdString(heldValue));
        }
    }

    // A TIFF's EXIF larger than a JPEG's segment holds, saved as JPEG: the question before the save names
    // the entry that goes, and the saved file lacks that one alone.
    void aJpegSaveAsksForTheExifItLeavesOut()
    {
        const QString folder = folderFor(QStringLiteral("exif-beyond-jpeg"));
        const QString scan = folder + QStringLiteral("/scan.tif");
        const QString copy = folder + QStringLiteral("/copy.jpg");
        QVERIFY(cv::imwrite(scan.toStdString(), cv::imread(m_photo.toStdString())));
        std::string error;
        QVERIFY2(zyxsamplegen::addSampleMetadata(scan.toStdString(), zyxsamplegen::MetadataSample::ExifBeyondJpegSegment,
                                                 &error),
                 error.c_str());

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(scan, answers));
        QVERIFY(engine()->isPictureLoaded());
        QVERIFY2(answers.takeTexts().isEmpty(), "a picture whose metadata the open keeps whole is told of nothing");
        QVERIFY(changePicture());
        QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
        answers.plan(CDialogAnswerer::typePath(copy));
        answers.plan(CDialogAnswerer::acceptOptions());
        answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitUntil([&] { return !saved.isEmpty(); }));
        QVERIFY(waitForIdleWindow());
        const QStringList asked = answers.takeTexts();
        QVERIFY2(asked.size() == 1 && asked.front().contains(QStringLiteral("leaves out these entries: SpectralSensitivity.")),
                 qPrintable(asked.join(QLatin1Char('\n'))));
        QVERIFY(discardPicture(answers));
        const std::vector<std::string> lost = zyxsamplegen::lostMetadata(scan.toStdString(), copy.toStdString());
        QCOMPARE(lost.size(), size_t(1));
        QVERIFY2(QString::fromStdString(lost.front()).contains(QStringLiteral("SpectralSensitivity")), lost.front().c_str());
    }

    // A photograph's comment, where photographers put author and licence, stays: in a saved JPEG as its
    // comment, in a TIFF as its image description, unless the EXIF has a description of its own, which
    // the TIFF keeps.
    void aSaveKeepsTheComment_data()
    {
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("savedAs");  // the extension of a Save As; empty: Save
        QTest::newRow("saved") << int(zyxsamplegen::MetadataSample::AuthorComment) << QString();
        QTest::newRow("saved as TIFF") << int(zyxsamplegen::MetadataSample::AuthorComment) << QStringLiteral("tif");
        QTest::newRow("with a description, saved as TIFF")
            << int(zyxsamplegen::MetadataSample::AuthorCommentAndDescription) << QStringLiteral("tif");
    }

    void aSaveKeepsTheComment()
    {
        QFETCH(int, sample);
        QFETCH(QString, savedAs);
        const QString folder = folderFor(QStringLiteral("comment-%1-%2").arg(sample).arg(savedAs));
        const QString file = folder + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, file));
        std::string error;
        QVERIFY2(zyxsamplegen::addSampleMetadata(file.toStdString(), zyxsamplegen::MetadataSample(sample), &error),
                 error.c_str());
        const QString original = folder + QStringLiteral("/original.jpg");
        QVERIFY(QFile::copy(file, original));

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        changePicture();
        QSignalSpy saved(mainWindow(), SIGNAL(imageSaved(QString)));
        QString target = file;
        if (savedAs.isEmpty()) {
            saveThroughTheMenu(answers);
        } else {
            target = folder + QStringLiteral("/photo.") + savedAs;
            answers.plan(CDialogAnswerer::typePath(target));
            answers.plan(CDialogAnswerer::acceptOptions());
            clickToolBar(mainWindow()->form().actionToolBarSaveAs);
        }
        QVERIFY(waitUntil([&] { return answers.done() && !saved.isEmpty() && !mainWindow()->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(saved.first().value(0).toString(),
                 savedAs.isEmpty() ? QStringLiteral("JPG") : QStringLiteral("TIFF"));
        QVERIFY(QFile::exists(target));
        discardPicture(answers);
        const std::vector<std::string> lost = zyxsamplegen::lostMetadata(original.toStdString(), target.toStdString());
        QVERIFY2(lost.empty(), lost.empty() ? "" : lost.front().c_str());
    }

    // After Save As the document is the saved file: a further Save writes there, never over the
    // photograph it came from, and the caption and the recent images name it.
    void saveAfterSaveAsWritesTheCopy()
    {
        const QString folder = folderFor(QStringLiteral("save-as-then-save"));
        const QString original = folder + QStringLiteral("/original.jpg");
        const QString copy = folder + QStringLiteral("/copy.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        const QByteArray before = bytesOf(original);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        QVERIFY(changePicture());
        answers.plan(CDialogAnswerer::typePath(copy));
        answers.plan(CDialogAnswerer::acceptOptions());
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(copy); }));
        QVERIFY(waitForIdleWindow());
        const QByteArray firstCopy = bytesOf(copy);
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - copy.jpg"));

        QVERIFY(changePicture());
        QVERIFY(saveThroughTheMenu(answers));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(bytesOf(original), before);
        QVERIFY(bytesOf(copy) != firstCopy);
        QVERIFY(!mainWindow()->isPictureChanged());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - copy.jpg"));
        auto* recent = mainWindow()->findChild<CRecentFiles*>();
        QVERIFY(recent);
        QCOMPARE(recent->recentFiles().value(0), copy);
        QVERIFY(discardPicture(answers));
    }

    // A second start that hands a file over while the Save As dialogs for the changed picture are open:
    // the file waits for them, the picture the dialogs were opened for is saved under the name typed, and
    // then the handed-over file opens (without a question: the picture was saved).
    void handOverDuringSaveAsWaitsForTheDialogs_data()
    {
        QTest::addColumn<bool>("duringOptions");
        QTest::newRow("file dialog") << false;
        QTest::newRow("options dialog") << true;
    }

    void handOverDuringSaveAsWaitsForTheDialogs()
    {
        QFETCH(bool, duringOptions);
        const QString folder = folderFor(QStringLiteral("hand-over-during-save-as"));
        const QString saved = folder + QStringLiteral("/saved.jpg");
        const QString other = folder + QStringLiteral("/handed-over.jpg");
        QFile::remove(saved);
        QImage small(64, 48, QImage::Format_RGB888);
        small.fill(Qt::red);
        QVERIFY(small.save(other, "JPG"));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        std::unique_ptr<CSecondStart> start;
        // Starts the second start while the dialog is shown, and answers the dialog once the start has
        // had its answer; the window's event loop turns meanwhile.
        auto handOverThen = [&](const CDialogAnswerer::Answer& answer) {
            return [&, answer](QWidget* dialog) {
                if (!start)
                    start = std::make_unique<CSecondStart>(other);
                return start->isAnswered() && answer(dialog);
            };
        };
        answers.plan(duringOptions ? CDialogAnswerer::typePath(saved) : handOverThen(CDialogAnswerer::typePath(saved)));
        answers.plan(duringOptions ? handOverThen(CDialogAnswerer::acceptOptions()) : CDialogAnswerer::acceptOptions());
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && mainWindow()->openedFilePath() == other; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(start);
        QCOMPARE(start->status(), 0);
        QVERIFY(QImageReader(saved).size().width() > 2 * small.width());
        QVERIFY(!answers.texts().join(QLatin1Char('\n')).contains(QStringLiteral("modified")));
        QVERIFY(discardPicture(answers));
    }

    // With the statistics consent on, a save does not wait for the analytics server: a server that takes
    // the "Image saved" event and never answers still holds it when the save has ended and the picture is
    // written.
    void aSaveDoesNotWaitForTheAnalyticsServer()
    {
        // Each connection's bytes apart: events sent side by side (a session's start with the save's)
        // come on connections of their own, whose reads interleave.
        QHash<QTcpSocket*, QByteArray> asked;
        QList<QPointer<QTcpSocket>> held;
        QTcpServer analytics;
        QVERIFY(analytics.listen(QHostAddress::LocalHost));
        connect(&analytics, &QTcpServer::newConnection, &analytics, [&] {
            while (QTcpSocket* socket = analytics.nextPendingConnection()) {
                held << socket;
                connect(socket, &QTcpSocket::readyRead, &analytics,
                        [socket, &asked] { asked[socket] += socket->readAll(); });
            }
        });
        ZYX_zox2::setSettingsValue(QStringLiteral("Analytics/BaseAddress"),
                                   QStringLiteral("http://127.0.0.1:%1").arg(analytics.serverPort()));
        ZYX_zox2::setStatisticSent(true);
        const auto consentOff = qScopeGuard([] {
            ZYX_zox2::setStatisticSent(false);
            ZYX_zox2::CSettings().remove(QStringLiteral("Analytics/BaseAddress"));
        });

        const QString file = folderFor(QStringLiteral("analytics")) + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, file));
        const QByteArray before = bytesOf(file);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(changePicture());
        QVERIFY(saveThroughTheMenu(answers));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(!mainWindow()->isPictureChanged());
        QVERIFY(bytesOf(file) != before);
        QVERIFY(cv::imread(file.toStdString()).cols > 0);

        const auto savedEvents = [&] {
            int count = 0;
            for (const QByteArray& received : asked)
                count += analyticsEvents(received, "Image saved");
            return count;
        };
        QVERIFY(waitUntil([&] { return savedEvents() == 1; }));
        QVERIFY(!held.isEmpty());
        for (const QPointer<QTcpSocket>& socket : held)
            QVERIFY2(isOpenFromThePeer(socket), "the program gave up on the analytics server before the save ended");
        QVERIFY(discardPicture(answers));
    }

    // A picture dropped on a changed one, answered Save, saves the change as a new file and opens the
    // dropped picture; the opened file stays as it was.
    void dropOnAChangedPictureSavesAsNewFile()
    {
        const QString folder = folderFor(QStringLiteral("drop"));
        const QString original = folder + QStringLiteral("/first.jpg");
        const QString dropped = folder + QStringLiteral("/second.jpg");
        const QString saved = folder + QStringLiteral("/first-corrected.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        QVERIFY(QFile::copy(m_photo, dropped));
        const QByteArray before = bytesOf(original);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        QVERIFY(changePicture());

        answers.plan(CDialogAnswerer::click(QMessageBox::Save));
        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions());
        QVERIFY(dropOnWindow(dropped));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(bytesOf(original), before);
        QVERIFY(cv::imread(saved.toStdString()).cols > 0);
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - second.jpg"));
        QVERIFY(discardPicture(answers));
    }

    // A crop of 3/2 made with the perspective applied keeps its ratio through a later correction that
    // changes the picture's bounds (a manual barrel): the saved file is 3/2 within a pixel, the ratio the
    // palette shows.
    void aCropRatioHoldsThroughALaterCorrection()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        const QString saved = folderFor(QStringLiteral("crop-ratio")) + QStringLiteral("/cropped.jpg");
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(form.actionViewDouble));
        QVERIFY(waitForIdleWindow());
        // The handle of that name dragged on the view by the offset, with the mouse, once the view shows it.
        const auto drag = [](QGraphicsView* view, const char* name, const QPoint& by) {
            return waitUntil([=] {
                for (QGraphicsItem* item : view->scene()->items()) {
                    auto* object = dynamic_cast<QObject*>(item);
                    if (!object || object->objectName() != QLatin1String(name) || !item->isVisible())
                        continue;
                    const QPoint grip = view->mapFromScene(item->sceneBoundingRect().center());
                    dragWithLeftButton(view->viewport(), grip, grip + by);
                    return true;
                }
                return false;
            }) && waitForIdleWindow();
        };
        const auto click = [](const char* palette, const char* tool) {
            QWidget* settings = mainWindow()->findChild<QWidget*>(QLatin1String(palette));
            auto* button = settings ? settings->findChild<QAbstractButton*>(QLatin1String(tool)) : nullptr;
            ZYX_CHECK(button);
            QTest::mouseClick(button, Qt::LeftButton);
            return waitForIdleWindow();
        };
        QVERIFY(click("KeystoningSettings", "rectTool"));
        QVERIFY(drag(form.graphicsViewDBefore, "BeforeKeystoningLeftTop", QPoint(14, 6)));
        QVERIFY(drag(form.graphicsViewDBefore, "BeforeKeystoningRightTop", QPoint(-14, 6)));
        QVERIFY(applyOpenTool());
        QVERIFY(click("CropSettings", "cropTool"));
        QComboBox* ratios = chooseThreeByTwo();
        QVERIFY(ratios);
        QVERIFY(waitForIdleWindow());
        QVERIFY(drag(form.graphicsViewDAfter, "CropLeftTop", QPoint(40, 30)));
        QVERIFY(applyOpenTool());
        QVERIFY(click("DistortionSettings", "manualDistortion"));
        QVERIFY(applyOpenTool());
        QCOMPARE(ratios->currentText(), QStringLiteral("3/2"));
        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions(QStringLiteral("JPEG Options")));
        QVERIFY(clickToolBar(form.actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        const QSize size = QImageReader(saved).size();
        QVERIFY(size.isValid());
        QVERIFY2(isThreeByTwoWithinAPixel(size), qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY(discardPicture(answers));
    }

    // A 3/2 crop whose corner handle is dragged inward, so that the opposite corner's two edges stay on the
    // picture's edge, then a manual barrel that moves the picture's edge under them: the saved file has no
    // fill in any edge row or column, and is 3/2 within a pixel.
    // With a nudge, the crop tool is opened again after the correction (C) and the rectangle, shown as it
    // is kept, moved a little before Apply: a handle and the body away from the picture's edge, an arrow
    // key one unit towards it.
    void aManualCropStaysOnThePictureThroughALaterCorrection_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QString>("nudge");
        QTest::newRow("top-left handle") << "CropLeftTop" << QPoint(60, 40) << "";
        QTest::newRow("bottom-right handle") << "CropRightBottom" << QPoint(-60, -40) << "";
        QTest::newRow("opened again, a handle nudged") << "CropLeftTop" << QPoint(60, 40) << "CropRightBottom";
        QTest::newRow("opened again, the body nudged") << "CropLeftTop" << QPoint(60, 40) << "body";
        QTest::newRow("opened again, an arrow key") << "CropRightBottom" << QPoint(-60, -40) << "key";
    }

    void aManualCropStaysOnThePictureThroughALaterCorrection()
    {
        QFETCH(QString, handle);
        QFETCH(QPoint, by);
        QFETCH(QString, nudge);
        const Ui_MainWindow& form = mainWindow()->form();
        const QString folder = folderFor(QStringLiteral("crop-on-picture"));
        // A bright photograph: no channel of any pixel below 70, so a dark pixel is fill.
        const QString photo = folder + QStringLiteral("/bright.jpg");
        cv::Mat bright(1600, 2560, CV_8UC3);
        for (int y = 0; y < bright.rows; ++y)
            for (int x = 0; x < bright.cols; ++x)
                bright.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(100 + ((x / 40 + y / 40) % 2) * 80),
                                                       uchar(70 + y * 180 / bright.rows), uchar(70 + x * 180 / bright.cols));
        QVERIFY(cv::imwrite(photo.toStdString(), bright, {cv::IMWRITE_JPEG_QUALITY, 95}));
        const QString saved = folder + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".jpg");
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(photo, answers));
        QVERIFY(clickToolBar(form.actionViewSingle));
        QVERIFY(waitForIdleWindow());

        // 3/2 chosen in the palette opens the crop tool.
        QComboBox* ratios = chooseThreeByTwo();
        QVERIFY(ratios);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());

        QGraphicsView* view = form.graphicsViewSingle;
        QPoint grip;
        QVERIFY(waitUntil([&] { return (grip = cropItemInView(view, handle)) != QPoint(-1, -1); }));
        dragWithLeftButton(view->viewport(), grip, grip + by);
        QVERIFY(waitForIdleWindow());
        QVERIFY(applyOpenTool());
        QVERIFY(touchDistortion(50));
        QVERIFY(applyOpenTool());
        if (!nudge.isEmpty()) {
            QVERIFY(pressOnWindow(Qt::Key_C, Qt::NoModifier));
            QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
            QVERIFY(waitForIdleWindow());
            const QPoint body = cropBodyInView(view);
            if (nudge == QLatin1String("body")) {
                dragWithLeftButton(view->viewport(), body, body + QPoint(-3, -2));
            } else if (nudge == QLatin1String("key")) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, body);
                QTest::keyClick(view->viewport(), Qt::Key_Up);
            } else {
                const QPoint grip = cropItemInView(view, nudge);
                dragWithLeftButton(view->viewport(), grip, grip + QPoint(-3, -2));
            }
            QVERIFY(waitForIdleWindow());
            QVERIFY(applyOpenTool());
        }

        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions(QStringLiteral("JPEG Options")));
        QVERIFY(clickToolBar(form.actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        const cv::Mat picture = cv::imread(saved.toStdString());
        QVERIFY(!picture.empty());
        const QString size = QStringLiteral("%1 x %2").arg(picture.cols).arg(picture.rows);
        QVERIFY2(isThreeByTwoWithinAPixel(QSize(picture.cols, picture.rows)), qPrintable(size));
        // Fill is black; JPEG blurs its border by a few levels.
        const auto fillIn = [&](int x0, int y0, int dx, int dy, int count) {
            int fill = 0;
            for (int i = 0; i < count; ++i) {
                const cv::Vec3b p = picture.at<cv::Vec3b>(y0 + i * dy, x0 + i * dx);
                if (std::max({p[0], p[1], p[2]}) < 40)
                    ++fill;
            }
            return fill;
        };
        const int w = picture.cols, h = picture.rows;
        const int top = fillIn(0, 0, 1, 0, w), bottom = fillIn(0, h - 1, 1, 0, w);
        const int left = fillIn(0, 0, 0, 1, h), right = fillIn(w - 1, 0, 0, 1, h);
        const QString edges = QStringLiteral("%1: fill pixels top %2, bottom %3, left %4, right %5")
                                  .arg(size)
                                  .arg(top)
                                  .arg(bottom)
                                  .arg(left)
                                  .arg(right);
        QVERIFY2(top + bottom + left + right == 0, qPrintable(edges));
        QVERIFY(discardPicture(answers));
    }

    // The crop rectangle moved by an arrow key: a key held down is one move and one undo step, whether or
    // not the platform marked its repeats (each a release and a press with one time stamp); taps are a
    // step each.
    void aHeldArrowKeyMovesTheCropInOneUndoStep_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("steps");
        QTest::newRow("held, repeats marked") << true << true << 1;
        QTest::newRow("held, repeats not marked") << true << false << 1;
        QTest::newRow("tapped") << false << false << 5;
    }

    void aHeldArrowKeyMovesTheCropInOneUndoStep()
    {
        QFETCH(bool, held);
        QFETCH(bool, marked);
        QFETCH(int, steps);
        const Ui_MainWindow& form = mainWindow()->form();
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(form.actionViewSingle));
        QVERIFY(waitForIdleWindow());
        QVERIFY(chooseThreeByTwo());
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QGraphicsView* view = form.graphicsViewSingle;
        QPoint corner;
        QVERIFY(waitUntil([&] { return (corner = cropItemInView(view, QStringLiteral("CropLeftTop"))) != QPoint(-1, -1); }));
        dragWithLeftButton(view->viewport(), corner, corner + QPoint(60, 40));
        QVERIFY(waitForIdleWindow());
        // A click on the rectangle gives it the keys.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cropBodyInView(view));
        QVERIFY(waitForIdleWindow());
        const QUndoStack* undo = CUndoController::instance()->undoStack();
        const int before = undo->count();
        const QPoint shown = cropItemInView(view, QStringLiteral("CropLeftTop"));

        const int repeats = 20;
        ulong time = 100000;
        if (held) {
            // X's usual auto-repeat: the first repeat after 660 ms, then one every 40 ms.
            QVERIFY(sendKey(QEvent::KeyPress, Qt::Key_Left, time, false));
            time += 660;
            for (int i = 0; i < repeats; ++i, time += 40) {
                QVERIFY(sendKey(QEvent::KeyRelease, Qt::Key_Left, time, marked));
                QVERIFY(sendKey(QEvent::KeyPress, Qt::Key_Left, time, marked));
                QCoreApplication::processEvents();
            }
            QVERIFY(sendKey(QEvent::KeyRelease, Qt::Key_Left, time, false));
        } else {
            for (int i = 0; i < steps; ++i, time += 150) {
                QVERIFY(sendKey(QEvent::KeyPress, Qt::Key_Left, time, false));
                QVERIFY(sendKey(QEvent::KeyRelease, Qt::Key_Left, time + 80, false));
                QCoreApplication::processEvents();
            }
        }
        QVERIFY(waitForIdleWindow());
        QTRY_COMPARE(undo->count() - before, steps);
        QVERIFY(cropItemInView(view, QStringLiteral("CropLeftTop")).x() < shown.x());
        // Each step takes back one move: as many Ctrl+Z put the rectangle back where the keys found it.
        for (int i = 0; i < steps; ++i)
            QVERIFY(pressOnWindow(Qt::Key_Z, Qt::ControlModifier));
        QVERIFY(waitForIdleWindow());
        QVERIFY(waitUntil([&] { return (cropItemInView(view, QStringLiteral("CropLeftTop")) - shown).manhattanLength() <= 1; }));
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // Save As writes what the chosen file type says: a name typed without an extension gets the
    // type's, and the proposal keeps the opened file's own extension.
    void saveAsFollowsTheChosenFileType()
    {
        const QString folder = folderFor(QStringLiteral("save-as-type"));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        answers.plan(CDialogAnswerer::typePath(folder + QStringLiteral("/holiday")));
        answers.plan(CDialogAnswerer::acceptOptions(QStringLiteral("JPEG Options")));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("holiday.jpg")});
        QVERIFY(bytesOf(folder + QStringLiteral("/holiday.jpg")).startsWith("\xFF\xD8"));
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - holiday.jpg"));
        QVERIFY(discardPicture(answers));

        // A TIFF: the dialog proposes the name with the opened file's extension.
        const QString scan = folder + QStringLiteral("/scan.tif");
        QVERIFY(cv::imwrite(scan.toStdString(), cv::imread(m_photo.toStdString())));
        QVERIFY(openThroughTheWindow(scan, answers));
        QVERIFY(changePicture());
        QString proposal;
        answers.plan(CDialogAnswerer::readProposal(&proposal));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QCOMPARE(proposal, QStringLiteral("scan_ZyxPE.tif"));
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowSaving)

#include "tst_mainWindowSaving.moc"
