#include "mainWindow.h"

#include "CUndoController.h"
#include "IProcessEngine.h"
#include "baseApplication.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/scripting.h"
#include "utilsDll/sharedConstants.h"

#include <QMenuBar>

#include <cstdlib>

CMainWindow::CMainWindow(CBaseApplication* application, QWidget* parent)
    : CBaseMainWindow(application, parent)
{
    // The engine's state takes part in undo steps and in the application state.
    if (IProcessEngine* engine = application ? application->processEngine() : nullptr) {
        CUndoController::instance()->setProcessEngine(engine);
        CUndoController::instance()->addSerializable(engine);
    }
    // Automation scripts reach the window and the prepared answers of its dialogs; a finished
    // script closes the window.
    const auto scripting = ZYX_zox2::CScripting::getInstance();
    scripting->makeObjectScriptable(QStringLiteral("mainWindow"), this);
    scripting->makeObjectScriptable(QStringLiteral("nativeDialogs"), ZYX_zox2::CNativeDialogs::getInstance().get());
    ZYX_zox2::CMessageBox::initializeScripting();
    connect(scripting.get(), &ZYX_zox2::CScripting::testFinished, this, &QWidget::close);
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

bool CMainWindow::doOpenFilesInBatchMode(const QStringList&)
{
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   tr("Sorry but this application doesn't support opening multiply images"));
    return true;
}
