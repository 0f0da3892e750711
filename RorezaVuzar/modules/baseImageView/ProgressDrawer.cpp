/*
 * Connects the progress labels of the views to one shared message object. Each label registers
 * itself when built and leaves when destroyed, so the list holds no dead pointers. A message
 * borrows the hidden labels for a while, and the timer then gives them back their own text and
 * hides them.
 */
#include "ProgressDrawer.h"


CProgressDrawer::CProgressDrawer(QWidget* parent, QWidget* view)
    : ZYX_zox2::ProgressPainter(parent, view, tr("Processing"), 140)
{
    CProgressMessage::instance()->addDrawer(this);
}

CProgressDrawer::~CProgressDrawer()
{
    CProgressMessage::instance()->removeDrawer(this);
}

CProgressMessage* CProgressMessage::instance()
{
    // Never deleted, so it is still there when the last label unregisters.
    static CProgressMessage* message = new CProgressMessage;
    return message;
}

CProgressMessage::CProgressMessage()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CProgressMessage::onTimerEvent);
}

void CProgressMessage::addDrawer(CProgressDrawer* drawer)
{
    // The text at registration is remembered; onTimerEvent() restores it.
    const DrawerInfo info{drawer, drawer->text()};
    if (!m_drawers.contains(info))
        m_drawers.append(info);
}

void CProgressMessage::removeDrawer(CProgressDrawer* drawer)
{
    // Runs backwards so that a removal does not shift entries still to be checked.
    for (int i = m_drawers.size() - 1; i >= 0; --i)
        if (m_drawers.at(i).drawer == drawer)
            m_drawers.removeAt(i);
}

void CProgressMessage::showMessage(const QString& text, int msec)
{
    // A message arriving while another is shown is dropped, not queued.
    if (m_timer.isActive())
        return;
    m_timer.setInterval(msec);
    for (const DrawerInfo& info : qAsConst(m_drawers)) {
        if (!info.drawer->isHidden())
            continue;
        info.drawer->setText(text);
        info.drawer->moveToCenter();
        info.drawer->setProcessingEnabled(false);
        info.drawer->show();
    }
    m_timer.start();
    // Painted now, without turning the event loop: the command that shows it goes on at once.
    for (const DrawerInfo& info : qAsConst(m_drawers))
        info.drawer->repaint();
}

void CProgressMessage::onTimerEvent()
{
    for (const DrawerInfo& info : qAsConst(m_drawers)) {
        info.drawer->setText(info.text);
        info.drawer->setProcessingEnabled(true);
        info.drawer->hide();
    }
}
