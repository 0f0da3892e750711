#include "mainWindow.h"

#include "baseDialogs/messageBox.h"
#include "utilsDll/sharedConstants.h"

#include <QMenuBar>

#include <cstdlib>

CMainWindow::CMainWindow(CBaseApplication* application, QWidget* parent)
    : CBaseMainWindow(application, parent)
{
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
    }
}

bool CMainWindow::doOpenFilesInBatchMode(const QStringList&)
{
    ZYX_zox2::CMessageBox::warning(this, g_appTitle,
                                   tr("Sorry but this application doesn't support opening multiply images"));
    return true;
}
