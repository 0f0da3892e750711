#pragma once
// A fixed keyboard focus order over widgets and graphics objects: Tab and Backtab cycle over the
// chain's visible, enabled elements. It watches the events of the whole application.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScopedPointer>

class FocusController : public QObject
{
    Q_OBJECT
public:
    // Graphics items send themselves this event through the application when pressed with the mouse.
    static const int itemPressEventType = 1001;

    FocusController(QObject* parent, const QList<QPointer<QObject>>& chain);
    // Elements that follow the fixed chain while they last (an open tool's controls); replaces the
    // earlier ones.
    void setTail(const QList<QPointer<QObject>>& tail);
    ~FocusController() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The position of the current element, -1 when the focus is outside the chain.
    int currentIndex() const;
    // Gives the keyboard to the first shown scene item of the chains that show in the window (an open
    // tool's handles), as a press on it would, its view taking the keys; false when the window shows none.
    static bool focusFirstSceneItem(const QWidget* window);
    // The keys left the scene items by the keyboard: no chain of items holds a place any more, so that
    // Tab elsewhere is not taken for theirs.
    static void leaveSceneItems();

private:
    struct Private;
    QScopedPointer<Private> d;
};
