#pragma once
// The last preview position (scroll fractions) computed for every view, handed to all views at once.

#include <QMap>
#include <QObject>
#include <QPointF>

class IViewInterface;

class CPositionController : public QObject
{
    Q_OBJECT
public:
    static CPositionController* instance();

    // Stores (0.5, 0.5): centred.
    void addView(IViewInterface* view);
    // Called when the view is destroyed.
    void removeView(IViewInterface* view) { m_positions.remove(view); }
    bool hasView(IViewInterface* view) const { return m_positions.contains(view); }
    void setViewPosition(IViewInterface* view, double x, double y);
    // A view without a stored position is added with (0, 0).
    QPointF viewPosition(IViewInterface* view);

public slots:
    void onUpdateViewPosition();

private:
    CPositionController() = default;
    QMap<IViewInterface*, QPointF> m_positions;
};
