#pragma once
// The main window's base: the flows that do not depend on the window's layout (opening, closing,
// saving, the modified-picture question, drag and drop, the debounced switch of the controls). The
// work itself is done by the pure virtual operations that the concrete window implements.

#include "IMainWindowInterface.h"
#include "SerializableUiImpl.h"

#include "zyximageproxy.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include "windowFlowGate.h"

#include <functional>

class CBaseApplication;
class QAction;

// The window state handed over with an image from the image editor and handed back with the result.
using CWindowState = QMap<QString, QVariant>;

// The local paths of dropped URLs that the application takes as image files.
class CFilteredURLs : public QStringList
{
public:
    explicit CFilteredURLs(const QList<QUrl>& urls);
    bool isImage() const;

private:
    bool m_isImage = false;
    bool m_isChecked = false;
};

class CBaseMainWindow : public IMainWindowInterface, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableUiInterface SerializableUiImpl)

public:
    CBaseMainWindow(CBaseApplication* application, QWidget* parent);
    ~CBaseMainWindow() override;

    // Opens the image file; false (after a message) when it cannot be read. A non-empty targetPath is
    // where the save flows write instead of the opened file.
    virtual bool openFile(const QString& path, const QString& targetPath);
    // Shows an image handed over by the image editor, with the editor's window state.
    virtual bool openImage(ZyxImagePtr image, const CWindowState& state);
    bool openFilesInBatchMode(const QStringList& files);
    // Debounced: requests are counted and applied 500 ms after the last one (a disable that makes the
    // count negative at once).
    void setControlsEnabled(bool force, bool enable);
    CWindowState getWindowState() const;
    // The window's close button, together with the Exit command's state.
    void enableCloseButton(bool enable);

    // Files other programs handed over: they open one after another once the window is idle.
    void openHandedOverFiles(const QStringList& files);
    // The application's event loop starts from here.
    void mainLoopStarts();
    // Whether a flow is under way: the window's one rule for it is its flow gate (windowFlowGate.h).
    bool isInFlow() const { return m_flowGate->isFlowUnderWay(); }
    // Whether a command has promised a flow that has not started yet (the Save As dialog that comes
    // after its command).
    bool isFlowPromised() const { return m_flowGate->isFlowPromised(); }
    // Whether commands or files handed over wait for the window to be idle.
    bool hasCommandsWaiting() const { return m_flowGate->hasCommandsWaiting(); }
    // Every command that starts a flow comes through here: it runs now when the window is idle, else
    // once it is, in the order the commands came.
    void runCommand(const std::function<void()>& command) { m_flowGate->run(command); }

    QString openedFilePath() const { return m_openedFilePath; }
    // The file the picture's pixels were read from; it stays when Save As makes another file the document.
    QString sourceFilePath() const { return m_sourceFilePath; }
    CBaseApplication* application() const { return m_application; }

    // Operations of the concrete window.
    virtual void setupControlsState(bool enable) = 0;
    virtual void doSetControlsEnabled(bool force, bool enable) = 0;
    virtual void doResetBeforeOpen() = 0;
    virtual bool doOpenFilesInBatchMode(const QStringList& files) = 0;
    virtual bool doOpenFile(const QString& path) = 0;
    // Reads the file's picture while the opened one stays; false after telling the user why it cannot
    // be opened.
    virtual bool doReadFileAhead(const QString& path) = 0;
    virtual bool doOpenImage(ZyxImagePtr image, const CWindowState& state) = 0;
    virtual void showStartPage() = 0;
    virtual bool doSaveImageToPS() = 0;
    virtual bool doSaveFile(const QString& path, int format) = 0;
    virtual void setPictureChanged(bool changed) = 0;
    virtual bool isPictureChanged() const = 0;
    virtual void changeCaption(const QString& caption) = 0;
    virtual CWindowState doGetWindowState() const = 0;
    virtual void doSetWindowState(const CWindowState& state) = 0;
    virtual void saveSettings() = 0;
    // An open tool holds the picture: its pending change is not in the picture yet, so neither the
    // picture nor the window may close (and so ask to save it) until the tool is applied or reset.
    virtual bool isPictureHeldByTool() const = 0;
    // Whether the open tool holds a change the user made in it that is not applied yet.
    virtual bool isToolChangePending() = 0;
    // Closes the open tool as its pane's buttons do: applied, or reset first.
    virtual void closeOpenTool(bool apply) = 0;
    // A successful Save As made the saved file the document.
    virtual void documentSavedAs(const QString& path) { Q_UNUSED(path) }

public slots:
    bool saveOldAndOpenNewFile(QString path);
    bool saveOldAndOpenNewFile();
    bool saveOpenedFile();
    void saveOpenedFileAsSlot();
    bool saveOpenedFileAs(int format);
    bool saveOpenedFileAs();
    void closeApp();
    // The end of an automation script: the window closes without asking, since nobody is left to answer.
    void closeAtScriptEnd();
    // Asked when the window closes: Save (saved or handed back), Discard or Cancel.
    int saveImageBeforeClosing();
    void closeOpenedFile();

private slots:
    void onControlsEnabledTimer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The flow of a file dropped on the window, run through the flow gate after the drop.
    bool openDroppedFile(const QString& path);

    // The action runs the command through the flow gate (see runCommand).
    void connectCommand(QAction* action, const std::function<void()>& command);
    // The modified-picture question: Save, Cancel, or anything else for Discard.
    int askToSaveModifiedPicture();
    // The open tool's question before the window closes: false when the user keeps the tool open.
    bool finishOpenToolBeforeClosing();
    // Whether the file can be opened; if not, the user is told why and nothing else changes.
    bool acceptImageFile(const QString& path);
    // The image-editor branch of the close question: hands the result back while the host listens.
    int saveImageBeforeClosingInImageEditor();
    // The Save As a command promised, its dialog answered with the name the script prepared before the
    // command (when it prepared one).
    void saveOpenedFileAsWithAnswer(const QString& answer);
    bool isStandalone() const;
    bool isPhotoLibraryMode() const;
    // The document file's size and modification time as this window last read or wrote it.
    void rememberDocumentFile();
    // Whether another program changed or replaced the document file since then.
    bool isDocumentFileChangedElsewhere() const;

    // A flow's turn (windowFlowGate.h), whoever calls the flow: a command, a script, a drop, a file
    // handed over, the engine. The flow is under way while it lives; a refused turn starts nothing.
    class CFlowScope : public CWindowFlowGate::Turn
    {
    public:
        CFlowScope(CBaseMainWindow* window, EDocumentActivity activity, const char* flowName)
            : CWindowFlowGate::Turn(window->m_flowGate, activity, flowName)
        {
        }
    };

    CBaseApplication* m_application;
    CWindowFlowGate* m_flowGate;
    // The Save As dialog comes a while after its command: the flow is under way from the command on.
    QTimer m_saveAsTimer;
    // The file name a script prepared before the Save As command, for that command's dialog.
    QString m_saveAsAnswer;
    QString m_openedFilePath;
    QString m_sourceFilePath;
    QString m_targetFilePath;
    QString m_lastUsedPictureDir;
    qint64 m_documentFileSize = -1;
    QDateTime m_documentFileModified;
    bool m_closingAtScriptEnd = false;
    int m_controlsCounter = 0;
    bool m_controlsForce = false;
    QTimer m_controlsTimer;
};
