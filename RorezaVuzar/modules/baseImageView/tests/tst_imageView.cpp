// The preview views on a real process engine and photograph: tile requests and their placement, the
// before/after switch, the processing overlay and the scene's handling of delivered pixels.

#include "BaseGraphicsScene.h"
#include "BeforeAfterView.h"
#include "CProcessEngine.h"
#include "HaloDrawer.h"
#include "HandTool.h"
#include "ProgressDrawer.h"
#include "ShadowGraphicsItem.h"
#include "ShadowPage.h"
#include "StartTextDrawer.h"
#include "ViewCoordinatesConverter.h"
#include "ZoomController.h"
#include "correctionModuleIds.h"
#include "stubCorrectionModuleHost.h"
#include "testMain.h"
#include "viewInput.h"
#include "viewTestCase.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <ZyxFramework/PixelData.h>

#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace {

// The host as far as the views ask it: which correction is current.
class CTestHost : public CStubCorrectionModuleHost
{
public:
    QString currentCorrectionId() override { return id; }
    QString id = g_emptyCorrectionId;
};

PixelDataPtr grey(int width, int height)
{
    PixelDataPtr pixels(Zyx::PixelData::Create(Zyx::kSampleTypeUInt8, Zyx::kSampleLayoutInterleavedRGB, unsigned(width),
                                               unsigned(height)),
                        Zyx::ObjectReleaser());
    return pixels;
}

// Counts the times a widget is shown and hidden, whenever they come.
class CShowsAndHides : public QObject
{
public:
    explicit CShowsAndHides(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~CShowsAndHides() override { m_widget->removeEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show)
            ++shows;
        else if (watched == m_widget && event->type() == QEvent::Hide)
            ++hides;
        return false;
    }

private:
    QWidget* m_widget;
};

// A widget that paints as a view's viewport does with a halo: the halo first, on black.
class CHaloedWidget : public QWidget
{
public:
    CHaloDrawer halo;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
        halo.draw(event, rect(), this);
    }
};

// The light of a picture's column x: the sum of its greys.
int columnLight(const QImage& image, int x)
{
    int sum = 0;
    for (int y = 0; y < image.height(); ++y)
        sum += qGray(image.pixel(x, y));
    return sum;
}

// A widget that paints the start hint as a view's viewport does, on black.
class CHintedWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
        CStartTextDrawer().paintText(this);
    }
};

// The brightest grey of the picture: a hint's glyphs are drawn in its pen's grey on black.
int brightest(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = qMax(most, qGray(image.pixel(x, y)));
    return most;
}

} // namespace

class TestImageView : public CViewTestCase
{
    Q_OBJECT

    CTestHost m_host;

private slots:
    void initTestCase()
    {
        QVERIFY(start(QSize(2400, 1600), QSize(1200, 800), &m_host));
        QVERIFY(!m_window->resultScene()->isPreviewEmpty());
        QCOMPARE(m_window->resultScene()->sceneRect(), QRectF(0, 0, 2400, 1600));
    }

    void cleanupTestCase() { stop(); }

    void init()
    {
        m_host.id = g_emptyCorrectionId;
        m_window->fastPreviewAction()->trigger();
        m_window->showSingle();
        CZoomController::instance()->onFit();
        QVERIFY(settle());
    }

    void fitShowsTheWholeImage()
    {
        CBeforeAfterView* view = m_window->singleView();
        const int fit = view->fitToViewZoom();
        QVERIFY(fit > 0 && fit < 100);
        QCOMPARE(view->currentViewZoom(), fit);
        double h = 0, v = 0;
        view->getPreviewPosition(h, v);
        QCOMPARE(h, 0.5);
        QCOMPARE(v, 0.5);
    }

    // A change of the visible rectangle asks at once; the engine's debounce computes one tile, which lands
    // at its rectangle and covers its size.
    void visibleRectChangeGivesOneTileAtItsPlace()
    {
        CBeforeAfterView* view = m_window->singleView();
        QElapsedTimer clock;
        clock.start();
        qint64 lastRequest = -1;
        QRect lastRect;
        connect(view, &CBaseGraphicsView::visibleRectChanged, this, [&](bool isInitial, QString, QRect rect) {
            QVERIFY(!isInitial);
            lastRequest = clock.elapsed();
            lastRect = rect;
        });
        QList<qint64> arrivals;
        QRect tileRect;
        QSize tileSize;
        connect(m_engine, &CProcessEngine::hiResResultImageProcessed, this, [&](PixelDataPtr, QRect rect, QSize size) {
            arrivals << clock.elapsed();
            tileRect = rect;
            tileSize = size;
        });
        sendWheel(view->viewport(), QPoint(300, 200), 1);
        sendWheel(view->viewport(), QPoint(300, 200), 1);
        QVERIFY(settle());
        disconnect(view, nullptr, this, nullptr);
        disconnect(m_engine, nullptr, this, nullptr);

        QCOMPARE(arrivals.size(), 1);
        QVERIFY2(arrivals.first() - lastRequest >= 195, qPrintable(QString::number(arrivals.first() - lastRequest)));
        QCOMPARE(tileRect, lastRect);
        QCOMPARE(tileSize, (tileRect & QRect(0, 0, 2400, 1600)).size());
        QGraphicsPixmapItem* tile = m_window->resultScene()->hiResItem();
        QVERIFY(tile);
        const QRectF placed = tile->sceneBoundingRect();
        QCOMPARE(placed.topLeft(), QPointF(tileRect.topLeft()));
        QVERIFY(qAbs(placed.width() - tileSize.width()) < 0.01 && qAbs(placed.height() - tileSize.height()) < 0.01);
        QVERIFY(tile->zValue() > m_window->resultScene()->lowResItem()->zValue());
    }

    void scrollingByLessThanAPixelOfSceneAsksNothing()
    {
        CBeforeAfterView* view = m_window->singleView();
        for (int notch = 0; notch < 8; ++notch)
            sendWheel(view->viewport(), QPoint(300, 200), 1);
        QVERIFY(settle());
        // At 200 % one scroll step is half a scene pixel.
        QCOMPARE(view->currentViewZoom(), 200);
        QScrollBar* bar = view->horizontalScrollBar();
        bar->setValue(bar->value() / 2 * 2);
        QSignalSpy requests(view, &CBaseGraphicsView::visibleRectChanged);
        bar->setValue(bar->value() + 1);
        QCOMPARE(requests.count(), 0);
        bar->setValue(bar->value() + 40);
        QCOMPARE(requests.count(), 1);
    }

    void beforeAfterSwitchRestoresTheView_data()
    {
        QTest::addColumn<bool>("doubleLayout");
        QTest::addColumn<int>("zoomNotches");
        QTest::newRow("single at fit") << false << 0;
        QTest::newRow("single zoomed in") << false << 3;
        QTest::newRow("double zoomed in") << true << 2;
    }

    void beforeAfterSwitchRestoresTheView()
    {
        QFETCH(bool, doubleLayout);
        QFETCH(int, zoomNotches);
        if (doubleLayout)
            m_window->showDouble();
        QVERIFY(settle());
        CBeforeAfterView* view = doubleLayout ? m_window->resultView() : m_window->singleView();
        if (zoomNotches) {
            sendWheel(view->viewport(), QPoint(view->width() / 5, view->height() / 4), zoomNotches);
            QVERIFY(settle());
        }
        const int zoom = view->currentViewZoom();
        const int h = view->horizontalScrollBar()->value();
        const int v = view->verticalScrollBar()->value();
        QVERIFY(zoomNotches == 0 || h > 0 || v > 0);

        const QPoint press(view->width() * 2 / 3, view->height() / 3);
        sendMouse(view->viewport(), QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(view->scene(), static_cast<QGraphicsScene*>(m_window->initialScene()));
        QVERIFY(view->isInitial());
        QTest::qWait(50);
        sendMouse(view->viewport(), QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(view->scene(), static_cast<QGraphicsScene*>(m_window->resultScene()));
        QVERIFY(!view->isInitial());
        QCOMPARE(view->currentViewZoom(), zoom);
        QCOMPARE(view->horizontalScrollBar()->value(), h);
        QCOMPARE(view->verticalScrollBar()->value(), v);
        // Nor do the tile and the positions handed out after it move the view.
        QVERIFY(settle());
        QCOMPARE(view->horizontalScrollBar()->value(), h);
        QCOMPARE(view->verticalScrollBar()->value(), v);
    }

    void pressesThatMustNotSwitch_data()
    {
        QTest::addColumn<QString>("currentCorrection");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("buttons");
        QTest::newRow("correction current") << g_cropCorrectionId << int(Qt::LeftButton) << int(Qt::LeftButton);
        QTest::newRow("right button") << g_emptyCorrectionId << int(Qt::RightButton) << int(Qt::RightButton);
        QTest::newRow("both buttons") << g_emptyCorrectionId << int(Qt::LeftButton)
                                      << int(Qt::LeftButton | Qt::RightButton);
    }

    void pressesThatMustNotSwitch()
    {
        QFETCH(QString, currentCorrection);
        QFETCH(int, button);
        QFETCH(int, buttons);
        m_host.id = currentCorrection;
        CBeforeAfterView* view = m_window->singleView();
        QSignalSpy switched(view, &CBeforeAfterView::switchedToOtherScene);
        const QPoint at(view->width() / 2, view->height() / 2);
        sendMouse(view->viewport(), QEvent::MouseButtonPress, at, Qt::MouseButton(button), Qt::MouseButtons(buttons));
        sendMouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::MouseButton(button), Qt::NoButton);
        QCOMPARE(switched.count(), 0);
        QCOMPARE(view->scene(), static_cast<QGraphicsScene*>(m_window->resultScene()));
    }

    void controlDHeldSwitchesOnceAndAnyReleaseSwitchesBack()
    {
        CBeforeAfterView* view = m_window->singleView();
        QSignalSpy there(view, &CBeforeAfterView::switchedToOtherScene);
        QSignalSpy back(view, &CBeforeAfterView::switchedToThisScene);
        QTest::keyPress(view->viewport(), Qt::Key_D, Qt::ControlModifier);
        QTest::keyPress(view->viewport(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(there.count(), 1);
        QVERIFY(view->isSwitched());
        QTest::keyRelease(view->viewport(), Qt::Key_Control);
        QCOMPARE(back.count(), 1);
        QVERIFY(!view->isSwitched());
    }

    void controlDDoesNothingWithTheHandTool()
    {
        CBeforeAfterView* view = m_window->singleView();
        m_window->handAction()->trigger();
        QSignalSpy there(view, &CBeforeAfterView::switchedToOtherScene);
        QTest::keyPress(view->viewport(), Qt::Key_D, Qt::ControlModifier);
        QTest::keyRelease(view->viewport(), Qt::Key_D, Qt::ControlModifier);
        sendMouse(view->viewport(), QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
        sendMouse(view->viewport(), QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(there.count(), 0);
    }

    // A delivered tile covers its rectangle: pixels of reduced scale are stretched over it.
    void deliveredTileScale_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("full scale") << QRect(100, 200, 400, 300) << QSize(400, 300) << 1.0;
        QTest::newRow("half scale") << QRect(1000, 0, 400, 300) << QSize(200, 150) << 2.0;
    }

    void deliveredTileScale()
    {
        QFETCH(QRect, rect);
        QFETCH(QSize, pixels);
        QFETCH(qreal, scale);
        emit m_engine->hiResResultImageProcessed(grey(pixels.width(), pixels.height()), rect, rect.size());
        QGraphicsPixmapItem* tile = m_window->resultScene()->hiResItem();
        QVERIFY(tile);
        QCOMPARE(tile->pos(), QPointF(rect.topLeft()));
        QCOMPARE(tile->transform().m11(), scale);
        QCOMPARE(tile->transform().m22(), scale);
        QCOMPARE(m_window->resultScene()->sceneRect(), QRectF(0, 0, 2400, 1600));
    }

    void emptyPixelsLeaveTheSceneAlone()
    {
        CBaseGraphicsScene* scene = m_window->resultScene();
        QGraphicsPixmapItem* preview = scene->lowResItem();
        emit m_engine->loResResultImageProcessed(PixelDataPtr(), QSize(2400, 1600));
        QCOMPARE(scene->lowResItem(), preview);
        // The same size keeps the tile; a new size drops it before its preview arrives.
        emit m_engine->hiResResultImageProcessed(grey(10, 10), QRect(0, 0, 10, 10), QSize(10, 10));
        emit m_engine->resultImageSizeChanged(QSize(2400, 1600));
        QVERIFY(scene->hiResItem());
        emit m_engine->resultImageSizeChanged(QSize(2000, 1600));
        QVERIFY(!scene->hiResItem());
        emit m_engine->resultImageSizeChanged(QSize(2400, 1600));
    }

    // A message shows in every idle overlay for its time; a second one meanwhile is dropped; a busy
    // overlay keeps its text.
    void transientMessagesLeaveBusyOverlaysAlone()
    {
        CProgressDrawer* busy = m_window->singleView()->progressDrawer();
        CProgressDrawer* idle = m_window->resultView()->progressDrawer();
        const QString processing = busy->text();
        busy->onStartProgress(true, false);
        CProgressMessage::instance()->showMessage("Recording settings", 300);
        CProgressMessage::instance()->showMessage("Recalling settings", 300);
        QCOMPARE(busy->text(), processing);
        QCOMPARE(idle->text(), QString("Recording settings"));
        QVERIFY(!idle->isHidden());
        // Requests to an overlay that shows a message wait for its end.
        idle->onStopProgress(false);
        QVERIFY(!idle->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(idle->isHidden() && busy->isHidden(), 2000);
        QCOMPARE(idle->text(), processing);
    }

    // Under the product's style a view's overlay darkens the picture behind it rather than hiding it, and
    // keeps its text and animation off its edges.
    void overlayTakesTheProductStyle()
    {
        const QString own = m_window->styleSheet();
        ZYX_zox2::setCustomStyleSheet(m_window);
        CBeforeAfterView* view = m_window->singleView();
        CProgressDrawer* drawer = view->progressDrawer();
        drawer->moveToCenter();
        // Left of the text, in the overlay's own margin: the picture or the view's background alone.
        const QPoint spot = drawer->geometry().topLeft() + QPoint(3, drawer->height() / 2);
        const QColor behind = view->grab().toImage().pixelColor(spot);
        drawer->onStartProgress(true, false);
        const QColor over = view->grab().toImage().pixelColor(spot);
        drawer->onStopProgress(false);
        const auto* text = drawer->findChild<QLabel*>("processLabel");
        const auto* animation = drawer->findChild<QLabel*>("AnimatedLabel");
        const QFont font = text->font();
        const QMargins textPadding(text->contentsRect().left(), 0, 0, text->height() - 1 - text->contentsRect().bottom());
        const QMargins animationPadding(0, animation->contentsRect().top(), animation->width() - 1 - animation->contentsRect().right(), 0);
        m_window->setStyleSheet(own);
        // Black at 150 of 255 over what is behind.
        for (auto channel : {&QColor::red, &QColor::green, &QColor::blue})
            QVERIFY2(qAbs((over.*channel)() - (behind.*channel)() * 105 / 255) <= 2,
                     qPrintable(QString("%1 over %2").arg(over.name(), behind.name())));
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(textPadding, QMargins(5, 0, 0, 3));
        QCOMPARE(animationPadding, QMargins(0, 7, 11, 0));
    }

    // The halo's light lies where its alignment puts its centre, and the halo is built again only when the
    // size it needs changes: a switch between the two edges of the double layout keeps the one built, one
    // to or from the centre changes its width and rebuilds it.
    void haloIsRebuiltForANewSizeOnly()
    {
        CHaloedWidget widget;
        widget.resize(300, 400);
        const auto light = [](const QImage& image) {
            return QString("light %1 at the left edge, %2 in the middle, %3 at the right edge")
                .arg(columnLight(image, 0))
                .arg(columnLight(image, 150))
                .arg(columnLight(image, 299));
        };
        const QImage rightEdge = widget.grab().toImage();
        QVERIFY2(columnLight(rightEdge, 299) > 2 * columnLight(rightEdge, 0) + 400, qPrintable(light(rightEdge)));
        widget.halo.setHaloPosition(1);
        QCOMPARE(widget.grab().toImage(), rightEdge);
        widget.resize(301, 400);
        widget.grab();
        widget.resize(300, 400);
        const QImage leftEdge = widget.grab().toImage();
        QVERIFY2(columnLight(leftEdge, 0) > 2 * columnLight(leftEdge, 299) + 400, qPrintable(light(leftEdge)));
        widget.halo.setHaloPosition(2);
        const QImage centred = widget.grab().toImage();
        QVERIFY2(columnLight(centred, 150) > columnLight(centred, 0) + 400
                     && columnLight(centred, 150) > columnLight(centred, 299) + 400,
                 qPrintable(light(centred)));
        widget.halo.setHaloPosition(0);
        QCOMPARE(widget.grab().toImage(), rightEdge);
    }

    // The start hint's grey is the scene's background grey moved by 108, modulo 255.
    void startHintGrey_data()
    {
        QTest::addColumn<QVariant>("background");
        QTest::addColumn<int>("grey");
        QTest::newRow("absent") << QVariant() << 176;
        QTest::newRow("200") << QVariant(200) << 53;
        QTest::newRow("147") << QVariant(147) << 0;
    }
    void startHintGrey()
    {
        QFETCH(QVariant, background);
        QFETCH(int, grey);
        if (background.isValid())
            ZYX_zox2::CSettings().setValue(g_sceneBackgroundColor, background);
        else
            ZYX_zox2::CSettings().remove(g_sceneBackgroundColor);
        CHintedWidget widget;
        widget.resize(600, 200);
        const int shown = brightest(widget.grab().toImage());
        ZYX_zox2::CSettings().remove(g_sceneBackgroundColor);
        QCOMPARE(shown, grey);
    }

    // A shadow item keeps its pixmap's pixel size on screen in the axes it is told to keep, and grows
    // with the zoom in the others.
    void shadowItemKeepsItsPixelSize_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<bool>("fixedWidth");
        QTest::addColumn<bool>("fixedHeight");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("both fixed at 100 %") << 1.0 << true << true << QSize(20, 10);
        QTest::newRow("both fixed at 300 %") << 3.0 << true << true << QSize(20, 10);
        QTest::newRow("both fixed at 50 %") << 0.5 << true << true << QSize(20, 10);
        QTest::newRow("width free at 300 %") << 3.0 << false << true << QSize(60, 10);
        QTest::newRow("height free at 300 %") << 3.0 << true << false << QSize(20, 30);
    }
    void shadowItemKeepsItsPixelSize()
    {
        QFETCH(qreal, zoom);
        QFETCH(bool, fixedWidth);
        QFETCH(bool, fixedHeight);
        QFETCH(QSize, shown);
        QPixmap pixmap(20, 10);
        pixmap.fill(Qt::red);
        QGraphicsScene scene(0, 0, 100, 100);
        auto* item = new CShadowGraphicsItem(pixmap);
        item->setFixedWidth(fixedWidth);
        item->setFixedHeight(fixedHeight);
        item->setPos(10, 10);
        scene.addItem(item);
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setBackgroundBrush(Qt::black);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(400, 400);
        view.setTransform(QTransform::fromScale(zoom, zoom));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.viewport()->grab().toImage();
        QRect red;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::red))
                    red |= QRect(x, y, 1, 1);
        QCOMPARE(red.size(), shown);
    }

    void shadowPageFramesTheImageArea()
    {
        CBeforeAfterView* view = m_window->singleView();
        auto* page = static_cast<CShadowPage*>(view->parentWidget());
        const QRect atFit = page->imageRect();
        QVERIFY(!atFit.isEmpty());
        // At fit the frame is the image's size on screen, centred on the view.
        QVERIFY(qAbs(atFit.center().x() - view->geometry().center().x()) <= 1);
        QVERIFY(qAbs(atFit.center().y() - view->geometry().center().y()) <= 1);
        QVERIFY(qAbs(atFit.width() - 2400 * view->currentViewZoom() / 100.0) <= 2);
        QVERIFY(qAbs(atFit.height() - 1600 * view->currentViewZoom() / 100.0) <= 2);
        CZoomController::instance()->onZoomChanged(100);
        QCOMPARE(page->imageRect(), view->geometry());
        view->doResetBeforeOpen();
        QVERIFY(page->imageRect().isEmpty());
    }

    // With a crop, the result scene holds only the cropped part: the point under a view position and
    // the position that shows a point go through the crop offset and back.
    void converterRoundTripWithACrop()
    {
        m_engine->onCEPropertyBoolChanged("CropActive", true);
        m_engine->onCEPropertyBoolChanged("CropAuto", false);
        m_engine->onCEPropertyValueArrayChanged("CropRect", Zyx::ValueArray{0.2, 0.25, 0.6, 0.5});
        QVERIFY(settle());
        CBeforeAfterView* view = m_window->singleView();
        QCOMPARE(view->sceneRect().size(), QSizeF(1440, 800));
        for (int notch = 0; notch < 3; ++notch)
            sendWheel(view->viewport(), QPoint(view->width() / 2, view->height() / 2), 1);
        QVERIFY(settle());
        const QPoint at(view->width() / 3, view->height() / 4);
        QSizeF offset;
        QPointF before, after;
        CViewCoordinatesConverter::getPoints(m_engine, view, at, offset, before, after);
        ZYX_VERIFY_NEAR(after, view->mapToScene(at), 1.5);
        // Without corrections other than the crop, the initial point is the uncropped one.
        ZYX_VERIFY_NEAR(before, view->mapToScene(at) + QPointF(480, 400), 1.5);
        double h = 0, v = 0;
        view->getPreviewPosition(h, v);
        QPointF centre;
        CViewCoordinatesConverter::getXYCenter(view, view->sceneRect(), offset, after, view->currentViewZoom(), centre);
        QVERIFY(qAbs(centre.x() - h) < 0.01 && qAbs(centre.y() - v) < 0.01);
        // From the initial image: a point above and left of the crop is clamped to the crop's corner, one
        // inside it lands on its result point.
        m_window->showDouble();
        QVERIFY(settle());
        CBaseGraphicsView* initial = m_window->initialView();
        const QPoint corner = initial->mapFromScene(QPointF(100, 100));
        CViewCoordinatesConverter::getPoints(m_engine, initial, corner, offset, before, after);
        ZYX_VERIFY_NEAR(before, QPointF(100, 100), 1.5);
        QCOMPARE(after, QPointF(0, 0));
        const QPoint inside = initial->mapFromScene(QPointF(1200, 900));
        CViewCoordinatesConverter::getPoints(m_engine, initial, inside, offset, before, after);
        ZYX_VERIFY_NEAR(after, QPointF(1200 - 480, 900 - 400), 1.5);

        m_engine->onCEPropertyBoolChanged("CropActive", false);
        QVERIFY(settle());
    }

    // The grid is drawn from the image's top-left corner every 50 viewport pixels; the caption box sits
    // at the top centre.
    void gridAndCaptionArePainted()
    {
        CBeforeAfterView* view = m_window->singleView();
        QWidget* viewport = view->viewport();
        const QPoint corner = view->mapFromScene(QPointF(0, 0));
        QVERIFY(corner.x() > 0 && corner.y() >= 0);
        const int y = viewport->height() / 2;
        const QImage plain = viewport->grab().toImage();
        view->showGridOverlay(true);
        const QImage grid = viewport->grab().toImage();
        view->showGridOverlay(false);
        for (int k : {1, 2, 5}) {
            QVERIFY(plain.pixel(corner.x() + 50 * k, y) != grid.pixel(corner.x() + 50 * k, y));
            QCOMPARE(plain.pixel(corner.x() + 50 * k + 25, y), grid.pixel(corner.x() + 50 * k + 25, y));
        }

        view->setShowCaption(true);
        const QImage captioned = viewport->grab().toImage();
        view->setShowCaption(false);
        const int boxLeft = int(viewport->width() * 0.5 - 62);
        QCOMPARE(QColor(captioned.pixel(boxLeft + 3, 28)), QColor(30, 30, 30));
        int lettering = 0;
        for (int x = boxLeft + 2; x < boxLeft + 123; ++x)
            lettering += qGray(captioned.pixel(x, 37)) > 150 ? 1 : 0;
        QVERIFY(lettering > 0);
        QCOMPARE(viewport->grab().toImage().pixel(boxLeft + 3, 28), plain.pixel(boxLeft + 3, 28));
    }

    // Each change between a tile being worth asking for and not is announced once: by zoom and by
    // showing and hiding the view.
    void tileAnnouncementsComeOncePerChange()
    {
        CBeforeAfterView* view = m_window->singleView();
        QSignalSpy announced(view, &CBaseGraphicsView::enableProcessingVisibleRect);
        for (int zoom : {100, 5, 4, 3, 100, 150})
            view->setCurrentViewZoom(zoom);
        m_window->showDouble();
        m_window->showSingle();
        QList<bool> states;
        for (const QList<QVariant>& call : qAsConst(announced)) {
            QCOMPARE(call.at(0).toBool(), false);
            states << call.at(2).toBool();
        }
        QCOMPARE(states, (QList<bool>{false, true, false, true}));
    }

    // The overlay's delays hold whatever the machine's load: a stop within the show delay (300 ms) shows
    // no overlay at all, and a new start within the hide delay (200 ms) keeps the shown overlay up. On a
    // busy machine the test's own wait may overrun a delay, and then the case did not happen: it is tried
    // again, and only a try whose step came within the delay is judged (measured from before the call
    // that starts the delay; a coarse timer may fire 5 % early).
    void overlayStoppedWithinItsDelayNeverShows()
    {
        CProgressDrawer* drawer = m_window->singleView()->progressDrawer();
        CShowsAndHides seen(drawer);
        bool judged = false;
        for (int attempt = 0; attempt < 20 && !judged; ++attempt) {
            seen.shows = 0;
            QElapsedTimer clock;
            clock.start();
            drawer->onStartProgress(true, true);
            QTest::qWait(150);
            judged = clock.elapsed() < 280;
            drawer->onStopProgress(true);
            // Past the show delay: a late show would have come.
            QTest::qWait(400);
            if (judged) {
                QCOMPARE(seen.shows, 0);
                QVERIFY(drawer->isHidden());
            }
            QTRY_VERIFY(drawer->isHidden());
        }
        QVERIFY2(judged, "no try stopped the overlay within its show delay");

        drawer->onStartProgress(true, true);
        QTRY_VERIFY(drawer->isVisible());
        judged = false;
        for (int attempt = 0; attempt < 20 && !judged; ++attempt) {
            seen.hides = 0;
            QElapsedTimer clock;
            clock.start();
            drawer->onStopProgress(true);
            QTest::qWait(100);
            judged = clock.elapsed() < 180;
            drawer->onStartProgress(true, true);
            // Past the hide delay: a hide the new start did not stop would have come.
            QTest::qWait(250);
            if (judged) {
                QCOMPARE(seen.hides, 0);
                QVERIFY(drawer->isVisible());
            }
            // A start after the overlay went shows it again after the show delay.
            QTRY_VERIFY(drawer->isVisible());
        }
        QVERIFY2(judged, "no try started the overlay again within its hide delay");
        drawer->onStopProgress(false);
        QVERIFY(drawer->isHidden());
        QVERIFY(drawer->minimumWidth() >= 140 && drawer->minimumHeight() >= 65);
    }
};

ZYX_VIEW_TEST_MAIN(TestImageView)
#include "tst_imageView.moc"
