// One thing at a time in the main window: while an open, a save, a close or a recall runs, the user's
// clicks, keys and drops, the window's timers and the files other programs hand over start no other
// flow inside it. Each case acts in the middle of a flow's wait (the engine's save task, a held read, a
// dialog, a held mouse button), as a hurried user does, and looks at the photograph that results.

#include "documentWindowCase.h"
#include "helperCheck.h"
#include "windowTestDriver.h"
#include "windowTestFiles.h"

#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "IProcessEngine.h"
#include "PreferencesDlg.h"
#include "baseDialogs/AboutDlg.h"
#include "handOverReceiver.h"
#include "RecentFiles.h"
#include "mainWindow.h"
#include "viewInput.h"

#include "utilsDll/nativeWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>

namespace {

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

// Holds every close of the main window and notes the file the window showed when it came: the close
// would end the test program, and what counts is what the window had done by then.
class CCloseHeld : public QObject
{
public:
    CCloseHeld() { mainWindow()->installEventFilter(this); }
    ~CCloseHeld() override { mainWindow()->removeEventFilter(this); }
    QStringList shownAtClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mainWindow() || event->type() != QEvent::Close)
            return false;
        shownAtClose << mainWindow()->openedFilePath();
        event->ignore();
        return true;
    }
};

// The About box, once it shows.
ZYX_zox2::CAboutDlg* aboutBox()
{
    auto* box = mainWindow()->findChild<ZYX_zox2::CAboutDlg*>();
    return box && box->isVisible() ? box : nullptr;
}

// About chosen from the Help menu; its loop runs the steps once the box shows, then the box is closed
// with its Close button. Whether the box showed and closed.
bool withAboutOpen(const std::function<void()>& steps)
{
    bool ran = false;
    std::function<void()> whenShown = [&] {
        ZYX_zox2::CAboutDlg* box = aboutBox();
        if (!box) {
            QTimer::singleShot(10, mainWindow(), whenShown);
            return;
        }
        note(QStringLiteral("steps with About open"));
        steps();
        ran = true;
        if (QAbstractButton* close = box->findChild<QAbstractButton*>(QStringLiteral("buttonClose")))
            QTest::mouseClick(close, Qt::LeftButton);
    };
    QTimer::singleShot(0, mainWindow(), whenShown);
    ZYX_CHECK(clickMenuEntry(mainWindow()->form().menu_Help, mainWindow()->form().actionAbout));
    ZYX_CHECK(waitUntil([&] { return ran && !aboutBox(); }));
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

    // Writes a progressive file whose full decode fails and has the engine hold full pixels back until
    // the case lets them come (holdFullImage(false)); null when it could not.
    CProcessEngine* holdFullPixelsOfAFailingFile(const QString& failing)
    {
        auto* full = dynamic_cast<CProcessEngine*>(engine());
        if (!full || !writeProgressiveWithRepeatedScans(m_progressive, failing))
            return nullptr;
        full->holdFullImage(true);
        return full;
    }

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
        QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        // The second command comes while the first one's dialog is still due.
        QVERIFY(mainWindow()->isInFlow());
        QVERIFY(pressOnWindow(secondKey, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(saved); }));
        QVERIFY(waitForIdleWindow());
        // Nothing waits for a dialog of the second command: no flow is promised or waits in the gate.
        QVERIFY(waitUntil([] { return !mainWindow()->isInFlow() && !QApplication::activeModalWidget(); }));
        QVERIFY(!mainWindow()->hasCommandsWaiting());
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

    // A tool opened and left as it was holds nothing to lose: File Open and File > Exit, with a tool open
    // and untouched, ask no question about it, only about the changed picture (Discard before the Open,
    // Cancel before the Exit, which keeps the window). The tool opened from its palette or by its key, and
    // a perspective tool opened again on the perspective it applied before.
    void aToolLeftAsOpenedIsClosedUnasked_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("appliedBefore");
        QTest::addColumn<QString>("how");
        for (const char* how : {"File Open", "File > Exit"}) {
            QTest::addRow("crop, %s", how) << "CropSettings" << "cropTool" << false << how;
            QTest::addRow("crop by its key, %s", how) << "" << "C" << false << how;
            QTest::addRow("horizon, %s", how) << "HorizonSettings" << "horizonHTool" << false << how;
            QTest::addRow("perspective rectangle, %s", how) << "KeystoningSettings" << "rectTool" << false << how;
            QTest::addRow("perspective rectangle opened again, %s", how)
                << "KeystoningSettings" << "rectTool" << true << how;
        }
    }

    void aToolLeftAsOpenedIsClosedUnasked()
    {
        QFETCH(QString, palette);
        QFETCH(QString, tool);
        QFETCH(bool, appliedBefore);
        QFETCH(QString, how);
        const Ui_MainWindow& form = mainWindow()->form();
        const QString other = writeRedPicture(folderFor(QStringLiteral("untouched-tool")) + QStringLiteral("/next.jpg"));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(form.actionViewDouble));
        QVERIFY(waitForIdleWindow());
        const auto openTool = [&] {
            if (palette.isEmpty())
                return pressOnWindow(Qt::Key_C, Qt::NoModifier)
                    && waitUntil([&] { return form.correctionToolPane->isVisible(); }) && waitForIdleWindow();
            QWidget* settings = mainWindow()->findChild<QWidget*>(palette);
            auto* button = settings ? settings->findChild<QAbstractButton*>(tool) : nullptr;
            ZYX_CHECK2(button && button->isEnabled(), qPrintable(tool));
            QTest::mouseClick(button, Qt::LeftButton);
            return waitUntil([&] { return form.correctionToolPane->isVisible(); }) && waitForIdleWindow();
        };
        if (appliedBefore) {
            QVERIFY(openTool());
            QGraphicsView* before = form.graphicsViewDBefore;
            QVERIFY(waitUntil([&] {
                for (QGraphicsItem* item : before->scene()->items()) {
                    auto* object = dynamic_cast<QObject*>(item);
                    if (!object || object->objectName() != QLatin1String("BeforeKeystoningLeftTop") || !item->isVisible())
                        continue;
                    const QPoint grip = before->mapFromScene(item->sceneBoundingRect().center());
                    dragWithLeftButton(before->viewport(), grip, grip + QPoint(6, 4));
                    return true;
                }
                return false;
            }));
            QVERIFY(waitForIdleWindow());
            QVERIFY(applyOpenTool());
        } else {
            // A changed picture: the Exit's question about it keeps the window.
            QVERIFY(changePicture());
        }
        QVERIFY(mainWindow()->isPictureChanged());
        QVERIFY(openTool());
        QVERIFY(mainWindow()->isPictureHeldByTool());
        // The user looks at the tool a while: the crop's size label, shown as the rectangle is laid out on
        // the uncropped picture, has gone again.
        QVERIFY(waitUntil([&] {
            for (QGraphicsItem* item : form.graphicsViewDAfter->scene()->items()) {
                auto* object = dynamic_cast<QObject*>(item);
                if (object && object->inherits("CCropSizeLabel") && item->isVisible())
                    return false;
            }
            return true;
        }));
        answers.takeTexts();
        if (how == QLatin1String("File Open")) {
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
            answers.plan(CDialogAnswerer::typePath(other));
            QVERIFY(chooseFromMenu(form.action_Open));
        } else {
            answers.plan(CDialogAnswerer::click(QMessageBox::Cancel));
            QVERIFY(clickMenuEntry(form.menu_File, form.action_Exit));
        }
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("The picture has been modified. Do you want to save changes?")});
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(!mainWindow()->isPictureHeldByTool());
        QCOMPARE(mainWindow()->openedFilePath(), how == QLatin1String("File Open") ? other : m_photo);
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
        // The file waits in the window's queue while the button is held.
        QVERIFY(waitUntil([] { return mainWindow()->hasCommandsWaiting(); }));
        QCoreApplication::processEvents();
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

    // A file handed over while a menu is open waits for it; Recall, chosen from that menu after the file
    // came, runs after the file has opened, in the order the two came: the file's picture gets the
    // recalled corrections.
    void aHandOverOpensBeforeTheCommandChosenAfterIt()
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
        // The changed photograph's question comes first, from the file's open.
        answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        QVERIFY(clickMenuEntry(menu, form.actionRestore_Snapshot));
        QVERIFY(waitUntil([&] { return answers.done() && mainWindow()->openedFilePath() == other; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(unplanned.count == 0, qPrintable(unplanned.shown.join(QLatin1String(", "))));
        QVERIFY2(mainWindow()->isPictureChanged(), "the recall did not run on the file's picture");
        QVERIFY(discardPicture(answers));
    }

    // A file handed over while the user is busy with the window (a menu open, a button held, the About
    // box open), then the window closed from there (Exit from that menu, Ctrl+Q after the release, the
    // desktop's close button with About open): the file, taken, has been opened when the close comes.
    // (The close itself is held here: it would end the test.)
    void aFileTakenIsOpenedBeforeAClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu, then Exit") << QStringLiteral("menu");
        QTest::newRow("held button, then Ctrl+Q") << QStringLiteral("button");
        QTest::newRow("About, then the close button") << QStringLiteral("about");
    }
    void aFileTakenIsOpenedBeforeAClose()
    {
        QFETCH(QString, how);
        const QString other = writeRedPicture(folderFor(QStringLiteral("hand-over-before-close")) + QStringLiteral("/other.jpg"));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(mainWindow()->form().actionViewSingle));
        QVERIFY(waitForIdleWindow());
        CCloseHeld closes;
        bool taken = false;
        const auto handOver = [&] {
            CSecondStart start(other);
            taken = start.waitForAnswer() && start.status() == 0;
        };
        const Ui_MainWindow& form = mainWindow()->form();
        if (how == QLatin1String("menu")) {
            QMenu* menu = form.menu_File;
            menu->popup(mainWindow()->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            handOver();
            QVERIFY(clickMenuEntry(menu, form.action_Exit));
        } else if (how == QLatin1String("button")) {
            mainWindow()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
            QWidget* viewport = form.graphicsViewSingle->viewport();
            const QPoint at = viewport->rect().center();
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
            handOver();
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
            // Ctrl+Q at once after the release, before the window has looked at what waits.
            QTest::keyClick(mainWindow(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            QVERIFY(withAboutOpen([&] {
                handOver();
                // The desktop's close button, clicked once the window takes clicks (no flow runs) and offers
                // the button: the views refuse the close while they show the engine's work on the new picture.
                waitUntil([] {
                    return !mainWindow()->isInFlow() && MacOSIsClosingWindowEnabled(long(mainWindow()->winId()));
                });
                QCloseEvent close;
                QSpontaneKeyEvent::setSpontaneous(&close);
                QApplication::sendEvent(mainWindow()->windowHandle(), &close);
            }));
        }
        QVERIFY(taken);
        QVERIFY(waitUntil([&] { return !closes.shownAtClose.isEmpty(); }));
        QCOMPARE(closes.shownAtClose, QStringList{other});
        QVERIFY(waitForIdleWindow());
        QCOMPARE(mainWindow()->openedFilePath(), other);
        QVERIFY(discardPicture(answers));
    }

    // With the About box open the window stays usable: Ctrl+O shows the Open dialog at once, Ctrl+R
    // turns the picture at once, and a file handed over opens.
    void commandsWithAboutOpenActAtOnce()
    {
        const QString other = writeRedPicture(folderFor(QStringLiteral("about-open")) + QStringLiteral("/other.jpg"));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(waitForIdleWindow());
        const QString before = afterDictionary();
        bool openDialogAtOnce = false;
        bool turnedAtOnce = false;
        bool otherOpened = false;
        QVERIFY(withAboutOpen([&] {
            answers.plan(CDialogAnswerer::cancelFiles());
            pressOnWindow(Qt::Key_O, Qt::ControlModifier);
            openDialogAtOnce = answers.done();
            pressOnWindow(Qt::Key_R, Qt::ControlModifier);
            turnedAtOnce = waitForIdleWindow() && afterDictionary() != before;
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
            CSecondStart start(other);
            otherOpened = start.waitForAnswer() && start.status() == 0
                && waitUntil([&] { return mainWindow()->openedFilePath() == other; });
        }));
        QVERIFY2(openDialogAtOnce, "Ctrl+O waited for the About box");
        QVERIFY2(turnedAtOnce, "Ctrl+R waited for the About box");
        QVERIFY(otherOpened);
        QVERIFY(waitForIdleWindow());
        QVERIFY(discardPicture(answers));
    }

    // A mouse button pressed on the picture, a modal dialog coming before the release (Preferences, by
    // its shortcut), the release made over the blocked window (Qt drops it), the dialog closed with
    // Escape, the pointer still: Ctrl+O shows the Open dialog at once and a file handed over opens.
    void aReleaseLostUnderAModalLeavesTheWindowUsable()
    {
        const QString other = writeRedPicture(folderFor(QStringLiteral("release-under-modal")) + QStringLiteral("/other.jpg"));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(mainWindow()->form().actionViewSingle));
        QVERIFY(waitForIdleWindow());
        QWindow* window = mainWindow()->windowHandle();
        QWidget* viewport = mainWindow()->form().graphicsViewSingle->viewport();
        const QPoint at = window->mapFromGlobal(viewport->mapToGlobal(viewport->rect().center()));
        bool releasedUnderTheDialog = false;
        answers.plan([&](QWidget* dialog) {
            if (!qobject_cast<CPreferencesDlg*>(dialog) || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
                return false;
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
            releasedUnderTheDialog = QGuiApplication::mouseButtons() == Qt::NoButton;
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            return !dialog->isVisible();
        });
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(releasedUnderTheDialog);
        QVERIFY(!QApplication::activeModalWidget());
        answers.plan(CDialogAnswerer::cancelFiles());
        QVERIFY(pressOnWindow(Qt::Key_O, Qt::ControlModifier));
        QVERIFY2(answers.done(), "Ctrl+O did not show the Open dialog");
        CSecondStart start(other);
        QVERIFY(start.waitForAnswer());
        QCOMPARE(start.status(), 0);
        QVERIFY(waitUntil([&] { return mainWindow()->openedFilePath() == other; }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(discardPicture(answers));
    }

    // Save As by Ctrl+S, its dialog left with Escape: the next Ctrl+O shows the Open dialog at once.
    void openRightAfterEscapeInTheSaveAsDialog()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(waitForIdleWindow());
        answers.plan([](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (!files || !files->windowHandle() || !files->windowHandle()->isExposed())
                return false;
            QTest::keyClick(files->windowHandle(), Qt::Key_Escape);
            return !files->isVisible();
        });
        QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return answers.done() && !mainWindow()->isInFlow(); }));
        answers.plan(CDialogAnswerer::cancelFiles());
        QVERIFY(pressOnWindow(Qt::Key_O, Qt::ControlModifier));
        QVERIFY2(answers.done(), "Ctrl+O after Escape in the Save As dialog showed no Open dialog");
        QCOMPARE(mainWindow()->openedFilePath(), m_photo);
    }

    // An open held in its read: the window shows it is busy (its menus and tool bar greyed, the busy
    // cursor) rather than looking idle while it holds the user's input back; after it, neither stays.
    void aHeldReadShowsTheWindowBusy()
    {
        QFile hold(m_hold);
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        CDialogAnswerer answers;
        answers.plan(CDialogAnswerer::typePath(m_photo));
        const Ui_MainWindow& form = mainWindow()->form();
        bool looked = false;
        bool greyed = false;
        bool busyCursor = false;
        std::function<void()> lookDuringTheRead = [&] {
            // Looked at once the read is held: the file dialog's answer and the read's start come in one
            // turn of the loop, and on a loaded machine this look may fall between them.
            if (!QFile::exists(m_hold + QStringLiteral(".held")) || QApplication::activeModalWidget()) {
                QTimer::singleShot(10, mainWindow(), lookDuringTheRead);
                return;
            }
            greyed = !form.toolBar->isEnabled() && !form.menuBar->isEnabled();
            // The cursor turns busy once the wait has lasted a moment.
            busyCursor = QTest::qWaitFor([] {
                return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            }, 10000);
            looked = QFile::exists(m_hold);
            QFile::remove(m_hold);
        };
        QTimer::singleShot(0, mainWindow(), lookDuringTheRead);
        QVERIFY(clickToolBar(form.actionToolBarOpen));
        QFile::remove(m_hold);
        QVERIFY(waitForIdleWindow());
        QVERIFY(looked);
        QVERIFY2(greyed, "the menus and the tool bar looked idle during the read");
        QVERIFY2(busyCursor, "no busy cursor during the read");
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(waitUntil([&] { return form.toolBar->isEnabled() && form.menuBar->isEnabled(); }));
        QCOMPARE(mainWindow()->openedFilePath(), m_photo);
    }

    // A picture's full decode fails while the open of another file is held in its read: the failure's
    // message and close do not come inside that open; the other file opens, and the failure of a
    // picture that has gone is not told.
    void aFailedFullDecodeDuringAnOpenWaitsForIt()
    {
        const QString failing = folderFor(QStringLiteral("failing-during-open")) + QStringLiteral("/failing.jpg");
        CProcessEngine* full = holdFullPixelsOfAFailingFile(failing);
        QVERIFY(full);
        auto release = qScopeGuard([full] { full->holdFullImage(false); });
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(failing, answers));
        QVERIFY(waitUntil([&] { return full->openStage() == COpenStage::FullArrived; }));
        QFile hold(m_hold);
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        QStringList duringTheRead;
        bool failedDuringTheRead = false;
        std::function<void()> failDuringTheRead = [&] {
            if (!answers.done() || !mainWindow()->isInFlow() || QApplication::activeModalWidget()) {
                QTimer::singleShot(10, mainWindow(), failDuringTheRead);
                return;
            }
            note(QStringLiteral("the full pixels fail during the read"));
            release.dismiss();
            full->holdFullImage(false);
            // The engine puts the full pixels in place, or finds they failed, once no task of its runs.
            failedDuringTheRead = QTest::qWaitFor([&] { return full->openStage() != COpenStage::FullArrived; }, 20000)
                && QFile::exists(m_hold);
            // What the window shows before the read goes on.
            QCoreApplication::processEvents();
            duringTheRead = answers.texts();
            QFile::remove(m_hold);
        };
        answers.plan(CDialogAnswerer::typePath(m_photo));
        QTimer::singleShot(0, mainWindow(), failDuringTheRead);
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        QFile::remove(m_hold);
        QVERIFY(waitForIdleWindow());
        QVERIFY(failedDuringTheRead);
        QVERIFY2(duringTheRead.isEmpty(), qPrintable(duringTheRead.join(QLatin1String(", "))));
        QCOMPARE(mainWindow()->openedFilePath(), m_photo);
        QVERIFY(engine()->isPictureLoaded());
        QCOMPARE(answers.texts(), QStringList());
    }

    // Save As pressed right after a picture whose full decode then fails: the Save As dialog comes alone,
    // and the message that the file could not be opened comes after it, never inside it or under it.
    void aFailedFullDecodeWaitsForThePromisedSaveAs()
    {
        const QString failing = folderFor(QStringLiteral("failing-decode")) + QStringLiteral("/failing.jpg");
        CProcessEngine* full = holdFullPixelsOfAFailingFile(failing);
        QVERIFY(full);
        auto release = qScopeGuard([full] { full->holdFullImage(false); });
        QStringList shown;
        QStringList together;
        QPointer<QWidget> last;
        const auto kind = [](QWidget* dialog) {
            return qobject_cast<QMessageBox*>(dialog) ? QStringLiteral("message")
                : qobject_cast<QFileDialog*>(dialog)  ? QStringLiteral("file dialog")
                                                      : QString::fromLatin1(dialog->metaObject()->className());
        };
        const auto noteOthers = [&](QWidget* dialog, const QString& what) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget != dialog && widget->isVisible() && qobject_cast<QDialog*>(widget))
                    together << what + QStringLiteral(" with a ") + kind(widget);
            }
        };
        CDialogAnswerer answers([&](QWidget* dialog) {
            if (dialog != last) {
                last = dialog;
                shown << kind(dialog);
                noteOthers(dialog, kind(dialog) + QStringLiteral(" shown"));
            }
            // The message is read slowly, as a user reads it: until the Save As dialog is no longer due.
            if (qobject_cast<QMessageBox*>(dialog)) {
                if (mainWindow()->isFlowPromised())
                    return false;
                noteOthers(dialog, QStringLiteral("message answered"));
                return CDialogAnswerer::click(QMessageBox::Ok)(dialog);
            }
            return CDialogAnswerer::cancelFiles()(dialog);
        });
        QVERIFY(openThroughTheWindow(failing, answers));
        QVERIFY(waitUntil([&] { return full->openStage() == COpenStage::FullArrived; }));
        QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        QVERIFY(mainWindow()->isInFlow());
        // The full pixels come now, and fail.
        release.dismiss();
        full->holdFullImage(false);
        QVERIFY(waitUntil([&] { return shown.size() >= 2 && !QApplication::activeModalWidget() && showsStartPage(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(together.isEmpty(), qPrintable(together.join(QLatin1String(", "))));
        QCOMPARE(shown, (QStringList{QStringLiteral("file dialog"), QStringLiteral("message")}));
        QCOMPARE(answers.texts().value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("The file could not be opened."));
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
