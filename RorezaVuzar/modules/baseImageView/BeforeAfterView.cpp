/*
 * Swaps the scene of the view for the other one on a press and puts it back on release. m_ownScene
 * holds the scene to return to and, being null otherwise, also tells whether a swap is in force.
 * m_isSwitched is a separate gate that mutes onVisibleRectChanged(); both swaps open it for one
 * call, once scene, zoom and position have settled. The mouse and key handlers merely decide when
 * to call the two switch methods, which refuse by returning false.
 */
#include "BeforeAfterView.h"

#include "BaseGraphicsScene.h"
#include "ICorrectionModuleHost.h"
#include "IMainWindowInterface.h"
#include "PositionController.h"
#include "ViewCoordinatesConverter.h"
#include "correctionModuleIds.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

CBeforeAfterView::CBeforeAfterView(QWidget* parent)
    : CBaseGraphicsView(parent)
{
    setInitial(false);
}

void CBeforeAfterView::initialize(bool createHalo, ICorrectionModuleHost* host, IMainWindowInterface* mainWindow,
                                  IProcessEngine* engine)
{
    m_moduleHost = host;
    CBaseGraphicsView::initialize(createHalo, mainWindow, engine);
}

void CBeforeAfterView::suppressProcessingLabel()
{
    s_suppressProcessingLabel = true;
    m_hideProcessingLabelTimer.start();
}

bool CBeforeAfterView::switchToOtherScene(const QPoint& position)
{
    if (m_moduleHost && m_moduleHost->currentCorrectionId() != g_emptyCorrectionId)
        return false;
    if (m_isSceneSwitchingDisabled || !m_otherScene || m_ownScene)
        return false;
    // An item that holds the mouse is being worked with, so its scene must stay.
    if (auto* current = dynamic_cast<CBaseGraphicsScene*>(scene()); current && current->mouseGrabberItem())
        return false;
    // Has to run before the swap, while the view still shows its own scene; the results are kept
    // for centring in both directions.
    CViewCoordinatesConverter::getPoints(m_processEngine, this, QPointF(position), m_pressOffset, m_pressInitialPoint,
                                         m_pressResultPoint);
    setInitial(true);
    m_savedVerticalScroll = verticalScrollBar()->value();
    m_savedHorizontalScroll = horizontalScrollBar()->value();
    m_ownScene = scene();
    // From here the gate is closed, so the intermediate rectangles caused by changing scene, zoom
    // and centre are dropped.
    m_isSwitched = true;
    // Fit is kept just when this view stands alone. With fit and current zoom both 24, the other
    // scene is shown at its own fit value, whatever that is.
    m_isZoomFitOnSwitch = fitToViewZoom() == currentViewZoom() && !getOtherVisibleView();
    setAndConnectScene(m_otherScene);
    if (m_isZoomFitOnSwitch)
        setCurrentViewZoom(fitToViewZoom());
    emit updateCenters(this, m_pressOffset, m_pressInitialPoint, m_pressResultPoint, true);
    // Opens the gate for a single call with the final rectangle, then closes it again for as long
    // as the other scene is shown.
    m_isSwitched = false;
    m_visibleRect = QRect();
    onVisibleRectChanged(false);
    m_isSwitched = true;
    suppressProcessingLabel();
    emit switchedToOtherScene();
    return true;
}

bool CBeforeAfterView::switchToThisScene()
{
    // Not swapped: returning false lets the release handlers call this without checking first.
    if (!m_ownScene)
        return false;
    setInitial(false);
    setAndConnectScene(m_ownScene);
    if (m_isZoomFitOnSwitch) {
        setCurrentViewZoom(fitToViewZoom());
        m_isZoomFitOnSwitch = false;
    }
    emit updateCenters(this, m_pressOffset, m_pressInitialPoint, m_pressResultPoint, false);
    emit fitToViewZoomIsChanged(this);
    // The scroll position comes back exactly as it was, and is stored as this view's position, so that
    // positions handed out later (computed from the pressed point, rounded) do not move it.
    verticalScrollBar()->setValue(m_savedVerticalScroll);
    horizontalScrollBar()->setValue(m_savedHorizontalScroll);
    double horizontal = 0.5, vertical = 0.5;
    getPreviewPosition(horizontal, vertical);
    CPositionController::instance()->setViewPosition(this, horizontal, vertical);
    m_isSwitched = false;
    m_visibleRect = QRect();
    onVisibleRectChanged(false);
    // Cleared last, so isSwitched() still reports true during the steps above.
    m_ownScene = nullptr;
    suppressProcessingLabel();
    emit switchedToThisScene();
    return true;
}

void CBeforeAfterView::onVisibleRectChanged(bool delayed)
{
    if (m_isSwitched)
        return;
    CBaseGraphicsView::onVisibleRectChanged(delayed);
}

void CBeforeAfterView::mousePressEvent(QMouseEvent* event)
{
    // Qt delivers the event accepted; ignoring it first means that it ends up accepted only if the
    // base handling took it. A press nobody took, with the left button alone, starts the
    // comparison.
    event->ignore();
    CBaseGraphicsView::mousePressEvent(event);
    if (!event->isAccepted() && event->buttons() == Qt::LeftButton)
        switchToOtherScene(event->pos());
}

void CBeforeAfterView::mouseReleaseEvent(QMouseEvent* event)
{
    CBaseGraphicsView::mouseReleaseEvent(event);
    switchToThisScene();
}

void CBeforeAfterView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick pair arrives as a double click, so it has to act as a press.
    // Switching back first matters, because switchToOtherScene() refuses while a swap is in force.
    if (event->buttons() == Qt::LeftButton) {
        switchToThisScene();
        if (switchToOtherScene(event->pos()))
            return;
    }
    CBaseGraphicsView::mouseDoubleClickEvent(event);
}

void CBeforeAfterView::handleKeyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_D || !(event->modifiers() & Qt::ControlModifier))
        return;
    // The flag drops repeated presses until a release clears it.
    if ((m_mainWindow && m_mainWindow->isHandToolActive()) || m_isSwitchKeyDown)
        return;
    m_isSwitchKeyDown = true;
    if (switchToOtherScene(QPoint(width() / 2, height() / 2)))
        event->accept();
}

void CBeforeAfterView::handleKeyRelease(QKeyEvent* event)
{
    // The key is not checked: whichever of Ctrl and D goes up first ends the comparison.
    if (!m_isSwitchKeyDown)
        return;
    m_isSwitchKeyDown = false;
    if (switchToThisScene())
        event->accept();
}
