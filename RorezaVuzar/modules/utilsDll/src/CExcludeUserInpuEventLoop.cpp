/*
 * Runs a nested event loop that holds user input back while some work finishes. exec() blocks its
 * caller until exit() or quit() is called from something the loop delivers, such as a timer's
 * slot. Input is kept out in two ways: the loop leaves the window system's input events waiting,
 * and the filter swallows the listed events sent to the watched object meanwhile.
 */
#include "utilsDll/CExcludeUserInpuEventLoop.h"

#include <QEvent>

namespace {

bool isUserInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick:
    case QEvent::GraphicsSceneContextMenu:
    case QEvent::GraphicsSceneDragEnter:
    case QEvent::GraphicsSceneDragMove:
    case QEvent::GraphicsSceneDragLeave:
    case QEvent::GraphicsSceneDrop:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

CExcludeUserInpuEventLoop::CExcludeUserInpuEventLoop(QObject* watched, QObject* parent)
    : QObject(parent)
    , m_watched(watched)
{
}

CExcludeUserInpuEventLoop::~CExcludeUserInpuEventLoop()
{
    removeFilter();
}

bool CExcludeUserInpuEventLoop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched && event && isUserInputEvent(event->type())) {
        // For a close event this is the answer: returning true alone would leave it accepted, and
        // the window would close.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

int CExcludeUserInpuEventLoop::exec()
{
    if (m_loop.isRunning())
        return -1;
    if (m_watched)
        m_watched->installEventFilter(this);
    const int code = m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Has no effect after exit(), which removed the filter already; it matters when the loop ends
    // another way, such as the application quitting.
    removeFilter();
    return code;
}

void CExcludeUserInpuEventLoop::quit()
{
    exit(0);
}

void CExcludeUserInpuEventLoop::exit()
{
    exit(0);
}

void CExcludeUserInpuEventLoop::exit(int returnCode)
{
    // An exit before exec() is not remembered: a later exec() still blocks.
    if (!m_loop.isRunning())
        return;
    removeFilter();
    m_loop.exit(returnCode);
}

void CExcludeUserInpuEventLoop::removeFilter()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}
