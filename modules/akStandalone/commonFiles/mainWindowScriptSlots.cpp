// What automation scripts reach of the application, the window's script-facing slots, and the
// handlers of the views' and scenes' signals.

#include "mainWindow.h"

#include "BaseGraphicsView.h"
#include "CUndoController.h"
#include "CustomUndoCommands.h"
#include "IProcessEngine.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/scripting.h"

#include <QMouseEvent>

void CMainWindow::initScripting()
{
    ZYX_zox2::CScripting* scripting = ZYX_zox2::CScripting::getInstance().get();
    connect(scripting, &ZYX_zox2::CScripting::testFinished, this, &QWidget::close);
    connect(scripting, &ZYX_zox2::CScripting::createUndoCommandForSlider, this, &CMainWindow::scriptSliderUndoHelper);
    ZYX_zox2::CMessageBox::initializeScripting();
    scripting->makeObjectScriptable(QStringLiteral("mainWindow"), this);
    if (IProcessEngine* processEngine = engine())
        scripting->makeObjectScriptable(QStringLiteral("processEngine"), processEngine->getQObject());
    scripting->makeObjectScriptable(QStringLiteral("undoController"), CUndoController::instance().get());
    scripting->makeObjectScriptable(QStringLiteral("nativeDialogs"), ZYX_zox2::CNativeDialogs::getInstance().get());
}

void CMainWindow::scriptSliderUndoHelper(const QString& sliderName)
{
    CUndoController::instance()->pushUndoCommand(
        new CSliderCustomUndoCommnd(QStringLiteral("Slider value changed from script"), sliderName));
}

int CMainWindow::getAppStartupTime()
{
    return 0;
}

bool CMainWindow::movePoint(QString, int, int)
{
    return false;
}

bool CMainWindow::movePointNormalized(QString, QString, float, float)
{
    return false;
}

QScriptValue CMainWindow::getPointPosition(QString)
{
    return QScriptValue();
}

void CMainWindow::onAfterSceneRectChanged(const QRectF& rect)
{
    m_resultImageSize = QSize(qRound(rect.width()), qRound(rect.height()));
    updateImageSizeLabels();
}

void CMainWindow::onMousePressInView(QMouseEvent*, IViewInterface*)
{
    m_viewPressed = true;
}

void CMainWindow::onMouseReleaseInView(QMouseEvent*, IViewInterface*)
{
    m_viewPressed = false;
}

void CMainWindow::onAfterViewIsSwithedToThisScene()
{
    m_otherScene = false;
    updateImageSizeLabels();
}

void CMainWindow::onAfterViewIsSwithedToOtherScene()
{
    m_otherScene = true;
    updateImageSizeLabels();
}
