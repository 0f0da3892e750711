// The main window's snapshot, reset-all, undo and redo commands, and the engine's parameter changes.
// A snapshot is the whole application state in one file; it outlives the image and the run it was taken
// in, so it can be recalled on another image.

#include "mainWindow.h"

#include "BeforeAfterView.h"
#include "CUndoController.h"
#include "HandBack.h"
#include "IProcessEngine.h"
#include "ProgressDrawer.h"
#include "applicationInterface.h"
#include "correctionModuleHost.h"
#include "correctionModuleIds.h"
#include "snapshotFile.h"
#include "userActivities.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/dataLocations.h"
#include "utilsDll/logger.h"
#include "utilsDll/sharedConstants.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QThreadPool>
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
    const QFileInfo file(ZYX_zox2::recallFilePath());
    IProcessEngine* processEngine = engine();
    // A file that holds no whole snapshot cannot be recalled. Asked at every change of the controls:
    // the file is judged by its size and the count in front, and read only when recalled.
    const bool valid = file.exists() && holdsSnapshotFile(file.filePath());
    const bool available = valid && processEngine && processEngine->isPictureLoaded();
    m_ui.actionRestore_Snapshot->setEnabled(available);
    if (!m_recallButton)
        return;
    offerTitleButton(m_recallButton, available);
    m_recallButton->setToolTip(valid ? recallToolTip(m_recallButtonToolTip, file.birthTime().isValid()
                                                                                      ? file.birthTime()
                                                                                      : file.lastModified())
                                             : m_recallButtonToolTip);
}

void CMainWindow::onTakeSnapshot()
{
    IProcessEngine* processEngine = engine();
    IApplicationInterface* application = applicationObject();
    if (!processEngine || !processEngine->isPictureLoaded() || !application)
        return;
    // A snapshot that cannot be written leaves the earlier one and the recall controls as they were, and
    // the user hears of it: Recall would otherwise bring back the earlier one as if it were this one.
    QString failure;
    if (!writeSnapshotFile(ZYX_zox2::recallFilePath(), application->saveApplicationState(), &failure)) {
        ZYX_LOG('E', QStringLiteral("The snapshot could not be taken: ") + failure);
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("The snapshot could not be taken."));
        return;
    }
    m_ui.actionRestore_Snapshot->setEnabled(true);
    if (m_recallButton) {
        offerTitleButton(m_recallButton, true);
        m_recallButton->setToolTip(recallToolTip(m_recallButtonToolTip, QDateTime::currentDateTime()));
    }
    CProgressMessage::instance()->showMessage(tr("Recording settings"), 1500);
}

void CMainWindow::onRestoreSnapshot()
{
    IApplicationInterface* application = applicationObject();
    // A flow: the recalled state replaces the picture's corrections, and nothing else may start meanwhile.
    const CFlowScope flow(this, EDocumentActivity::Recalling, "Recall");
    if (flow.isRefused())
        return;
    // Read once, off the GUI thread, the window waiting as for the engine: a slow disk never holds it.
    QFutureWatcher<QByteArray> reading;
    ZYX_zox2::COperationCompletionWaiter read(&reading, SIGNAL(finished()), this);
    if (!m_snapshotReads) {
        m_snapshotReads = new QThreadPool(this);
        m_snapshotReads->setMaxThreadCount(1);
    }
    reading.setFuture(runOffGuiThread<QByteArray>(m_snapshotReads, [path = ZYX_zox2::recallFilePath()] {
        QByteArray state;
        return readSnapshotFile(path, &state) ? state : QByteArray();
    }));
    read.startWaiting();
    const QByteArray state = takeResult(reading.future());
    if (!application || state.isEmpty()) {
        m_ui.actionRestore_Snapshot->setEnabled(false);
        if (m_recallButton) {
            m_recallButton->setEnabled(false);
            m_recallButton->setToolTip(m_recallButtonToolTip);
        }
        return;
    }
    waitForTheRender();
    CProgressMessage::instance()->showMessage(tr("Recalling settings"), 1500);
    application->restoreApplicationState(state);
    CUndoController::instance()->createUndoCommand(QStringLiteral("Recall snapshot"));
    repaint();
}

void CMainWindow::onResetAll()
{
    waitForTheRender();
    CCorrectionModuleHost::instance()->processActionAndNotify(g_emptyCorrectionId, g_userActivityResetAll, QString());
    CUndoController::instance()->createUndoCommand(QStringLiteral("Reset All"));
}

void CMainWindow::onUndo()
{
    waitForTheRender();
    CUndoController::instance()->undo();
}

void CMainWindow::onRedo()
{
    waitForTheRender();
    CUndoController::instance()->redo();
}

void CMainWindow::onCEParamsChanged()
{
    CBeforeAfterView* view = m_currentView == m_ui.graphicsViewSingle ? m_ui.graphicsViewSingle : m_ui.graphicsViewDAfter;
    view->updateHiResRegion(true);
}
