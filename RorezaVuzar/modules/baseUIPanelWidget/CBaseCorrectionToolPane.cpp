/*
 * Turns the Apply and Reset of a tool pane into an activity for the pane's module and a request
 * for an undo step, which the constructor's connections carry to the shared undo controller.
 */
#include "CBaseCorrectionToolPane.h"

#include "CUndoController.h"
#include "ICorrectionModuleHost.h"

CBaseCorrectionToolPane::CBaseCorrectionToolPane(QWidget* parent, ICorrectionModuleHost* host,
                                                 const QString& moduleId)
    : QFrame(parent)
    , m_moduleId(moduleId)
    , m_host(host)
{
    CUndoController* undo = CUndoController::instance().get();
    connect(this, &CBaseCorrectionToolPane::onCreateUndoCommand, undo,
            QOverload<const QString&>::of(&CUndoController::createUndoCommand));
    connect(this, &CBaseCorrectionToolPane::onPushUndoCommand, undo, &CUndoController::pushUndoCommand);
}

void CBaseCorrectionToolPane::apply()
{
    // The host is used unchecked, so the pane needs one. The activity goes out first, so the step
    // is requested only after processActionAndNotify has returned.
    m_host->processActionAndNotify(m_moduleId, g_userActivityCorrectionApplyed, QString());
    emit onCreateUndoCommand(tr("Apply and close tool"));
    // A second request: what it leaves on the stack follows the controller's merge rules.
    CUndoController::instance()->createUndoCommand(tr("Apply and close tool"));
}

void CBaseCorrectionToolPane::reset()
{
    // Unlike apply(), one request follows.
    m_host->processActionAndNotify(m_moduleId, g_userActivityCorrectionReset, QString());
    emit onCreateUndoCommand(tr("Reset tool"));
}
