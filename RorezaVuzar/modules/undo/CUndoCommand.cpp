#include "CUndoCommand.h"

#include "CUndoController.h"
#include "IProcessEngine.h"

#include "utilsDll/logger.h"

CUndoCommand::CUndoCommand(const QString& text)
    : QUndoCommand(text)
{
}

CUndoCommand::CUndoCommand(const CUndoCommand& other)
    : QUndoCommand(other.text())
    , m_before(other.m_before)
    , m_after(other.m_after)
    , m_engine(other.m_engine)
    , m_objects(other.m_objects)
{
}

void CUndoCommand::initialize(IProcessEngine* engine, const QList<ISerializableInterface*>& objects,
                              const StateMap& before)
{
    m_objects = objects;
    m_engine = engine;
    m_before = before;
    recaptureAfterStates();
}

void CUndoCommand::recaptureAfterStates()
{
    m_after.clear();
    for (ISerializableInterface* object : qAsConst(m_objects))
        m_after.insert(object->id(), object->serialize());
}

void CUndoCommand::setDisabled(bool disabled)
{
    m_disabled = disabled;
}

void CUndoCommand::mergeAfterStates(const CUndoCommand* other)
{
    m_after = other->m_after;
}

void CUndoCommand::undo()
{
    if (m_disabled)
        return;
    restore(m_before, m_before.contains(m_engine ? m_engine->id() : QString()));
}

void CUndoCommand::redo()
{
    if (m_disabled)
        return;
    if (m_skipFirstRedo) {
        // Pushing calls redo at once; the state it would restore is the present one.
        m_skipFirstRedo = false;
        return;
    }
    restore(m_after, m_after.contains(m_engine ? m_engine->id() : QString()));
}

// Every object with an entry gets its state back, changed or not, while the controller drops the
// steps that the restored objects' signals would record.
void CUndoCommand::restore(const StateMap& states, bool engineStateIncluded)
{
    CUndoController::instance()->lock();
    bool processAgain = engineStateIncluded;
    if (m_engine) {
        const QString engineKey = m_engine->id();
        if (m_before.contains(engineKey) && m_after.contains(engineKey))
            processAgain = m_engine->isImageProcessingNeeded(m_before.value(engineKey), m_after.value(engineKey));
    }
    for (ISerializableInterface* object : qAsConst(m_objects)) {
        const auto found = states.constFind(object->id());
        if (found != states.constEnd())
            object->deserialize(found.value(), processAgain, text());
    }
    CUndoController::instance()->unlock();
}

bool CUndoCommand::mergeWith(const QUndoCommand* other)
{
    const auto* command = dynamic_cast<const CUndoCommand*>(other);
    ZYX_ASSERT(command);
    // QMap equality compares keys in order and byte arrays by size and bytes.
    return command && m_after == command->m_after;
}
