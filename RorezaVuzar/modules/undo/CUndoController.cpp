/*
 * Turns each accepted push into a snapshot step and chains the steps: the before map comes from
 * the after map of the step below, or from the baseline at the bottom. The engine and objects must
 * be registered and resetUndoStack() called first; the next accepted push then only captures the
 * baseline. Undo and redo run through the group, and the restoring command holds the lock so that
 * pushes triggered by it are dropped. Later changes can be folded into the newest applied step by
 * onUpdateLastCommand().
 */
#include "CUndoController.h"

#include "utilsDll/logger.h"

#include <QCoreApplication>

boost::shared_ptr<CUndoController> CUndoController::instance()
{
    static const boost::shared_ptr<CUndoController> controller(new CUndoController);
    return controller;
}

CUndoController::CUndoController()
{
    m_group.addStack(&m_stack);
    m_group.setActiveStack(&m_stack);
    // The application object must exist at the first instance() call, or the quit signal is not
    // connected.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &CUndoController::onAppAboutToQuit);
}

CUndoController::~CUndoController()
{
    m_group.removeStack(&m_stack);
}

QUndoStack* CUndoController::activeStack()
{
    QUndoStack* stack = m_group.activeStack();
    ZYX_ASSERT(stack);
    return stack;
}

QString CUndoController::lastCommandText() const
{
    const int index = m_stack.index();
    return index > 0 ? m_stack.command(index - 1)->text() : QString();
}

void CUndoController::undo()
{
    if (m_group.canUndo())
        m_group.undo();
}

void CUndoController::redo()
{
    if (m_group.canRedo())
        m_group.redo();
}

void CUndoController::resetUndoStack()
{
    // Not to be called between lock() and its unlock(): the count would end at -1, which also
    // counts as locked.
    m_lockCount = 0;
    m_blocked = false;
    m_baselinePending = true;
    m_stack.clear();
}

void CUndoController::removeLastStep()
{
    QUndoStack* stack = activeStack();
    if (!stack)
        return;
    const int index = stack->index();
    if (index >= 2) {
        auto* below = dynamic_cast<CUndoCommand*>(const_cast<QUndoCommand*>(stack->command(index - 2)));
        if (!below)
            return;
        // The step below survives as an enabled copy; the original and the last step are cut off.
        auto* copy = new CUndoCommand(*below);
        // With index 3, setIndex(1) undoes the last step and then this one. Being disabled, this
        // one leaves the objects in its after state. The push deletes both originals, and the copy
        // skips its first redo, so nothing is restored twice.
        below->setDisabled(true);
        stack->setIndex(index - 2);
        stack->push(copy);
    } else if (index == 1) {
        undo();
        stack->clear();
    }
}

void CUndoController::createUndoCommand(const QString& text)
{
    pushUndoCommand(new CUndoCommand(text));
}

void CUndoController::createUndoCommand()
{
    createUndoCommand(QStringLiteral("Unnamed Command"));
}

void CUndoController::pushUndoCommand(CUndoCommand* command)
{
    if (!command)
        return;
    if (m_blocked || m_lockCount != 0 || !m_processEngine || m_serializables.isEmpty()) {
        delete command;
        return;
    }
    if (m_baselinePending) {
        // The command serves only to capture the present states; the stack stays empty, and the
        // next push becomes the first step.
        command->initialize(m_processEngine, m_serializables, StateMap());
        m_baselineStates = command->afterStates();
        delete command;
        m_baselinePending = false;
        return;
    }
    QUndoStack* stack = activeStack();
    if (!stack) {
        delete command;
        return;
    }
    // The maps must be filled before the push, which at once calls redo() and may merge the
    // command into the step below and delete it.
    initializeCommand(command);
    stack->push(command);
}

void CUndoController::setGestureHeld(bool held)
{
    m_gestureHeld = held;
    if (held || !m_updateWaits)
        return;
    m_updateWaits = false;
    // Several refreshes during one gesture end in this single queued call, which waits again if a
    // new gesture has begun by then.
    QMetaObject::invokeMethod(this, &CUndoController::onUpdateLastCommand, Qt::QueuedConnection);
}

void CUndoController::onUpdateLastCommand()
{
    if (m_skipNextUpdate) {
        m_skipNextUpdate = false;
        return;
    }
    if (m_gestureHeld) {
        m_updateWaits = true;
        return;
    }
    QUndoStack* stack = activeStack();
    if (!stack || stack->index() == 0)
        return;
    if (auto* last = dynamic_cast<CUndoCommand*>(const_cast<QUndoCommand*>(stack->command(stack->index() - 1))))
        last->recaptureAfterStates();
}

void CUndoController::initializeCommand(CUndoCommand* command)
{
    if (!command)
        return;
    QUndoStack* stack = activeStack();
    const int index = stack ? stack->index() : 0;
    if (index == 0) {
        command->initialize(m_processEngine, m_serializables, m_baselineStates);
        return;
    }
    // The before map of a step is the after map of the step below it.
    if (const auto* below = dynamic_cast<const CUndoCommand*>(stack->command(index - 1)))
        command->initialize(m_processEngine, m_serializables, below->afterStates());
}

void CUndoController::initializeCommand(CUndoCommand* command, const StateMap& before)
{
    if (command)
        command->initialize(m_processEngine, m_serializables, before);
}

void CUndoController::onAppAboutToQuit()
{
    // Only resetUndoStack() clears this flag again.
    m_blocked = true;
}
