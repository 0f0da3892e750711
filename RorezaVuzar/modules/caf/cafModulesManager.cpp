#include "cafModulesManager.h"

#include "CUndoController.h"

#include "utilsDll/logger.h"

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
    static CAFModulesManager* manager = new CAFModulesManager;
    return manager;
}

bool CAFModulesManager::release()
{
    ZYX_TRACE();
    instance()->reset();
    return true;
}

void CAFModulesManager::reset()
{
}
