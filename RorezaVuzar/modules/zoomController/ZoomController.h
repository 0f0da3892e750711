#pragma once

#include <QObject>

// The one zoom of every preview view, a whole number of percent (100: one image pixel per screen pixel).
// Created on first use and kept until the process ends. GUI thread only.
class CZoomController : public QObject
{
    Q_OBJECT
public:
    enum FitToZoomPriority { FitToZoomPriorityMain = 0, FitToZoomPriorityBoundOnly = 1 };

    static CZoomController* instance();

    int currentZoom() const { return m_currentZoom; }
    int fitZoom() const { return m_fitZoom; }
    int minZoom() const { return m_minZoom; }

    static const int maximumZoom = 200;

signals:
    void zoomChanged(int zoom);

public slots:
    // Applies a zoom, kept between the minimum zoom and the maximum.
    void onZoomChanged(int zoom);

private:
    CZoomController();

    int m_currentZoom = 24;
    int m_fitZoom = 24;
    int m_minZoom = 24;
    int m_toggleZoom = 150;
};
