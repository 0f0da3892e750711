#pragma once
// When a move of a scene item by a held arrow key ends. A held key repeats as a release and a press with
// one time stamp; the platform marks the pair as a repeat only when it sees the press before it hands on
// the release (under X it often does not), so a release alone cannot tell. The end is therefore put off
// until what follows shows it: a press of the same key with the release's time stamp continues the move,
// and any other key, a click, the focus leaving or a short pause ends it.

#include <QObject>
#include <QTimer>

#include <functional>

class QKeyEvent;

class CKeyMoveEnd : public QObject
{
    Q_OBJECT
public:
    // ended runs once for each move, when it ends.
    explicit CKeyMoveEnd(std::function<void()> ended, QObject* parent = nullptr);

    // Every key press the item gets, before it acts on it: a press that is no repeat first ends the move a
    // release left open. Whether the press continues that move.
    bool pressed(const QKeyEvent* event);
    // The release of a moving key. A marked repeat is no end; a release without a time stamp (events
    // made by a program) ends the move at once.
    void released(const QKeyEvent* event);
    // Ends the move a release left open, now (a click, the focus gone).
    void finish();

private:
    std::function<void()> m_ended;
    QTimer m_pause;
    // A release has been seen and nothing yet has shown whether it ended the move.
    bool m_open = false;
    int m_key = 0;
    ulong m_time = 0;
};
