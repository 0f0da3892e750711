#pragma once
// The hand tool: while on (its action or a held space bar), a left drag in any view pans the image under
// the cursor and every other view follows so that all show the same image point at their centres.

#include <QMap>
#include <QAction>
#include <QObject>
#include <QPointF>
#include <QPointer>

class IProcessEngine;
class IViewInterface;
class QKeyEvent;
class QMouseEvent;
class QTimer;
class QWidget;

class CHandTool : public QObject
{
    Q_OBJECT
public:
    static CHandTool* instance();
    explicit CHandTool(QWidget* parent);

    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    void setActions(QAction* handToolAction, QAction* fastPreviewAction);
    // Registers the view until it is destroyed.
    void addView(IViewInterface* view);
    bool hasView(IViewInterface* view) const { return m_views.contains(view); }
    bool isHandToolActive() const { return m_isActive; }
    void setDisabled(bool disabled) { m_isDisabled = disabled; }
    void setPreviewViewsCursor();

signals:
    void handToolActivated();
    void handToolDeactivated();

public slots:
    void onHandTool();
    void onFastPreview();
    bool onSpacebarEvent(QKeyEvent* kEvent);
    void onMouseMoveEvent(QMouseEvent* mEvent, IViewInterface* view);
    void onMouseButtonPressEvent(QMouseEvent* mEvent, IViewInterface* view);
    void onMouseButtonReleaseEvent(QMouseEvent* mEvent, IViewInterface* view);
    void onMouseDoubleClickEvent(QMouseEvent* mEvent, IViewInterface* view);
    void onMoveCentersToPointOfScene(IViewInterface* view, QPointF pointPos);

private slots:
    void onZoomChanged();

private:
    void forgetView(IViewInterface* view);
    void setSceneSwitchingDisabled(bool disabled);
    void blockViews(bool block);
    QPointF centerPointOf(IViewInterface* view, bool initial);

    IProcessEngine* m_processEngine = nullptr;
    QMap<IViewInterface*, QPointF> m_views;
    // The window's actions: they go with it.
    QPointer<QAction> m_handAction;
    QPointer<QAction> m_fastPreviewAction;
    bool m_isActive = false;
    bool m_isPressedOnItem = false;
    bool m_isDisabled = true;
    bool m_isSpacebarMode = false;
    QTimer* m_positionTimer;
    bool m_isDragging = false;
    // A press blocked the views' tile requests; its release unblocks them in every mode.
    bool m_areViewsBlocked = false;
};
