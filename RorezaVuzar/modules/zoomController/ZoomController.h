#pragma once
// The one zoom of every preview view, a whole number of percent (100: one image pixel per screen pixel),
// and the behaviour that changes it: fit and minimum zoom from the views, zoom steps around the pointer,
// 100 %, fit, slider keys and the double-click toggle of the hand tool. Created on first use and kept
// until the process ends. GUI thread only.

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QTimer>

class CZoomComboBox;
class CZoomSlider;
class IProcessEngine;
class IViewInterface;
class QMouseEvent;
class QWidget;

class CZoomController : public QObject
{
    Q_OBJECT
public:
    enum FitToZoomPriority { FitToZoomPriorityMain = 0, FitToZoomPriorityBoundOnly = 1 };
    static const int maximumZoom = 200;

    static CZoomController* instance();
    ~CZoomController() override;

    int currentZoom() const { return m_currentZoom; }
    int fitZoom() const { return m_fitZoom; }
    int minZoom() const { return m_minZoom; }
    int toggleZoom() const { return m_toggleZoom; }

    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    // Registers the view until it is destroyed.
    void addView(IViewInterface* view, FitToZoomPriority priority);
    bool hasView(IViewInterface* view) const { return m_views.contains(view); }
    QWidget* sliderWidget() const { return m_sliderPanel; }
    QWidget* comboWidget() const { return m_comboPanel; }
    CZoomComboBox* zoomComboBox() const { return m_combo; }
    CZoomSlider* zoomSlider() const { return m_slider; }
    void resetDoubleClickZoom() { m_isPrepared = false; }
    // The zoom steps of the wheel, built from the minimum, fit and current zoom.
    QList<int> zoomSteps() const;

signals:
    void zoomChanged(int zoom);

public slots:
    void onFitToViewZoomIsChanged(IViewInterface* pView);
    void onViewActivityChanged(IViewInterface* pView) { onFitToViewZoomIsChanged(pView); }
    void onUpdateCenters(IViewInterface* pView, QSizeF& offset, QPointF& beforeMousePoint, QPointF& afterMousePoint,
                         bool isUpdateViewPosition = false);
    void onZoomIn(IViewInterface* pView, QPoint mousePoint);
    void onZoomOut(IViewInterface* pView, QPoint mousePoint);
    void onZoomChanged(int zoom);
    void onZoomDefault();
    void onFit();
    void onMin();
    void onMouseDoubleClickEvent(QMouseEvent* mEvent, IViewInterface* view);
    void setViewZoom(bool isPositionNeedUpdate);

private slots:
    void onZoomMinus();
    void onZoomPlus();
    void onDoubleClickDelayTimer();

private:
    explicit CZoomController(QWidget* parent = nullptr);
    static void deletePanels();
    IViewInterface* firstVisibleMainView() const;
    // Stores every view's position for the image point at the centre of view.
    void storeCentersOf(IViewInterface* view);
    void checkView(IViewInterface* view) const;
    void forgetView(IViewInterface* view);
    // Places a view whose scene had no picture when the views were last centred on an image point, now
    // that it has one.
    void placeWaitingView(IViewInterface* view);

    IProcessEngine* m_processEngine = nullptr;
    QMap<IViewInterface*, FitToZoomPriority> m_views;
    // The image point (and the offset from the view's centre) each view without a picture yet is to show
    // once its picture comes: a position measured on a scene without a picture would be meaningless.
    struct SWaitingCenter
    {
        QSizeF offset;
        QPointF point;
    };
    QMap<IViewInterface*, SWaitingCenter> m_waitingCenters;
    CZoomSlider* m_slider = nullptr;
    QWidget* m_sliderPanel = nullptr;
    CZoomComboBox* m_combo = nullptr;
    QWidget* m_comboPanel = nullptr;
    int m_currentZoom = 24;
    int m_fitZoom = 24;
    int m_minZoom = 24;
    int m_toggleZoom = 150;
    QTimer m_doubleClickTimer;
    bool m_isZoomIn = false;
    bool m_isPrepared = false;
};
