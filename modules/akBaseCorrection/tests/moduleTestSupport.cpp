/*
 * Brings the application and its engine up and down, opens a generated photograph in that engine,
 * and reads parameters back from the engine's dictionary text. A CModuleTestApplication must be
 * alive before the two free functions run, because both fetch the engine from the global accessor.
 */
#include "moduleTestSupport.h"

#include "CProcessEngine.h"
#include "CUndoController.h"
#include "application.h"
#include "correctionModuleHost.h"
#include "testSupport.h"

#include <QDir>
#include <QRegularExpression>

CModuleTestApplication::CModuleTestApplication(int& argc, char** argv)
{
    // Previews are rendered for sRGB, whatever the machine's own system bus holds.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zyx_system_bus_socket");
    // Created only after the variable is set, so that nothing the application starts sees the
    // machine's own bus address.
    m_application.reset(new CApplication(argc, argv));
    CBaseApplication::initializeEngine();
}

CModuleTestApplication::~CModuleTestApplication()
{
    // The destructor body runs before m_application is destroyed, so the engine is released while
    // the application object still exists.
    CBaseApplication::releaseEngine();
}

bool openTestPicture(const QString& folder)
{
    auto* engine = static_cast<CProcessEngine*>(getProcessEngine());
    CUndoController* undo = CUndoController::instance().get();
    undo->setProcessEngine(engine);
    undo->addSerializable(engine);
    undo->addSerializable(CCorrectionModuleHost::instance());
    const QString photo = QDir(folder).filePath("photo.jpg");
    return writeTestJpeg(photo, QSize(640, 480)) && openAsMainWindowDoes(*engine, photo) && waitForIdle(*engine);
}

double engineParameter(const QString& key, double absent)
{
    const QString text = static_cast<CProcessEngine*>(getProcessEngine())->getAfterDictionary();
    const QRegularExpressionMatch match = QRegularExpression(key + "\\W+([-0-9.eE]+)").match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : absent;
}
