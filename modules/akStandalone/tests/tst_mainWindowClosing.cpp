// Closing in the main window as a user meets it: the question when a changed picture is closed, the
// commands an open tool holds, and the window's close (Ctrl+Q, File > Exit, the close button) meeting
// an open tool.

#include "documentWindowCase.h"
#include "windowTestDriver.h"

#include "IProcessEngine.h"
#include "mainWindow.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>

#include <QCloseEvent>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

class TestMainWindowClosing : public CDocumentWindowCase
{
    Q_OBJECT

private slots:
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
        changePicture();
        const QString saved = path(QStringLiteral("closed-%1.jpg").arg(answer));
        answers.plan(CDialogAnswerer::click(QMessageBox::StandardButton(answer)));
        if (answer == QMessageBox::Save) {
            answers.plan(CDialogAnswerer::typePath(saved));
            answers.plan(CDialogAnswerer::acceptOptions());
        }
        closeImage();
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
            closeImage();
            QVERIFY(waitUntil([&] { return answers.done(); }));
            QVERIFY(waitForIdleWindow());
            QVERIFY(!engine()->isPictureLoaded());
        }
    }

    // While a tool is open, the commands that would work on a picture without the tool's pending
    // change stay disabled, also after the controls come back from the engine's work.
    void anOpenToolHoldsItsCommands()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        changePicture();
        const Ui_MainWindow& form = mainWindow()->form();
        auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        // Work of the engine while the tool is open: the controls come back after it.
        touchDistortion(55);
        QVERIFY(waitForIdleWindow());
        for (QAction* action : {form.action_Save, form.actionSave_As, form.actionToolBarSaveAs, form.action_Close,
                                form.actionRotate_Left, form.actionRotate_Right})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(form.actionViewSingle->isEnabled());
        // Ctrl+S does nothing: no options dialog, no question.
        mainWindow()->activateWindow();
        QTest::keyClick(mainWindow(), Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(100);
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(mainWindow()->isPictureChanged());

        // Applying the tool gives the commands back.
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        for (QAction* action : {form.action_Save, form.actionSave_As, form.action_Close, form.actionRotate_Left})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        discardPicture(answers);
    }

    // The window's close, however it comes, meets an open tool with a question: apply the tool's change,
    // reset it, or keep the window with the tool. Applied or reset, the close goes on to the question about
    // the changed picture.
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
            changePicture();
            if (tool == QLatin1String("crop")) {
                auto* cropTool = mainWindow()->findChild<QToolButton*>(QStringLiteral("cropTool"));
                QVERIFY(cropTool);
                QTest::mouseClick(cropTool, Qt::LeftButton);
                QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
                // Engine work while the crop is current, as the manual barrel's intensity gives.
                touchDistortion(55);
            } else {
                QWidget* palette = mainWindow()->findChild<QWidget*>(QStringLiteral("KeystoningSettings"));
                QVERIFY(palette);
                auto* rectangle = palette->findChild<QToolButton*>(QStringLiteral("rectTool"));
                QVERIFY(rectangle);
                QTest::mouseClick(rectangle, Qt::LeftButton);
            }
            QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
            QVERIFY(waitForIdleWindow());
        }
        QVERIFY(form.action_Exit->isEnabled());
        const std::function<void()> closeWindow = [&] {
            if (how == QLatin1String("close button")) {
                // As the platform delivers the title bar's close: to the native window.
                QCloseEvent close;
                QApplication::sendEvent(mainWindow()->windowHandle(), &close);
            } else if (how == QLatin1String("File > Exit")) {
                clickMenuEntry(form.menu_File, form.action_Exit);
            } else {
                mainWindow()->activateWindow();
                QVERIFY(waitUntil([] { return mainWindow()->isActiveWindow(); }));
                QTest::keyClick(mainWindow(), Qt::Key_Q, Qt::ControlModifier);
            }
        };
        // What a close leaves, the dialogs that come answered as planned. The whole flow runs inside the
        // request.
        const auto outcome = [&](const QList<CDialogAnswerer::Answer>& plans) {
            CDialogAnswerer answers;
            for (const CDialogAnswerer::Answer& plan : plans)
                answers.plan(plan);
            closeWindow();
            return QStringLiteral("asked [%1], window shown %2, picture %3, changed %4, tool open %5")
                .arg(answers.texts().join(QStringLiteral("; ")))
                .arg(mainWindow()->isVisible())
                .arg(engine()->isPictureLoaded())
                .arg(mainWindow()->isPictureChanged())
                .arg(form.correctionToolPane->isVisible());
        };
        const QString toolQuestion = QStringLiteral("The open tool's change has not been applied. Do you want to apply it?");
        const QString saveQuestion = QStringLiteral("The picture has been modified. Do you want to save changes?");
        QCOMPARE(outcome({CDialogAnswerer::clickNamed(QStringLiteral("cancelButton"))}),
                 QStringLiteral("asked [%1], window shown 1, picture 1, changed 1, tool open 1").arg(toolQuestion));
        QCOMPARE(outcome({CDialogAnswerer::clickNamed(QStringLiteral("applyButton")),
                          CDialogAnswerer::click(QMessageBox::Cancel)}),
                 QStringLiteral("asked [%1; %2], window shown 1, picture 1, changed 1, tool open 0")
                     .arg(toolQuestion, saveQuestion));
    }
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowClosing)

#include "tst_mainWindowClosing.moc"
