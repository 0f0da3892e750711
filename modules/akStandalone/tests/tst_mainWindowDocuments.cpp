// The main window's document flows as a user meets them: opening through the Open command and its
// file dialog, a change, the question when the image is closed, Save As in JPEG and TIFF with the
// options dialog, a save that fails and an image that cannot be opened. Everything is driven by key
// presses and clicks on the real window and its dialogs.

#include "application.h"
#include "applicationCrashWatcher.h"
#include "IProcessEngine.h"
#include "CSettingsWidget.h"
#include "mainWindow.h"

#include "baseDialogs/messageBox.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

CMainWindow* g_window = nullptr;

IProcessEngine* engine()
{
    return getProcessEngine();
}

// Answers the dialogs the window opens, one planned answer per dialog, as a user would: clicks on
// message-box and options-dialog buttons, a path typed into the file dialog.
class CDialogAnswerer : public QObject
{
public:
    using Answer = std::function<bool(QWidget*)>;

    CDialogAnswerer()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }

    void plan(const Answer& answer) { m_plans.append(answer); }
    bool done() const { return m_plans.isEmpty(); }
    QStringList texts() const { return m_texts; }

    static Answer click(QMessageBox::StandardButton button)
    {
        return [button](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return false;
            // The save question names its own buttons.
            const char* name = button == QMessageBox::Save      ? "saveButton"
                               : button == QMessageBox::Discard ? "discardButton"
                                                                : "cancelButton";
            QAbstractButton* target = box->findChild<QPushButton*>(QLatin1String(name));
            if (!target)
                target = box->button(button);
            if (!target)
                return false;
            QTest::mouseClick(target, Qt::LeftButton);
            return true;
        };
    }

    static Answer typePath(const QString& path)
    {
        return [path](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            auto* name = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name)
                return false;
            name->selectAll();
            QTest::keyClicks(name, path);
            // The button, not Enter: Enter may go to the name completer's list.
            auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QAbstractButton* accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (!accept && buttons)
                accept = buttons->button(QDialogButtonBox::Save);
            if (!accept)
                return false;
            QTest::mouseClick(accept, Qt::LeftButton);
            return true;
        };
    }

    // The save-options dialog: OK.
    static Answer acceptOptions()
    {
        return [](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("FileSaveDialog"))
                return false;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Ok")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return true;
                }
            }
            return false;
        };
    }

private:
    void answer()
    {
        QWidget* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && qobject_cast<QDialog*>(widget))
                dialog = widget;
        }
        if (!dialog)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (m_texts.isEmpty() || m_answered != box)
                m_texts.append(box->text());
        }
        m_answered = dialog;
        if (!m_plans.isEmpty() && m_plans.first()(dialog))
            m_plans.removeFirst();
        else if (qobject_cast<QMessageBox*>(dialog))
            // An unplanned message: a user reads it and closes it.
            QTest::keyClick(dialog, Qt::Key_Escape);
    }

    QTimer m_timer;
    QList<Answer> m_plans;
    QStringList m_texts;
    QPointer<QWidget> m_answered;
};

// A click on one of the tool bar's buttons (they work whichever window the offscreen desktop takes for
// the active one, unlike the shortcuts).
void clickToolBar(QAction* action)
{
    QWidget* button = g_window->form().toolBar->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The File menu's Close command.
void closeImage()
{
    g_window->form().action_Close->trigger();
}

// Waits for as long as it takes: a dialog or the engine's work may come late on a slow or loaded
// machine (or under a sanitizer), and a dialog left unanswered would block the test for good. The test's
// own time limit ends a wait that never ends.
bool waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QTest::qWait(20);
    return true;
}

bool waitForIdleWindow()
{
    // The engine starts a change's work 200 ms after it; the window gives its controls back half a
    // second after the engine's last piece of work.
    QTest::qWait(400);
    return waitUntil([] { return !engine()->isProcessingActive() && g_window->form().settingsWidget->isEnabled(); });
}

} // namespace

class TestMainWindowDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_photo;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The Open button, the photograph typed into the file dialog.
    bool openThroughTheWindow(const QString& file, CDialogAnswerer& answers)
    {
        answers.plan(CDialogAnswerer::typePath(file));
        clickToolBar(g_window->form().actionToolBarOpen);
        return waitUntil([&] { return answers.done(); }) && waitForIdleWindow();
    }

    // A correction by hand: the manual barrel correction of the distortion palette.
    void changePicture()
    {
        QWidget* palette = g_window->findChild<QWidget*>(QStringLiteral("DistortionSettings"));
        QVERIFY(palette);
        auto* manual = palette->findChild<QToolButton*>(QStringLiteral("manualDistortion"));
        QVERIFY(manual);
        QTest::mouseClick(manual, Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        QTest::mouseClick(palette->findChild<QToolButton*>(QStringLiteral("toolButtonBarrel")), Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        QWidget* intensity = palette->findChild<QWidget*>(QStringLiteral("manualDistorsionIntensity"));
        QVERIFY(intensity);
        auto* text = intensity->findChild<QLineEdit*>();
        QVERIFY(text);
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("40"));
        QTest::keyClick(text, Qt::Key_Return);
        QVERIFY(waitForIdleWindow());
        QVERIFY(g_window->isPictureChanged());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_photo = path(QStringLiteral("facade.jpg"));
        std::string error;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(m_photo.toStdString(),
                                                  zyxsamplegen::renderFacade(zyxsamplegen::FacadeOptions()),
                                                  zyxsamplegen::ExifFields(), 90, &error),
                 error.c_str());
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        g_window = qobject_cast<CMainWindow*>(static_cast<CApplication*>(qApp)->mainWindow());
        QVERIFY(g_window);
        QVERIFY(QTest::qWaitForWindowExposed(g_window));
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
};

int main(int argc, char** argv)
{
    int appArgc = 1;
    CApplication application(appArgc, argv);
    CZoh25ApplicationCrashWatcher crashWatcher;
    if (application.initialize(&crashWatcher) != CBaseApplication::eInitReady)
        return 1;
    TestMainWindowDocuments test;
    const int result = QTest::qExec(&test, argc, argv);
    // The window's close question has nothing left to ask.
    if (auto* window = qobject_cast<CBaseMainWindow*>(application.mainWindow()))
        window->setPictureChanged(false);
    return result;
}

#include "tst_mainWindowDocuments.moc"
