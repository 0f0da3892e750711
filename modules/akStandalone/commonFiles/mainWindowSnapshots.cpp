// The main window's snapshot, reset-all, undo and redo commands, and the engine's parameter changes.

#include "mainWindow.h"

#include "CUndoController.h"

void CMainWindow::onTakeSnapshot()
{
}

void CMainWindow::onRestoreSnapshot()
{
}

void CMainWindow::onResetAll()
{
}

void CMainWindow::onUndo()
{
    CUndoController::instance()->undo();
}

void CMainWindow::onRedo()
{
    CUndoController::instance()->redo();
}

void CMainWindow::onCEParamsChanged()
{
}
