#include "CUndoCommand.h"

#include "CUndoController.h"
#include "IProcessEngine.h"

CUndoCommand::CUndoCommand(const QString& text)
    : m_text(text)
{
}

void CUndoCommand::initialize(IProcessEngine* engine, const QList<ISerializableInterface*>& objects,
                              const StateMap& before)
{
    m_objects = objects;
    m_engine = engine;
    m_before = before;
    m_after.clear();
    for (ISerializableInterface* object : m_objects)
        m_after.insert(object->id(), object->serialize());
}

void CUndoCommand::undo()
{
    CUndoController::instance()->lock();
    bool processAgain = false;
    if (m_engine) {
        const QString engineKey = m_engine->id();
        if (m_before.contains(engineKey) && m_after.contains(engineKey))
            processAgain = m_engine->isImageProcessingNeeded(m_before.value(engineKey), m_after.value(engineKey));
        else
            processAgain = m_before.contains(engineKey);
    }
    // Every object with an entry gets its state back, changed or not.
    for (ISerializableInterface* object : m_objects) {
        const QString key = object->id();
        if (m_before.contains(key))
            object->deserialize(m_before.value(key), processAgain, m_text);
    }
    CUndoController::instance()->unlock();
}
