// What automation scripts reach of the application, the window's script-facing slots, and the
// handlers of the views' and scenes' signals.

#include "mainWindow.h"

#include "BaseGraphicsScene.h"
#include "BaseGraphicsView.h"
#include "CBaseCorrectionSettings.h"
#include "CorrectionInfoWidget.h"
#include "COutsidePanelWidget.h"
#include "CUndoController.h"
#include "CustomUndoCommands.h"
#include "IProcessEngine.h"
#include "baseApplication.h"
#include "cafModulesManager.h"
#include "correctionModuleHost.h"
#include "performanceLogger.h"
#include "StyleSheetReload.h"
#include "scriptPoints.h"

#include "baseDialogs/NativeDialogs.h"
#include "baseDialogs/messageBox.h"
#include "utilsDll/scripting.h"

#include <ZyxFramework/Image.h>

#include <QGraphicsItem>
#include <QMouseEvent>

// Registers the application's objects with the scripting engine under fixed names or their own
// ids, and carries out what scripts ask of the window: an undo step for a slider, the startup
// time, and moving or reading points. The point calls share one lookup over the initial and the
// result scene; the normalized form only turns fractions into pixels and goes on through
// movePoint. The view and scene handlers keep the pressed flag, the result size and the flag for
// the other scene, and the size labels are refreshed from the last two.
void CMainWindow::initScripting()
{
    ZYX_zox2::CScripting* scripting = ZYX_zox2::CScripting::getInstance().get();
    connect(scripting, &ZYX_zox2::CScripting::testFinished, this, &CBaseMainWindow::closeAtScriptEnd);
    connect(scripting, &ZYX_zox2::CScripting::createUndoCommandForSlider, this, &CMainWindow::scriptSliderUndoHelper);
    ZYX_zox2::CMessageBox::initializeScripting();
    scripting->makeObjectScriptable(QStringLiteral("mainWindow"), this);
    // Without an engine the name processEngine is simply not registered; the registrations below
    // go on regardless.
    if (IProcessEngine* processEngine = engine())
        scripting->makeObjectScriptable(QStringLiteral("processEngine"), processEngine->getQObject());
    scripting->makeObjectScriptable(QStringLiteral("undoController"), CUndoController::instance().get());
    scripting->makeAnswersScriptable(QStringLiteral("nativeDialogs"), ZYX_zox2::CNativeDialogs::getInstance().get());
    scripting->makeObjectScriptable(QStringLiteral("performanceLogger"), ZYX_zox2::CPerformanceLogger::instance().get());
    scripting->makeObjectScriptable(QStringLiteral("cafManager"), CAFModulesManager::instance());
    scripting->makeObjectScriptable(QStringLiteral("application"), qApp);
    // Panels, modules and palettes under the names their module ids give them: "CropPane", "Crop",
    // "CropSettings" and so on.
    for (COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        scripting->makeObjectScriptable(panel->objectName(), panel);
    // Modules come from the host's list, while panels and palettes are searched for below this
    // window. All three loops see only what exists at this moment, so call this after they have
    // been created.
    for (const ICorrectionModuleInterfacePtr& module : CCorrectionModuleHost::instance()->correctionModules())
        scripting->makeObjectScriptable(module->id(), module->object());
    for (CBaseCorrectionSettings* palette : findChildren<CBaseCorrectionSettings*>())
        scripting->makeObjectScriptable(palette->objectName(), palette);
}

void CMainWindow::scriptSliderUndoHelper(const QString& sliderName)
{
    CUndoController::instance()->pushUndoCommand(
        new CSliderCustomUndoCommnd(QStringLiteral("Slider value changed from script"), sliderName));
}

// Milliseconds from the application's start time to the window's first showing, or 0 when
// m_application is not a CBaseApplication.
int CMainWindow::getAppStartupTime()
{
    const auto* application = qobject_cast<CBaseApplication*>(m_application);
    return application ? application->startTime().msecsTo(m_firstShowTime) : 0;
}

bool CMainWindow::movePoint(QString name, int x, int y)
{
    QGraphicsItem* item = findScriptPoint(name, m_initialScene, m_resultScene);
    return item && moveScriptPoint(item, QPointF(x, y));
}

// The fractions are taken of the size of the file at sourceImagePath, not of the picture loaded in
// the window, so the script has to name the file whose dimensions the scene works in.
bool CMainWindow::movePointNormalized(QString name, QString sourceImagePath, float x, float y)
{
    // Only the size is needed: the header tells it without decoding the pixels.
    QSize size;
    Zyx::ImageStatus status;
    if (Zyx::Image* info = Zyx::LoadInfoImage(sourceImagePath.toUtf8().toStdString(), Zyx::kFileFormatUnknown,
                                              Zyx::Dictionary(), &status)) {
        size = QSize(int(info->GetWidth()), int(info->GetHeight()));
        // Released only after both dimensions are copied out; size holds plain numbers from here
        // on.
        Zyx::Object::Release(info);
    }
    QPoint pixels;
    // A file that could not be read leaves size as constructed, -1 x -1, which isValid() rejects,
    // so a wrong path ends here with false and no point is moved.
    if (!size.isValid() || !fractionsToPixels(size.width(), size.height(), x, y, &pixels))
        return false;
    return movePoint(name, pixels.x(), pixels.y());
}

QScriptValue CMainWindow::getPointPosition(QString name)
{
    QGraphicsItem* item = findScriptPoint(name, m_initialScene, m_resultScene);
    // The empty value tells the script that no such point was found, as opposed to a point at 0,
    // 0.
    if (!item)
        return QScriptValue();
    QScriptValue point = ZYX_zox2::CScripting::getInstance()->engine()->newObject();
    // pos() is relative to the item's parent and equals the scene position only for an item
    // without one.
    point.setProperty(QStringLiteral("x"), item->pos().x());
    point.setProperty(QStringLiteral("y"), item->pos().y());
    return point;
}

void CMainWindow::onUpdate_qss()
{
    ZYX_zox2::reloadStyleSheetFromSourceTree(this);
}

void CMainWindow::onAfterSceneRectChanged(const QRectF& rect)
{
    // Each side is rounded to the nearest whole pixel: 1999.6 x 1333.2 becomes 2000 x 1333. An
    // empty rectangle gives 0 x 0, for which updateImageSizeLabels clears the labels.
    m_resultImageSize = QSize(qRound(rect.width()), qRound(rect.height()));
    updateImageSizeLabels();
}

void CMainWindow::onMousePressInView(QMouseEvent* event, IViewInterface*)
{
    m_viewPressed = true;
    IProcessEngine* processEngine = engine();
    if (processEngine && processEngine->isPictureLoaded())
        return;
    // A click into the empty view opens an image in the standalone application.
    if (m_application && !m_application->isPluginMode() && event->button() == Qt::LeftButton) {
        event->accept();
        runCommand([this] { saveOldAndOpenNewFile(QString()); });
        // Cleared here as well as in the release handler, so the flag does not depend on a release
        // reaching this view after the open command.
        m_viewPressed = false;
    }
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
    // While this is set, the after and single labels show the initial size instead of the result
    // size.
    m_otherScene = true;
    updateImageSizeLabels();
}
