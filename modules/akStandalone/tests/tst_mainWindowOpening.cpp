// Opening in the main window as a user meets it: every kind of file users open, files that cannot be
// opened (refused with the reason, the picture before them kept), a drop right after an open, a damaged
// colour profile or snapshot file, and the texts a photograph brings shown as they are in tool tips.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "IProcessEngine.h"
#include "mainWindow.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "RecentFiles.h"
#include "RecentFilesModel.h"
#include "shownToolTip.h"
#include "utilsDll/dataLocations.h"
#include "windowTestFiles.h"

#include <zyxsamplegen/hostileJpeg.h>
#include <zyxsamplegen/lateWriterPipe.h>
#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>

#include <memory>
#include <vector>

class TestMainWindowOpening : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
    // An image that cannot be opened is refused with the reason, and the window shows either the
    // picture it had or the start page, never an empty view.
    void openingAFileThatCannotBeOpenedSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("keepsPicture");
        // One headline for every file of a type the program opens: trying again would not help.
        const QString notOpened = QStringLiteral("The file could not be opened.");
        QTest::newRow("truncated") << "truncated" << notOpened << "The file is damaged." << true;
        QTest::newRow("text named .jpg") << "text" << notOpened << "The file is damaged." << true;
        QTest::newRow("empty") << "empty" << notOpened << "The file is damaged." << true;
        QTest::newRow("grey") << "grey" << notOpened << "Grayscale and CMYK pictures are not supported." << true;
        QTest::newRow("CMYK") << "cmyk" << notOpened << "Grayscale and CMYK pictures are not supported." << true;
        // A path that names nothing readable says so alone: what the file holds is not known.
        QTest::newRow("unreadable") << "unreadable" << QString() << "The file cannot be read." << true;
        // A file gone since the file manager listed it: dropped, as no dialog offers it.
        QTest::newRow("missing") << "missing" << QString() << "The file does not exist." << true;
        QTest::newRow("loop of links") << "loop" << QString() << "The path is a loop of symbolic links." << true;
        // A named pipe called .jpg: reading it would wait for a writer, holding the window.
        QTest::newRow("named pipe") << "pipe" << QString() << "The path names no file but a folder, pipe or device."
                                    << true;
        QTest::newRow("20 x 20") << "small" << notOpened << "The picture is smaller than 32 pixels." << true;
        QTest::newRow("20000 x 15000 header") << "too large" << notOpened << "The picture is too large to be opened."
                                              << true;
        QTest::newRow("truncated progressive") << "truncated progressive" << notOpened << "The file is damaged." << true;
        QTest::newRow("truncated portrait") << "truncated portrait" << notOpened << "The file is damaged." << true;
        // Its image directory comes after the pixels: without it the header check refuses the file.
        QTest::newRow("truncated 16-bit TIFF") << "truncated 16-bit TIFF" << notOpened << "The file is damaged." << true;
        // Its first scans show; the rest goes past the scan limit and is refused off the GUI thread.
        QTest::newRow("progressive, scans repeated") << "repeated scans" << notOpened << "The file is damaged." << false;
    }

    void openingAFileThatCannotBeOpenedSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QFETCH(bool, keepsPicture);
        const QString folder = folderFor(QStringLiteral("open-") + kind);
        const QString file = folder + (kind.contains(QLatin1String("TIFF")) ? QStringLiteral("/picture.tif")
                                                                          : QStringLiteral("/picture.jpg"));
        const QByteArray photo = bytesOf(m_photo);
        const cv::Mat grey(120, 160, CV_8UC1, cv::Scalar(90));
        std::unique_ptr<zyxsamplegen::LateWriterPipe> pipe;
        if (kind == QLatin1String("pipe")) {
            pipe = std::make_unique<zyxsamplegen::LateWriterPipe>(QFile::encodeName(file).toStdString(),
                                                                  std::chrono::seconds(20));
            QVERIFY(pipe->made());
        } else if (kind == QLatin1String("loop")) {
            QVERIFY(QFile::link(file, file));
        } else if (kind == QLatin1String("truncated")) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(photo.left(photo.size() / 2));
        } else if (kind == QLatin1String("text")) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Holiday notes: the facade faces north.\n");
        } else if (kind == QLatin1String("empty")) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("grey")) {
            QVERIFY(cv::imwrite(file.toStdString(), grey));
        } else if (kind == QLatin1String("cmyk")) {
            QVERIFY(writeCmykJpeg(file));
        } else if (kind == QLatin1String("unreadable")) {
            QVERIFY(QFile::copy(m_photo, file));
            QVERIFY(QFile::setPermissions(file, QFile::Permissions()));
        } else if (kind.startsWith(QLatin1String("truncated "))) {
            const QByteArray whole = bytesOf(kind.endsWith(QLatin1String("progressive")) ? m_progressive
                                             : kind.endsWith(QLatin1String("portrait"))  ? m_portrait
                                                                                         : m_deepTiff);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(whole.left(whole.size() / 2));
        } else if (kind == QLatin1String("repeated scans")) {
            QVERIFY(writeProgressiveWithRepeatedScans(m_progressive, file));
        } else if (kind == QLatin1String("too large")) {
            const std::vector<unsigned char> bytes = zyxsamplegen::jpegWithFrameSize(
                std::vector<unsigned char>(photo.begin(), photo.end()), 20000, 15000);
            QVERIFY(!bytes.empty());
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        } else if (kind == QLatin1String("small")) {
            cv::Mat small;
            cv::resize(cv::imread(m_photo.toStdString()), small, cv::Size(20, 20));
            QVERIFY(cv::imwrite(file.toStdString(), small));
        }

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        if (kind == QLatin1String("missing") || kind == QLatin1String("loop")) {
            QVERIFY(dropOnWindow(file));
        } else {
            CAsOrdinaryUser user;
            answers.plan(CDialogAnswerer::typePath(file));
            QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        }
        // The open runs from the click or right after the drop: once the file dialog is answered and the
        // window is idle again, a message that has not come will not come, and the row fails instead of
        // waiting.
        QVERIFY(waitUntil([&] {
            return answers.done()
                && (!answers.texts().isEmpty()
                    || (!engine()->isProcessingActive() && !engine()->hasTasksForProcessing()
                        && (mainWindow()->form().settingsWidget->isEnabled() || !engine()->isPictureLoaded())));
        }));
        QVERIFY(waitForIdleWindow());
        // A picture that opens from its first scans before it fails may first tell of metadata its open
        // left out (a checking program the ordinary user cannot start, say), and that its settings could not
        // be saved (the ordinary user cannot write the test's data folder): the failure is told after these.
        QStringList texts = answers.texts();
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [](const QString& text) {
                                       return text.startsWith(QStringLiteral("The camera data and color profile of "
                                                                             "this picture were left out"))
                                           || text.startsWith(QStringLiteral("The settings could not be saved."));
                                   }),
                    texts.end());
        QVERIFY2(!texts.isEmpty(), "no message was shown");
        QCOMPARE(texts.value(0), message.isEmpty() ? reason : message + QStringLiteral("\n\n") + reason);
        if (pipe)
            QVERIFY(!pipe->writerCame());
        QCOMPARE(engine()->isPictureLoaded(), keepsPicture);
        // A file that cannot be opened is no recent file, whose picture the start page would read.
        auto* recent = mainWindow()->findChild<CRecentFiles*>();
        QVERIFY(recent);
        QVERIFY(!recent->recentFiles().contains(file));
        if (keepsPicture) {
            QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
            QVERIFY(mainWindow()->form().actionViewSingle->isEnabled());
            QVERIFY(discardPicture(answers));
        } else {
            QVERIFY(showsStartPage());
            QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2"));
        }
    }

    // A JPEG whose colour profile cannot be read, but whose pixels decode, opens as sRGB and says that the
    // profile is left out, which a save will not hold.
    void aDamagedColourProfileOpensAsSrgb()
    {
        const QString file = folderFor(QStringLiteral("damaged-profile")) + QStringLiteral("/profile.jpg");
        QVERIFY(writeJpegWithProfile(file, damagedProfile()));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral(
                                      "Part of this picture’s metadata was left out when it was opened. A save will "
                                      "not hold it.\n\nThe color profile embedded in this picture is damaged or is "
                                      "not made for RGB pictures, so the picture is shown as sRGB.")});
        QVERIFY(engine()->isPictureLoaded());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - profile.jpg"));
    }

    // Every kind of file users open (a portrait turned by EXIF, a progressive JPEG shown from its first
    // scans, 16-bit TIFFs) opens, keeps a changed picture when the question before another open is
    // cancelled, and lets go on Close; another file dropped right after its open, before the engine's
    // next answer, replaces it whole.
    void eachKindOfFileOpensAndLetsGo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        const QSize facade(zyxsamplegen::FacadeOptions().width, zyxsamplegen::FacadeOptions().height);
        QTest::newRow("baseline JPEG") << "baseline" << facade;
        QTest::newRow("portrait turned by EXIF") << "portrait" << facade.transposed();
        QTest::newRow("progressive JPEG") << "progressive" << facade;
        QTest::newRow("progressive JPEG, colour not subsampled") << "progressive 4:4:4" << facade;
        QTest::newRow("16-bit TIFF") << "tiff" << facade;
    }

    void eachKindOfFileOpensAndLetsGo()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        const QString file = kind == QLatin1String("portrait")            ? m_portrait
                             : kind == QLatin1String("progressive")       ? m_progressive
                             : kind == QLatin1String("progressive 4:4:4") ? m_progressiveFullColour
                             : kind == QLatin1String("tiff")              ? m_deepTiff
                                                                          : m_photo;
        // Idle includes the pending full pixels of a file opened from its coarse ones. Without a picture
        // nothing runs.
        const auto idle = [] {
            return waitForIdleWindow()
                && waitUntil([] { return !engine()->hasTasksForProcessing() || !engine()->isPictureLoaded(); });
        };
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(idle());
        QVERIFY(engine()->isPictureLoaded());
        QCOMPARE(engine()->getCashedSizeOfProcessedResultImage(), size);
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - ") + QFileInfo(file).fileName());

        // Another open asks about the changed picture first; Cancel keeps it as it was.
        QVERIFY(changePicture());
        const QString corrections = afterDictionary();
        answers.plan(CDialogAnswerer::click(QMessageBox::Cancel));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(idle());
        QVERIFY(engine()->isPictureLoaded());
        QVERIFY(mainWindow()->isPictureChanged());
        QCOMPARE(afterDictionary(), corrections);
        QVERIFY(discardPicture(answers));
        QVERIFY(idle());
        QVERIFY(showsStartPage());

        answers.plan(CDialogAnswerer::typePath(file));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(dropOnWindow(m_photo));
        QVERIFY(idle());
        QVERIFY(engine()->isPictureLoaded());
        QCOMPARE(engine()->getOriginalImageSize(), QSize(zyxsamplegen::FacadeOptions().width, zyxsamplegen::FacadeOptions().height));
        QCOMPARE(engine()->getCashedSizeOfProcessedResultImage(), engine()->getOriginalImageSize());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
        QVERIFY(discardPicture(answers));
    }

    // A file that cannot be opened, dropped or chosen while a changed picture is open, is refused with
    // the reason; the picture, its corrections, its undo steps and Save stay as they were.
    void aFileThatCannotBeOpenedKeepsTheChangedPicture_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString notOpened = QStringLiteral("The file could not be opened.");
        const QString damaged = notOpened + QStringLiteral("\n\nThe file is damaged.");
        QTest::newRow("drop: text named .jpg") << "drop" << "text" << damaged;
        QTest::newRow("drop: unreadable") << "drop" << "unreadable" << "The file cannot be read.";
        QTest::newRow("drop: missing") << "drop" << "missing" << "The file does not exist.";
        QTest::newRow("drop: grey") << "drop" << "grey" << notOpened + "\n\nGrayscale and CMYK pictures are not supported.";
        // Refused while it is dragged, so that no drop comes.
        QTest::newRow("drop: .txt") << "drop" << "txt" << QString();
        QTest::newRow("Open: text named .jpg") << "open" << "text" << damaged;
        QTest::newRow("recent image: text named .jpg") << "recent" << "text" << damaged;
    }

    void aFileThatCannotBeOpenedKeepsTheChangedPicture()
    {
        QFETCH(QString, way);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString folder = folderFor(QStringLiteral("keep-") + way + QLatin1Char('-') + kind);
        const QString file = folder + (kind == QLatin1String("txt") ? "/notes.txt" : "/picture.jpg");
        if (kind == QLatin1String("text") || kind == QLatin1String("txt")) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Holiday notes: the facade faces north.\n");
        } else if (kind == QLatin1String("unreadable")) {
            QVERIFY(QFile::copy(m_photo, file));
            QVERIFY(QFile::setPermissions(file, QFile::Permissions()));
        } else if (kind == QLatin1String("grey")) {
            QVERIFY(cv::imwrite(file.toStdString(), cv::Mat(120, 160, CV_8UC1, cv::Scalar(90))));
        }
        const Ui_MainWindow& form = mainWindow()->form();
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        const QString corrections = afterDictionary();
        const int steps = CUndoController::instance()->undoStack()->count();

        // The drop's flow runs after the drop has returned: the user it acts as stays until it has told.
        std::unique_ptr<CAsOrdinaryUser> user;
        if (way == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            const QPoint where = mainWindow()->rect().center();
            QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(mainWindow(), &enter);
            QCOMPARE(enter.isAccepted(), !message.isEmpty());
            if (enter.isAccepted()) {
                QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                user.reset(new CAsOrdinaryUser);
                QApplication::sendEvent(mainWindow(), &drop);
            }
        } else {
            // The changed picture would be let go for the new one: that question comes first.
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
            if (way == QLatin1String("open")) {
                answers.plan(CDialogAnswerer::typePath(file));
                QVERIFY(clickToolBar(form.actionToolBarOpen));
            } else {
                auto* recent = mainWindow()->findChild<CRecentFiles*>();
                QVERIFY(recent);
                recent->addRecentFile(file);
                QVERIFY(!recent->actions().isEmpty());
                recent->actions().first()->trigger();
            }
        }
        QVERIFY(waitUntil([&] { return answers.done() && (message.isEmpty() || !answers.texts().isEmpty()); }));
        user.reset();
        QVERIFY(waitForIdleWindow());
        const QString told = answers.texts().isEmpty() ? QString() : answers.texts().last();
        QCOMPARE(told, message);
        QVERIFY(engine()->isPictureLoaded());
        QVERIFY(!showsStartPage());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
        QVERIFY(mainWindow()->isPictureChanged());
        QVERIFY(form.action_Save->isEnabled());
        QVERIFY(form.saveButton->isEnabled());
        QCOMPARE(afterDictionary(), corrections);
        QCOMPARE(CUndoController::instance()->undoStack()->count(), steps);
        QVERIFY(discardPicture(answers));
    }

    // Texts that come with a photograph, its camera's name in the EXIF data and its file name, show in
    // tool tips as the characters they are: never as markup that is laid out or loads what it names.
    void outsideTextInToolTipsShowsAsItIs_data()
    {
        QTest::addColumn<bool>("camera"); // the camera's name in the distortion palette, else the file's name
        QTest::addColumn<QString>("text");
        QTest::newRow("camera name from the EXIF data")
            << true << "<img src=\"file:///nonexistent/zero.png\"><b>EOS</b> &amp; Mark III, a name wider than its label";
        QTest::newRow("file name on the start page") << false << "<img src=zero.png> Holiday & <b>more.jpg";
    }

    void outsideTextInToolTipsShowsAsItIs()
    {
        QFETCH(bool, camera);
        QFETCH(QString, text);
        // The lens is one whose module comes with the program, so that the palette names the camera.
        const zyxsamplegen::ExifFields exif = camera
            ? zyxsamplegen::cameraOriginalExif("Canon", text.toStdString(), "EF24-105mm f/4L IS USM", 50, 50)
            : zyxsamplegen::ExifFields();
        const QString photo = path(camera ? QStringLiteral("camera-name.jpg") : text);
        CDialogAnswerer answers;
        if (engine()->isPictureLoaded()) {
            QVERIFY(applyOpenTool());
            QVERIFY(discardPicture(answers));
        }
        std::string error;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(QFile::encodeName(photo).toStdString(),
                                                  cv::Mat(1000, 1500, CV_8UC3, cv::Scalar(120, 140, 160)), exif, 90,
                                                  &error),
                 error.c_str());
        QVERIFY(openThroughTheWindow(photo, answers));

        QWidget* tipped = nullptr;
        QPoint at;
        if (camera) {
            QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("DistortionSettings"));
            QVERIFY(palette);
            auto* automatic = palette->findChild<QToolButton*>(QStringLiteral("autoDistortion"));
            QTest::mouseClick(automatic, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
            QVERIFY(automatic->isChecked());
            tipped = palette->findChild<QLabel*>(QStringLiteral("lbBodyInfo"));
            at = tipped->rect().center();
        } else {
            QVERIFY(applyOpenTool());
            QVERIFY(discardPicture(answers));
            auto* table = mainWindow()->findChild<QTableView*>(QStringLiteral("recentFilesWidget"));
            QVERIFY(table && table->isVisible());
            // The start page fills its cells as their thumbnails are decoded, one file after the other.
            const auto findCell = [&] {
                for (int row = 0; row < table->model()->rowCount() && !tipped; ++row) {
                    for (int column = 0; column < table->model()->columnCount() && !tipped; ++column) {
                        const QModelIndex cell = table->model()->index(row, column);
                        if (QFileInfo(cell.data(CRecentFilesModel::PathRole).toString()) == QFileInfo(photo)) {
                            tipped = table->viewport();
                            at = table->visualRect(cell).center();
                        }
                    }
                }
                return tipped != nullptr;
            };
            QVERIFY2(waitUntil(findCell), "the start page does not show the photograph");
        }
        QHelpEvent help(QEvent::ToolTip, at, tipped->mapToGlobal(at));
        QApplication::sendEvent(tipped, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // With the blank the palette puts after its tool tips, and the start page around its file names.
        QCOMPARE(shownToolTip(), camera ? text + QLatin1Char(' ') : QLatin1Char(' ') + text + QLatin1Char(' '));
        QToolTip::hideText();
        if (camera) {
            QVERIFY(applyOpenTool());
            QVERIFY(discardPicture(answers));
        }
    }

    // A recall file that holds no snapshot cannot be recalled.
    void aDamagedSnapshotFileIsRefused()
    {
        const QString recall = ZYX_zox2::recallFilePath();
        const QByteArray kept = bytesOf(recall);
        const bool existed = QFile::exists(recall);
        {
            QFile garbage(recall);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            static const char bytes[] = "\x00\x00\x10\x00 this is not a snapshot";
            garbage.write(bytes, sizeof bytes - 1);
        }
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(!mainWindow()->form().actionRestore_Snapshot->isEnabled());
        QVERIFY(discardPicture(answers));
        QFile::remove(recall);
        if (existed) {
            QFile restored(recall);
            QVERIFY(restored.open(QIODevice::WriteOnly));
            restored.write(kept);
        }
    }
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowOpening)

#include "tst_mainWindowOpening.moc"
