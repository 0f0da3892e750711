// The main window's document flows as a user meets them: opening through the Open command and its
// file dialog, a change, the question when the image is closed, Save As in JPEG and TIFF with the
// options dialog, saves that fail and images that cannot be opened, a save while the analytics server
// never answers, a drop, a tool left open and a damaged snapshot file. Everything is driven by key
// presses, clicks and drops on the real window and its dialogs.

#include "shownToolTip.h"
#include "application.h"
#include "applicationCrashWatcher.h"
#include "IProcessEngine.h"
#include "COutsidePanelWidget.h"
#include "CSettingsWidget.h"
#include "CorrectionInfoWidget.h"
#include "CUndoController.h"
#include "mainWindow.h"

#include "RecentFiles.h"
#include "RecentFilesModel.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/settings.h"

#include <zyxsamplegen/metadataSamples.h>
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
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <vector>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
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

// What the screen did lately, with times: windows shown and hidden, clicks the test made, dialogs it
// answered. A wait that fails prints it, so that a failure under load tells what happened before it.
class CScreenJournal : public QObject
{
public:
    static CScreenJournal& instance()
    {
        static CScreenJournal* journal = new CScreenJournal;
        return *journal;
    }

    void note(const QString& line)
    {
        m_lines.append(QStringLiteral("%1 ms: %2").arg(m_clock.elapsed()).arg(line));
        while (m_lines.size() > 60)
            m_lines.removeFirst();
    }

    void print() const
    {
        for (const QString& line : m_lines)
            qWarning("  %s", qPrintable(line));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            auto* widget = static_cast<QWidget*>(watched);
            note(QStringLiteral("%1 %2 \"%3\"")
                     .arg(type == QEvent::Show ? QStringLiteral("shown") : QStringLiteral("hidden"),
                          QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle()));
        }
        return false;
    }

private:
    CScreenJournal()
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }

    QElapsedTimer m_clock;
    QStringList m_lines;
};

void note(const QString& line)
{
    CScreenJournal::instance().note(line);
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

    // A message box's button by its object name.
    static Answer clickNamed(const QString& name)
    {
        return [name](QWidget* dialog) {
            auto* button = qobject_cast<QMessageBox*>(dialog) ? dialog->findChild<QPushButton*>(name) : nullptr;
            if (!button)
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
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
        const QString what = QString::fromLatin1(dialog->metaObject()->className());
        if (!m_plans.isEmpty() && m_plans.first()(dialog)) {
            m_plans.removeFirst();
            note(QStringLiteral("answered %1 as planned").arg(what));
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            // An unplanned message: a user reads it and closes it.
            note(QStringLiteral("closed an unplanned %1: %2").arg(what, box->text()));
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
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
    note(QStringLiteral("click on the tool bar's %1").arg(action->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
    note(QStringLiteral("the click on %1 returned").arg(action->objectName()));
}

// A command of the File menu, chosen as a user chooses it: only while the menu offers it.
void chooseFromMenu(QAction* action)
{
    QVERIFY2(action->isEnabled(), qPrintable(action->objectName() + QStringLiteral(" is greyed out")));
    note(QStringLiteral("command %1").arg(action->objectName()));
    action->trigger();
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

// An RGB JPEG with the given colour profile embedded.
bool writeJpegWithProfile(const QString& path, const QByteArray& profile)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = 96;
    cinfo.image_height = 64;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(profile.constData()), unsigned(profile.size()));
    std::vector<JSAMPLE> row(96 * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = JSAMPLE((i * 3 + cinfo.next_scanline * 2) % 256);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

// A colour profile whose header is sound but whose tag table declares 0x7fffffff tags.
QByteArray damagedProfile()
{
    QByteArray profile(132 + 12, '\0');
    const auto put32 = [&profile](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            profile[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put32(0, quint32(profile.size()));
    put32(8, 0x02100000);      // version 2.1
    put32(12, 0x6d6e7472);     // 'mntr'
    put32(16, 0x52474220);     // 'RGB '
    put32(20, 0x58595a20);     // 'XYZ '
    put32(36, 0x61637370);     // 'acsp'
    put32(128, 0x7fffffff);    // the tag count
    return profile;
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

// The "Image saved" events among the analytics requests received (each a GET whose data is the
// event's JSON in Base64).
int imageSavedEvents(const QByteArray& received)
{
    int count = 0;
    const QByteArray prefix = "GET /track/?data=";
    for (int at = received.indexOf(prefix); at >= 0; at = received.indexOf(prefix, at + 1)) {
        const int start = at + prefix.size();
        const QByteArray data = received.mid(start, received.indexOf(' ', start) - start);
        const QByteArray json = QByteArray::fromBase64(QByteArray::fromPercentEncoding(data));
        count += json.contains("\"event\":\"Image saved\"") ? 1 : 0;
    }
    return count;
}

// Whether the other end keeps the connection open: no end of stream waits in the socket.
bool isOpenFromThePeer(QTcpSocket* socket)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    char byte;
    const ssize_t peeked = ::recv(int(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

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
            const Ui_MainWindow& form = g_window->form();
            qWarning("enabled: tool bar %d, menu bar %d, Exit %d, palettes %d", form.toolBar->isEnabled(),
                     form.menuBar->isEnabled(), form.action_Exit->isEnabled(), form.settingsWidget->isEnabled());
            qWarning("lately:");
            CScreenJournal::instance().print();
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

// A click on the menu's entry, greyed out or not, as a user clicks: once the menu is shown and, for an
// entry it offers, once the pointer has made the entry the current one. The menu is closed after it.
void clickMenuEntry(QMenu* menu, QAction* action)
{
    menu->popup(g_window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY(waitUntil([menu] { return menu->isVisible() && QApplication::activePopupWidget() == menu; }));
    const QRect entry = menu->actionGeometry(action);
    QVERIFY(!entry.isEmpty());
    QTest::mouseMove(menu, entry.center());
    if (action->isEnabled()) {
        // The hover's own effect, which the offscreen desktop's pointer does not always give.
        if (menu->activeAction() != action)
            menu->setActiveAction(action);
        QVERIFY(waitUntil([menu, action] { return menu->activeAction() == action; }));
    }
    note(QStringLiteral("click on the menu's %1").arg(action->objectName()));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, entry.center());
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
    if (!waitUntil([menu] { return !menu->isVisible(); }))
        menu->close();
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
    // The same picture as the other kinds of file users open.
    QString m_progressive;
    QString m_portrait;
    QString m_deepTiff;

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
    QString m_freshStart;

    // What the correction dock shows: whether it takes input, the reset-all button, and per panel its
    // switches and tool buttons and whether its note shows.
    QString palettesLook() const
    {
        const Ui_MainWindow& form = g_window->form();
        auto* resetAll = g_window->findChild<QToolButton*>(QStringLiteral("resetAllCorrections"));
        QStringList look{QStringLiteral("dock %1, reset all %2")
                             .arg(form.settingsWidget->isEnabled())
                             .arg(resetAll && resetAll->isEnabled())};
        for (COutsidePanelWidget* panel : g_window->findChildren<COutsidePanelWidget*>()) {
            QStringList states;
            for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
                if (button->isCheckable() && !button->objectName().isEmpty() && button->isVisibleTo(panel))
                    states << button->objectName() + QLatin1Char('=') + QString::number(button->isChecked());
            }
            for (CorrectionInfoWidget* note : panel->findChildren<CorrectionInfoWidget*>()) {
                if (note->isVisibleTo(panel))
                    states << QStringLiteral("note");
            }
            look << panel->objectName() + QStringLiteral(": ") + states.join(QStringLiteral(", "));
        }
        return look.join(QLatin1Char('\n'));
    }

    // The dock's look against the one wanted, each line that differs shown in full.
    void comparePalettesLook(const QString& wanted) const
    {
        const QStringList actual = palettesLook().split(QLatin1Char('\n'));
        const QStringList expected = wanted.split(QLatin1Char('\n'));
        QStringList differences;
        for (int i = 0; i < qMax(actual.size(), expected.size()); ++i) {
            const QString shown = actual.value(i), meant = expected.value(i);
            if (shown != meant)
                differences << QStringLiteral("shows \"%1\" where \"%2\" is wanted").arg(shown, meant);
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_photo = path(QStringLiteral("facade.jpg"));
        std::string error;
        const cv::Mat facade = zyxsamplegen::renderFacade(zyxsamplegen::FacadeOptions());
        QVERIFY2(zyxsamplegen::writeJpegWithExif(m_photo.toStdString(), facade, zyxsamplegen::ExifFields(), 90, &error),
                 error.c_str());
        m_progressive = path(QStringLiteral("facade-progressive.jpg"));
        QVERIFY2(zyxsamplegen::writeJpegWithExif(m_progressive.toStdString(), facade, zyxsamplegen::ExifFields(), 90,
                                                  &error, true),
                 error.c_str());
        m_portrait = path(QStringLiteral("facade-portrait.jpg"));
        zyxsamplegen::ExifFields turned;
        turned.orientation = 6;
        QVERIFY2(zyxsamplegen::writeJpegWithExif(m_portrait.toStdString(), facade, turned, 90, &error), error.c_str());
        m_deepTiff = path(QStringLiteral("facade-16bit.tif"));
        cv::Mat deep;
        facade.convertTo(deep, CV_16UC3, 257.0);
        QVERIFY(cv::imwrite(m_deepTiff.toStdString(), deep, {cv::IMWRITE_TIFF_COMPRESSION, 5}));
        // The permission cases act as an ordinary user, who must reach the files.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        ZYX_zox2::CMessageBox::setShowWithoutDisplay(true);
        CScreenJournal::instance();
        g_window = qobject_cast<CMainWindow*>(static_cast<CApplication*>(qApp)->mainWindow());
        QVERIFY(g_window);
        QVERIFY(QTest::qWaitForWindowExposed(g_window));
        m_freshStart = palettesLook();
    }

    // Reset all leaves the palettes as a fresh open shows them, File > Close as a fresh start shows them.
    void resetAllAndCloseLeaveFreshPalettes_data()
    {
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QString>("then");
        for (const char* correction : {"volume", "distortion"}) {
            for (const char* then : {"Reset all", "File > Close"})
                QTest::addRow("%s, %s", correction, then) << correction << then;
        }
    }

    void resetAllAndCloseLeaveFreshPalettes()
    {
        QFETCH(QString, correction);
        QFETCH(QString, then);
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        const QString freshOpen = palettesLook();
        if (correction == QLatin1String("volume")) {
            QWidget* palette = g_window->findChild<QWidget*>(QStringLiteral("AnamorphosisSettings"));
            QVERIFY(palette);
            QTest::mouseClick(palette->findChild<QToolButton*>(QStringLiteral("hvTool")), Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
        } else {
            touchDistortion(30);
            applyOpenTool();
        }
        QVERIFY(palettesLook() != freshOpen);
        if (then == QLatin1String("Reset all")) {
            auto* resetAll = g_window->findChild<QToolButton*>(QStringLiteral("resetAllCorrections"));
            QVERIFY(resetAll);
            QTest::mouseClick(resetAll, Qt::LeftButton);
            QVERIFY(waitForIdleWindow());
            comparePalettesLook(freshOpen);
        } else {
            discardPicture(answers);
            comparePalettesLook(m_freshStart);
            // The next picture opens as the first did: the crop's switch comes back with it.
            QVERIFY(openThroughTheWindow(m_photo, answers));
            comparePalettesLook(freshOpen);
        }
    }

    // The correction dock scrolls as far as its last section and no further: at the start, with a
    // picture, and with the crop tool open.
    void theCorrectionDockScrollsToItsLastSection()
    {
        const Ui_MainWindow& form = g_window->form();
        const auto overscroll = [&] {
            QWidget* contents = form.scrollArea->widget();
            int bottom = 0;
            for (COutsidePanelWidget* panel : g_window->findChildren<COutsidePanelWidget*>()) {
                if (panel->isVisibleTo(contents))
                    bottom = qMax(bottom, panel->mapTo(contents, QPoint(0, panel->height())).y());
            }
            // The column keeps its 50-pixel spacer below the last panel.
            const int wanted = qMax(0, bottom + 50 - form.scrollArea->viewport()->height());
            return form.scrollArea->verticalScrollBar()->maximum() - wanted;
        };
        QVERIFY(waitForIdleWindow());
        QVERIFY2(overscroll() <= 0, qPrintable(QStringLiteral("start: %1 pixels below the last section").arg(overscroll())));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(m_photo, answers));
        QVERIFY2(overscroll() <= 0, qPrintable(QStringLiteral("picture: %1 pixels below the last section").arg(overscroll())));
        auto* cropTool = g_window->findChild<QToolButton*>(QStringLiteral("cropTool"));
        QVERIFY(cropTool);
        QTest::mouseClick(cropTool, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(overscroll() <= 0, qPrintable(QStringLiteral("crop: %1 pixels below the last section").arg(overscroll())));
    }

    // Each case starts from the start page, whatever the case before it left: no menu shown, no tool
    // open, no picture.
    void init()
    {
        note(QStringLiteral("case %1(%2)").arg(QLatin1String(QTest::currentTestFunction()),
                                               QLatin1String(QTest::currentDataTag())));
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
            QApplication::activePopupWidget()->close();
            QTest::qWait(20);
        }
        QVERIFY(waitForIdleWindow());
        applyOpenTool();
        if (engine()->isPictureLoaded()) {
            CDialogAnswerer answers;
            discardPicture(answers);
        }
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
        QTest::newRow("truncated") << "truncated" << notOpened << "The file is damaged." << true;
        QTest::newRow("text named .jpg") << "text" << notSupported << "The file is damaged." << true;
        QTest::newRow("empty") << "empty" << notSupported << "The file is damaged." << true;
        QTest::newRow("grey") << "grey" << notSupported << "Grey and CMYK pictures are not supported." << true;
        QTest::newRow("CMYK") << "cmyk" << notSupported << "Grey and CMYK pictures are not supported." << true;
        QTest::newRow("unreadable") << "unreadable" << notSupported << "The file cannot be read." << true;
        // A file gone since the file manager listed it: dropped, as no dialog offers it.
        QTest::newRow("missing") << "missing" << notSupported << "The file does not exist." << true;
        QTest::newRow("20 x 20") << "small" << notOpened << "The picture is smaller than 32 pixels." << true;
        QTest::newRow("truncated progressive") << "truncated progressive" << notOpened << "The file is damaged." << true;
        QTest::newRow("truncated portrait") << "truncated portrait" << notOpened << "The file is damaged." << true;
        // Its image directory comes after the pixels: without it the header check refuses the file.
        QTest::newRow("truncated 16-bit TIFF") << "truncated 16-bit TIFF" << notSupported << "The file is damaged." << true;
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
        } else if (kind.startsWith(QLatin1String("truncated "))) {
            const QByteArray whole = bytesOf(kind.endsWith(QLatin1String("progressive")) ? m_progressive
                                             : kind.endsWith(QLatin1String("portrait"))  ? m_portrait
                                                                                         : m_deepTiff);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(whole.left(whole.size() / 2));
        } else if (kind == QLatin1String("repeated scans")) {
            QByteArray bytes = bytesOf(m_progressive);
            // Every FF DA starts a scan (entropy data follows an FF with 00): the last one repeats.
            const int lastScan = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
            QVERIFY(lastScan > 0);
            const QByteArray scan = bytes.mid(lastScan, bytes.size() - 2 - lastScan);
            QByteArray repeated;
            for (int i = 0; i < 500; ++i)
                repeated += scan;
            bytes.insert(bytes.size() - 2, repeated);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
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
                    || (!engine()->isProcessingActive() && !engine()->hasTasksForProcessing()
                        && (g_window->form().settingsWidget->isEnabled() || !engine()->isPictureLoaded())));
        }));
        QVERIFY(waitForIdleWindow());
        QVERIFY2(!answers.texts().isEmpty(), "no message was shown");
        QCOMPARE(answers.texts().value(0), message + QStringLiteral("\n\n") + reason);
        QCOMPARE(engine()->isPictureLoaded(), keepsPicture);
        // A file that cannot be opened is no recent file, whose picture the start page would read.
        auto* recent = g_window->findChild<CRecentFiles*>();
        QVERIFY(recent);
        QVERIFY(!recent->recentFiles().contains(file));
        if (keepsPicture) {
            QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
            QVERIFY(g_window->form().actionViewSingle->isEnabled());
            discardPicture(answers);
        } else {
            QVERIFY(showsStartPage());
            QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2"));
        }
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
        changePicture();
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
        chooseFromMenu(g_window->form().action_Save);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(), QStringList{question});
        QCOMPARE(bytesOf(original), theirs);
        QVERIFY(g_window->isPictureChanged());

        answers.plan(CDialogAnswerer::clickText(QStringLiteral("Yes")));
        saveThroughTheMenu(answers);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(bytesOf(original) != theirs);
        QVERIFY(cv::imread(original.toStdString()).cols > 0);
        QVERIFY(!g_window->isPictureChanged());
    }

    // A JPEG whose colour profile cannot be read, but whose pixels decode, opens as sRGB.
    void aDamagedColourProfileOpensAsSrgb()
    {
        const QString file = folderFor(QStringLiteral("damaged-profile")) + QStringLiteral("/profile.jpg");
        QVERIFY(writeJpegWithProfile(file, damagedProfile()));
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(waitForIdleWindow());
        QCOMPARE(answers.texts(), QStringList());
        QVERIFY(engine()->isPictureLoaded());
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - profile.jpg"));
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
        QTest::newRow("16-bit TIFF") << "tiff" << facade;
    }

    void eachKindOfFileOpensAndLetsGo()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        const QString file = kind == QLatin1String("portrait")      ? m_portrait
                             : kind == QLatin1String("progressive") ? m_progressive
                             : kind == QLatin1String("tiff")        ? m_deepTiff
                                                                    : m_photo;
        // Idle includes the pending full pixels of a file opened from its coarse ones. Without a picture
        // nothing runs: requests made then wait in the queue for the next picture.
        const auto idle = [] {
            return waitForIdleWindow()
                && waitUntil([] { return !engine()->hasTasksForProcessing() || !engine()->isPictureLoaded(); });
        };
        CDialogAnswerer answers;
        QVERIFY(openThroughTheWindow(file, answers));
        QVERIFY(idle());
        QVERIFY(engine()->isPictureLoaded());
        QCOMPARE(engine()->getCashedSizeOfProcessedResultImage(), size);
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - ") + QFileInfo(file).fileName());

        // Another open asks about the changed picture first; Cancel keeps it as it was.
        changePicture();
        const QString corrections = afterDictionary();
        answers.plan(CDialogAnswerer::click(QMessageBox::Cancel));
        clickToolBar(g_window->form().actionToolBarOpen);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(idle());
        QVERIFY(engine()->isPictureLoaded());
        QVERIFY(g_window->isPictureChanged());
        QCOMPARE(afterDictionary(), corrections);
        discardPicture(answers);
        QVERIFY(idle());
        QVERIFY(showsStartPage());

        answers.plan(CDialogAnswerer::typePath(file));
        clickToolBar(g_window->form().actionToolBarOpen);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        dropOnWindow(m_photo);
        QVERIFY(idle());
        QVERIFY(engine()->isPictureLoaded());
        QCOMPARE(engine()->getOriginalImageSize(), QSize(zyxsamplegen::FacadeOptions().width, zyxsamplegen::FacadeOptions().height));
        QCOMPARE(engine()->getCashedSizeOfProcessedResultImage(), engine()->getOriginalImageSize());
        QCOMPARE(g_window->windowTitle(), QStringLiteral("Zyx Orthix 2 - facade.jpg"));
        discardPicture(answers);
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
        const bool readOnlyDisk = failure == QLatin1String("readOnlyDisk");
        const bool sizeLimit = failure == QLatin1String("sizeLimit") || failure == QLatin1String("staleCopies");
        if (fullDisk || readOnlyDisk) {
            if (geteuid() != 0)
                QSKIP("a full or read-only disk is a small file system that only the superuser can mount here");
            // Room for the photograph, not for a second, finer copy of it beside it.
            const qint64 room = (QFileInfo(m_photo).size() / 4096 + 4) * 4096 * (readOnlyDisk ? 4 : 1);
            QVERIFY(mount("zyxfull", QFile::encodeName(folder).constData(), "tmpfs", 0,
                          QStringLiteral("size=%1,mode=0755").arg(room).toLatin1().constData())
                    == 0);
        }
        // Unmounted however the case ends; the picture on it is closed by then.
        const auto unmount = qScopeGuard([&] {
            if (fullDisk || readOnlyDisk)
                umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        });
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
        changePicture();
        QString checked = folder;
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
        } else if (readOnlyDisk) {
            QCOMPARE(mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
            saveThroughTheMenu(answers);
        } else if (failure == QLatin1String("folderGone")) {
            // Moved away while the picture is open: the original stays, under another name.
            checked = folder + QStringLiteral("-moved");
            QDir(checked).removeRecursively();
            QVERIFY(QDir().rename(folder, checked));
            saveThroughTheMenu(answers);
        } else if (sizeLimit) {
            // A limit below the picture's size, on this process alone, until the save has answered.
            struct rlimit previous;
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
            struct rlimit limit = previous;
            limit.rlim_cur = rlim_t(before.size() / 4);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
            const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &previous); });
            saveThroughTheMenu(answers);
            QVERIFY(waitUntil([&] { return answers.done(); }));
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
        QCOMPARE(bytesOf(checked + QStringLiteral("/photo.jpg")), before);
        QStringList left = QDir(checked).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, kept);
        if (checked != folder)
            QVERIFY(!QFileInfo::exists(folder));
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
        changePicture();
        saveThroughTheMenu(answers);
        QVERIFY(waitUntil([&] { return answers.done() && !g_window->isPictureChanged(); }));
        QVERIFY(waitForIdleWindow());
        QVERIFY(bytesOf(file) != bytesOf(original));
        discardPicture(answers);
        const std::vector<std::string> lost = zyxsamplegen::lostMetadata(original.toStdString(), file.toStdString());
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

    // With the statistics consent on, a save does not wait for the analytics server: a server that takes
    // the "Image saved" event and never answers still holds it when the save has ended and the picture is
    // written.
    void aSaveDoesNotWaitForTheAnalyticsServer()
    {
        QByteArray asked;
        QList<QPointer<QTcpSocket>> held;
        QTcpServer analytics;
        QVERIFY(analytics.listen(QHostAddress::LocalHost));
        connect(&analytics, &QTcpServer::newConnection, &analytics, [&] {
            while (QTcpSocket* socket = analytics.nextPendingConnection()) {
                held << socket;
                connect(socket, &QTcpSocket::readyRead, &analytics,
                        [socket, &asked] { asked += socket->readAll(); });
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
        changePicture();
        saveThroughTheMenu(answers);
        QVERIFY(waitUntil([&] { return answers.done(); }));
        QVERIFY(!g_window->isPictureChanged());
        QVERIFY(bytesOf(file) != before);
        QVERIFY(cv::imread(file.toStdString()).cols > 0);

        QVERIFY(waitUntil([&] { return imageSavedEvents(asked) == 1; }));
        QVERIFY(!held.isEmpty());
        for (const QPointer<QTcpSocket>& socket : held)
            QVERIFY2(isOpenFromThePeer(socket), "the program gave up on the analytics server before the save ended");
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
        const Ui_MainWindow& form = g_window->form();
        {
            CDialogAnswerer answers;
            QVERIFY(openThroughTheWindow(m_photo, answers));
            changePicture();
            if (tool == QLatin1String("crop")) {
                auto* cropTool = g_window->findChild<QToolButton*>(QStringLiteral("cropTool"));
                QVERIFY(cropTool);
                QTest::mouseClick(cropTool, Qt::LeftButton);
                QVERIFY(waitUntil([&] { return form.correctionToolPane->isVisible(); }));
                // Engine work while the crop is current, as the manual barrel's intensity gives.
                touchDistortion(55);
            } else {
                QWidget* palette = g_window->findChild<QWidget*>(QStringLiteral("KeystoningSettings"));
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
                QApplication::sendEvent(g_window->windowHandle(), &close);
            } else if (how == QLatin1String("File > Exit")) {
                clickMenuEntry(form.menu_File, form.action_Exit);
            } else {
                g_window->activateWindow();
                QVERIFY(waitUntil([] { return g_window->isActiveWindow(); }));
                QTest::keyClick(g_window, Qt::Key_Q, Qt::ControlModifier);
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
                .arg(g_window->isVisible())
                .arg(engine()->isPictureLoaded())
                .arg(g_window->isPictureChanged())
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
    // Nothing is sent to the analytics service but where a case turns the consent on and names its server.
    ZYX_zox2::setStatisticSent(false);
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
