#pragma once
// The view inside the loupe: renders the preview scene live, or shows a frozen picture, with an optional
// full-resolution picture laid over the live scene.

#include <QGraphicsView>
#include <QPixmap>

class CLoupeGraphicsView : public QGraphicsView
{
public:
    explicit CLoupeGraphicsView(QWidget* parent);

    // Freezes what is on screen.
    void cacheScene();
    // Back to the live scene.
    void releaseCache();
    // In cache mode a picture replaces the frozen one; otherwise it becomes the overlay.
    void setLoupePixmap(const QPixmap& pixmap);
    void reset();
    bool isCacheMode() const { return m_cacheMode; }
    const QPixmap& cachedPixmap() const { return m_cachedPixmap; }
    const QPixmap& overlayPixmap() const { return m_overlayPixmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    QPixmap m_cachedPixmap;
    bool m_cacheMode = true;
    QPixmap m_overlayPixmap;
};
