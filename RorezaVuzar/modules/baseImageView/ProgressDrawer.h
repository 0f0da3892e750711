#pragma once
// The "Processing" overlay of a preview view, shown after a delay while the engine works, and the
// process-wide transient messages shown in every idle overlay.

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
namespace ZYX_zox2 {
class AnimatedLabel;
}

class CProgressDrawer : public QWidget
{
    Q_OBJECT
public:
    CProgressDrawer(QWidget* parent, QWidget* view);
    ~CProgressDrawer() override;

    // Places the overlay over the lower middle of its view.
    void moveToCenter();
    // Delayed: shows after 300 ms unless a stop comes first; otherwise at once.
    void onStartProgress(bool unused, bool delayed);
    // Delayed: hides after 200 ms unless a start comes first; otherwise at once.
    void onStopProgress(bool delayed);
    void setText(const QString& text);
    QString text() const;
    void setProcessingEnabled(bool enabled) { m_processingEnabled = enabled; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onHideTimer();

private:
    QTimer m_showTimer;
    QTimer m_hideTimer;
    QWidget* m_view;
    ZYX_zox2::AnimatedLabel* m_animation = nullptr;
    QLabel* m_label = nullptr;
    bool m_processingEnabled = true;
};

class CProgressMessage : public QObject
{
    Q_OBJECT
public:
    struct DrawerInfo
    {
        CProgressDrawer* drawer;
        QString text;
        bool operator==(const DrawerInfo& other) const { return drawer == other.drawer && text == other.text; }
    };

    static CProgressMessage* instance();
    void addDrawer(CProgressDrawer* drawer);
    // Forgets an overlay that is being destroyed.
    void removeDrawer(CProgressDrawer* drawer);
    // Shows text for msec in every hidden overlay; ignored while a message is up.
    void showMessage(const QString& text, int msec);

private slots:
    void onTimerEvent();

private:
    CProgressMessage();
    QList<DrawerInfo> m_drawers;
    QTimer m_timer;
};
