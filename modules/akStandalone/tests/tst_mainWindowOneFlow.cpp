// One thing at a time in the main window: while an open, a save, a close or a recall runs, the user's
// clicks, keys and drops, the window's timers and the files other programs hand over start no other
// flow inside it. Each case acts in the middle of a flow's wait (the engine's save task, a held read, a
// dialog, a held mouse button), as a hurried user does, and looks at the photograph that results.

#include "documentWindowCase.h"
#include "helperCheck.h"
#include "windowTestDriver.h"

#include "BeforeAfterView.h"
#include "IProcessEngine.h"
#include "handOverReceiver.h"
#include "RecentFiles.h"
#include "mainWindow.h"
#include "viewInput.h"


#include <QAbstractButton>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImageReader>
#include <QMenu>
#include <QToolBar>
#include <QMimeData>
#include <QtTest>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeRedPicture(const QString& path)
{
    QImage red(640, 480, QImage::Format_RGB888);
    red.fill(Qt::red);
    return red.save(path, "JPG") ? path : QString();
}

// The size of the picture a file holds.
QSize pictureSize(const QString& path)
{
    return QImageReader(path).size();
}

// A drag from another program that enters the window and, when the window takes it, drops the file
// there. Whether the window took the drag.
bool dragAndDrop(const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint where = mainWindow()->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainWindow(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainWindow(), &drop);
    return true;
}

// Every dialog no plan takes: counted, and closed as a user who did not want it would close it.
class CUnplannedDialogs
{
public:
    CDialogAnswerer::Answer answer()
    {
        return [this](QWidget* dialog) {
            ++count;
            shown << dialog->metaObject()->className() + QStringLiteral(" \"") + dialog->windowTitle()
                    + QLatin1Char('"');
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                QAbstractButton* cancel = box->button(QMessageBox::Cancel);
                if (!cancel)
                    cancel = box->findChild<QAbstractButton*>(QStringLiteral("cancelButton"));
                if (cancel)
                    QTest::mouseClick(cancel, Qt::LeftButton);
                else
                    box->reject();
                return true;
            }
            if (auto* box = qobject_cast<QDialog*>(dialog)) {
                box->reject();
                return true;
            }
            return false;
        };
    }
    int count = 0;
    QStringList shown;
};

} // namespace

class TestMainWindowOneFlow : public CDocumentWindowCase
{
    Q_OBJECT

    QString m_hold;

    // The crop tool chosen on its palette and one of its handles dragged with the mouse, not applied.
    bool dragCropHandleWithoutApplying()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        ZYX_CHECK(clickToolBar(form.actionViewSingle));
        ZYX_CHECK(waitForIdleWindow());
        QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("CropSettings"));
        auto* tool = palette ? palette->findChild<QAbstractButton*>(QStringLiteral("cropTool")) : nullptr;
        ZYX_CHECK(tool && tool->isEnabled());
        QTest::mouseClick(tool, Qt::LeftButton);
        ZYX_CHECK(waitForIdleWindow());
        QGraphicsView* view = form.graphicsViewSingle;
        QGraphicsItem* handle = nullptr;
        ZYX_CHECK(waitUntil([&] {
            for (QGraphicsItem* item : view->scene()->items()) {
                auto* object = dynamic_cast<QObject*>(item);
                if (object && object->objectName() == QLatin1String("CropRightBottom") && item->isVisible())
                    handle = item;
            }
            return handle != nullptr;
        }));
        const QPoint grip = view->mapFromScene(handle->sceneBoundingRect().center());
        dragWithLeftButton(view->viewport(), grip, grip - QPoint(60, 40));
        ZYX_CHECK(waitForIdleWindow());
        ZYX_CHECK(mainWindow()->isPictureHeldByTool());
        return true;
    }

private slots:
    void initTestCase()
    {
        CDocumentWindowCase::initTestCase();
        if (QTest::currentTestFailed())
            return;
        // Reads wait while this file exists: an open can be held in its read, as on a slow disk.
        m_hold = path(QStringLiteral("hold-the-read"));
        qputenv("ZOX2_TEST_HOLD_READ", QFile::encodeName(m_hold));
    }

    void init()
    {
        QFile::remove(m_hold);
        CDocumentWindowCase::init();
    }

    // The Open command, clicked on the tool bar or pressed as Ctrl+O while the engine writes a Save As:
    // the save writes the photograph and makes it the document; the command does not run inside the
    // save's wait. A later open makes the new file the document, and a Save then writes that file, never
    // over the photograph saved before.
    void openDuringASaveAsKeepsThePhotograph_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("tool bar") << false;
        QTest::newRow("Ctrl+O") << true;
    }
    void openDuringASaveAsKeepsThePhotograph()
    {
        QFETCH(bool, byKeys);
        const QString folder = folderFor(QStringLiteral("open-during-save-as"));
        const QString saved = folder + QStringLiteral("/saved.jpg");
        const QString red = writeRedPicture(folder + QStringLiteral("/red.jpg"));
        QVERIFY(!red.isEmpty());
        QFile::remove(saved);
        CUnplannedDialogs unplanned;
        CDialogAnswerer answers(unplanned.answer());
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        const QSize photo = pictureSize(m_photo);

        bool actedDuringTheSave = false;
        // Once the options are accepted, the engine writes the file and the window waits for it: the user
        // acts then.
        std::function<void()> actWhenTheSaveRuns = [&] {
            const bool saving = mainWindow()->isInFlow() && engine()->isProcessingActive()
                && !QApplication::activeModalWidget();
            if (!saving) {
                if (!QFile::exists(saved))
                    QTimer::singleShot(1, mainWindow(), actWhenTheSaveRuns);
                return;
            }
            actedDuringTheSave = true;
            note(QStringLiteral("Open during the save"));
            if (byKeys) {
                QTest::keyClick(mainWindow(), Qt::Key_O, Qt::ControlModifier);
            } else {
                QWidget* button = mainWindow()->form().toolBar->widgetForAction(mainWindow()->form().actionToolBarOpen);
                QTest::mouseClick(button, Qt::LeftButton);
            }
        };
        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan([&](QWidget* dialog) {
            if (!CDialogAnswerer::acceptOptions()(dialog))
                return false;
            QTimer::singleShot(0, mainWindow(), actWhenTheSaveRuns);
            return true;
        });
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarSaveAs));
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(saved); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(actedDuringTheSave, "the save ended before the case could act during it");
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        // The corrected photograph, a little larger than the file it came from, not the red picture.
        QVERIFY2(pictureSize(saved).width() >= photo.width(), qPrintable(QStringLiteral("saved %1 x %2")
                                                                              .arg(pictureSize(saved).width())
                                                                              .arg(pictureSize(saved).height())));
        QCOMPARE(mainWindow()->openedFilePath(), saved);
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - saved.jpg"));
        const QByteArray savedBytes = bytesOf(saved);

        QVERIFY(openThroughTheWindow(red, answers));
        QCOMPARE(mainWindow()->openedFilePath(), red);
        QVERIFY(changePicture());
        QVERIFY(saveThroughTheMenu(answers));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(bytesOf(saved), savedBytes);
        QVERIFY(discardPicture(answers));
    }

    // Save As twice in quick succession shows one dialog; Save As and then Open lets the Save As come
    // alone, with no question of the Open over or under it.
    void quickCommandsAfterSaveAsShowOneDialog_data()
    {
        QTest::addColumn<int>("secondKey");
        QTest::newRow("Ctrl+S twice") << int(Qt::Key_S);
        QTest::newRow("Ctrl+S then Ctrl+O") << int(Qt::Key_O);
    }
    void quickCommandsAfterSaveAsShowOneDialog()
    {
        QFETCH(int, secondKey);
        const QString saved = folderFor(QStringLiteral("quick-save-as")) + QStringLiteral("/saved.jpg");
        QFile::remove(saved);
        CUnplannedDialogs unplanned;
        CDialogAnswerer answers(unplanned.answer());
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        QTest::qWait(200);
        QVERIFY(pressOnWindow(secondKey, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(saved); }));
        // A dialog of the second command would have come 700 ms after it at the latest.
        QVERIFY(waitUntil([&] { return clock.elapsed() > 1500; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        QVERIFY(!answers.texts().join(QLatin1Char('\n')).contains(QStringLiteral("modified")));
        QCOMPARE(mainWindow()->openedFilePath(), saved);
        QVERIFY(!mainWindow()->isPictureChanged());
        QVERIFY(discardPicture(answers));
    }

    // A file dragged from another program onto the window while an open is held in its read: the window
    // takes no drop then, and the picture the user asked for first is the one shown; the dropped file is
    // never opened.
    void aDropDuringAHeldReadIsNotTaken()
    {
        const QString folder = folderFor(QStringLiteral("drop-during-read"));
        const QString dropped = writeRedPicture(folder + QStringLiteral("/dropped.jpg"));
        QVERIFY(!dropped.isEmpty());
        QFile hold(m_hold);
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        CDialogAnswerer answers;
        answers.plan(CDialogAnswerer::typePath(m_photo));
        // The open runs inside the click: the drop comes from the event loop its read turns.
        bool taken = true;
        bool droppedDuringTheRead = false;
        std::function<void()> dropDuringTheRead = [&] {
            if (!answers.done() || !mainWindow()->isInFlow() || QApplication::activeModalWidget()) {
                QTimer::singleShot(10, mainWindow(), dropDuringTheRead);
                return;
            }
            droppedDuringTheRead = QFile::exists(m_hold);
            // Released a moment after the drop, should the drop be taken and wait for a read of its own.
            QTimer::singleShot(300, [this] { QFile::remove(m_hold); });
            note(QStringLiteral("drop during the read"));
            taken = dragAndDrop(dropped);
        };
        QTimer::singleShot(0, mainWindow(), dropDuringTheRead);
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        QFile::remove(m_hold);
        QVERIFY(waitForIdleWindow());
        QVERIFY(droppedDuringTheRead);
        QVERIFY(!taken);
        QCOMPARE(mainWindow()->openedFilePath(), m_photo);
        auto* recent = mainWindow()->findChild<CRecentFiles*>();
        QVERIFY(recent);
        QVERIFY(!recent->recentFiles().contains(dropped));
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
    }

    // With the crop tool open and its rectangle dragged but not applied, every command that would let the
    // picture go asks the open tool's question first, as Close and Exit do: Cancel keeps the picture and
    // the tool; Apply puts the crop in the picture, which the save question then offers to save.
    void replacingThePictureAsksTheOpenToolsQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("apply");
        for (const char* how : {"hand-over", "File Open", "recent file"}) {
            QTest::addRow("%s, Cancel", how) << QString::fromLatin1(how) << false;
            QTest::addRow("%s, Apply", how) << QString::fromLatin1(how) << true;
        }
    }
    void replacingThePictureAsksTheOpenToolsQuestion()
    {
        QFETCH(QString, how);
        QFETCH(bool, apply);
        const QString folder = folderFor(QStringLiteral("tool-question"));
        const QString other = writeRedPicture(folder + QStringLiteral("/other.jpg"));
        // The other file is a recent image: opened once, then the photograph.
        CUnplannedDialogs unplanned;
        CDialogAnswerer answers(unplanned.answer());
        QVERIFY(openThroughTheWindow(other, answers));
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(dragCropHandleWithoutApplying());

        QString question;
        answers.plan([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return false;
            question = box->text();
            return apply ? CDialogAnswerer::clickNamed(QStringLiteral("applyButton"))(dialog)
                         : CDialogAnswerer::click(QMessageBox::Cancel)(dialog);
        });
        if (apply) {
            // The applied crop changed the picture: its question, answered Discard; then the other file.
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
            if (how == QLatin1String("File Open"))
                answers.plan(CDialogAnswerer::typePath(other));
        }
        bool taken = true;
        if (how == QLatin1String("hand-over")) {
            CSecondStart start(other);
            QVERIFY(start.waitForAnswer());
            taken = start.status() == 0;
        } else if (how == QLatin1String("File Open")) {
            QVERIFY(chooseFromMenu(mainWindow()->form().action_Open));
        } else {
            auto* recent = mainWindow()->findChild<CRecentFiles*>();
            QVERIFY(recent);
            QAction* entry = nullptr;
            for (QAction* action : recent->actions()) {
                if (action->text().contains(QStringLiteral("other.jpg")))
                    entry = action;
            }
            QVERIFY2(entry, "the other file is not among the recent images");
            entry->trigger();
        }
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(taken);
        QVERIFY2(question.contains(QStringLiteral("open tool")), qPrintable(question));
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        if (apply) {
            QCOMPARE(mainWindow()->openedFilePath(), other);
        } else {
            QCOMPARE(mainWindow()->openedFilePath(), m_photo);
            QVERIFY(mainWindow()->isPictureHeldByTool());
        }
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // A tool opened and left as it was holds nothing to lose: File Open, with the crop tool or the
    // perspective's rectangle tool open and untouched, asks no question and opens the other file.
    void replacingThePictureWithAToolLeftAsOpenedAsksNothing_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("tool");
        QTest::newRow("crop") << "CropSettings" << "cropTool";
        QTest::newRow("perspective rectangle") << "KeystoningSettings" << "rectTool";
    }

    void replacingThePictureWithAToolLeftAsOpenedAsksNothing()
    {
        QFETCH(QString, palette);
        QFETCH(QString, tool);
        const QString other = writeRedPicture(folderFor(QStringLiteral("untouched-tool")) + QStringLiteral("/next.jpg"));
        CUnplannedDialogs unplanned;
        CDialogAnswerer answers(unplanned.answer());
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QWidget* settings = mainWindow()->findChild<QWidget*>(palette);
        auto* button = settings ? settings->findChild<QAbstractButton*>(tool) : nullptr;
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(waitUntil([] { return mainWindow()->form().correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(mainWindow()->isPictureHeldByTool());
        answers.plan(CDialogAnswerer::typePath(other));
        QVERIFY(chooseFromMenu(mainWindow()->form().action_Open));
        QVERIFY(waitUntil([&] { return answers.done() || unplanned.count > 0; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        QCOMPARE(mainWindow()->openedFilePath(), other);
        QVERIFY(!mainWindow()->isPictureHeldByTool());
    }

    // A file handed over while the user holds the mouse button on the picture (a handle being dragged)
    // waits for the release: the drag ends on the picture it began on, and the handed-over file opens
    // after it.
    void aHandOverDuringADragWaitsForTheRelease()
    {
        const QString other = writeRedPicture(folderFor(QStringLiteral("hand-over-during-drag")) + QStringLiteral("/other.jpg"));
        CUnplannedDialogs unplanned;
        CDialogAnswerer answers(unplanned.answer());
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(mainWindow()->form().actionViewSingle));
        QVERIFY(waitForIdleWindow());
        QWidget* viewport = mainWindow()->form().graphicsViewSingle->viewport();
        const QPoint from = viewport->rect().center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(viewport, from + QPoint(10, 10));
        bool taken = false;
        {
            CSecondStart start(other);
            QVERIFY(start.waitForAnswer());
            taken = start.status() == 0;
        }
        // The file waits while the button is held, however long.
        QTest::qWait(500);
        const QString duringTheDrag = mainWindow()->openedFilePath();
        QTest::mouseMove(viewport, from + QPoint(20, 20));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(20, 20));
        QVERIFY(taken);
        QCOMPARE(duringTheDrag, m_photo);
        QVERIFY(waitUntil([&] { return mainWindow()->openedFilePath() == other; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        QVERIFY(discardPicture(answers));
    }

    // A file handed over while a menu is open waits for it; Recall chosen from that menu runs first and
    // recalls its corrections on the picture it was chosen for, then the file opens as it is.
    void aHandOverWaitsForRecall()
    {
        const QString other = writeRedPicture(folderFor(QStringLiteral("hand-over-during-recall")) + QStringLiteral("/other.jpg"));
        CUnplannedDialogs unplanned;
        CDialogAnswerer answers(unplanned.answer());
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        const Ui_MainWindow& form = mainWindow()->form();
        QVERIFY(chooseFromMenu(form.actionTake_Snapshot));
        QVERIFY(waitForIdleWindow());
        QVERIFY(waitUntil([&] { return form.actionRestore_Snapshot->isEnabled(); }));
        const QString corrected = afterDictionary();
        QMenu* menu = form.menu_Edit;
        menu->popup(mainWindow()->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        bool taken = false;
        {
            CSecondStart start(other);
            QVERIFY(start.waitForAnswer());
            taken = start.status() == 0;
        }
        QVERIFY(taken);
        QCOMPARE(mainWindow()->openedFilePath(), m_photo);
        answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        QVERIFY(clickMenuEntry(menu, form.actionRestore_Snapshot));
        QVERIFY(waitUntil([&] { return mainWindow()->openedFilePath() == other; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        // The other file carries none of the recalled corrections.
        QVERIFY(afterDictionary() != corrected);
        QVERIFY(!mainWindow()->isPictureChanged());
        QVERIFY(discardPicture(answers));
    }

    // A second start while the quit question is shown waits for the user's answer. Cancel: the window
    // stays and takes the file, which opens afterwards. Don't Save (the last case: the window closes):
    // the window takes nothing, and the second start opens its file in a window of its own.
    void aHandOverDuringTheQuitQuestionFollowsTheAnswer_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Don't Save") << true;
    }
    void aHandOverDuringTheQuitQuestionFollowsTheAnswer()
    {
        QFETCH(bool, quit);
        const QString other = writeRedPicture(folderFor(QStringLiteral("hand-over-during-quit")) + QStringLiteral("/other.jpg"));
        CUnplannedDialogs unplanned;
        CDialogAnswerer answers(unplanned.answer());
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        std::unique_ptr<CSecondStart> start;
        bool heldForTheAnswer = false;
        answers.plan([&](QWidget* dialog) {
            if (!qobject_cast<QMessageBox*>(dialog))
                return false;
            start.reset(new CSecondStart(other));
            heldForTheAnswer = QTest::qWaitFor([] { return CHandOverReceiver::callsHeld() > 0; }, 20000);
            return CDialogAnswerer::click(quit ? QMessageBox::Discard : QMessageBox::Cancel)(dialog);
        });
        if (!quit)
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        QVERIFY(pressOnWindow(Qt::Key_Q, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return start != nullptr; }));
        QVERIFY(start->waitForAnswer());
        const bool taken = start->status() == 0;
        QVERIFY(heldForTheAnswer);
        if (quit) {
            QVERIFY(!taken);
            QVERIFY(waitUntil([] { return !mainWindow()->isVisible(); }));
            QCOMPARE(mainWindow()->openedFilePath(), m_photo);
            return;
        }
        QVERIFY(taken);
        QVERIFY(waitUntil([&] { return answers.done() && mainWindow()->openedFilePath() == other; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        QVERIFY(discardPicture(answers));
    }
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowOneFlow)
#include "tst_mainWindowOneFlow.moc"
