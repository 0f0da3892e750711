#include "KeyMoveEnd.h"

#include <QKeyEvent>

namespace {

// Longer than the platform takes to hand on the press that follows a repeat's release (the two leave
// the display server together), short enough that a pause after a real release records at once.
const int kPauseMs = 100;

} // namespace

CKeyMoveEnd::CKeyMoveEnd(std::function<void()> ended, QObject* parent)
    : QObject(parent)
    , m_ended(std::move(ended))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &CKeyMoveEnd::finish);
}

bool CKeyMoveEnd::pressed(const QKeyEvent* event)
{
    if (!m_open)
        return false;
    if (event->key() == m_key && event->timestamp() == m_time) {
        m_open = false;
        m_pause.stop();
        return true;
    }
    finish();
    return false;
}

void CKeyMoveEnd::released(const QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    finish();
    if (event->timestamp() == 0) {
        m_ended();
        return;
    }
    m_open = true;
    m_key = event->key();
    m_time = event->timestamp();
    m_pause.start();
}

void CKeyMoveEnd::finish()
{
    if (!m_open)
        return;
    m_open = false;
    m_pause.stop();
    m_ended();
}
