#pragma once
// Shadow frame painter and frame-animated label of the shared widgets library, in the least form the
// views need until that library provides them.

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QTimer>

class QPainter;

namespace ZYX_zox2 {

// Draws a frame around the outside of rect from eight pieces: left-top, left, left-bottom, bottom,
// right-bottom, right, right-top, top; corners at their own size, sides stretched.
void drawShadowRect(QPainter* painter, const QRect& rect, const QList<QPixmap>& pixmaps);

// Cycles its frames every 200 ms while shown.
class AnimatedLabel : public QLabel
{
    Q_OBJECT
public:
    AnimatedLabel(const QStringList& files, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onNextFrame();

private:
    QList<QPixmap> m_frames;
    int m_frame = 0;
    QTimer m_timer;
};

} // namespace ZYX_zox2
