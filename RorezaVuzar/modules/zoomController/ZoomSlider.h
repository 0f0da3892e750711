#pragma once
// The zoom slider of the view tool bar: minimum zoom to 200 percent.

#include <QSlider>

class CZoomSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CZoomSlider(QWidget* parent);

public slots:
    // Shows a zoom without calling the controller back.
    void onZoomChanged(int zoom);
    // Takes the controller's minimum zoom as its minimum.
    void onMinZoomChanged();
};
