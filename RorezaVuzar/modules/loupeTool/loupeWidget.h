#pragma once
// The loupe panel: the image around the pointer at 100 % or 200 %, first rendered from the preview scene,
// then, once the loupe stops moving, from the engine's full-resolution answer.

#include "ProcessEngineTypes.h"
#include "loupeWidgetForm.h"

#include <QRect>
#include <QRectF>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class ISceneInterface;
class IViewInterface;
class QGraphicsScene;
class QMouseEvent;

class CLoupeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLoupeWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLoupeWidget() override;

    void setBeforeScene(ISceneInterface* scene) { m_beforeScene = scene; }
    void setAfterScene(ISceneInterface* scene) { m_afterScene = scene; }
    void connectToView(IViewInterface* view);
    void resetBeforeOpen();
    void showSceneCenter();
    CLoupeGraphicsView* loupeView() const { return m_ui.graphicsViewLoupe; }
    const Ui_loupeWidget& form() const { return m_ui; }

signals:
    void processLoupeRect(bool isInitial, const QRect& rect);
    void heightIsChanged(int height);

public slots:
    void onLoupeImageProcessed(const PixelDataPtr& image, QRect rect);
    void onMouseOnScenePoint(QPointF point, bool beforeScene, bool isMousePresseed);
    void onMouseEnteredOnView(bool isBefore);
    void onMouseLeavedFromView();
    void onMouseLeaveScene();
    void onMousePressed(QMouseEvent* event);
    void onMouseReleased();
    void onEnterHandTool();
    void onLeaveHandTool();
    void onToolStateIsChanged(bool active);
    void onAdvansedMode(bool advanced);
    void onSetExpanded(bool expanded);
    void onZoomLevelChanged(int level);
    // The picture changed under the loupe (a correction applied, an undo): the place it shows is asked
    // for again, so that the picture and the tools' items are those of now, not of the last drag.
    void showPlaceAgain();

private slots:
    void onScrollBarsChanged();
    void onscrollBarsTimer();
    void recomposeLoupePicture();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScenePoint(const QPointF& point, bool isBefore);
    // The engine's picture of the rectangle with the tools' items of the scene drawn over it, at the zoom.
    void showLoupePicture(const QPixmap& picture, const QRect& rect);
    void requestHiResLoupeImage();
    QRect getHiResLoupeRect(const QRectF& sceneRect) const;
    void showShadow(bool show);
    bool isBeforeSceneShown() const;
    // Every request goes out here, so that only the answer to the latest one is taken.
    void sendRequest(bool isBefore, const QRect& rect);
    void loadSettings();
    void saveSettings();

    bool m_isRequestSent = true;
    bool m_isToolActive = false;
    bool m_isHandToolActive = false;
    bool m_isLeftButtonPressed = false;
    double m_loupeZoom = 1.0;
    Ui_loupeWidget m_ui;
    ISceneInterface* m_beforeScene = nullptr;
    ISceneInterface* m_afterScene = nullptr;
    QGraphicsScene* m_rememberedScene = nullptr;
    QTimer m_scrollBarsTimer;
    QElapsedTimer m_lastScrollChange;
    QRectF m_requestSceneRect{0, 0, 0, 0};
    QRectF m_requestedRect{0, 0, 0, 0};
    bool m_isRequestForBefore = false;
    bool m_isFirstShow = true;
    QRect m_latestSentRect;
    bool m_latestSentForBefore = false;
    // The engine's latest answer as it came, before the tools were drawn over it.
    QPixmap m_loupePicture;
    QRect m_loupePictureRect;
};
