#pragma once
// Shows one pixmap fitted into the contents rectangle, optionally with a text centred over it, and
// draws the preview shadow around the shown pixmap onto its parent widget.

#include <QPixmap>
#include <QWidget>

class CPixmapViewer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool showShadow READ showShadow WRITE setShowShadow)
    Q_PROPERTY(Qt::AspectRatioMode aspectRatio READ aspectRatio WRITE setAspectRatio)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QSize mandatoryPixmapSize READ mandatoryPixmapSize WRITE setMandatoryPixmapSize)
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit CPixmapViewer(QWidget* parent = nullptr);
    ~CPixmapViewer() override;

    bool showShadow() const;
    Qt::AspectRatioMode aspectRatio() const;
    QPixmap pixmap() const;
    QSize mandatoryPixmapSize() const;
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    class pimpl;

public slots:
    void setShowShadow(bool show);
    void setAspectRatio(Qt::AspectRatioMode mode);
    void setPixmap(const QPixmap& pixmap);
    void setMandatoryPixmapSize(const QSize& size = QSize());
    void setText(const QString& text = QString());

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    pimpl* d;
};

// The implementation object, visible so that the fitting rule can be checked on its own.
class CPixmapViewer::pimpl
{
public:
    bool showShadow = true;
    Qt::AspectRatioMode aspectRatio = Qt::KeepAspectRatio;
    QPixmap pixmap;
    QPixmap disabledPixmap;
    QSize mandatoryPixmapSize;
    QString text;

    // Where the pixmap goes inside the container.
    QRectF pixmapRect(const QRectF& container) const;
    void paint(QPainter* painter, const QWidget* widget, const QRectF& container);

private:
    QSizeF referenceSize() const;
};
