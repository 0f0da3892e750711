#include "cafModulesManager.h"

#include "CUndoController.h"
#include "IProcessEngine.h"
#include "cafModulesFolder.h"

#include "utilsDll/logger.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>

#include <QFile>

namespace {

CAFModulesManager*& currentManager()
{
    static CAFModulesManager* manager = nullptr;
    return manager;
}

} // namespace

bool CAFModulesManager::initialize()
{
    ZYX_TRACE();
    instance();
    return true;
}

CAFModulesManager::CAFModulesManager()
{
    CUndoController::instance()->addSerializable(this);
}

void CAFModulesManager::deserialize(const QByteArray& state, bool, const QString& text)
{
    restore(state, text);
}

CAFModulesManager* CAFModulesManager::instance()
{
    CAFModulesManager*& manager = currentManager();
    if (!manager)
        manager = new CAFModulesManager;
    return manager;
}

void CAFModulesManager::setInstance(CAFModulesManager* manager)
{
    currentManager() = manager;
}

bool CAFModulesManager::release()
{
    ZYX_TRACE();
    instance()->reset();
    return true;
}

void CAFModulesManager::reset()
{
    m_calibrationModule = nullptr;
    m_noModuleMessageShown = false;
}

CalibrationModuleInfo CAFModulesManager::calibrationModuleInfo(Zyx::CalibrationModule* module) const
{
    CalibrationModuleInfo info;
    if (!module)
        return info;
    info.camera = QStringList{QString::fromStdString(module->GetCameraMaker()),
                              QString::fromStdString(module->GetCameraModel())}
                      .join(QLatin1Char(' '))
                      .trimmed();
    info.lens = QString::fromStdString(module->GetLensModel());
    return info;
}

void CAFModulesManager::unloadCalibrationModule()
{
    if (!m_calibrationModule)
        return;
    // A worker task may be inside the correction engine with this module's profile: wait for it.
    if (m_processEngine)
        m_processEngine->lockImageProcessing();
    m_calibrationModule = nullptr;
    if (m_processEngine) {
        m_processEngine->removeCalibrationProfile();
        m_processEngine->unLockImageProcessing();
    }
}

bool CAFModulesManager::removeModuleFile(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString path = cafModulesFolder() + name + QStringLiteral(".caf");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return QFile::remove(path);
}
