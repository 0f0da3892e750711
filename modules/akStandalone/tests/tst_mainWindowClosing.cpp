// Closing in the main window as a user meets it: the question when a changed picture is closed (asked
// exactly while the picture differs from its file, whichever way the undo history went), a close or a
// turn while the engine works, the commands an open tool holds, and the window's close (Ctrl+Q, File >
// Exit, the close button) meeting an open tool; and the undo keys taking back what the user did.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "BaseGraphicsView.h"
#include "BeforeAfterView.h"
#include "CUndoController.h"
#include "IProcessEngine.h"
#include "cafModulesManager.h"
#include "zyximageproxy.h"

#include <boost/weak_ptr.hpp>
#include "loupeWidget.h"
#include "mainWindow.h"
#include "viewInput.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>

#include <ZyxFramework/Image.h>

#include <QAbstractSlider>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Drags the handle of that name on the view (by default the one of the picture before correction) by the
// offset, with the mouse; false when the view shows no such handle.
bool dragHandle(const QString& name, const QPoint& by, QGraphicsView* view = mainWindow()->form().graphicsViewDBefore)
{
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* object = dynamic_cast<QObject*>(item);
        if (!object || object->objectName() != name || !item->isVisible())
            continue;
        const QPoint grip = view->mapFromScene(item->sceneBoundingRect().center());
        dragWithLeftButton(view->viewport(), grip, grip + by);
        return true;
    }
    return false;
}

} // namespace

class TestMainWindowClosing : public CDocumentWindowCase
{
    Q_OBJECT

    // The crop tool opened by its key on the single view; its top-left corner handle once it is shown.
    bool openTheCropToolAlone(QGraphicsItem** corner)
    {
        const Ui_MainWindow& form = mainWindow()->form();
        if (!clickToolBar(form.actionViewSingle) || !waitForIdleWindow() || !pressOnWindow(Qt::Key_C, Qt::NoModifier)
            || !waitUntil([&] { return form.correctionToolPane->isVisible(); }) || !waitForIdleWindow())
            return false;
        return waitUntil([&] {
            for (QGraphicsItem* item : form.graphicsViewSingle->scene()->items()) {
                auto* object = dynamic_cast<QObject*>(item);
                if (object && object->objectName() == QLatin1String("CropLeftTop") && item->isVisible())
                    *corner = item;
            }
            return *corner != nullptr;
        });
    }

private slots:
    void initTestCase()
    {
        CDocumentWindowCase::initTestCase();
        if (QTest::currentTestFailed())
            return;
        // Renders wait while this file exists.
        m_renderHold = path(QStringLiteral("hold-the-render"));
        qputenv("ZOX2_TEST_HOLD_RENDER", QFile::encodeName(m_renderHold));
        m_bigPhoto = path(QStringLiteral("facade-large.jpg"));
        zyxsamplegen::FacadeOptions large;
        large.width = 7200;
        large.height = 4800;
        std::string error;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(m_bigPhoto.toStdString(), zyxsamplegen::renderFacade(large),
                                                  zyxsamplegen::ExifFields(), 90, &error),
                 error.c_str());
    }

    void closingAModifiedPictureAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
        QTest::newRow("save") << int(QMessageBox::Save);
        QTest::newRow("discard") << int(QMessageBox::Discard);
    }

    void closingAModifiedPictureAsks()
    {
        QFETCH(int, answer);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        const QString saved = path(QStringLiteral("closed-%1.jpg").arg(answer));
        answers.plan(CDialogAnswerer::click(QMessageBox::StandardButton(answer)));
        if (answer == QMessageBox::Save) {
            answers.plan(CDialogAnswerer::typePath(saved));
            answers.plan(CDialogAnswerer::acceptOptions());
        }
        QVERIFY(closeImage());
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts().value(0), QStringLiteral("The picture has been modified. Do you want to save changes?"));
        QCOMPARE(engine()->isPictureLoaded(), answer == QMessageBox::Cancel);
        QCOMPARE(QFile::exists(saved), answer == QMessageBox::Save);
        if (answer == QMessageBox::Save)
            QVERIFY(cv::imread(saved.toStdString()).cols > zyxsamplegen::FacadeOptions().width / 2);
        if (answer == QMessageBox::Cancel) {
            // Saved at last, so the next case starts from an empty window.
            answers.plan(CDialogAnswerer::click(QMessageBox::Save));
            answers.plan(CDialogAnswerer::typePath(path(QStringLiteral("closed-at-last.jpg"))));
            answers.plan(CDialogAnswerer::acceptOptions());
            QVERIFY(closeImage());
            QVERIFY(waitUntil([&] { return answers.done(); }));
            QVERIFY(waitForIdleWindow());
            QVERIFY(!engine()->isPictureLoaded());
        }
    }

    // A closed picture's pixels are given back at the close, while the start page shows, not at the next
    // open: nothing of the program holds the decoded picture any more.
    void aClosedPictureGivesItsPixelsBack_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("as opened") << false;
        QTest::newRow("corrected, not saved") << true;
    }

    void aClosedPictureGivesItsPixelsBack()
    {
        QFETCH(bool, changed);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        if (changed)
            QVERIFY(changePicture());
        QVERIFY(waitForIdleWindow());
        Zyx::Image* pixels = nullptr;
        boost::weak_ptr<CZyxImageProxy> proxy;
        {
            const ZyxImagePtr opened = CAFModulesManager::instance()->openedImage();
            QVERIFY(opened && opened->getImage());
            proxy = opened;
            pixels = opened->getImage();
            pixels->Retain();
        }
        const auto release = qScopeGuard([pixels] { pixels->Release(); });
        if (changed)
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        QVERIFY(closeImage());
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(showsStartPage());
        QVERIFY(proxy.expired());
        // The engine's last render of the picture may still be letting it go on its own thread.
        QTRY_COMPARE_WITH_TIMEOUT(pixels->RetainCount(), 1, 10000);
    }

    // The picture counts as changed exactly while it differs from the file as opened or last saved,
    // whichever way the undo history went there: Save is offered and closing asks only then. Each case
    // is a row of steps (a correction through the palettes, a turn by Ctrl+R, Ctrl+Z, Ctrl+Z until the
    // history's start, the redo keys, Save, a new open), each with whether Save is offered after it: for
    // undo and redo right after the keys, and for every step once the engine has answered. The picture is
    // closed at the end.
    void theChangedStateFollowsTheUndoHistory_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("changed");
        QTest::newRow("undone to the opened state") << "turn change change undo-all" << "1110";
        QTest::newRow("redone past the opened state") << "turn turn undo undo redo" << "11101";
        QTest::newRow("undone to and past the saved state") << "turn save turn undo undo redo" << "101010";
        QTest::newRow("undone to the state of a new open") << "turn save open turn undo" << "10010";
    }

    void theChangedStateFollowsTheUndoHistory()
    {
        QFETCH(QString, steps);
        QFETCH(QString, changed);
        const QString folder = folderFor(QStringLiteral("history-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        const QString file = folder + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, file));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        const Ui_MainWindow& form = mainWindow()->form();
        const QStringList list = steps.split(QLatin1Char(' '));
        for (int i = 0; i < list.size(); ++i) {
            const QString step = list.at(i);
            const bool wanted = changed.at(i) == QLatin1Char('1');
            const QString where = QStringLiteral("after step %1 (%2)").arg(i + 1).arg(step);
            // Undo and redo are answered at once; the engine renders their pictures after.
            const bool checkAtOnce = step.startsWith(QLatin1String("undo")) || step == QLatin1String("redo");
            if (step == QLatin1String("change")) {
                QVERIFY(changePicture());
            } else if (step == QLatin1String("turn")) {
                QVERIFY(pressOnWindow(Qt::Key_R, Qt::ControlModifier));
            } else if (step == QLatin1String("undo")) {
                QVERIFY2(form.actionUndo->isEnabled(), qPrintable(where));
                QVERIFY(pressOnWindow(Qt::Key_Z, Qt::ControlModifier));
            } else if (step == QLatin1String("undo-all")) {
                for (int undone = 0; form.actionUndo->isEnabled(); ++undone) {
                    QVERIFY2(undone < 100, "the undo history does not end");
                    QVERIFY(pressOnWindow(Qt::Key_Z, Qt::ControlModifier));
                }
            } else if (step == QLatin1String("redo")) {
                QVERIFY2(form.actionRedo->isEnabled(), qPrintable(where));
                QVERIFY(pressOnWindow(Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier));
            } else if (step == QLatin1String("save")) {
                QVERIFY(saveThroughTheMenu(answers));
                QVERIFY(waitUntil([&] { return answers.done(); }));
            } else if (step == QLatin1String("open")) {
                QVERIFY(openThroughTheWindow(file, answers));
            }
            // Before the engine's answer to the keys, then after it.
            if (checkAtOnce)
                QVERIFY2(form.action_Save->isEnabled() == wanted, qPrintable(where + QStringLiteral(", at once")));
            QVERIFY(waitForIdleWindow());
            QVERIFY2(form.action_Save->isEnabled() == wanted, qPrintable(where));
            QVERIFY2(mainWindow()->isPictureChanged() == wanted, qPrintable(where));
        }
        const int asked = answers.texts().size();
        if (changed.endsWith(QLatin1Char('1')))
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        QVERIFY(closeImage());
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts().size() - asked, changed.endsWith(QLatin1Char('1')) ? 1 : 0);
        QVERIFY(!engine()->isPictureLoaded());
    }

    // Ctrl+Z undoes what Edit > Undo undoes wherever the focus was left: in the palette's field where a
    // value was typed and committed (which opens the crop pane by itself while the crop is on), after a
    // click on that pane, or after a click on an empty part of the tool bar; the value comes back.
    void theUndoKeyWorksWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("in the field") << "field";
        QTest::newRow("on the tool pane") << "pane";
        QTest::newRow("on the tool bar") << "tool bar";
    }

    void theUndoKeyWorksWhereverTheFocusIs()
    {
        QFETCH(QString, where);
        const Ui_MainWindow& form = mainWindow()->form();
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        // The crop on and applied; a manual barrel then makes the crop current, applied again.
        auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(applyOpenTool());
        QVERIFY(touchDistortion(40));
        QVERIFY(applyOpenTool());
        auto* bar = mainWindow()->findChild<QAbstractSlider*>(QStringLiteral("manualDistorsionIntensity_Slider"));
        QWidget* intensity = mainWindow()->findChild<QWidget*>(QStringLiteral("manualDistorsionIntensity"));
        auto* field = intensity ? intensity->findChild<QLineEdit*>() : nullptr;
        QVERIFY(bar && field);
        const int before = bar->value();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("20"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(bar->value() != before);
        QVERIFY(form.actionUndo->isEnabled());
        QWidget* target = field;
        QPoint spot;
        if (where == QLatin1String("pane")) {
            target = form.correctionToolPane;
            spot = QPoint(2, 2);
        } else if (where == QLatin1String("tool bar")) {
            target = form.toolBar;
            spot = QPoint(target->width() - 2, target->height() / 2);
        }
        if (target != field) {
            // A part of it that takes no focus, as most of either does.
            const QWidget* hit = target->childAt(spot);
            QVERIFY2(!hit || hit->focusPolicy() == Qt::NoFocus,
                     qPrintable(where + QStringLiteral(": the spot holds ") + (hit ? hit->objectName() : QString())));
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, spot);
        }
        // As the keyboard sends it: to the window, whose focus widget gets it first.
        QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(waitForIdleWindow());
        QCOMPARE(bar->value(), before);
    }

    // A crop handle dragged in several moves, the engine answering each move before the next as under a
    // slow hand, then Ctrl+Z: the rectangle is back where it was before the drag, not where the drag was
    // when the engine last answered.
    void aHandleDragIsUndoneWhole()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(form.actionViewSingle));
        QVERIFY(waitForIdleWindow());
        auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QGraphicsView* view = form.graphicsViewSingle;
        const auto handle = [view](const char* name) -> QGraphicsItem* {
            for (QGraphicsItem* item : view->scene()->items()) {
                auto* object = dynamic_cast<QObject*>(item);
                if (object && object->objectName() == QLatin1String(name) && item->isVisible())
                    return item;
            }
            return nullptr;
        };
        QVERIFY(waitUntil([&] { return handle("CropLeftTop") && handle("CropRightBottom"); }));
        const auto cropRect = [&] { return QRectF(handle("CropLeftTop")->scenePos(), handle("CropRightBottom")->scenePos()); };
        const auto text = [](const QRectF& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        const QRectF before = cropRect();
        QPoint at = view->mapFromScene(handle("CropLeftTop")->sceneBoundingRect().center());
        sendMouse(view->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        for (int move = 0; move < 6; ++move) {
            at += QPoint(12, 8);
            sendMouse(view->viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        }
        sendMouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QVERIFY(waitForIdleWindow());
        const QRectF dragged = cropRect();
        QVERIFY2(dragged.width() < before.width() - 20, qPrintable(text(before) + QStringLiteral(" -> ") + text(dragged)));
        QVERIFY(pressOnWindow(Qt::Key_Z, Qt::ControlModifier));
        QVERIFY(waitForIdleWindow());
        const QRectF undone = cropRect();
        const bool back = std::fabs(undone.left() - before.left()) < 0.5 && std::fabs(undone.top() - before.top()) < 0.5
            && std::fabs(undone.right() - before.right()) < 0.5 && std::fabs(undone.bottom() - before.bottom()) < 0.5;
        QVERIFY2(back, qPrintable(QStringLiteral("before the drag %1, after it %2, undone %3")
                                      .arg(text(before), text(dragged), text(undone))));
    }

    // Edit > Undo names what a drag did: a handle's drag reshapes the rectangle at a corner or an edge, a
    // drag of its body moves it whole.
    void cropDragsAreUndoneByTheirNames()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(clickToolBar(form.actionViewSingle));
        QVERIFY(waitForIdleWindow());
        QVERIFY(pressOnWindow(Qt::Key_C, Qt::NoModifier));
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QUndoStack* history = CUndoController::instance()->undoStack();
        QVERIFY(waitUntil([&] { return dragHandle(QStringLiteral("CropLeftTop"), QPoint(60, 40), form.graphicsViewSingle); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(history->undoText(), QStringLiteral("Crop rect corner point moved"));
        // The rectangle grabbed in its middle, away from the handles.
        QGraphicsView* view = form.graphicsViewSingle;
        QPointF corners[2];
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* object = dynamic_cast<QObject*>(item);
            if (object && object->objectName() == QLatin1String("CropLeftTop"))
                corners[0] = item->scenePos();
            if (object && object->objectName() == QLatin1String("CropRightBottom"))
                corners[1] = item->scenePos();
        }
        const QPoint grip = view->mapFromScene((corners[0] + corners[1]) / 2);
        dragWithLeftButton(view->viewport(), grip, grip + QPoint(-20, -10));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(history->undoText(), QStringLiteral("Crop rect moved"));
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // The loupe shows the open tool's handles and lines where the pointer left the picture; once the tool
    // is applied they are gone from it, before the pointer comes back over the picture.
    void theLoupeLetsTheAppliedToolGo()
    {
        const Ui_MainWindow& form = mainWindow()->form();
        // A flat grey photograph: whatever the loupe shows that is not grey is a tool's drawing.
        const QString grey = folderFor(QStringLiteral("loupe")) + QStringLiteral("/grey.jpg");
        QVERIFY(cv::imwrite(grey.toStdString(), cv::Mat(1200, 1800, CV_8UC3, cv::Scalar(128, 128, 128))));
        // "Show only while using tools" off: the loupe follows the pointer over the picture.
        QCheckBox* followsTools = form.loupeWidget->form().checkBoxAdvancedMode;
        const auto toolsOnly = qScopeGuard([followsTools] {
            if (!followsTools->isChecked())
                QTest::mouseClick(followsTools, Qt::LeftButton, Qt::NoModifier, QPoint(8, followsTools->height() / 2));
        });
        if (followsTools->isChecked())
            QTest::mouseClick(followsTools, Qt::LeftButton, Qt::NoModifier, QPoint(8, followsTools->height() / 2));
        QVERIFY(!followsTools->isChecked());
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(grey, answers));
        QGraphicsView* view = form.graphicsViewSingle;
        QGraphicsItem* corner = nullptr;
        QVERIFY(openTheCropToolAlone(&corner));
        // The pointer over the handle, then off the picture.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(view, &enter);
        sendMouse(view->viewport(), QEvent::MouseMove, view->mapFromScene(corner->scenePos() + QPointF(40, 40)),
                  Qt::NoButton, Qt::NoButton);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
        QVERIFY(waitForIdleWindow());
        // Pixels of the loupe that are not the photograph's grey.
        const auto drawn = [&] {
            const QImage shown = form.loupeWidget->loupeView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb p = shown.pixel(x, y);
                    if (std::max({std::abs(qRed(p) - 128), std::abs(qGreen(p) - 128), std::abs(qBlue(p) - 128)}) > 40)
                        ++count;
                }
            return count;
        };
        QVERIFY2(waitUntil([&] { return drawn() > 0; }), "the loupe does not show the crop's handle and lines");
        QVERIFY(applyOpenTool());
        QVERIFY(waitForIdleWindow());
        QVERIFY2(drawn() == 0, qPrintable(QStringLiteral("%1 pixels of the applied tool in the loupe").arg(drawn())));
        QVERIFY(discardPicture(answers));
    }

    // "Show only while using tools": the loupe stays where a drag of the crop's corner left it. Once the
    // crop is applied, or the drag undone with Ctrl+Z, it shows that place as the picture is now, before
    // the pointer comes back over a tool. The photograph is a red stripe on the left and a green one
    // beside it: the drag ends past the red stripe (Apply cuts it off: no red is left in the picture) or
    // inside it (Ctrl+Z: nothing is outside the crop there any more, so nothing of it is shaded).
    void theLoupeShowsThePictureAsItIsAfterApplyAndUndo_data()
    {
        QTest::addColumn<QPointF>("dragEnd");
        QTest::addColumn<bool>("apply");
        QTest::newRow("Apply") << QPointF(1230, 450) << true;
        QTest::newRow("Ctrl+Z") << QPointF(450, 450) << false;
    }

    void theLoupeShowsThePictureAsItIsAfterApplyAndUndo()
    {
        QFETCH(QPointF, dragEnd);
        QFETCH(bool, apply);
        const Ui_MainWindow& form = mainWindow()->form();
        const QString stripes = folderFor(QStringLiteral("loupe")) + QStringLiteral("/stripes.tif");
        cv::Mat picture(2400, 3600, CV_8UC3, cv::Scalar(0, 255, 0));
        picture(cv::Rect(0, 0, 1200, 2400)).setTo(cv::Scalar(0, 0, 255));
        QVERIFY(cv::imwrite(stripes.toStdString(), picture));
        QVERIFY(form.loupeWidget->form().checkBoxAdvancedMode->isChecked());
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(stripes, answers));
        QGraphicsView* view = form.graphicsViewSingle;
        QGraphicsItem* corner = nullptr;
        QVERIFY(openTheCropToolAlone(&corner));
        dragWithLeftButton(view->viewport(), view->mapFromScene(corner->sceneBoundingRect().center()),
                           view->mapFromScene(dragEnd), 8);
        QVERIFY(waitForIdleWindow());
        // Pixels of the loupe that are red (shaded or not), or shaded (of either stripe).
        const auto count = [&](bool red) {
            const QImage shown =
                form.loupeWidget->loupeView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int found = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb p = shown.pixel(x, y);
                    if (red ? qRed(p) > 90 && qGreen(p) < 60 && qBlue(p) < 60
                            : std::max({qRed(p), qGreen(p), qBlue(p)}) < 200 && std::max(qRed(p), qGreen(p)) > 90)
                        ++found;
                }
            return found;
        };
        QVERIFY2(waitUntil([&] { return count(apply) > 1000; }),
                 apply ? "the loupe shows no red where the drag ended" : "the loupe shows nothing shaded where the drag ended");
        if (apply)
            QVERIFY(applyOpenTool());
        else
            QVERIFY(pressOnWindow(Qt::Key_Z, Qt::ControlModifier));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(waitUntil([&] { return count(apply) == 0; }),
                 qPrintable(QStringLiteral("%1 pixels as before in the loupe").arg(count(apply))));
        if (!apply)
            QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // File > Close with "Don't Save" while the engine still works on the picture, or before it has
    // started: what the engine hands over while it stops does not mark the emptied window as holding a
    // changed picture, and the next Open asks nothing.
    void closingWhileTheEngineWorksLeavesNothingChanged_data()
    {
        QTest::addColumn<bool>("working");
        QTest::newRow("the engine working") << true;
        QTest::newRow("before the engine starts") << false;
    }

    void closingWhileTheEngineWorksLeavesNothingChanged()
    {
        QFETCH(bool, working);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_bigPhoto, answers));
        QVERIFY(pressOnWindow(Qt::Key_R, Qt::ControlModifier));
        QVERIFY(waitForIdleWindow());
        QVERIFY(mainWindow()->isPictureChanged());
        // A second turn: the engine renders the picture anew.
        QVERIFY(pressOnWindow(Qt::Key_R, Qt::ControlModifier));
        // The engine's work has started on its thread, and its first signal waits for this thread.
        if (working)
            QVERIFY(waitUntil([] { return engine()->isProcessingActive(); }));
        answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        // File > Close by its keys: the menu bar is greyed while the engine works.
        QVERIFY(pressOnWindow(Qt::Key_W, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("The picture has been modified. Do you want to save changes?")});
        QVERIFY(!engine()->isPictureLoaded());
        QVERIFY(!mainWindow()->isPictureChanged());
        QVERIFY(!mainWindow()->form().action_Save->isEnabled());
        QVERIFY(showsStartPage());
        // The next Open goes straight to the file dialog.
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(engine()->isPictureLoaded());
    }

    // Two quick turns on a large photograph, the second pressed while the engine renders the first: both
    // count, and the picture is turned half round, with a step for each in the undo history. While the
    // second waits for the render, the window holds input back and shows it: the commands are greyed
    // (the settings dock's Reset all, Recall and snapshot buttons too), and a third turn pressed then is
    // not taken.
    void aTurnPressedWhileTheEngineRendersCounts()
    {
        const auto release = qScopeGuard([this] { QFile::remove(m_renderHold); });
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_bigPhoto, answers));
        QVERIFY(waitForIdleWindow());
        const int opened = engine()->getCurrentImageRotation();
        const int steps = CUndoController::instance()->undoStack()->count();
        QFile hold(m_renderHold);
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        QVERIFY(pressOnWindow(Qt::Key_R, Qt::ControlModifier));
        // The engine renders the turned picture, held there as on a loaded machine.
        QVERIFY(waitUntil([this] {
            return engine()->isProcessingActive() && QFile::exists(m_renderHold + QStringLiteral(".held"));
        }));
        // The render goes on once the window turns its event loop again: inside the second turn, which
        // waits for the render without stopping the window (or after a turn that was dropped).
        bool heldUntilReleased = false;
        bool greyed = false;
        // The settings dock's title buttons live outside the menus and the tool bar.
        QStringList titleButtonsOffered;
        const QStringList titleButtons{"resetAllCorrections", "recallLastCorrection", "takeSnapshot"};
        const Ui_MainWindow& form = mainWindow()->form();
        QTimer::singleShot(0, mainWindow(), [&] {
            heldUntilReleased = QFile::exists(m_renderHold + QStringLiteral(".held"));
            greyed = !form.actionRotate_Right->isEnabled() && !form.toolBar->isEnabled() && !form.menuBar->isEnabled();
            for (const QString& name : titleButtons) {
                auto* button = mainWindow()->findChild<QToolButton*>(name);
                if (!button || button->isEnabled())
                    titleButtonsOffered << name;
            }
            pressOnWindow(Qt::Key_R, Qt::ControlModifier);
            QFile::remove(m_renderHold);
        });
        QVERIFY(pressOnWindow(Qt::Key_R, Qt::ControlModifier));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(heldUntilReleased, "the window stopped until the render's hold ran out");
        QVERIFY2(greyed, "the turn commands looked offered while the window held input back");
        QVERIFY2(titleButtonsOffered.isEmpty(),
                 qPrintable(titleButtonsOffered.join(QLatin1String(", ")) + QStringLiteral(" offered during the wait")));
        // They come back with the other commands.
        QVERIFY(waitUntil([&] {
            return mainWindow()->findChild<QToolButton*>(QStringLiteral("resetAllCorrections"))->isEnabled()
                && mainWindow()->findChild<QToolButton*>(QStringLiteral("takeSnapshot"))->isEnabled();
        }));
        QCOMPARE(engine()->getCurrentImageRotation(), (opened + 2) % 4);
        QCOMPARE(CUndoController::instance()->undoStack()->count(), steps + 2);
        QVERIFY(discardPicture(answers));
    }

    // Reset all, Undo, a recall, the distortion palette's Reset and an undo as a script calls it, given
    // while the engine renders (the render held, as a large picture on a loaded machine holds it), wait for
    // the render without stopping the window: a timer of the window fires while the command waits, and the
    // command takes effect once the render has ended.
    void aCommandDuringAHeldRenderLeavesTheWindowTurning_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Reset all") << QStringLiteral("resetAllCorrections");
        QTest::newRow("Undo") << QStringLiteral("Ctrl+Z");
        QTest::newRow("Recall") << QStringLiteral("recallLastCorrection");
        QTest::newRow("the distortion palette's Reset") << QStringLiteral("DistortionPane");
        QTest::newRow("a script's undo") << QStringLiteral("undoController.undo");
    }

    void aCommandDuringAHeldRenderLeavesTheWindowTurning()
    {
        QFETCH(QString, command);
        const auto release = qScopeGuard([this] { QFile::remove(m_renderHold); });
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_bigPhoto, answers));
        QVERIFY(changePicture());
        auto* snapshot = mainWindow()->findChild<QToolButton*>(QStringLiteral("takeSnapshot"));
        QVERIFY(snapshot && snapshot->isEnabled());
        QTest::mouseClick(snapshot, Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        const QString atSnapshot = afterDictionary();
        QVERIFY(changePicture());
        QVERIFY(afterDictionary() != atSnapshot);

        // A change of the distortion's strength, typed: its render is held.
        QFile hold(m_renderHold);
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("DistortionSettings"));
        QWidget* intensity = palette ? palette->findChild<QWidget*>(QStringLiteral("manualDistorsionIntensity")) : nullptr;
        auto* strength = intensity ? intensity->findChild<QLineEdit*>() : nullptr;
        QVERIFY(strength);
        strength->selectAll();
        QTest::keyClicks(strength, QStringLiteral("60"));
        QTest::keyClick(strength, Qt::Key_Return);
        QVERIFY(waitUntil([this] {
            return engine()->isProcessingActive() && QFile::exists(m_renderHold + QStringLiteral(".held"));
        }));
        const int steps = CUndoController::instance()->undoStack()->index();
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));

        // A window that stops until the render's end is let go from another thread after a while, so that
        // the case ends and says so.
        std::atomic<bool> waited{false};
        std::thread releaser([&] {
            for (int i = 0; i < 300 && !waited; ++i)
                QThread::msleep(10);
            QFile::remove(m_renderHold);
        });
        const auto joined = qScopeGuard([&] {
            waited = true;
            releaser.join();
        });
        QElapsedTimer clock;
        qint64 firedAfter = -1;
        QTimer ticks;
        ticks.setInterval(5);
        connect(&ticks, &QTimer::timeout, mainWindow(), [&] {
            // The command is under way: it holds the window's input back while it waits.
            if (!mainWindow()->isInFlow() || waited)
                return;
            firedAfter = clock.elapsed();
            waited = QFile::exists(m_renderHold + QStringLiteral(".held"));
            QFile::remove(m_renderHold);
        });
        ticks.start();
        clock.start();
        if (command.startsWith(QLatin1String("Ctrl+"))) {
            QVERIFY(pressOnWindow(Qt::Key_Z, Qt::ControlModifier));
        } else if (command == QLatin1String("undoController.undo")) {
            // The script runner calls the controller's slot on this thread, as posted here.
            QTimer::singleShot(0, CUndoController::instance().get(), [] { CUndoController::instance()->undo(); });
        } else if (command == QLatin1String("DistortionPane")) {
            QWidget* pane = mainWindow()->findChild<QWidget*>(command);
            auto* reset = pane ? pane->findChild<QPushButton*>(QStringLiteral("pushButtonReset")) : nullptr;
            QVERIFY(reset && reset->isVisible() && reset->isEnabled());
            QTest::mouseClick(reset, Qt::LeftButton);
        } else {
            auto* button = mainWindow()->findChild<QToolButton*>(command);
            QVERIFY(button && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(waitForIdleWindow());
        ticks.stop();
        // The figure for the record: the condition is that the timer fired while the render was held.
        qInfo("a timer of the window fired %lld ms after the command", firedAfter);
        QVERIFY2(waited, "the window stopped until the render's end");
        if (command == QLatin1String("Ctrl+Z") || command == QLatin1String("undoController.undo"))
            QCOMPARE(CUndoController::instance()->undoStack()->index(), steps - 1);
        else if (command == QLatin1String("DistortionPane"))
            QCOMPARE(CUndoController::instance()->undoStack()->index(), steps + 1);
        else if (command == QLatin1String("resetAllCorrections"))
            QVERIFY(!engine()->isAnyCorrectionApplyed(true));
        else
            QCOMPARE(afterDictionary(), atSnapshot);
        QVERIFY(applyOpenTool());
        QVERIFY(discardPicture(answers));
    }

    // While a tool is open, the commands that would work on a picture without the tool's pending
    // change stay disabled, also after the controls come back from the engine's work.
    void anOpenToolHoldsItsCommands()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        const Ui_MainWindow& form = mainWindow()->form();
        auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        // Work of the engine while the tool is open: the controls come back after it.
        QVERIFY(touchDistortion(55));
        QVERIFY(waitForIdleWindow());
        for (QAction* action : {form.action_Save, form.actionSave_As, form.actionToolBarSaveAs, form.action_Close,
                                form.actionRotate_Left, form.actionRotate_Right})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(form.actionViewSingle->isEnabled());
        // Ctrl+S opens no options dialog: the one box that comes says why, and the picture keeps its change.
        QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        QTest::qWait(100);
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts().first().contains(QStringLiteral("not offered while a tool is open")),
                 qPrintable(answers.texts().first()));
        QVERIFY(mainWindow()->isPictureChanged());

        // Applying the tool gives the commands back.
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        for (QAction* action : {form.action_Save, form.actionSave_As, form.action_Close, form.actionRotate_Left})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(discardPicture(answers));
    }

    // The window's close, however it comes, meets an open tool that holds a change with a question: apply
    // the tool's change, reset it, or keep the window with the tool. Applied or reset, the close goes on to
    // the question about the changed picture.
    void closingTheWindowWithAToolOpenAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("tool");
        for (const char* how : {"Ctrl+Q", "File > Exit", "close button"}) {
            QTest::addRow("%s, crop current", how) << how << "crop";
            QTest::addRow("%s, perspective tool", how) << how << "perspective";
        }
    }

    void closingTheWindowWithAToolOpenAsks()
    {
        QFETCH(QString, how);
        QFETCH(QString, tool);
        const Ui_MainWindow& form = mainWindow()->form();
        {
            CDialogAnswerer answers;
            QVERIFY(openThroughTheWindow(m_photo, answers));
            QVERIFY(changePicture());
            if (tool == QLatin1String("crop")) {
                auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
                QVERIFY(cropTool);
                QTest::mouseClick(cropTool, Qt::LeftButton);
                QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
                // Engine work while the crop is current, as the manual barrel's intensity gives.
                QVERIFY(touchDistortion(55));
            } else {
                QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("KeystoningSettings"));
                QVERIFY(palette);
                auto* rectangle = palette->findChild<QToolButton*>(QStringLiteral("rectTool"));
                QVERIFY(rectangle);
                QTest::mouseClick(rectangle, Qt::LeftButton);
            }
            QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
            QVERIFY(waitForIdleWindow());
            // The change the tool holds: one of its handles dragged.
            QVERIFY(clickToolBar(form.actionViewDouble));
            QVERIFY(waitForIdleWindow());
            if (tool == QLatin1String("crop"))
                QVERIFY(waitUntil([&] { return dragHandle(QStringLiteral("CropRightBottom"), QPoint(-30, -20), form.graphicsViewDAfter); }));
            else
                QVERIFY(waitUntil([] { return dragHandle(QStringLiteral("BeforeKeystoningLeftTop"), QPoint(6, 4)); }));
            QVERIFY(waitForIdleWindow());
        }
        QVERIFY(form.action_Exit->isEnabled());
        // Whether the close could be asked for.
        const std::function<bool()> closeWindow = [&] {
            if (how == QLatin1String("close button")) {
                // As the platform delivers the title bar's close: to the native window.
                QCloseEvent close;
                QApplication::sendEvent(mainWindow()->windowHandle(), &close);
                return true;
            }
            if (how == QLatin1String("File > Exit"))
                return clickMenuEntry(form.menu_File, form.action_Exit);
            return pressOnWindow(Qt::Key_Q, Qt::ControlModifier);
        };
        // What a close leaves, the dialogs that come answered as planned. The whole flow runs inside the
        // request.
        const auto outcome = [&](const QList<CDialogAnswerer::Answer>& plans) {
            CDialogAnswerer answers;
            for (const CDialogAnswerer::Answer& plan : plans)
                answers.plan(plan);
            if (!closeWindow())
                return QStringLiteral("the close could not be asked for by %1").arg(how);
            return QStringLiteral("asked [%1], window shown %2, picture %3, changed %4, tool open %5")
                .arg(answers.texts().join(QStringLiteral("; ")))
                .arg(mainWindow()->isVisible())
                .arg(engine()->isPictureLoaded())
                .arg(mainWindow()->isPictureChanged())
                .arg(form.correctionToolPane->isVisible());
        };
        const QString toolQuestion = QStringLiteral("The open tool’s change has not been applied. Do you want to apply it?");
        const QString saveQuestion = QStringLiteral("The picture has been modified. Do you want to save changes?");
        QCOMPARE(outcome({CDialogAnswerer::clickNamed(QStringLiteral("cancelButton"))}),
                 QStringLiteral("asked [%1], window shown 1, picture 1, changed 1, tool open 1").arg(toolQuestion));
        QCOMPARE(outcome({CDialogAnswerer::clickNamed(QStringLiteral("applyButton")),
                          CDialogAnswerer::click(QMessageBox::Cancel)}),
                 QStringLiteral("asked [%1; %2], window shown 1, picture 1, changed 1, tool open 0")
                     .arg(toolQuestion, saveQuestion));
    }

    // Ctrl+Q with the perspective tool open and a handle dragged, answered "Reset tool": the tool's change
    // goes and what was applied before the tool was opened stays, the perspective too when the tool was
    // opened again on it. The close then asks about the picture exactly when it differs from its file.
    // Hurried: on a large photograph, each step taken before the engine has answered the one before.
    void resetToolAtQuitKeepsWhatWasApplied_data()
    {
        QTest::addColumn<QString>("applied");
        QTest::addColumn<bool>("hurried");
        QTest::addColumn<bool>("asksToSave");
        QTest::newRow("another correction applied") << "distortion" << false << true;
        QTest::newRow("the perspective applied, the tool opened again") << "perspective" << false << true;
        QTest::newRow("the perspective applied and opened again, hurried") << "perspective" << true << true;
        QTest::newRow("nothing applied") << "nothing" << false << false;
    }

    void resetToolAtQuitKeepsWhatWasApplied()
    {
        QFETCH(QString, applied);
        QFETCH(bool, hurried);
        QFETCH(bool, asksToSave);
        const Ui_MainWindow& form = mainWindow()->form();
        QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("KeystoningSettings"));
        QVERIFY(palette);
        auto* rectangle = palette->findChild<QToolButton*>(QStringLiteral("rectTool"));
        QVERIFY(rectangle);
        QString corrections;
        {
            CDialogAnswerer answers;
            QVERIFY(openThroughTheWindow(hurried ? m_bigPhoto : m_photo, answers));
            QVERIFY(clickToolBar(form.actionViewDouble));
            QVERIFY(waitForIdleWindow());
            // The next step once the engine has answered, or at once.
            const auto step = [&] { return hurried || waitForIdleWindow(); };
            if (applied == QLatin1String("distortion"))
                QVERIFY(changePicture());
            if (applied == QLatin1String("perspective")) {
                QTest::mouseClick(rectangle, Qt::LeftButton);
                QVERIFY(step());
                QVERIFY(waitUntil([] { return dragHandle(QStringLiteral("BeforeKeystoningLeftTop"), QPoint(6, 4)); }));
                QVERIFY(step());
                auto* apply = form.correctionToolPane->findChild<QPushButton*>(QStringLiteral("applyButton"));
                QVERIFY(apply);
                QTest::mouseClick(apply, Qt::LeftButton);
                QVERIFY(step());
            }
            corrections = afterDictionary();
            QTest::mouseClick(rectangle, Qt::LeftButton);
            QVERIFY(step());
            QVERIFY(waitUntil([] { return dragHandle(QStringLiteral("BeforeKeystoningRightTop"), QPoint(-5, 3)); }));
            QVERIFY(waitForIdleWindow());
            QVERIFY(form.correctionToolPane->isVisible());
        }
        CDialogAnswerer quit;
        quit.plan(CDialogAnswerer::clickNamed(QStringLiteral("resetButton")));
        quit.plan(CDialogAnswerer::click(QMessageBox::Cancel));
        QVERIFY(pressOnWindow(Qt::Key_Q, Qt::ControlModifier));
        const bool shown = mainWindow()->isVisible();
        if (!shown) {
            mainWindow()->show();
            QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        }
        QStringList questions{QStringLiteral("The open tool’s change has not been applied. Do you want to apply it?")};
        if (asksToSave)
            questions << QStringLiteral("The picture has been modified. Do you want to save changes?");
        QCOMPARE(quit.texts(), questions);
        // The save question cancelled keeps the window; without it the window closed.
        QCOMPARE(shown, asksToSave);
        QVERIFY(!form.correctionToolPane->isVisible());
        QCOMPARE(afterDictionary(), corrections);
        QCOMPARE(mainWindow()->isPictureChanged(), asksToSave);
        QVERIFY(waitForIdleWindow());
    }

private:
    // A photograph large enough that the engine's work on it outlasts a question answered at once.
    QString m_bigPhoto;
    QString m_renderHold;
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowClosing)

#include "tst_mainWindowClosing.moc"
