// The main window's document flows as a user meets them: opening through the Open command and its
// file dialog, a change, the question when the image is closed, Save As in JPEG and TIFF with the
// options dialog, saves that fail and images that cannot be opened, a drop, a tool left open and a
// damaged snapshot file. Everything is driven by key presses, clicks and drops on the real window and
// its dialogs.

#include "shownToolTip.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "IProcessEngine.h"
#include "CSettingsWidget.h"
#include "CUndoController.h"
#include "mainWindow.h"

#include "RecentFiles.h"
#include "RecentFilesModel.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/dataLocations.h"

#include <zyxsamplegen/sampleImages.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// jpeglib.h needs FILE and size_t first.
#include <cstdio>
#include <jpeglib.h>

#include <QAction>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QStackedWidget>
#include <QUndoStack>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <vector>

#include <sys/mount.h>
#include <unistd.h>

namespace {

CMainWindow* g_window = nullptr;

IProcessEngine* engine()
{
    return getProcessEngine();
}

// The engine's current corrections as text.
QString afterDictionary()
{
    QString text;
    QMetaObject::invokeMethod(engine()->getQObject(), "getAfterDictionary", Qt::DirectConnection,
                              Q_RETURN_ARG(QString, text));
    return text;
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
            // Pasted rather than typed key by key: typed keys open the name completer's list as soon as the
            // folder's listing arrives, and that list would take the click meant for the button.
            name->setText(path);
            // The button, not Enter: Enter may go to the name completer's list.
            auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QAbstractButton* accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (!accept && buttons)
                accept = buttons->button(QDialogButtonBox::Save);
            if (!accept)
                return false;
            QTest::mouseClick(accept, Qt::LeftButton);
            // A click that went elsewhere leaves the dialog open: typed again on the next look.
            return !files->isVisible();
        };
    }

    // A message box's button named by its text (the Yes and No of the questions).
    static Answer clickText(const QString& text)
    {
        return [text](QWidget* dialog) {
            if (!qobject_cast<QMessageBox*>(dialog))
                return false;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == text) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return true;
                }
            }
            return false;
        };
    }

    // The file dialog's Cancel button.
    static Answer cancelFiles()
    {
        return [](QWidget* dialog) {
            auto* buttons = qobject_cast<QFileDialog*>(dialog)
                ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                : nullptr;
            QAbstractButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
            if (!cancel)
                return false;
            QTest::mouseClick(cancel, Qt::LeftButton);
            return true;
        };
    }

    // Whatever the file dialog proposes, then its Save button.
    static Answer readProposal(QString* name)
    {
        return [name](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            auto* edit = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            auto* buttons = files ? files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
            if (!edit || !buttons)
                return false;
            *name = edit->text();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return true;
        };
    }

    // The save-options dialog: OK. With a title, only the options dialog of that title.
    static Answer acceptOptions(const QString& title = QString())
    {
        return [title](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("FileSaveDialog"))
                return false;
            if (!title.isEmpty() && dialog->windowTitle() != title)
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
        // The modal dialog on top; the list of top-level widgets has no stacking order.
        QWidget* dialog = QApplication::activeModalWidget();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!dialog && widget->isVisible() && qobject_cast<QDialog*>(widget))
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
// A greyed button takes no click: like a user, the click waits until the button is offered.
void clickToolBar(QAction* action)
{
    QWidget* button = g_window->form().toolBar->widgetForAction(action);
    QVERIFY(button);
    QVERIFY2(QTest::qWaitFor([button] { return button->isVisible() && button->isEnabled(); }, 120000),
             qPrintable(action->objectName() + QStringLiteral(" is not offered: visible %1, enabled %2")
                                                   .arg(button->isVisible())
                                                   .arg(button->isEnabled())));
    QTest::mouseClick(button, Qt::LeftButton);
}

// A command of the File menu, chosen as a user chooses it: only while the menu offers it.
void chooseFromMenu(QAction* action)
{
    QVERIFY2(action->isEnabled(), qPrintable(action->objectName() + QStringLiteral(" is greyed out")));
    action->trigger();
}

// A click on the menu's entry, greyed out or not; the menu is closed after it as a user would.
void clickMenuEntry(QMenu* menu, QAction* action)
{
    menu->popup(g_window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QRect entry = menu->actionGeometry(action);
    QVERIFY(!entry.isEmpty());
    QTest::mouseMove(menu, entry.center());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, entry.center());
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
}

// The File menu's Close command.
void closeImage()
{
    chooseFromMenu(g_window->form().action_Close);
}

// The file's bytes; empty when it cannot be read.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A CMYK JPEG, as print workflows write them.
bool writeCmykJpeg(const QString& path)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = 64;
    cinfo.image_height = 48;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(64 * 4, 128);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

// Where the test runs as the superuser, the file permissions it sets would not hold for its own
// process: while this lives, the process acts as an ordinary user.
class CAsOrdinaryUser
{
public:
    CAsOrdinaryUser()
        : m_switched(geteuid() == 0 && seteuid(65534) == 0)
    {
    }
    ~CAsOrdinaryUser()
    {
        if (m_switched && seteuid(0) != 0)
            qFatal("cannot become the superuser again");
    }
    CAsOrdinaryUser(const CAsOrdinaryUser&) = delete;
    CAsOrdinaryUser& operator=(const CAsOrdinaryUser&) = delete;

private:
    bool m_switched;
};

// Waits for the condition: a dialog or the engine's work may come late on a slow or loaded machine (or
// under a sanitizer). After two minutes the wait fails and says what the screen shows, so that a row
// that waits for something that never comes fails in place of the whole test running out of time.
bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 120000) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible())
                    qWarning("shown: %s \"%s\"", widget->metaObject()->className(),
                             qPrintable(widget->windowTitle()));
            }
            qWarning("engine busy: %d, picture loaded: %d, modal: %s, popup: %s", engine()->isProcessingActive(),
                     engine()->isPictureLoaded(),
                     QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none",
                     QApplication::activePopupWidget() ? QApplication::activePopupWidget()->metaObject()->className() : "none");
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

bool waitForIdleWindow()
{
    // The engine starts a change's work 200 ms after it; the window gives its controls back half a
    // second after the engine's last piece of work.
    QTest::qWait(400);
    // The palettes may come back with the first preview, the tool bar and the menus only then; without
    // a picture the palettes stay disabled. The menu bar and closing come back last: the views' processing
    // overlay leaves half a second after the engine's work.
    return waitUntil([] {
        const Ui_MainWindow& form = g_window->form();
        return !engine()->isProcessingActive() && form.toolBar->isEnabled() && form.menuBar->isEnabled()
            && form.action_Exit->isEnabled()
            && (form.settingsWidget->isEnabled() || !engine()->isPictureLoaded());
    });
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

    // A fresh folder for one case, open to the ordinary user the permission cases act as.
    QString folderFor(const QString& name) const
    {
        const QString folder = path(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        return folder;
    }

    // The Save command of the File menu, then the options dialog's OK (as the Save button would).
    void saveThroughTheMenu(CDialogAnswerer& answers)
    {
        answers.plan(CDialogAnswerer::acceptOptions());
        chooseFromMenu(g_window->form().action_Save);
    }

    // Closes the picture without saving, so that the next case starts from the start page.
    void discardPicture(CDialogAnswerer& answers)
    {
        if (g_window->isPictureChanged())
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
        closeImage();
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(!engine()->isPictureLoaded());
    }

    // A file dragged from a file manager and dropped on the window.
    void dropOnWindow(const QString& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint where = g_window->rect().center();
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g_window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g_window, &drop);
    }

    bool showsStartPage() const
    {
        const Ui_MainWindow& form = g_window->form();
        return form.stackedWidget->currentWidget()->objectName() == QLatin1String("recentFilesPage")
            && !form.actionViewSingle->isEnabled() && !form.actionViewDouble->isEnabled();
    }

    // The open tool's Apply button, when a tool is open.
    void applyOpenTool()
    {
        QWidget* pane = g_window->form().correctionToolPane;
        if (!pane->isVisible())
            return;
        auto* apply = pane->findChild<QPushButton*>(QStringLiteral("applyButton"));
        QVERIFY(apply);
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !pane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
    }

    // A correction by hand: the manual barrel correction of the distortion palette.
    // A manual barrel correction of the given strength through the distortion palette: engine work that
    // leaves the crop tool open when the crop is on.
    void touchDistortion(int strength)
    {
        QWidget* palette = g_window->findChild<QWidget*>(QStringLiteral("DistortionSettings"));
        QVERIFY(palette);
        auto* manual = palette->findChild<QToolButton*>(QStringLiteral("manualDistortion"));
        QVERIFY(manual);
        if (!manual->isChecked()) {
            QTest::mouseClick(manual, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        }
        QTest::mouseClick(palette->findChild<QToolButton*>(QStringLiteral("toolButtonBarrel")), Qt::LeftButton);
        QVERIFY(waitForIdleWindow());
        QWidget* intensity = palette->findChild<QWidget*>(QStringLiteral("manualDistorsionIntensity"));
        QVERIFY(intensity);
        auto* text = intensity->findChild<QLineEdit*>();
        QVERIFY(text);
        text->selectAll();
        QTest::keyClicks(text, QString::number(strength));
        QTest::keyClick(text, Qt::Key_Return);
        QVERIFY(waitForIdleWindow());
    }

    // A correction by hand, applied: each call a different strength, so each makes a different picture.
    void changePicture()
    {
        m_strength = m_strength == 40 ? 25 : 40;
        touchDistortion(m_strength);
        // A touched distortion control makes the crop tool current while the crop is on; an open tool holds
        // Save and Close, so the user applies it with the pane's Apply button.
        applyOpenTool();
        QVERIFY(g_window->isPictureChanged());
    }

    int m_strength = 0;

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
        // The permission cases act as an ordinary user, who must reach the files.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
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

    // An image that cannot be opened is refused with the reason, and the window shows either the
    // picture it had or the start page, never an empty view.
    void openingAFileThatCannotBeOpenedSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("keepsPicture");
        const QString notSupported = QStringLiteral("Sorry, but this file type is not supported. Please, try again.");
        const QString notOpened = QStringLiteral("Sorry, file could not be opened");
        QTest::newRow("truncated") << "truncated" << notOpened << "The file is damaged." << false;
        QTest::newRow("text named .jpg") << "text" << notSupported << "The file is damaged." << true;
        QTest::newRow("empty") << "empty" << notSupported << "The file is damaged." << true;
        QTest::newRow("grey") << "grey" << notSupported << "Grey and CMYK pictures are not supported." << true;
        QTest::newRow("CMYK") << "cmyk" << notSupported << "Grey and CMYK pictures are not supported." << true;
        QTest::newRow("unreadable") << "unreadable" << notSupported << "The file cannot be read." << true;
        // A file gone since the file manager listed it: dropped, as no dialog offers it.
        QTest::newRow("missing") << "missing" << notSupported << "The file does not exist." << true;
        QTest::newRow("20 x 20") << "small" << notOpened << "The picture is smaller than 32 pixels." << false;
    }

    void openingAFileThatCannotBeOpenedSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QFETCH(bool, keepsPicture);
        const QString folder = folderFor(QStringLiteral("open-") + kind);
        const QString file = folder + QStringLiteral("/picture.jpg");
        const QByteArray photo = bytesOf(m_photo);
        const cv::Mat grey(120, 160, CV_8UC1, cv::Scalar(90));
        if (kind == QLatin1String("truncated")) {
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
        } else if (kind == QLatin1String("small")) {
            cv::Mat small;
            cv::resize(cv::imread(m_photo.toStdString()), small, cv::Size(20, 20));
            QVERIFY(cv::imwrite(file.toStdString(), small));
        }

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        if (kind == QLatin1String("missing")) {
            dropOnWindow(file);
        } else {
            CAsOrdinaryUser user;
            answers.plan(CDialogAnswerer::typePath(file));
            clickToolBar(g_window->form().actionToolBarOpen);
        }
        // The open runs inside the click or the drop: once the file dialog is answered and the window is
        // idle again, a message that has not come will not come, and the row fails instead of waiting.
        QVERIFY(waitUntil([&] {
            return answers.done()
                && (!answers.texts().isEmpty()
                    || (!engine()->isProcessingActive()
                        && (g_window->form().settingsWidget->isEnabled() || !engine()->isPictureLoaded())));
        }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(!answers.texts().isEmpty(), "no message was shown");
        QCOMPARE(answers.texts().value(0), message + QStringLiteral("\n\n") + reason);
        QCOMPARE(engine()->isPictureLoaded(), keepsPicture);
        if (keepsPicture) {
            QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
            QVERIFY(g_window->form().actionViewSingle->isEnabled());
            discardPicture(answers);
        } else {
            QVERIFY(showsStartPage());
            QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2"));
        }
    }

    // A save that cannot happen keeps the file on disk as it was, leaves no temporary file, keeps the
    // change and says why; Save stays enabled and closing still asks.
    void aSaveThatFailsLosesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        const QString notSaved =
            QStringLiteral("The file could not be saved. Please check that you have the required permissions.\n\n");
        QTest::newRow("read-only folder") << "readOnlyFolder" << notSaved + "The folder cannot be written.";
        QTest::newRow("write-protected file") << "writeProtected" << notSaved + "The file is write-protected.";
        QTest::newRow("full disk") << "fullDisk" << notSaved + "There is no space left on the disk.";
        QTest::newRow("Save As cancelled") << "saveAsCancelled" << QString();
        // Last: before the mend this case closed the window.
        QTest::newRow("image editor gone") << "editorGone"
                                           << "Photoshop has been crashed. Would you like to save image to the file?";
    }

    void aSaveThatFailsLosesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const QString folder = folderFor(QStringLiteral("save-") + failure);
        const bool fullDisk = failure == QLatin1String("fullDisk");
        if (fullDisk) {
            if (geteuid() != 0)
                QSKIP("a full disk is a small file system that only the superuser can mount here");
            // Room for the photograph, not for a second, finer copy of it beside it.
            const qint64 room = (QFileInfo(m_photo).size() / 4096 + 4) * 4096;
            QVERIFY(mount("zyxfull", QFile::encodeName(folder).constData(), "tmpfs", 0,
                          QStringLiteral("size=%1,mode=0755").arg(room).toLatin1().constData())
                    == 0);
        }
        // Unmounted however the case ends; the picture on it is closed by then.
        const auto unmount = qScopeGuard([&] {
            if (fullDisk)
                umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        });
        const QString original = folder + QStringLiteral("/photo.jpg");
        QVERIFY(QFile::copy(m_photo, original));
        const QByteArray before = bytesOf(original);

        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(original, answers));
        changePicture();
        if (failure == QLatin1String("readOnlyFolder")) {
            // The user's own photograph, in a folder the user may not write.
            if (geteuid() == 0)
                QCOMPARE(chown(QFile::encodeName(original).constData(), 65534, 65534), 0);
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
            CAsOrdinaryUser user;
            saveThroughTheMenu(answers);
        } else if (failure == QLatin1String("writeProtected")) {
            QVERIFY(QFile::setPermissions(original, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            saveThroughTheMenu(answers);
        } else if (fullDisk) {
            saveThroughTheMenu(answers);
        } else if (failure == QLatin1String("saveAsCancelled")) {
            answers.plan(CDialogAnswerer::cancelFiles());
            clickToolBar(g_window->form().actionToolBarSaveAs);
        } else {
            // The image editor that started the window has gone: its Save offers a file instead, and that
            // file dialog is cancelled.
            auto* application = static_cast<CApplication*>(qApp);
            application->setApplicationMode(CApplication::ePhotoshopMode);
            answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
            answers.plan(CDialogAnswerer::cancelFiles());
            chooseFromMenu(g_window->form().action_Save);
            QVERIFY(waitUntil([&] { return answers.done(); }));
            application->setApplicationMode(CApplication::eStandaloneMode);
            QVERIFY(g_window->isVisible());
        }
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        if (!message.isEmpty())
            QCOMPARE(answers.texts().value(0), message);
        QCOMPARE(bytesOf(original), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.jpg")});
        QVERIFY(g_window->isPictureChanged());
        QVERIFY(g_window->form().action_Save->isEnabled());

        answers.plan(CDialogAnswerer::click(QMessageBox::Cancel));
        closeImage();
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QCOMPARE(answers.texts().last(), QStringLiteral("The picture has been modified. Do you want to save changes?"));
        QVERIFY(engine()->isPictureLoaded());
        discardPicture(answers);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
        changePicture();
        answers.plan(CDialogAnswerer::typePath(copy));
        answers.plan(CDialogAnswerer::acceptOptions());
        clickToolBar(g_window->form().actionToolBarSaveAs);
        QVERIFY(waitUntil([&] { return answers.done() && QFile::exists(copy); }));
        QVERIFY(waitForIdleWindow());
        const QByteArray firstCopy = bytesOf(copy);
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - copy.jpg"));

        changePicture();
        saveThroughTheMenu(answers);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(bytesOf(original), before);
        QVERIFY(bytesOf(copy) != firstCopy);
        QVERIFY(!g_window->isPictureChanged());
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - copy.jpg"));
        auto* recent = g_window->findChild<CRecentFiles*>();
        QVERIFY(recent);
        QCOMPARE(recent->recentFiles().value(0), copy);
        discardPicture(answers);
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
        changePicture();

        answers.plan(CDialogAnswerer::click(QMessageBox::Save));
        answers.plan(CDialogAnswerer::typePath(saved));
        answers.plan(CDialogAnswerer::acceptOptions());
        dropOnWindow(dropped);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(bytesOf(original), before);
        QVERIFY(cv::imread(saved.toStdString()).cols > 0);
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - second.jpg"));
        discardPicture(answers);
    }

    // While a tool is open, the commands that would work on a picture without the tool's pending
    // change stay disabled, also after the controls come back from the engine's work.
    void anOpenToolHoldsItsCommands()
    {
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        changePicture();
        const Ui_MainWindow& form = g_window->form();
        auto* cropTool = g_window->findChild<QToolButton*>(QStringLiteral("cropTool"));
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
        g_window->activateWindow();
        QTest::keyClick(g_window, Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(100);
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(g_window->isPictureChanged());

        // Applying the tool gives the commands back.
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        for (QAction* action : {form.action_Save, form.actionSave_As, form.action_Close, form.actionRotate_Left})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        discardPicture(answers);
    }

    // The window's close, however it comes, meets an open tool as File > Close does: nothing is asked
    // or written, and the picture, its change and the tool stay. Once the tool is applied, the close asks
    // about the change as Close does.
    void closingTheWindowWithAToolOpenHoldsAsCloseDoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("window manager") << "windowManager";
        QTest::newRow("close()") << "close";
        QTest::newRow("Exit command") << "exit";
    }

    void closingTheWindowWithAToolOpenHoldsAsCloseDoes()
    {
        QFETCH(QString, how);
        const QString saved = folderFor(QStringLiteral("close-with-tool-") + how) + QStringLiteral("/saved.jpg");
        const Ui_MainWindow& form = g_window->form();
        auto* cropTool = g_window->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        {
            CDialogAnswerer answers;
            QVERIFY(openThroughTheWindow(m_photo, answers));
            changePicture();
            QTest::mouseClick(cropTool, Qt::LeftButton);
            QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
            QVERIFY(waitForIdleWindow());
        }
        const std::function<void()> closeWindow = [&] {
            if (how == QLatin1String("windowManager")) {
                // As the platform delivers the title bar's close: to the native window.
                QCloseEvent close;
                QApplication::sendEvent(g_window->windowHandle(), &close);
            } else if (how == QLatin1String("close")) {
                g_window->close();
            } else {
                chooseFromMenu(form.action_Exit);
            }
        };
        // What a request leaves, the dialogs that come answered as planned. The whole flow runs inside
        // the request.
        const auto outcome = [&](const QList<CDialogAnswerer::Answer>& plans, const std::function<void()>& request) {
            CDialogAnswerer answers;
            for (const CDialogAnswerer::Answer& plan : plans)
                answers.plan(plan);
            request();
            return QStringLiteral("asked [%1], saved %2, window shown %3, picture %4, changed %5, tool open %6")
                .arg(answers.texts().join(QStringLiteral("; ")))
                .arg(QFile::exists(saved))
                .arg(g_window->isVisible())
                .arg(engine()->isPictureLoaded())
                .arg(g_window->isPictureChanged())
                .arg(form.correctionToolPane->isVisible());
        };
        const auto fileClose = [&] { clickMenuEntry(form.menu_File, form.action_Close); };
        // Should the window ask, the user saves as it offers.
        const QList<CDialogAnswerer::Answer> save{CDialogAnswerer::click(QMessageBox::Save),
                                                  CDialogAnswerer::typePath(saved), CDialogAnswerer::acceptOptions()};
        QVERIFY(!form.action_Close->isEnabled());
        const QString heldByFileClose = outcome(save, fileClose);
        QCOMPARE(heldByFileClose, QStringLiteral("asked [], saved 0, window shown 1, picture 1, changed 1, tool open 1"));
        QCOMPARE(outcome(save, closeWindow), heldByFileClose);

        applyOpenTool();
        const QList<CDialogAnswerer::Answer> cancel{CDialogAnswerer::click(QMessageBox::Cancel)};
        const QString askedByFileClose = outcome(cancel, fileClose);
        QCOMPARE(askedByFileClose,
                 QStringLiteral("asked [The picture has been modified. Do you want to save changes?], saved 0, "
                                "window shown 1, picture 1, changed 1, tool open 0"));
        QCOMPARE(outcome(cancel, closeWindow), askedByFileClose);
        CDialogAnswerer answers;
        discardPicture(answers);
    }

    // A file that cannot be opened, dropped or chosen while a changed picture is open, is refused with
    // the reason; the picture, its corrections, its undo steps and Save stay as they were.
    void aFileThatCannotBeOpenedKeepsTheChangedPicture_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString notSupported = QStringLiteral("Sorry, but this file type is not supported. Please, try again.");
        const QString damaged = notSupported + QStringLiteral("\n\nThe file is damaged.");
        QTest::newRow("drop: text named .jpg") << "drop" << "text" << damaged;
        QTest::newRow("drop: unreadable") << "drop" << "unreadable" << notSupported + "\n\nThe file cannot be read.";
        QTest::newRow("drop: missing") << "drop" << "missing" << notSupported + "\n\nThe file does not exist.";
        QTest::newRow("drop: grey") << "drop" << "grey" << notSupported + "\n\nGrey and CMYK pictures are not supported.";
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
        const Ui_MainWindow& form = g_window->form();
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        changePicture();
        const QString corrections = afterDictionary();
        const int steps = CUndoController::instance()->undoStack()->count();

        if (way == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            const QPoint where = g_window->rect().center();
            QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(g_window, &enter);
            QCOMPARE(enter.isAccepted(), !message.isEmpty());
            if (enter.isAccepted()) {
                QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                CAsOrdinaryUser user;
                QApplication::sendEvent(g_window, &drop);
            }
        } else {
            // The changed picture would be let go for the new one: that question comes first.
            answers.plan(CDialogAnswerer::click(QMessageBox::Discard));
            if (way == QLatin1String("open")) {
                answers.plan(CDialogAnswerer::typePath(file));
                clickToolBar(form.actionToolBarOpen);
            } else {
                auto* recent = g_window->findChild<CRecentFiles*>();
                QVERIFY(recent);
                recent->addRecentFile(file);
                QVERIFY(!recent->actions().isEmpty());
                recent->actions().first()->trigger();
            }
        }
        QVERIFY(waitUntil([&] { return answers.done() && (message.isEmpty() || !answers.texts().isEmpty()); }));
        QVERIFY(waitForIdleWindow());
        const QString told = answers.texts().isEmpty() ? QString() : answers.texts().last();
        QCOMPARE(told, message);
        QVERIFY(engine()->isPictureLoaded());
        QVERIFY(!showsStartPage());
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
        QVERIFY(g_window->isPictureChanged());
        QVERIFY(form.action_Save->isEnabled());
        QVERIFY(form.saveButton->isEnabled());
        QCOMPARE(afterDictionary(), corrections);
        QCOMPARE(CUndoController::instance()->undoStack()->count(), steps);
        discardPicture(answers);
    }

    // Save As writes what the chosen file type says: a name typed without an extension gets the
    // type's, and the proposal keeps the opened file's own extension.
    void saveAsFollowsTheChosenFileType()
    {
        const QString folder = folderFor(QStringLiteral("save-as-type"));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        changePicture();
        answers.plan(CDialogAnswerer::typePath(folder + QStringLiteral("/holiday")));
        answers.plan(CDialogAnswerer::acceptOptions(QStringLiteral("JPEG Options")));
        clickToolBar(g_window->form().actionToolBarSaveAs);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("holiday.jpg")});
        QVERIFY(bytesOf(folder + QStringLiteral("/holiday.jpg")).startsWith("\xFF\xD8"));
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - holiday.jpg"));
        discardPicture(answers);

        // A TIFF: the dialog proposes the name with the opened file's extension.
        const QString scan = folder + QStringLiteral("/scan.tif");
        QVERIFY(cv::imwrite(scan.toStdString(), cv::imread(m_photo.toStdString())));
        QVERIFY(openThroughTheWindow(scan, answers));
        changePicture();
        QString proposal;
        answers.plan(CDialogAnswerer::readProposal(&proposal));
        clickToolBar(g_window->form().actionToolBarSaveAs);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QCOMPARE(proposal, QStringLiteral("scan_ZyxPE.tif"));
        discardPicture(answers);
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
            applyOpenTool();
            discardPicture(answers);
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
            QWidget* palette = g_window->findChild<QWidget*>(QStringLiteral("DistortionSettings"));
            QVERIFY(palette);
            auto* automatic = palette->findChild<QToolButton*>(QStringLiteral("autoDistortion"));
            QTest::mouseClick(automatic, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
            QVERIFY(automatic->isChecked());
            tipped = palette->findChild<QLabel*>(QStringLiteral("lbBodyInfo"));
            at = tipped->rect().center();
        } else {
            applyOpenTool();
            discardPicture(answers);
            auto* table = g_window->findChild<QTableView*>(QStringLiteral("recentFilesWidget"));
            QVERIFY(table && table->isVisible());
            for (int row = 0; row < table->model()->rowCount() && !tipped; ++row) {
                for (int column = 0; column < table->model()->columnCount() && !tipped; ++column) {
                    const QModelIndex cell = table->model()->index(row, column);
                    if (QFileInfo(cell.data(CRecentFilesModel::PathRole).toString()) == QFileInfo(photo)) {
                        tipped = table->viewport();
                        at = table->visualRect(cell).center();
                    }
                }
            }
            QVERIFY2(tipped, "the start page does not show the photograph");
        }
        QHelpEvent help(QEvent::ToolTip, at, tipped->mapToGlobal(at));
        QApplication::sendEvent(tipped, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // With the blank the palette puts after its tool tips, and the start page around its file names.
        QCOMPARE(shownToolTip(), camera ? text + QLatin1Char(' ') : QLatin1Char(' ') + text + QLatin1Char(' '));
        QToolTip::hideText();
        if (camera) {
            applyOpenTool();
            discardPicture(answers);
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
        QVERIFY(!g_window->form().actionRestore_Snapshot->isEnabled());
        discardPicture(answers);
        QFile::remove(recall);
        if (existed) {
            QFile restored(recall);
            QVERIFY(restored.open(QIODevice::WriteOnly));
            restored.write(kept);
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
