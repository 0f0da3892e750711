#include "CUndoController.h"

boost::shared_ptr<CUndoController> CUndoController::instance()
{
    static const boost::shared_ptr<CUndoController> controller(new CUndoController);
    return controller;
}

void CUndoController::initializeCommand(CUndoCommand* command)
{
    if (command)
        command->initialize(m_processEngine, m_serializables, m_baselineStates);
}

void CUndoController::initializeCommand(CUndoCommand* command, const StateMap& before)
{
    if (command)
        command->initialize(m_processEngine, m_serializables, before);
}
