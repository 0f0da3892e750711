#pragma once
// The contract of a preview view, through which the zoom controller, the hand tool, the loupe, the
// shadow page and the main window drive it.

#include <QCursor>
#include <QGraphicsView>
#include <QPoint>
#include <QRectF>

class IViewInterface : public QGraphicsView
{
public:
    explicit IViewInterface(QWidget* parent) : QGraphicsView(parent) {}
    ~IViewInterface() override {}

    // Zoom percent at which the whole image fits the view, at most 100.
    virtual int fitToViewZoom() const = 0;
    virtual int currentViewZoom() = 0;
    virtual void setCurrentViewZoom(int zoom) = 0;
    virtual bool isViewVisible() = 0;
    virtual bool isInitial() = 0;
    // Scroll position as fractions 0..1 of each scroll bar's range.
    virtual void changePreviewPosition(double horizontal, double vertical) = 0;
    virtual void getPreviewPosition(double& horizontal, double& vertical) = 0;
    // Sets the viewport cursor; a positive delay restores the previous cursor after that many ms.
    virtual void setViewCursor(const QCursor& cursor, int delay) = 0;
    virtual bool isInteractiveItemAt(const QPoint& viewportPoint) = 0;
    // Holds back tile requests; unblocking sends the last held-back rectangle.
    virtual void blockVisibleRectProcessing(bool block) = 0;
    virtual void setSceneSwitchingDisabled(bool disabled) = 0;
    virtual IViewInterface* getOtherVisibleView() = 0;
    virtual const QRectF& visibleSceneRect() = 0;
    virtual QGraphicsView* getView() = 0;
    virtual void onSceneRectChanged(const QRectF& rect) = 0;
    virtual void onVisibleRectChanged(bool delayed) = 0;
    virtual void showProcessing() = 0;
    virtual void hideProcessing() = 0;
};

#define IViewInterface_iid "640E5901-EAD8-4865-8645-ECBAAB9902D2"
Q_DECLARE_INTERFACE(IViewInterface, IViewInterface_iid)
