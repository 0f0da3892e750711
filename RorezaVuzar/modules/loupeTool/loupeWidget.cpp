/*
 * Follows the pointer over the before or after scene and replaces the rough preview with a sharp
 * picture once movement ends. Pointer slots lead to showScenePoint, which returns the view to live
 * drawing and re-arms the request; leaving, releasing or switching mode leads to
 * requestHiResLoupeImage, which freezes the view and emits processLoupeRect. The answer enters
 * through onLoupeImageProcessed and is accepted only if its rectangle equals m_latestSentRect.
 * Scrolling, zooming and showPlaceAgain send requests of their own through the same sendRequest.
 * Call resetBeforeOpen before another picture is opened, so that no state of the previous one
 * survives.
 */
#include "loupeWidget.h"

#include "CEutils.h"
#include "ISceneInterface.h"
#include "IViewInterface.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"
#include "utilsDll/storedNumber.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
// Stored choices are found by these strings; changing one makes the value saved under the old key
// unreachable.
const char* const g_loupeExpandedKey = "app_loupeExpanded";
const char* const g_loupeAdvanceModeKey = "app_loupeAdvanceMode";
const char* const g_loupeZoomKey = "app_loupeZoom";
} // namespace

CLoupeWidget::CLoupeWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    m_ui.setupUi(this);
    CLoupeGraphicsView* view = m_ui.graphicsViewLoupe;
    // The bars are hidden but still work: their values give the position in getHiResLoupeRect, and
    // their changes trigger delayed requests.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CLoupeWidget::onScrollBarsChanged);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &CLoupeWidget::onScrollBarsChanged);
    m_scrollBarsTimer.setSingleShot(true);
    m_scrollBarsTimer.setInterval(100);
    connect(&m_scrollBarsTimer, &QTimer::timeout, this, &CLoupeWidget::onscrollBarsTimer);
    // The loupe only displays the scene; without this, a click in it could select or drag scene
    // items.
    view->setInteractive(false);
    // toggled fires only on a change, so the starting visibility is set by hand in case the stored
    // value equals the form's.
    m_ui.expandedWidget->setVisible(m_ui.checkBoxExpanded->isChecked());
    connect(m_ui.checkBoxExpanded, &QCheckBox::toggled, this, &CLoupeWidget::onSetExpanded);
    connect(m_ui.comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &CLoupeWidget::onZoomLevelChanged);
    connect(m_ui.checkBoxAdvancedMode, &QCheckBox::toggled, this, &CLoupeWidget::onAdvansedMode);
    // Comes after the connections so that restored values pass through the slots, for instance a
    // stored row 1 sets the scale to 2. No request goes out, because m_isRequestSent starts as
    // true and m_requestedRect is empty.
    loadSettings();
    ZYX_ASSERT(view->objectName() == QLatin1String("graphicsViewLoupe"));
}

CLoupeWidget::~CLoupeWidget()
{
    // The form's child widgets are still alive here; QWidget's destructor deletes them only after
    // this body has run.
    saveSettings();
}

void CLoupeWidget::loadSettings()
{
    ZYX_zox2::CSettings settings;
    m_ui.checkBoxExpanded->setChecked(ZYX_zox2::choiceOf(settings.value(g_loupeExpandedKey), true));
    m_ui.checkBoxAdvancedMode->setChecked(ZYX_zox2::choiceOf(settings.value(g_loupeAdvanceModeKey), true));
    m_ui.comboBox->setCurrentIndex(ZYX_zox2::readStoredRow(QLatin1String(g_loupeZoomKey), m_ui.comboBox->count(), 0));
}

void CLoupeWidget::saveSettings()
{
    ZYX_zox2::CSettings settings;
    settings.setValue(g_loupeExpandedKey, m_ui.checkBoxExpanded->isChecked());
    settings.setValue(g_loupeAdvanceModeKey, m_ui.checkBoxAdvancedMode->isChecked());
    settings.setValue(g_loupeZoomKey, m_ui.comboBox->currentIndex());
}

void CLoupeWidget::connectToView(IViewInterface* view)
{
    QObject* source = view->getView();
    // The source is known only as a QObject, so signals are matched by their text at run time: a
    // renamed signal or changed signature compiles and fails only with a warning. Connecting the
    // same view twice would run each slot twice per signal.
    connect(source, SIGNAL(mouseEnteredOnView(bool)), this, SLOT(onMouseEnteredOnView(bool)));
    connect(source, SIGNAL(mouseLeavedFromView()), this, SLOT(onMouseLeavedFromView()));
    connect(source, SIGNAL(mouseOnScenePoint(QPointF, bool, bool)), this, SLOT(onMouseOnScenePoint(QPointF, bool, bool)));
    connect(source, SIGNAL(mouseLeaveScene()), this, SLOT(onMouseLeaveScene()));
    connect(source, SIGNAL(mousePressSignal(QMouseEvent*, IViewInterface*)), this, SLOT(onMousePressed(QMouseEvent*)));
    connect(source, SIGNAL(mouseReleaseSignal(QMouseEvent*, IViewInterface*)), this, SLOT(onMouseReleased()));
}

bool CLoupeWidget::isBeforeSceneShown() const
{
    QGraphicsScene* scene = m_ui.graphicsViewLoupe->scene();
    return scene && m_beforeScene && scene == m_beforeScene->getScene();
}

void CLoupeWidget::sendRequest(bool isBefore, const QRect& rect)
{
    m_latestSentRect = rect;
    m_latestSentForBefore = isBefore;
    emit processLoupeRect(isBefore, rect);
}

// Makes the loupe live at the given point. The old overlay, frozen picture and stored answer are
// dropped, and clearing m_isRequestSent allows one new request for this place.
void CLoupeWidget::showScenePoint(const QPointF& point, bool isBefore)
{
    onMouseEnteredOnView(isBefore);
    CLoupeGraphicsView* view = m_ui.graphicsViewLoupe;
    view->setLoupePixmap(QPixmap());
    view->releaseCache();
    m_loupePicture = QPixmap();
    m_isRequestSent = false;
    if (!view->scene())
        return;
    view->centerOn(point);
    const QRectF sceneRect = view->sceneRect();
    // The shadow needs a scene at least as large as the view in both directions: a 200 x 150 view
    // over a 1000 x 100 scene gets none.
    showShadow(view->width() <= sceneRect.width() && view->height() <= sceneRect.height());
}

void CLoupeWidget::requestHiResLoupeImage()
{
    CLoupeGraphicsView* view = m_ui.graphicsViewLoupe;
    // Freezing comes first, even when no request follows, so the preview stays on screen until the
    // answer replaces it.
    view->cacheScene();
    // One request per place: a release followed by leaving the view asks only once, until
    // showScenePoint moves the loupe again.
    if (m_isRequestSent || !view->scene())
        return;
    const QRect rect = getHiResLoupeRect(view->sceneRect());
    const bool isBefore = isBeforeSceneShown();
    sendRequest(isBefore, rect);
    m_isRequestSent = true;
    // Kept apart from m_latestSentRect, because onZoomLevelChanged computes the next rectangle
    // from this one without needing a scene.
    m_requestedRect = QRectF(rect);
    m_isRequestForBefore = isBefore;
    m_requestSceneRect = view->sceneRect();
}

// Turns the scroll position into the rectangle to request, in unscaled scene units. With a 200
// pixel wide viewport at zoom 2, w is 100; in a scene 1000 wide with bars from 0 to 1800 and value
// 900, x is (1000 - 100) * 900 / 1800 = 450.
QRect CLoupeWidget::getHiResLoupeRect(const QRectF& sceneRect) const
{
    const CLoupeGraphicsView* view = m_ui.graphicsViewLoupe;
    const int w = int(view->viewport()->width() / m_loupeZoom + 0.5);
    const int h = int(view->viewport()->height() / m_loupeZoom + 0.5);
    const QScrollBar* hb = view->horizontalScrollBar();
    const QScrollBar* vb = view->verticalScrollBar();
    // Equal limits mean there is nothing to scroll; the test also keeps the division below from
    // dividing by zero.
    const int x = hb->maximum() == hb->minimum()
                      ? 0
                      : int(double(int(sceneRect.width()) - w) * hb->value() / (hb->maximum() - hb->minimum()));
    const int y = vb->maximum() == vb->minimum()
                      ? 0
                      : int(double(int(sceneRect.height()) - h) * vb->value() / (vb->maximum() - vb->minimum()) + 0.5);
    return QRect(x, y, w, h);
}

void CLoupeWidget::onScrollBarsChanged()
{
    if (!m_ui.graphicsViewLoupe->scene())
        return;
    // A running timer is not restarted, only the time of the last change is. The timer slot then
    // decides whether scrolling has settled.
    if (!m_scrollBarsTimer.isActive())
        m_scrollBarsTimer.start();
    m_lastScrollChange.start();
}

void CLoupeWidget::onscrollBarsTimer()
{
    // Waits for 200 ms without scrolling, checked every 100 ms. With changes at 0 and 150 ms, the
    // checks at 100, 200 and 300 ms find 100, 50 and 150 ms elapsed and wait on; the one at 400 ms
    // finds 250 and sends.
    if (m_lastScrollChange.isValid() && m_lastScrollChange.elapsed() < 200) {
        m_scrollBarsTimer.start();
        return;
    }
    CLoupeGraphicsView* view = m_ui.graphicsViewLoupe;
    if (view->scene())
        sendRequest(isBeforeSceneShown(), getHiResLoupeRect(view->sceneRect()));
}

void CLoupeWidget::onLoupeImageProcessed(const PixelDataPtr& image, QRect rect)
{
    if (!image || int(image->GetWidth()) != rect.width() || int(image->GetHeight()) != rect.height()) {
        ZYX_ASSERT(false);
        return;
    }
    // An answer to an earlier request would show another place than the loupe looks at now.
    if (rect != m_latestSentRect)
        return;
    m_loupePicture = QPixmap::fromImage(pixelDataToQImage(image));
    m_loupePictureRect = rect;
    showLoupePicture(m_loupePicture, rect);
}

void CLoupeWidget::showLoupePicture(const QPixmap& engineImage, const QRect& rect)
{
    // QPixmap shares its data until written to, so painting the tools below detaches this copy and
    // leaves m_loupePicture without them for the next recomposition.
    QPixmap picture = engineImage;
    QPixmap tools;
    // After the pointer has left, the view has no scene, so the tools come from the one remembered
    // in onMouseLeavedFromView.
    if (auto* scene = dynamic_cast<ISceneInterface*>(m_ui.graphicsViewLoupe->scene()))
        tools = scene->getToolsPixmap(rect);
    else if (auto* remembered = dynamic_cast<ISceneInterface*>(m_rememberedScene))
        tools = remembered->getToolsPixmap(rect);
    if (!tools.isNull()) {
        ZYX_ASSERT(tools.size() == picture.size());
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, tools);
    }
    // The request covered viewport size divided by zoom, so the answer is enlarged by the same
    // factor: 150 x 100 becomes 300 x 200 at zoom 2.
    const int factor = int(m_loupeZoom);
    picture = picture.scaled(picture.width() * factor, picture.height() * factor, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    m_ui.graphicsViewLoupe->setLoupePixmap(picture);
}

void CLoupeWidget::onToolStateIsChanged(bool active)
{
    if (active == m_isToolActive)
        return;
    m_isToolActive = active;
    // A tool's handles and lines are drawn into the loupe's picture: they come and go with the tool, not
    // only when the pointer next moves over the picture. The scenes show or hide the tool's items in the
    // same notification, so the picture is drawn again once it has been handled.
    QMetaObject::invokeMethod(this, &CLoupeWidget::recomposeLoupePicture, Qt::QueuedConnection);
}

void CLoupeWidget::recomposeLoupePicture()
{
    // A request on its way brings its own picture.
    if (m_loupePicture.isNull() || m_loupePictureRect != m_latestSentRect)
        return;
    showLoupePicture(m_loupePicture, m_loupePictureRect);
}

void CLoupeWidget::showPlaceAgain()
{
    CLoupeGraphicsView* view = m_ui.graphicsViewLoupe;
    // A live loupe without the engine's picture over it renders the scene as it is already.
    if (m_latestSentRect.isEmpty() || (!view->isCacheMode() && view->overlayPixmap().isNull()))
        return;
    // Chosen by the last request and not by the view, whose scene is already null once the pointer
    // has left.
    ISceneInterface* scene = m_latestSentForBefore ? m_beforeScene : m_afterScene;
    if (!scene || scene->isPreviewEmpty())
        return;
    // A correction that made the picture smaller (a crop) keeps the place inside it.
    const QRect bounds = scene->getScene()->sceneRect().toRect();
    QRect rect = m_latestSentRect;
    // The size is limited before the position; otherwise the upper limit in qBound could fall
    // below the lower one. With bounds 400 wide from 0 and a rectangle 200 wide at 350, left
    // becomes 200.
    rect.setSize(rect.size().boundedTo(bounds.size()));
    rect.moveLeft(qBound(bounds.left(), rect.left(), bounds.left() + bounds.width() - rect.width()));
    rect.moveTop(qBound(bounds.top(), rect.top(), bounds.top() + bounds.height() - rect.height()));
    if (rect.isEmpty())
        return;
    // A later zoom change starts from m_requestedRect, so it has to move to the corrected place
    // too. When empty, it stays empty.
    if (!m_requestedRect.isEmpty()) {
        m_requestedRect = QRectF(rect);
        m_requestSceneRect = QRectF(bounds);
        m_isRequestForBefore = m_latestSentForBefore;
    }
    sendRequest(m_latestSentForBefore, rect);
}

// Rescales the view and, if a place was requested before, asks for the same centre at the new
// zoom. It expects a real change of level: a second call with 1 would halve the rectangle again
// while the scale stayed at 2.
void CLoupeWidget::onZoomLevelChanged(int level)
{
    CLoupeGraphicsView* view = m_ui.graphicsViewLoupe;
    // scale multiplies the current transform, so the old zoom is divided out before m_loupeZoom is
    // overwritten.
    view->scale(1 / m_loupeZoom, 1 / m_loupeZoom);
    m_loupeZoom = level == 1 ? 2.0 : 1.0;
    view->scale(m_loupeZoom, m_loupeZoom);
    if (m_requestedRect.width() == 0 && m_requestedRect.height() == 0)
        return;
    QRectF r = m_requestedRect;
    if (level == 1) {
        // Keeps the centre: (100, 100, 200 x 100) becomes (150, 125, 100 x 50), and the other
        // branch turns it back.
        r = QRectF(r.x() + r.width() / 4, r.y() + r.height() / 4, r.width() / 2, r.height() / 2);
    } else {
        r = QRectF(r.x() - r.width() / 2, r.y() - r.height() / 2, r.width() * 2, r.height() * 2);
        const QRectF& scene = m_requestSceneRect;
        // The far edge is corrected before the near one, so 0 wins when the rectangle is larger
        // than the scene. In a scene 400 wide, a rectangle 200 wide at 350 moves to 200; one 500
        // wide ends at 0.
        if (r.right() > scene.x() + scene.width())
            r.moveLeft(r.x() - (r.x() + r.width() - (scene.x() + scene.width())));
        if (r.x() < 0)
            r.moveLeft(0);
        if (r.y() + r.height() > scene.y() + scene.height())
            r.moveTop(r.y() - (r.y() + r.height() - (scene.y() + scene.height())));
        if (r.y() < 0)
            r.moveTop(0);
    }
    m_requestedRect = r;
    sendRequest(m_isRequestForBefore, QRect(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height())));
}

void CLoupeWidget::onMouseOnScenePoint(QPointF point, bool beforeScene, bool isMousePresseed)
{
    // In advanced mode the loupe moves only during a drag with a tool or the hand tool; otherwise
    // it follows each reported point.
    if (!m_ui.checkBoxAdvancedMode->isChecked()
        || (isMousePresseed && (m_isToolActive || m_isHandToolActive)))
        showScenePoint(point, beforeScene);
}

void CLoupeWidget::onMouseEnteredOnView(bool isBefore)
{
    ISceneInterface* scene = isBefore ? m_beforeScene : m_afterScene;
    QGraphicsScene* target = scene ? scene->getScene() : nullptr;
    if (m_ui.graphicsViewLoupe->scene() != target)
        m_ui.graphicsViewLoupe->setScene(target);
}

void CLoupeWidget::onMouseLeavedFromView()
{
    // Must run before the scene is detached, since both the freezing and the rectangle need it.
    requestHiResLoupeImage();
    m_rememberedScene = m_ui.graphicsViewLoupe->scene();
    m_ui.graphicsViewLoupe->setScene(nullptr);
}

void CLoupeWidget::onMouseLeaveScene()
{
    requestHiResLoupeImage();
}

void CLoupeWidget::onMousePressed(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        m_isLeftButtonPressed = true;
}

void CLoupeWidget::onMouseReleased()
{
    m_isLeftButtonPressed = false;
    if (m_ui.checkBoxAdvancedMode->isChecked())
        requestHiResLoupeImage();
}

void CLoupeWidget::onEnterHandTool()
{
    m_isHandToolActive = true;
}

void CLoupeWidget::onLeaveHandTool()
{
    if (!m_isHandToolActive)
        return;
    m_isHandToolActive = false;
    // With a tool still active, the request is left to the next mouse release or to leaving the
    // scene.
    if (m_ui.checkBoxAdvancedMode->isChecked() && !m_isToolActive)
        requestHiResLoupeImage();
}

void CLoupeWidget::onAdvansedMode(bool advanced)
{
    // A drag in progress is not interrupted; onMouseReleased sends the request when it ends.
    if (advanced && ((!m_isToolActive && !m_isHandToolActive) || !m_isLeftButtonPressed))
        requestHiResLoupeImage();
}

void CLoupeWidget::onSetExpanded(bool expanded)
{
    m_ui.expandedWidget->setVisible(expanded);
}

void CLoupeWidget::showShadow(bool show)
{
    const QString sheet =
        show ? QStringLiteral("#loupeWidget #graphicsViewLoupeWidget { border: solid red;border-width: 1px 3px 5px 3px; "
                              "border-image: url(:/icons/loupeShadow/shadow.png) 1px 3px 5px 3px; } ")
             : QStringLiteral("#loupeWidget #graphicsViewLoupeWidget { border: none; } ");
    // Runs on pointer moves, and setting a style sheet restyles the widget and its children, so an
    // unchanged one is not set again.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void CLoupeWidget::resetBeforeOpen()
{
    m_isLeftButtonPressed = false;
    // A timer left running could still send a request after the reset.
    m_scrollBarsTimer.stop();
    m_ui.graphicsViewLoupe->reset();
    m_isToolActive = false;
    // An empty rectangle makes a zoom change rescale the view without asking for a picture.
    m_requestedRect = QRectF(0, 0, 0, 0);
    m_requestSceneRect = QRectF(0, 0, 0, 0);
    // An answer still on its way shows the previous picture, whatever its rectangle.
    m_latestSentRect = QRect();
    m_loupePicture = QPixmap();
    m_loupePictureRect = QRect();
    m_rememberedScene = nullptr;
    showShadow(false);
}

void CLoupeWidget::showSceneCenter()
{
    showShadow(true);
    // Without a before scene this detaches whatever the view was showing, and the shadow stays on;
    // otherwise showScenePoint decides the shadow again.
    onMouseEnteredOnView(true);
    if (m_beforeScene)
        showScenePoint(m_beforeScene->getScene()->sceneRect().center(), true);
}

void CLoupeWidget::showEvent(QShowEvent* event)
{
    if (m_isFirstShow) {
        m_isFirstShow = false;
        // Read before show() below, which would make isVisible() true even for a collapsed panel.
        const bool visible = m_ui.expandedWidget->isVisible() || m_ui.checkBoxExpanded->isChecked();
        m_ui.expandedWidget->show();
        m_ui.expandedWidget->setVisible(visible);
    }
    QWidget::showEvent(event);
}

void CLoupeWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit heightIsChanged(height() + 2);
}
