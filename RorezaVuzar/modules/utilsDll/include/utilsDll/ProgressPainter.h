#pragma once
// An overlay that says "Processing" beside a small animation while a long operation runs, placed
// centred over a given widget and three quarters of the way down it. A delayed start shows it only
// after 300 ms, so quick operations never flash it.

#include <QTimer>
#include <QWidget>

class QLabel;

namespace ZYX_zox2 {

class AnimatedLabel;

class ProgressPainter : public QWidget
{
    Q_OBJECT
public:
    // The centre widget is the parent or lies inside it. The overlay's width fits its text.
    ProgressPainter(QWidget* parent, QWidget* centerWidget);

    // An empty text shows the default text.
    void setText(const QString& text);
    QString text() const;
    void moveToCenter();
    // While processing is disabled, start and stop requests leave the overlay as it is.
    void setProcessingEnabled(bool enabled) { m_processingEnabled = enabled; }

public slots:
    void onStartProgress(bool unused, bool delayed);
    void onStopProgress(bool delayed);

protected:
    // A minimum width of 0 fixes the width at the text's width plus 100 pixels; any other keeps the
    // width free, and at least that wide.
    ProgressPainter(QWidget* parent, QWidget* centerWidget, const QString& defaultText, int minimumWidth);

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onHideTimer();

private:
    void hideNow();

    QTimer m_showTimer;
    QTimer m_hideTimer;
    QWidget* m_centerWidget;
    AnimatedLabel* m_animation;
    QLabel* m_text;
    QString m_defaultText;
    int m_minimumWidth;
    bool m_processingEnabled = true;
};

} // namespace ZYX_zox2
