#pragma once
// A label that cycles through a list of images every 200 ms while it is visible.

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

namespace ZYX_zox2 {

class AnimatedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AnimatedLabel(const QStringList& imageFiles, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void changeImage();

private:
    QList<QPixmap> m_frames;
    int m_currentIndex = 0;
    QTimer m_timer;
};

} // namespace ZYX_zox2
