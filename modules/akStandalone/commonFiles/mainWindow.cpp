#include "mainWindow.h"

#include "CUndoController.h"
#include "CustomUndoCommands.h"
#include "correctionModuleHost.h"
#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/COperationCompletionWaiter.h"
#include "utilsDll/logger.h"
#include "utilsDll/scripting.h"
#include "CGlobalStrings.h"
#include "utilsDll/sharedConstants.h"

#include <QMenuBar>

#include <cstdlib>

CMainWindow::CMainWindow(CBaseApplication* application, QWidget* parent)
    : CBaseMainWindow(application, parent)
{
    // The engine's and the module host's states take part in undo steps and in the application state.
    CUndoController* undo = CUndoController::instance().get();
    if (IProcessEngine* engine = application ? application->processEngine() : nullptr) {
        undo->setProcessEngine(engine);
        undo->addSerializable(engine);
    }
    undo->addSerializable(CCorrectionModuleHost::instance());
    // Automation scripts reach the window, undo and redo and the prepared answers of its dialogs, ask
    // for a step after they moved a slider, and close the window when they pass.
    ZYX_zox2::CScripting* scripting = ZYX_zox2::CScripting::getInstance().get();
    scripting->makeObjectScriptable(QStringLiteral("mainWindow"), this);
    scripting->makeObjectScriptable(QStringLiteral("undoController"), undo);
    scripting->makeObjectScriptable(QStringLiteral("nativeDialogs"), ZYX_zox2::CNativeDialogs::getInstance().get());
    ZYX_zox2::CMessageBox::initializeScripting();
    connect(scripting, &ZYX_zox2::CScripting::testFinished, this, &QWidget::close);
    connect(scripting, &ZYX_zox2::CScripting::createUndoCommandForSlider, this, &CMainWindow::scriptSliderUndoHelper);
}

void CMainWindow::scriptSliderUndoHelper(const QString& name)
{
    CUndoController::instance()->pushUndoCommand(
        new CSliderCustomUndoCommnd(QStringLiteral("Slider value changed from script"), name));
}

void CMainWindow::addMakeCrashAction()
{
    QMenu* menu = menuBar()->addMenu(tr("Debug"));
    menu->addAction(tr("Make Crash"), [] { std::abort(); });
}

void CMainWindow::showEvent(QShowEvent* event)
{
    CBaseMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        emit firstTimeShowed();
        ZYX_zox2::CScripting::getInstance()->startScript();
    }
}

bool CMainWindow::doOpenFile(const QString& path)
{
    if (path.isEmpty()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, QStringLiteral("File path is empty"));
        ZYX_LOG('D', QStringLiteral("Error opening file: File path is empty"));
        return false;
    }
    IProcessEngine* engine = getProcessEngine();
    if (!engine || !IProcessEngine::isFileSupported(path)) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, g_globalStrings->notSupportString());
        ZYX_LOG('D', QStringLiteral("Error opening file: file type is not supported"));
        return false;
    }
    ZYX_zox2::COperationCompletionWaiterWithResult waiter(engine->getQObject(), SIGNAL(fileOpenCompleated(bool)), nullptr);
    engine->openFile(path);
    waiter.startWaiting();
    if (!waiter.isOperationSuccess()) {
        ZYX_zox2::CMessageBox::warning(this, g_appTitle, tr("Sorry, file could not be opened"));
        return false;
    }
    engine->processLoResInitialImage();
    engine->processLoResResultImage();
    return true;
}

bool CMainWindow::doOpenFilesInBatchMode(const QStringList&)
{
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   tr("Sorry but this application doesn't support opening multiply images"));
    return true;
}

void CMainWindow::doResetBeforeOpen()
{
    if (IProcessEngine* engine = getProcessEngine())
        engine->resetBeforeOpen();
}
