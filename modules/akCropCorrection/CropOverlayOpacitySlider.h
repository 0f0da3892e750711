#pragma once
// The mask-opacity slider of the crop tool pane: 0 to 255, remembered in the settings store; a double
// click returns it to 100.

#include <QPointer>
#include <QSlider>
#include <QWidget>

class CropOverlayOpacitySlider : public QWidget
{
    Q_OBJECT
public:
    explicit CropOverlayOpacitySlider(QWidget* parent = nullptr);

    // "CropOverlayOpacity" of the settings store; 100 when absent or not a number.
    static int savedOpacity();
    QString percentText() const;
    void setValue(int value);
    int value() const;
    QSlider* slider() const { return d.slider; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void valueChanged(int value);

public slots:
    void onValueChanged(int value);

private:
    struct Private {
        QPointer<QSlider> slider;
    } d;
};
