#pragma once
// The "Processing" overlay of a preview view, shown after a delay while the engine works, and the
// process-wide transient messages shown in every idle overlay.

#include "utilsDll/ProgressPainter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// The overlay of a preview view: a progress painter of a free width, at least 140 pixels wide, that
// the process-wide messages can borrow.
class CProgressDrawer : public ZYX_zox2::ProgressPainter
{
    Q_OBJECT
public:
    CProgressDrawer(QWidget* parent, QWidget* view);
    ~CProgressDrawer() override;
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
