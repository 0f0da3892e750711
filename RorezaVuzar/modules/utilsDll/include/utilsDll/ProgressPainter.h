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
    // The centre widget is the parent or lies inside it.
    ProgressPainter(QWidget* parent, QWidget* centerWidget);

    // An empty text shows the default "Processing".
    void setText(const QString& text);
    void moveToCenter();

public slots:
    void onStartProgress(bool unused, bool delayed);
    void onStopProgress(bool delayed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onHideTimer();

private:
    QTimer m_showTimer;
    QTimer m_hideTimer;
    QWidget* m_centerWidget;
    AnimatedLabel* m_animation;
    QLabel* m_text;
    QString m_defaultText;
};

} // namespace ZYX_zox2
