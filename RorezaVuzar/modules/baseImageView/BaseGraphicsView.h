/*
 * The state and signals that preview views share. Display settings and the current scale live in
 * protected members, which CBeforeAfterView uses directly: it resets the visible rectangle,
 * restarts the label timer and hands the engine pointer on. Input leaves as signals that carry the
 * view itself, so one receiver can serve several views. Changes of the visible area pass through
 * the virtual onVisibleRectChanged(bool), which a subclass can hold back.
 */
#pragma once
// The preview widget: shows one scene at the common zoom, asks the engine for a tile of exactly the
// visible area, shows the processing overlay, the grid overlay and the caption, and turns its input into
// signals for the zoom controller, the hand tool, the loupe and the main window.

#include "IViewInterface.h"

#include <QColor>
#include <QCursor>
#include <QRect>
#include <QRectF>
#include <QTimer>

class CHaloDrawer;
class CProgressDrawer;
class CStartTextDrawer;
class IMainWindowInterface;
class IProcessEngine;

// IViewInterface has no Q_OBJECT, so signals and slots start at this class; Q_INTERFACES is what
// lets qobject_cast find the interface on a view.
class CBaseGraphicsView : public IViewInterface
{
    Q_OBJECT
    Q_INTERFACES(IViewInterface)
public:
    explicit CBaseGraphicsView(QWidget* parent);
    ~CBaseGraphicsView() override;

    // Second step of construction: the constructor takes just a parent, and the main window and
    // engine arrive here. CBeforeAfterView has its own overload that stores a module host and then
    // forwards to this one.
    void initialize(bool createHalo, IMainWindowInterface* mainWindow, IProcessEngine* engine);
    // CBeforeAfterView calls this in both directions of its swap and keeps the pointer to the
    // scene that is to come back.
    void setAndConnectScene(QGraphicsScene* scene);
    void doResetBeforeOpen();
    // Sets the flag and nothing else; the scene stays as it is. CBeforeAfterView calls it just
    // before setAndConnectScene(), so flag and scene change together.
    void setInitial(bool initial) { m_isInitial = initial; }
    void setShowCaption(bool show);
    void setHaloPosition(int alignment);
    void focusOnScenePoint(const QPointF& point);
    bool isResetPending() const { return m_isResetPending; }
    // A change of the visible rectangle waits to be handed to the engine (200 ms after the last one).
    bool isVisibleRectChangeDue() const { return m_visibleRectTimer.isActive(); }
    void updateHiResRegion(bool force);
    void enableDisableHiResRegionProcessing();
    bool isNeededToProcessHiResRegion() const;
    // Lets outside code raise the signal with this view as its argument, at the given point.
    void onZoomIn(const QPoint& point) { emit zoomIn(this, point); }
    void onZoomOut(const QPoint& point) { emit zoomOut(this, point); }
    bool isGridOverlayShown() const { return m_showGridOverlay; }
    CProgressDrawer* progressDrawer() const { return m_progressDrawer; }

    int fitToViewZoom() const override;
    // Rounds to whole percent: a scale of 0.244 gives 24 and 0.246 gives 25. CBeforeAfterView
    // compares this with fitToViewZoom() to tell whether the image is fitted, so both have to stay
    // in the same unit.
    int currentViewZoom() override { return qRound(m_scale * 100); }
    void setCurrentViewZoom(int zoom) override;
    bool isViewVisible() override { return isVisible(); }
    bool isInitial() override { return m_isInitial; }
    void changePreviewPosition(double horizontal, double vertical) override;
    void getPreviewPosition(double& horizontal, double& vertical) override;
    void setViewCursor(const QCursor& cursor, int delay) override;
    bool isInteractiveItemAt(const QPoint& viewportPoint) override;
    void blockVisibleRectProcessing(bool block) override;
    // Ignored here, since a plain view has no second scene; CBeforeAfterView overrides it and
    // stores the flag.
    void setSceneSwitchingDisabled(bool) override {}
    IViewInterface* getOtherVisibleView() override;
    // Returns the member itself, not a copy: a kept reference shows later changes and must not
    // outlive the view.
    const QRectF& visibleSceneRect() override { return m_visibleSceneRect; }
    QGraphicsView* getView() override { return this; }
    void showProcessing() override;
    void hideProcessing() override;

    // Shared by all views, so setting it through one affects the others. CBeforeAfterView sets it
    // and starts m_hideProcessingLabelTimer in the same step.
    static bool s_suppressProcessingLabel;

signals:
    void fitToViewZoomIsChanged(IViewInterface* view);
    void viewActivityChanged(IViewInterface* view);
    void zoomIn(IViewInterface* view, QPoint point);
    void zoomOut(IViewInterface* view, QPoint point);
    void zoomChanged(int zoom);
    void mouseMoveSignal(QMouseEvent* event, IViewInterface* view);
    void mousePressSignal(QMouseEvent* event, IViewInterface* view);
    void mouseReleaseSignal(QMouseEvent* event, IViewInterface* view);
    void mouseDoubleClickSignal(QMouseEvent* event, IViewInterface* view);
    // The non-const references let a receiver write into the sender's own variables, so this needs
    // a direct connection; Qt cannot queue such arguments.
    void updateCenters(IViewInterface* view, QSizeF& offset, QPointF& beforeMousePoint, QPointF& afterMousePoint,
                       bool isUpdateViewPosition);
    void moveCentersToPointOfScene(IViewInterface* view, QPointF point);
    void enableProcessingVisibleRect(bool isInitial, QString viewId, bool enabled);
    void visibleRectChanged(bool isInitial, QString viewId, QRect rect);
    void mouseEnteredOnView(bool isInitial);
    void mouseLeavedFromView();
    void mouseOnScenePoint(QPointF point, bool isInitial, bool leftButton);
    void mouseLeaveScene();

public slots:
    void onProcessingStarted();
    void onProcessingFinished();
    void showGridOverlay(bool show);
    void reloadGridOverlayParams();

protected slots:
    void onSceneRectChanged(const QRectF& rect) override;
    void onVisibleRectChanged(bool delayed) override;
    // Lets signals without arguments connect here. It goes through the virtual overload, so a
    // subclass's override still decides. A subclass that overrides the bool version hides this one
    // by name.
    void onVisibleRectChanged() { onVisibleRectChanged(false); }
    void onVisibleRectTimer();

private slots:
    void onStopImageProcessingTimer();
    void onHideProcessingLabelTimer();
    void onChangeCursorTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    IProcessEngine* m_processEngine = nullptr;
    bool m_isProcessingActive = false;
    QTimer m_hideProcessingLabelTimer;
    // CBeforeAfterView sets this to a null rectangle after a swap, before it calls
    // onVisibleRectChanged(), so that the rectangle of the previous scene is not carried over.
    QRect m_visibleRect;
    bool m_isVisibleRectProcessingBlocked = false;
    bool m_isVisibleRectChangePending = false;
    // May be null; CBeforeAfterView tests it before asking for the hand tool.
    IMainWindowInterface* m_mainWindow = nullptr;
    bool m_showCaption = false;
    bool m_showGridOverlay = false;
    int m_gridSize = 50;
    CProgressDrawer* m_progressDrawer = nullptr;
    // Starts true; the constructor of CBeforeAfterView turns it off, and its swap toggles it.
    bool m_isInitial = true;
    int m_hiResProcessingState = 3;
    QString m_viewId;
    QRectF m_visibleSceneRect{0, 0, 0, 0};
    QTimer m_visibleRectTimer;
    QTimer m_stopImageProcessingTimer;
    // A factor, not percent: 1.0 stands for a zoom of 100.
    double m_scale = 1.0;
    bool m_isResetPending = false;
    // Mutable so that the const fitToViewZoom() may update it.
    mutable int m_fitToViewZoom = 24;
    int m_gridCompositionMode = 0;
    QColor m_gridColor;
    QTimer m_changeCursorTimer;
    QCursor m_cursorToRestore;
    CHaloDrawer* m_haloDrawer = nullptr;
    CStartTextDrawer* m_startTextDrawer = nullptr;

private:
    bool sceneIsInitial() const;
};
