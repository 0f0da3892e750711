/*
 * Holds one zoom percentage for the registered views and keeps them, the slider and the combo box
 * in step. A change arrives from a view, a widget or a shortcut, becomes m_currentZoom, and goes
 * to the views through setViewZoom and to the widgets through zoomChanged. To keep an image point
 * in place, a handler measures it with getPoints, and onUpdateCenters turns it into a position per
 * view in CPositionController. Those positions depend on m_currentZoom, so it must be set before
 * they are computed. The views' own fit zooms decide the fit and minimum zoom.
 */
#include "ZoomController.h"

#include "HandTool.h"
#include "ISceneInterface.h"
#include "IViewInterface.h"
#include "PositionController.h"
#include "ViewCoordinatesConverter.h"
#include "ZoomComboBox.h"
#include "ZoomSlider.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "viewZoom.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

#include <memory>
#include <set>

CZoomController* CZoomController::instance()
{
    static const std::shared_ptr<CZoomController> controller(new CZoomController);
    return controller.get();
}

// The parent goes to the widgets, not to the controller itself; instance() passes none, so nothing
// else owns the two panels until they are put into a window.
CZoomController::CZoomController(QWidget* parent)
    : QObject(nullptr)
{
    m_slider = new CZoomSlider(parent);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_sliderPanel = new QWidget(parent);
    m_sliderPanel->setObjectName(QStringLiteral("widget"));

    auto* zoomOut = new QToolButton(parent);
    zoomOut->setFixedSize(11, 10);
    zoomOut->setObjectName(QStringLiteral("smallLoupe"));
    zoomOut->setFocusPolicy(Qt::NoFocus);
    // Owned by the panel and scoped to its window: the key works while the window that holds the
    // panel is active.
    auto* minus = new QShortcut(QKeySequence(QStringLiteral("Ctrl+-")), m_sliderPanel, nullptr, nullptr,
                                Qt::WindowShortcut);
    zoomOut->setToolTip(ZYX_zox2::toolTipWithShortcut(tr("Zoom out"), minus->key()));
    connect(minus, &QShortcut::activated, this, &CZoomController::onZoomMinus);
    connect(zoomOut, &QToolButton::clicked, this, &CZoomController::onZoomMinus);

    auto* zoomIn = new QToolButton(parent);
    zoomIn->setFixedSize(17, 16);
    zoomIn->setObjectName(QStringLiteral("bigLoupe"));
    zoomIn->setFocusPolicy(Qt::NoFocus);
    auto* plus = new QShortcut(QKeySequence(QStringLiteral("Ctrl++")), m_sliderPanel, nullptr, nullptr,
                               Qt::WindowShortcut);
    zoomIn->setToolTip(ZYX_zox2::toolTipWithShortcut(tr("Zoom in"), plus->key()));
    connect(plus, &QShortcut::activated, this, &CZoomController::onZoomPlus);
    // A second key for zooming in: where plus is the shifted equals key, Ctrl+= spares the user
    // the Shift.
    auto* equal = new QShortcut(QKeySequence(QStringLiteral("Ctrl+=")), m_sliderPanel, nullptr, nullptr,
                                Qt::WindowShortcut);
    connect(equal, &QShortcut::activated, this, &CZoomController::onZoomPlus);
    connect(zoomIn, &QToolButton::clicked, this, &CZoomController::onZoomPlus);

    // The layout makes the panel the parent of the buttons and the slider, so deleting the panel
    // deletes them too.
    auto* sliderLayout = new QHBoxLayout(m_sliderPanel);
    sliderLayout->addWidget(zoomOut);
    sliderLayout->addSpacing(5);
    sliderLayout->addWidget(m_slider);
    sliderLayout->addSpacing(5);
    sliderLayout->addWidget(zoomIn);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    sliderLayout->setSpacing(0);

    m_combo = new CZoomComboBox(m_slider, parent);
    m_combo->setFocusPolicy(Qt::ClickFocus);
    // Tab passes over the field, as over the tool bar's buttons; its key puts the keys in it from
    // wherever they are, an empty field to type a percentage into, as a click does.
    auto* typeZoom = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), m_combo, nullptr, nullptr,
                                   Qt::WindowShortcut);
    m_combo->setToolTip(ZYX_zox2::toolTipWithShortcut(tr("Zoom level"), typeZoom->key()));
    connect(typeZoom, &QShortcut::activated, m_combo, [combo = m_combo] {
        if (combo->isEnabled())
            combo->setFocus(Qt::ShortcutFocusReason);
    });
    m_comboPanel = new QWidget(parent);
    m_comboPanel->setObjectName(QStringLiteral("widget"));
    auto* comboLayout = new QHBoxLayout(m_comboPanel);
    comboLayout->addWidget(m_combo);
    comboLayout->setContentsMargins(0, 0, 0, 0);
    comboLayout->setSpacing(0);
    comboLayout->addSpacing(10);

    // The widgets are wired both ways. The slider blocks its own signals while it shows a zoom
    // from here, so zoomChanged does not come back through valueChanged.
    connect(this, &CZoomController::zoomChanged, m_slider, &CZoomSlider::onZoomChanged);
    connect(this, &CZoomController::zoomChanged, m_combo, &CZoomComboBox::onZoomChanged);
    connect(m_slider, &QSlider::valueChanged, this, &CZoomController::onZoomChanged);
    connect(m_combo, &CZoomComboBox::zoomChanged, this, &CZoomController::onZoomChanged);

    // One shot, 300 ms after the last double-click: each new one restarts the wait, so the views
    // change once for a quick series.
    m_doubleClickTimer.setSingleShot(true);
    m_doubleClickTimer.setInterval(300);
    connect(&m_doubleClickTimer, &QTimer::timeout, this, &CZoomController::onDoubleClickDelayTimer);
    // Qt runs the routine while the application object is being destroyed, which is earlier than
    // the end of the static controller.
    qAddPostRoutine(&CZoomController::deletePanels);
    // The engine renders its high-resolution tiles for the zoom of the views.
    setViewZoomSource([this] { return m_currentZoom; });
}

CZoomController::~CZoomController()
{
    // The source set in the constructor captures this and must not outlive it.
    setViewZoomSource(nullptr);
}

void CZoomController::deletePanels()
{
    // The panels have no parent and must go while the application object still exists.
    CZoomController* controller = instance();
    delete controller->m_sliderPanel;
    delete controller->m_comboPanel;
    controller->m_sliderPanel = controller->m_comboPanel = nullptr;
    // Slider and combo box died with their panels; the null tells onFitToViewZoomIsChanged to
    // leave the widgets alone.
    controller->m_slider = nullptr;
    controller->m_combo = nullptr;
}

void CZoomController::addView(IViewInterface* view, FitToZoomPriority priority)
{
    // A main view sets the fit zoom; a bound-only view can just lower the minimum zoom.
    m_views[view] = priority;
    QObject* source = view->getView();
    // The controller outlives the window: a view that goes is forgotten at once.
    connect(source, &QObject::destroyed, this, [this, view] { forgetView(view); });
    // The string form looks the signals up by signature at run time, so no view class has to be
    // known here. A signature that does not match is not a compile error: Qt warns and the
    // connection is missing.
    connect(source, SIGNAL(fitToViewZoomIsChanged(IViewInterface*)), this,
            SLOT(onFitToViewZoomIsChanged(IViewInterface*)));
    connect(source, SIGNAL(viewActivityChanged(IViewInterface*)), this, SLOT(onViewActivityChanged(IViewInterface*)));
    connect(source, SIGNAL(zoomIn(IViewInterface*, QPoint)), this, SLOT(onZoomIn(IViewInterface*, QPoint)));
    connect(source, SIGNAL(zoomOut(IViewInterface*, QPoint)), this, SLOT(onZoomOut(IViewInterface*, QPoint)));
    connect(source, SIGNAL(zoomChanged(int)), this, SLOT(onZoomChanged(int)));
    connect(source, SIGNAL(updateCenters(IViewInterface*, QSizeF&, QPointF&, QPointF&, bool)), this,
            SLOT(onUpdateCenters(IViewInterface*, QSizeF&, QPointF&, QPointF&, bool)));
    connect(source, SIGNAL(mouseDoubleClickSignal(QMouseEvent*, IViewInterface*)), this,
            SLOT(onMouseDoubleClickEvent(QMouseEvent*, IViewInterface*)));
}

// Runs from the destroyed signal, when the view's derived parts are already gone, so the pointer
// serves here as a key and must not be called through.
void CZoomController::forgetView(IViewInterface* view)
{
    m_views.remove(view);
    m_waitingCenters.remove(view);
    // A double-click zoom still pending was meant for the window the view belonged to.
    m_doubleClickTimer.stop();
    CPositionController::instance()->removeView(view);
}

QList<int> CZoomController::zoomSteps() const
{
    // The set sorts the steps and drops duplicates. The current zoom is always among them, so the
    // wheel handlers find their index even at a typed value: minimum and fit 30 with current 63
    // give 30, 37, 50, 63, 75, 100, 150, 200.
    std::set<int> steps{m_fitZoom, 100, 150, 200, m_currentZoom};
    if (m_minZoom < m_fitZoom)
        steps.insert(m_minZoom);
    // Of the small steps, just those above the fit zoom are offered; at a fit of 37 the list goes
    // on with 50.
    for (int step : {25, 37, 50, 75})
        if (m_fitZoom <= step - 1)
            steps.insert(step);
    return QList<int>(steps.begin(), steps.end());
}

void CZoomController::checkView(IViewInterface* view) const
{
    ZYX_ASSERT(view);
    ZYX_ASSERT(m_views.contains(view));
}

namespace {

// Whether the view's scene shows a picture yet (the result or the initial image of the open picture); a
// view without a scene of ours counts as showing one.
bool showsPicture(IViewInterface* view)
{
    const QGraphicsView* graphics = view->getView();
    auto* scene = graphics ? dynamic_cast<ISceneInterface*>(graphics->scene()) : nullptr;
    return !scene || !scene->isPreviewEmpty();
}

} // namespace

void CZoomController::placeWaitingView(IViewInterface* view)
{
    const auto waiting = m_waitingCenters.find(view);
    if (waiting == m_waitingCenters.end() || !showsPicture(view))
        return;
    QPointF center;
    CViewCoordinatesConverter::getXYCenter(view, view->sceneRect(), waiting->offset, waiting->point, m_currentZoom,
                                           center);
    CPositionController::instance()->setViewPosition(view, center.x(), center.y());
    // Erased last, as offset and point are read from the entry, and erased at all so that a later
    // fit change does not pull the view back to this point.
    m_waitingCenters.erase(waiting);
}

void CZoomController::onFitToViewZoomIsChanged(IViewInterface* pView)
{
    checkView(pView);
    // A hidden view is placed as well: it shows the place of the others when it is shown.
    if (pView && !pView->isViewVisible())
        placeWaitingView(pView);
    if (!pView || !pView->isViewVisible())
        return;
    // Starts from the view that reported and falls to the smallest fit zoom among the visible
    // views.
    m_minZoom = pView->fitToViewZoom();
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        IViewInterface* view = it.key();
        if (!view->isViewVisible())
            continue;
        const int fit = view->fitToViewZoom();
        if (it.value() == FitToZoomPriorityMain) {
            // A zoom that stood at fit follows the new fit; any other stays. With fit 30 and a new
            // fit of 42, a current 30 becomes 42 and a current 63 remains. The test needs the old
            // m_fitZoom, so it comes before the assignment.
            if (m_currentZoom == m_fitZoom)
                m_currentZoom = fit;
            m_fitZoom = fit;
        }
        if (fit < m_minZoom)
            m_minZoom = fit;
    }
    // The slider reads minZoom() back from this object, so the loop above must have finished with
    // it.
    if (m_slider) {
        m_slider->onMinZoomChanged();
        m_combo->onMinZoomChanged();
    }
    m_currentZoom = qMax(m_currentZoom, m_minZoom);
    m_toggleZoom = qMax(m_toggleZoom, m_minZoom);
    // Needs the final m_currentZoom, and must precede setViewZoom(true), which has the stored
    // positions applied.
    placeWaitingView(pView);
    setViewZoom(true);
    emit zoomChanged(m_currentZoom);
}

void CZoomController::setViewZoom(bool isPositionNeedUpdate)
{
    // Hidden views get the zoom as well. keys() returns a separate list, so the loop does not
    // depend on the map staying unchanged during the calls.
    for (IViewInterface* view : m_views.keys())
        if (view->currentViewZoom() != m_currentZoom)
            view->setCurrentViewZoom(m_currentZoom);
    if (isPositionNeedUpdate)
        CPositionController::instance()->onUpdateViewPosition();
}

// Stores, for each registered view, the position that shows the point measured in pView at the
// matching place. Positions are applied here only on request; by default the caller does that once
// the views have the new zoom.
void CZoomController::onUpdateCenters(IViewInterface* pView, QSizeF& offset, QPointF& beforeMousePoint,
                                      QPointF& afterMousePoint, bool isUpdateViewPosition)
{
    // The point is an image point only when measured on a picture. Without one (the picture not shown
    // yet) every view shows the middle of its picture when it comes; a view without its picture, while
    // the others have theirs, is placed on the point once its picture comes.
    const bool measured = showsPicture(pView);
    for (IViewInterface* view : m_views.keys()) {
        // The offset is scaled to the size of each view: (100, 60) in a view of 800 x 600 becomes
        // (50, 30) in one of 400 x 300. The measured view must therefore have a size other than
        // zero.
        const QSizeF scaled(offset.width() * view->width() / pView->width(),
                            offset.height() * view->height() / pView->height());
        const QPointF& point = view->isInitial() ? beforeMousePoint : afterMousePoint;
        // A newer centring replaces one the view was still waiting for.
        m_waitingCenters.remove(view);
        if (!measured) {
            CPositionController::instance()->setViewPosition(view, 0.5, 0.5);
            continue;
        }
        if (!showsPicture(view)) {
            m_waitingCenters.insert(view, {scaled, point});
            continue;
        }
        QPointF center;
        CViewCoordinatesConverter::getXYCenter(view, view->sceneRect(), scaled, point, m_currentZoom, center);
        CPositionController::instance()->setViewPosition(view, center.x(), center.y());
    }
    if (isUpdateViewPosition)
        CPositionController::instance()->onUpdateViewPosition();
}

void CZoomController::onZoomIn(IViewInterface* pView, QPoint mousePoint)
{
    checkView(pView);
    if (!pView)
        return;
    const QList<int> steps = zoomSteps();
    const int index = steps.indexOf(m_currentZoom);
    // At the last step nothing changes and no signal goes out; otherwise the next one is taken,
    // such as 75 to 100.
    if (index + 1 >= steps.size())
        return;
    m_currentZoom = steps.at(index + 1);
    QSizeF offset;
    QPointF before, after;
    // m_currentZoom is already the new zoom, but the views still show the old one until
    // setViewZoom, so the point is the one the user sees under the pointer.
    CViewCoordinatesConverter::getPoints(m_processEngine, pView, QPointF(mousePoint), offset, before, after);
    onUpdateCenters(pView, offset, before, after, false);
    setViewZoom(true);
    emit zoomChanged(m_currentZoom);
}

void CZoomController::onZoomOut(IViewInterface* pView, QPoint mousePoint)
{
    checkView(pView);
    if (!pView)
        return;
    const QList<int> steps = zoomSteps();
    const int index = steps.indexOf(m_currentZoom);
    if (index <= 0)
        return;
    m_currentZoom = steps.at(index - 1);
    QSizeF offset;
    QPointF before, after;
    CViewCoordinatesConverter::getPoints(m_processEngine, pView, QPointF(mousePoint), offset, before, after);
    onUpdateCenters(pView, offset, before, after, false);
    // Applying positions is put off to the end, after they have been computed a second time.
    setViewZoom(false);
    emit zoomChanged(m_currentZoom);
    // Now that the views have the new zoom, their scroll ranges are final.
    onUpdateCenters(pView, offset, before, after, false);
    CPositionController::instance()->onUpdateViewPosition();
}

// Bound-only and hidden views are passed over. The result is null when no main view is visible,
// and callers then leave the centring out.
IViewInterface* CZoomController::firstVisibleMainView() const
{
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        if (it.value() == FitToZoomPriorityMain && it.key()->isViewVisible())
            return it.key();
    return nullptr;
}

// Measures at the zoom the view has at the time of the call, so the place of the call relative to
// setViewZoom matters.
void CZoomController::storeCentersOf(IViewInterface* view)
{
    QSizeF offset;
    QPointF before, after;
    CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(view->width() / 2, view->height() / 2), offset,
                                         before, after);
    onUpdateCenters(view, offset, before, after, false);
}

void CZoomController::onZoomChanged(int zoom)
{
    // The centre point is read at the zoom the views still show; the positions that keep it there are
    // computed for the new zoom, which is the one they are applied at.
    IViewInterface* view = firstVisibleMainView();
    QSizeF offset;
    QPointF before, after;
    if (view)
        CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(view->width() / 2, view->height() / 2),
                                             offset, before, after);
    m_currentZoom = zoom;
    if (view)
        onUpdateCenters(view, offset, before, after, false);
    // Runs without a visible main view too: the zoom still changes, just without new positions.
    setViewZoom(true);
    emit zoomChanged(m_currentZoom);
}

void CZoomController::onZoomDefault()
{
    IViewInterface* view = firstVisibleMainView();
    if (!view)
        return;
    QSizeF offset;
    QPointF before, after;
    CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(view->width() / 2, view->height() / 2), offset,
                                         before, after);
    m_currentZoom = 100;
    // The centre was measured at the old zoom above. The views take 100 % first, then the
    // positions are computed and applied with the new scroll ranges in place.
    setViewZoom(false);
    emit zoomChanged(100);
    onUpdateCenters(view, offset, before, after, false);
    CPositionController::instance()->onUpdateViewPosition();
}

void CZoomController::onFit()
{
    m_currentZoom = m_fitZoom;
    setViewZoom(false);
    emit zoomChanged(m_currentZoom);
    // Unlike onZoomDefault, the centre is read after the views have taken the new zoom, so it is
    // the middle of the fitted view that is stored.
    if (IViewInterface* view = firstVisibleMainView())
        storeCentersOf(view);
    CPositionController::instance()->onUpdateViewPosition();
}

void CZoomController::onMin()
{
    m_currentZoom = m_minZoom;
    // No centre is measured and the position controller is not asked to update.
    setViewZoom(false);
    emit zoomChanged(m_currentZoom);
}

void CZoomController::onZoomMinus()
{
    // Works through the slider, which limits the value to its range and reports it to
    // onZoomChanged. With a minimum of 30, a value of 35 goes to 30; at 30 the value does not
    // change, so nothing is reported.
    m_slider->setValue(m_slider->value() - 10);
}

void CZoomController::onZoomPlus()
{
    m_slider->setValue(m_slider->value() + 10);
}

void CZoomController::onMouseDoubleClickEvent(QMouseEvent* mEvent, IViewInterface* view)
{
    if (!CHandTool::instance()->isHandToolActive())
        return;
    // Done once after each resetDoubleClickZoom. With fit and toggle both at 100 a double-click
    // would change nothing, so the toggle becomes 200.
    if (!m_isPrepared) {
        if (m_fitZoom == 100 && m_toggleZoom == 100)
            m_toggleZoom = 200;
        m_isPrepared = true;
    }
    QString cursorFile;
    // m_currentZoom changes at once while the views wait for the timer, so a second quick
    // double-click is judged by the zoom already asked for. With fit 30 and toggle 150, the first
    // asks for 150 and the second for 30 again, keeping 150 as the toggle.
    if (m_currentZoom == m_fitZoom) {
        m_currentZoom = m_toggleZoom;
        QSizeF offset;
        QPointF before, after;
        // The clicked point is measured now, since the event is no longer at hand when the timer
        // fires.
        CViewCoordinatesConverter::getPoints(m_processEngine, view, QPointF(mEvent->pos()), offset, before, after);
        onUpdateCenters(view, offset, before, after, false);
        m_isZoomIn = true;
        cursorFile = QStringLiteral(":/icons/cursors/zoom-in.png");
    } else {
        m_toggleZoom = m_currentZoom;
        m_currentZoom = m_fitZoom;
        m_isZoomIn = false;
        cursorFile = QStringLiteral(":/icons/cursors/zoom-out.png");
    }
    // The cursor is given the same duration as the delay before the zoom follows.
    view->setViewCursor(QCursor(QPixmap(cursorFile)), m_doubleClickTimer.interval());
    m_doubleClickTimer.stop();
    m_doubleClickTimer.start();
}

void CZoomController::onDoubleClickDelayTimer()
{
    // Zooming in applies the positions stored at the click; going back to fit stored none, so no
    // update is asked for.
    setViewZoom(m_isZoomIn);
    emit zoomChanged(m_currentZoom);
}
