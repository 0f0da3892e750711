#pragma once
// The result view that compares in place: while the left button is held on the image, or Ctrl+D is held,
// it shows the initial image at the matching position with the caption "Before".

#include "BaseGraphicsView.h"

#include <QPointF>
#include <QSizeF>

class ICorrectionModuleHost;
class QKeyEvent;

class CBeforeAfterView : public CBaseGraphicsView
{
    Q_OBJECT
public:
    explicit CBeforeAfterView(QWidget* parent);

    void initialize(bool createHalo, ICorrectionModuleHost* host, IMainWindowInterface* mainWindow,
                    IProcessEngine* engine);
    void setOtherScene(QGraphicsScene* scene) { m_otherScene = scene; }
    void setSceneSwitchingDisabled(bool disabled) override { m_isSceneSwitchingDisabled = disabled; }
    void handleKeyPress(QKeyEvent* event);
    void handleKeyRelease(QKeyEvent* event);
    bool switchToOtherScene(const QPoint& position);
    bool switchToThisScene();
    bool isSwitched() const { return m_ownScene != nullptr; }

signals:
    void switchedToOtherScene();
    void switchedToThisScene();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void onVisibleRectChanged(bool delayed) override;

private:
    void suppressProcessingLabel();

    QGraphicsScene* m_ownScene = nullptr;
    QGraphicsScene* m_otherScene = nullptr;
    bool m_isSwitched = false;
    bool m_isSwitchKeyDown = false;
    bool m_isSceneSwitchingDisabled = false;
    int m_savedHorizontalScroll = 0;
    int m_savedVerticalScroll = 0;
    ICorrectionModuleHost* m_moduleHost = nullptr;
    QPointF m_pressInitialPoint;
    QPointF m_pressResultPoint;
    QSizeF m_pressOffset;
    bool m_isZoomFitOnSwitch = false;
};
