#pragma once
// The main window's base: the decisions and messages of opening, saving and closing an image, the
// question whether to save a modified picture, drag and drop of image files, and a debounced switch of
// the window's controls. The work itself (loading into the process engine, resetting the views, writing
// the file) is done by the concrete window through the pure virtual operations below.

#include "IMainWindowInterface.h"
#include "ProcessEngineTypes.h"
#include "SerializableUiImpl.h"
#include "zyximageproxy.h"

#include "utilsDll/CExcludeUserInpuEventLoop.h"

#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QVariant>

class CBaseApplication;
class QUrl;

// The window and correction state handed over with an image from the image editor and back with the
// result.
typedef QMap<QString, QVariant> CWindowState;

// The local paths of dropped URLs that the application accepts as image files.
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

    // Resets the window and opens the image file; false when it could not be opened (the window has
    // said why). targetPath, when not empty, is where the save flows write instead.
    bool openFile(const QString& path, const QString& targetPath);
    // Opens an image handed over by the image editor, with the window state that came with it.
    bool openImage(ZyxImagePtr image, const CWindowState& state);
    bool openFilesInBatchMode(const QStringList& files);
    // Requests of work that needs the controls off (enable false) or done (enable true). Disabling acts
    // at once while requests are outstanding; enabling comes 500 ms after the last one, so bursts of
    // short work do not make the controls flicker.
    void setControlsEnabled(bool force, bool enable);
    CWindowState getWindowState() const;
    // Enables or disables the close button of the native window.
    void enableCloseButton(bool enable);

    QString openedFilePath() const { return m_openedFilePath; }
    CBaseApplication* application() const { return m_application; }

    virtual void setupControlsState(bool enable) = 0;
    virtual void setPictureChanged(bool changed) = 0;
    virtual bool isPictureChanged() const = 0;

public slots:
    bool saveOldAndOpenNewFile(QString path);
    bool saveOldAndOpenNewFile();
    bool saveOpenedFile();
    void saveOpenedFileAsSlot();
    bool saveOpenedFileAs(int format);
    bool saveOpenedFileAs();
    void closeApp();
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

    virtual void doSetControlsEnabled(bool force, bool enable) = 0;
    virtual void doResetBeforeOpen() = 0;
    virtual bool doOpenFilesInBatchMode(const QStringList& files) = 0;
    virtual bool doOpenFile(const QString& path) = 0;
    virtual bool doOpenImage(ZyxImagePtr image, const CWindowState& state) = 0;
    virtual void showStartPage() = 0;
    virtual bool doSaveImageToPS() = 0;
    virtual bool doSaveFile(const QString& path, int format) = 0;
    virtual void changeCaption(const QString& caption) = 0;
    virtual CWindowState doGetWindowState() const = 0;
    virtual void doSetWindowState(const CWindowState& state) = 0;
    virtual void saveSettings() = 0;

    // The modified-picture question: Save, Cancel, or anything else for Discard.
    int askToSaveModifiedPicture();
    // The image-editor branch of the close question: hands the result back while the host listens.
    int saveImageBeforeClosingInImageEditor();
    bool isStandalone() const;
    bool isPhotoLibraryMode() const;

    CBaseApplication* m_application;
    QString m_openedFilePath;
    QString m_targetFilePath;
    QString m_lastUsedPictureDir;
    int m_controlsCounter = 0;
    bool m_controlsForce = false;
    QTimer m_controlsTimer;
};
