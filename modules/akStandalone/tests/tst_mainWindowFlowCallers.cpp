// One flow at a time in the main window whoever starts it, and the program's own messages after it: the
// update service's answer (a local server stands in for it) while the user answers the dialog of a
// Save As or an Open, a picture whose full decode fails while its Save As waits, and a file dropped on
// the window, whose flow runs after the drop has returned.

#include "documentWindowCase.h"
#include "helperCheck.h"
#include "testHttpServer.h"
#include "windowTestDriver.h"
#include "windowTestFiles.h"

#include "CProcessEngine.h"
#include "IProcessEngine.h"
#include "checkForUpdateDialog.h"
#include "checkForUpdateManager.h"
#include "mainWindow.h"

#include "utilsDll/settings.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

const QByteArray kUpdateService = "/CheckForUpdates/WSCheckForUpdates.asmx";

QString writeRedPicture(const QString& path)
{
    QImage red(640, 480, QImage::Format_RGB888);
    red.fill(Qt::red);
    return red.save(path, "JPG") ? path : QString();
}

QString kindOf(QWidget* dialog)
{
    if (qobject_cast<QMessageBox*>(dialog))
        return QStringLiteral("message");
    if (qobject_cast<QFileDialog*>(dialog))
        return QStringLiteral("file dialog");
    if (qobject_cast<CCheckForUpdateDialog*>(dialog))
        return QStringLiteral("update dialog");
    if (dialog->objectName() == QLatin1String("FileSaveDialog"))
        return QStringLiteral("options");
    return QString::fromLatin1(dialog->metaObject()->className());
}

// The dialogs in the order they showed, and any shown while another dialog was open: the program's own
// box inside the dialog the user was answering.
class CShownDialogs
{
public:
    // Notes the dialog the first time it is met.
    void meet(QWidget* dialog)
    {
        if (dialog == m_last)
            return;
        m_last = dialog;
        order << kindOf(dialog);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != dialog && widget->isVisible() && qobject_cast<QDialog*>(widget))
                together << kindOf(dialog) + QStringLiteral(" over a ") + kindOf(widget);
        }
    }
    QStringList order;
    QStringList together;

private:
    QPointer<QWidget> m_last;
};

} // namespace

class TestMainWindowFlowCallers : public CDocumentWindowCase
{
    Q_OBJECT

    CTestHttpServer m_server;

private slots:
    void initTestCase()
    {
        CDocumentWindowCase::initTestCase();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_server.listen());
        ZYX_zox2::CSettings settings;
        settings.setValue(QStringLiteral("CheckForUpdate/ServiceAddress"), m_server.baseAddress());
        // Only the checks the cases ask for reach the server.
        settings.setValue(QStringLiteral("CheckForUpdate/isAutoCheck"), false);
    }

    // Help ▸ Check for Updates, then at once Save As or Open: the service answers while
    // the user is still choosing a file. Its answer (the failure's message or the "new version" dialog)
    // comes once the flow has ended, never over the flow's dialogs; the Save As saves what it was asked to.
    void theUpdateCheckAnswersAfterTheFlow_data()
    {
        QTest::addColumn<bool>("newVersion");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("failure during Save As") << false << true;
        QTest::newRow("new version during Save As") << true << true;
        QTest::newRow("failure during Open") << false << false;
        QTest::newRow("new version during Open") << true << false;
    }
    void theUpdateCheckAnswersAfterTheFlow()
    {
        QFETCH(bool, newVersion);
        QFETCH(bool, saveAs);
        CTestHttpServer::Response response = CTestHttpServer::soapFault(QStringLiteral("Service unavailable"));
        if (newVersion) {
            response = CTestHttpServer::Response();
            response.contentType = "text/xml; charset=utf-8";
            response.body = CTestHttpServer::findUpdateWithNotesAnswer(
                "NoError", QStringLiteral("2.6.0.0"), QStringLiteral("https://www.zyxlabs.example/download"),
                QStringLiteral("Faster previews."));
        }
        // The answer comes a while after the request, as from a busy service.
        response.chunkDelayMs = 1500;
        m_server.setResponse(kUpdateService, response);
        m_server.clearRequests();
        const QString saved = folderFor(QStringLiteral("update-during-flow")) + QStringLiteral("/saved.jpg");
        QFile::remove(saved);

        auto* manager = mainWindow()->findChild<CCheckForUpdateManager*>();
        QVERIFY(manager);
        bool answered = false;
        const QMetaObject::Connection completed =
            connect(manager, &CCheckForUpdateManager::checkForUpdateRequestCompleted, this, [&] { answered = true; });
        auto disconnect = qScopeGuard([completed] { QObject::disconnect(completed); });

        CShownDialogs shown;
        CDialogAnswerer answers([&](QWidget* dialog) {
            shown.meet(dialog);
            if (qobject_cast<QFileDialog*>(dialog)) {
                // The user takes a while to choose: the service answers meanwhile.
                if (!answered)
                    return false;
                return saveAs ? CDialogAnswerer::typePath(saved)(dialog) : CDialogAnswerer::cancelFiles()(dialog);
            }
            if (dialog->objectName() == QLatin1String("FileSaveDialog"))
                return CDialogAnswerer::acceptOptions()(dialog);
            if (auto* update = qobject_cast<CCheckForUpdateDialog*>(dialog)) {
                QTest::mouseClick(update->ui.pbRemindMeLater, Qt::LeftButton);
                return true;
            }
            return CDialogAnswerer::click(QMessageBox::Ok)(dialog);
        });
        if (saveAs)
            QVERIFY(openThroughTheWindow(m_photo, answers));
        shown = CShownDialogs();
        answers.takeTexts();

        const Ui_MainWindow& form = mainWindow()->form();
        QVERIFY(clickMenuEntry(form.menu_Help, form.actionCheck_for_updates));
        // The tool bar's buttons, which the offscreen desktop delivers whichever window it takes for the
        // active one.
        QVERIFY(clickToolBar(saveAs ? form.actionToolBarSaveAs : form.actionToolBarOpen));
        const QString answerKind = newVersion ? QStringLiteral("update dialog") : QStringLiteral("message");
        QVERIFY(waitUntil([&] { return answered && shown.order.contains(answerKind) && !QApplication::activeModalWidget(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(m_server.requestCount(kUpdateService) >= 1);
        QVERIFY2(shown.together.isEmpty(), qPrintable(shown.together.join(QLatin1String(", "))));
        const QStringList expected = saveAs ? QStringList{QStringLiteral("file dialog"), QStringLiteral("options"), answerKind}
                                            : QStringList{QStringLiteral("file dialog"), answerKind};
        QVERIFY2(shown.order == expected, qPrintable(shown.order.join(QLatin1String(", "))));
        if (!newVersion)
            QVERIFY(answers.texts().join(QLatin1Char('\n')).contains(QStringLiteral("The check for updates failed")));
        if (saveAs) {
            QVERIFY(QFile::exists(saved));
            QCOMPARE(QImageReader(saved).size(), QImageReader(m_photo).size());
            QCOMPARE(mainWindow()->openedFilePath(), saved);
        }
    }

    // A progressive photograph whose later scans are broken, Save As pressed at once: its full decode
    // fails while the Save As waits for the user (the name given after the failure), or while the save
    // waits for the full pixels (the name given before it). One true account: the photograph could not
    // be read whole, so nothing was saved and nothing written; its close comes after the flow, with no
    // second message; the window shows the start page.
    void aFailedFullDecodeDuringSaveAsIsToldOnce_data()
    {
        QTest::addColumn<bool>("nameFirst");
        QTest::newRow("name given after the failure") << false;
        QTest::newRow("save waiting for the full pixels") << true;
    }
    void aFailedFullDecodeDuringSaveAsIsToldOnce()
    {
        QFETCH(bool, nameFirst);
        const QString folder = folderFor(QStringLiteral("unread-") + QString::number(nameFirst));
        const QString failing = path(QStringLiteral("failing-%1.jpg").arg(nameFirst));
        const QString saved = folder + QStringLiteral("/saved.jpg");
        auto* full = dynamic_cast<CProcessEngine*>(engine());
        QVERIFY(full);
        QVERIFY(writeProgressiveWithRepeatedScans(m_progressive, failing));
        full->holdFullImage(true);
        auto release = qScopeGuard([full] { full->holdFullImage(false); });

        CShownDialogs shown;
        bool failed = false;
        const auto failNow = [&] {
            release.dismiss();
            full->holdFullImage(false);
            // The engine finds the full pixels wanting once no task of its runs.
            failed = QTest::qWaitFor([&] { return full->openStage() == COpenStage::Failed; }, 60000);
        };
        CDialogAnswerer answers([&](QWidget* dialog) {
            shown.meet(dialog);
            if (qobject_cast<QFileDialog*>(dialog)) {
                if (!nameFirst && !failed)
                    failNow();
                return CDialogAnswerer::typePath(saved)(dialog);
            }
            if (dialog->objectName() == QLatin1String("FileSaveDialog")) {
                if (!CDialogAnswerer::acceptOptions()(dialog))
                    return false;
                // The save now waits for the full pixels, which fail.
                if (nameFirst)
                    QTimer::singleShot(0, mainWindow(), failNow);
                return true;
            }
            return CDialogAnswerer::click(QMessageBox::Ok)(dialog);
        });
        answers.plan(CDialogAnswerer::typePath(failing));
        QVERIFY(clickToolBar(mainWindow()->form().actionToolBarOpen));
        QVERIFY(waitUntil([&] { return answers.done() && full->openStage() == COpenStage::FullArrived; }));
        shown = CShownDialogs();
        QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        QVERIFY(waitUntil([&] { return failed && showsStartPage() && !QApplication::activeModalWidget(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("The photograph could not be read whole, so it was not saved. No file was written.")});
        QVERIFY2(shown.together.isEmpty(), qPrintable(shown.together.join(QLatin1String(", "))));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QVERIFY(!engine()->isPictureLoaded());
    }

    // A file dragged from another program and dropped on the window: its flow (here the question about
    // the changed picture) runs after the drop has returned, for the other program waits for the drop's
    // answer. A drop while a Save As is due is not taken: the Save As saves the photograph it was asked
    // for, and the dropped file is never opened.
    void aDropsFlowRunsAfterTheDrop_data()
    {
        QTest::addColumn<bool>("duringSaveAs");
        QTest::newRow("changed picture") << false;
        QTest::newRow("while a Save As is due") << true;
    }
    void aDropsFlowRunsAfterTheDrop()
    {
        QFETCH(bool, duringSaveAs);
        const QString folder = folderFor(QStringLiteral("drop-%1").arg(duringSaveAs));
        const QString dropped = writeRedPicture(folder + QStringLiteral("/dropped.jpg"));
        const QString saved = folder + QStringLiteral("/saved.jpg");
        QVERIFY(!dropped.isEmpty());
        bool insideTheDrop = false;
        QStringList askedInsideTheDrop;
        // Each answer notes a dialog that came while the drop was still being delivered.
        const auto noting = [&](const CDialogAnswerer::Answer& answer) -> CDialogAnswerer::Answer {
            return [&, answer](QWidget* dialog) {
                if (insideTheDrop)
                    askedInsideTheDrop << kindOf(dialog);
                return answer(dialog);
            };
        };
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY(changePicture());
        if (duringSaveAs) {
            answers.plan(noting(CDialogAnswerer::typePath(saved)));
            answers.plan(noting(CDialogAnswerer::acceptOptions()));
            QVERIFY(pressOnWindow(Qt::Key_S, Qt::ControlModifier));
        } else {
            answers.plan(noting(CDialogAnswerer::click(QMessageBox::Discard)));
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        const QPoint where = mainWindow()->rect().center();
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainWindow(), &enter);
        QCOMPARE(enter.isAccepted(), !duringSaveAs);
        if (enter.isAccepted()) {
            QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            insideTheDrop = true;
            QApplication::sendEvent(mainWindow(), &drop);
            insideTheDrop = false;
            QVERIFY(drop.isAccepted());
        }
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(askedInsideTheDrop.isEmpty(), qPrintable(askedInsideTheDrop.join(QLatin1String(", "))));
        if (duringSaveAs) {
            QCOMPARE(QImageReader(saved).size().width() >= QImageReader(m_photo).size().width(), true);
            QCOMPARE(mainWindow()->openedFilePath(), saved);
        } else {
            QCOMPARE(mainWindow()->openedFilePath(), dropped);
        }
    }
};

ZYX_WINDOW_TEST_MAIN(TestMainWindowFlowCallers)
#include "tst_mainWindowFlowCallers.moc"
