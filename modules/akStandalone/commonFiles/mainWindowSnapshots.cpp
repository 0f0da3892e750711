// The main window's snapshot, reset-all, undo and redo commands, and the engine's parameter changes.
// A snapshot is the whole application state in one file; it outlives the image and the run it was taken
// in, so it can be recalled on another image.

#include "mainWindow.h"

#include "BeforeAfterView.h"
#include "CUndoController.h"
#include "IProcessEngine.h"
#include "ProgressDrawer.h"
#include "applicationInterface.h"
#include "correctionModuleHost.h"
#include "correctionModuleIds.h"
#include "recallFile.h"
#include "snapshotFile.h"
#include "userActivities.h"

#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/dataLocations.h"

#include <QDateTime>
#include <QLocale>
#include <QToolButton>

namespace {

QString recallToolTip(const QString& base, const QDateTime& taken)
{
    // In the language of the interface: the default locale is the one the language manager chose.
    const QLocale locale;
    const QString when = locale.toString(taken.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + locale.toString(taken.time(), QLocale::ShortFormat);
    return QStringLiteral("<html><head/><body><p>%1</p><p>%2</p></body></html>").arg(base, when);
}

IApplicationInterface* applicationObject()
{
    return dynamic_cast<IApplicationInterface*>(QCoreApplication::instance());
}

} // namespace

void CMainWindow::updateRecallControls()
{
    // Read only when the file changed since it was last read, and then off the GUI thread: the controls
    // follow when the read is done.
    m_recallFile->refresh();
    showRecallControls();
}

void CMainWindow::showRecallControls()
{
    const bool valid = m_recallFile->holdsSnapshot();
    // Whenever a snapshot can be taken (a picture, the controls given back), the one taken can be recalled.
    const bool available = valid && m_ui.actionTake_Snapshot->isEnabled();
    m_ui.actionRestore_Snapshot->setEnabled(available);
    if (!m_recallButton)
        return;
    m_recallButton->setEnabled(available);
    m_recallButton->setToolTip(valid ? recallToolTip(m_recallButtonToolTip, m_recallFile->taken()) : m_recallButtonToolTip);
}

void CMainWindow::onTakeSnapshot()
{
    IProcessEngine* processEngine = engine();
    IApplicationInterface* application = applicationObject();
    if (!processEngine || !processEngine->isPictureLoaded() || !application)
        return;
    const QByteArray state = application->saveApplicationState();
    // A snapshot that cannot be written leaves the earlier one and the recall controls as they were.
    if (!writeSnapshotFile(ZYX_zox2::recallFilePath(), state))
        return;
    m_recallFile->written(state);
    m_ui.actionRestore_Snapshot->setEnabled(true);
    if (m_recallButton)
        m_recallButton->setEnabled(true);
    CProgressMessage::instance()->showMessage(tr("Recording settings"), 1500);
}

void CMainWindow::onRestoreSnapshot()
{
    IApplicationInterface* application = applicationObject();
    // A flow: the recalled state replaces the picture's corrections, and nothing else may start meanwhile.
    const CFlowScope flow(this);
    // Another program changed the file since it was read: read again, the window waiting as for the engine.
    if (!m_recallFile->isCurrent()) {
        ZYX_zox2::COperationCompletionWaiter read(m_recallFile, SIGNAL(changed()), this);
        m_recallFile->refresh();
        if (m_recallFile->isReading())
            read.startWaiting();
    }
    if (!application || !m_recallFile->holdsSnapshot()) {
        m_ui.actionRestore_Snapshot->setEnabled(false);
        if (m_recallButton) {
            m_recallButton->setEnabled(false);
            m_recallButton->setToolTip(m_recallButtonToolTip);
        }
        return;
    }
    CProgressMessage::instance()->showMessage(tr("Recalling settings"), 1500);
    application->restoreApplicationState(m_recallFile->state());
    CUndoController::instance()->createUndoCommand(QStringLiteral("Recall snapshot"));
    repaint();
}

void CMainWindow::onResetAll()
{
    CCorrectionModuleHost::instance()->processActionAndNotify(g_emptyCorrectionId, g_userActivityResetAll, QString());
    CUndoController::instance()->createUndoCommand(QStringLiteral("Reset All"));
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
    CBeforeAfterView* view = m_currentView == m_ui.graphicsViewSingle ? m_ui.graphicsViewSingle : m_ui.graphicsViewDAfter;
    view->updateHiResRegion(true);
}
