#pragma once
// The main window's base: the single top-level window. For now it opens the picture through the
// process engine and shows its corrected preview; the views, corrections and menus come with the main
// window's own module.

#include "ProcessEngineTypes.h"
#include "windowStateStream.h"
#include "zyximageproxy.h"

#include <QMainWindow>
#include <QSize>

class CBaseApplication;
class QLabel;
class QScrollArea;

class CBaseMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    CBaseMainWindow(CBaseApplication* application, QWidget* parent);
    ~CBaseMainWindow() override;

    // Opens the image file and shows it; false (after a message) when it cannot be read.
    virtual bool openFile(const QString& path, const QString& secondPath);
    // Opens an image received from the image editor, restoring the window state of an earlier run.
    virtual bool openImage(ZyxImagePtr image, const CWindowState& state);
    CWindowState getWindowState() const { return doGetWindowState(); }
    // Hands several image files to the window's batch open; true on success.
    bool openFilesInBatchMode(const QStringList& files);
    // Enables or disables the image-dependent controls together.
    virtual void setupControlsState(bool enabled);

    QString openedFilePath() const { return m_openedFilePath; }
    CBaseApplication* application() const { return m_application; }

public slots:
    // Save: in the image-editor mode hands the result to the image editor and closes the window.
    bool saveOpenedFile();

protected slots:
    // The views are still to come: the window shows the corrected low-resolution preview.
    void onResultPreview(PixelDataPtr pixels, QSize originalImageSize);

protected:
    virtual bool doOpenFilesInBatchMode(const QStringList& files) = 0;
    // Checks that the image editor still waits, then keeps the window state and the full-size result
    // for the exchange record, which the application writes when its event loop has ended.
    virtual bool doSaveImageToPS();
    virtual CWindowState doGetWindowState() const { return CWindowState(); }
    // Shared end of both open flows: the preview follows the engine.
    void showOpenedImage(const QString& title);

    CBaseApplication* m_application;
    QString m_openedFilePath;
    QString m_secondPath;
    QScrollArea* m_scrollArea;
    QLabel* m_picture;
};
