#pragma once
// A small window that hosts the preview views as the main window will: both scenes, the single view and
// the two views of the double layout in shadow pages, the zoom widgets, the hand tool and the loupe, all
// wired to one process engine. Used by the view tests, the view benchmark and the screenshot tool.

#include "IMainWindowInterface.h"

#include <QAction>
#include <QList>

class CBaseGraphicsScene;
class CBaseGraphicsView;
class CBeforeAfterView;
class CLoupeWidget;
class CProcessEngine;
class CShadowPage;
class ICorrectionModuleHost;
class QStackedWidget;

// Writes a façade photograph of the given size as JPEG; false when it cannot be written.
bool writeViewTestPhotograph(const QString& path, int width, int height);
// Runs the event loop until the engine has no queued or running task; false after the timeout.
bool waitForEngineIdle(CProcessEngine* engine, int timeoutMs = 30000);

class CViewTestWindow : public IMainWindowInterface
{
    Q_OBJECT
public:
    // host may be null while no module host exists.
    CViewTestWindow(CProcessEngine* engine, ICorrectionModuleHost* host);
    ~CViewTestWindow() override;

    int availableDockHeight() override { return height(); }
    void setClosingEnabled(bool enabled) override { m_closingEnabled = enabled; }
    bool isNotInCropCorrection() override { return true; }
    QList<IViewInterface*> previewViews() override;
    bool isHandToolActive() override;

    // Opens a photograph as the main window does: reset, open, first previews; false on failure.
    bool openImage(const QString& path);
    void showSingle();
    void showDouble();

    CBaseGraphicsScene* resultScene() const { return m_resultScene; }
    CBaseGraphicsScene* initialScene() const { return m_initialScene; }
    CBeforeAfterView* singleView() const { return m_singleView; }
    CBeforeAfterView* resultView() const { return m_resultView; }
    CBaseGraphicsView* initialView() const { return m_initialView; }
    CLoupeWidget* loupe() const { return m_loupe; }
    CProcessEngine* engine() const { return m_engine; }
    bool isClosingEnabled() const { return m_closingEnabled; }
    // Runs the event loop until the engine has nothing to do and no view has a visible rectangle still to
    // hand over (which would ask the engine for a tile), both at once; false after the timeout.
    bool waitUntilIdle(int timeoutMs = 30000);
    QAction* handAction() { return &m_handAction; }
    QAction* fastPreviewAction() { return &m_fastPreviewAction; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CProcessEngine* m_engine;
    CBaseGraphicsScene* m_resultScene;
    CBaseGraphicsScene* m_initialScene;
    QStackedWidget* m_pages;
    CShadowPage* m_singlePage;
    CBeforeAfterView* m_singleView;
    CShadowPage* m_initialPage;
    CBaseGraphicsView* m_initialView;
    CShadowPage* m_resultPage;
    CBeforeAfterView* m_resultView;
    CLoupeWidget* m_loupe;
    QAction m_handAction;
    QAction m_fastPreviewAction;
    bool m_closingEnabled = true;
};
