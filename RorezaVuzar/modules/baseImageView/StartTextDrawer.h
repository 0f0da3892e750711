#pragma once
// The hint painted over an empty view in the standalone launch mode.

class QPaintEvent;
class QWidget;

class CStartTextDrawer
{
public:
    CStartTextDrawer() = default;
    void draw(QPaintEvent* event, QWidget* device, bool previewEmpty, bool pictureLoaded);
    void paintText(QWidget* device);
};
