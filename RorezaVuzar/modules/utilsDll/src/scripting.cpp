#include "utilsDll/scripting.h"

#include "utilsDll/logger.h"

namespace ZYX_zox2 {

boost::shared_ptr<CScripting> CScripting::getInstance()
{
    static const boost::shared_ptr<CScripting> instance(new CScripting);
    return instance;
}

void CScripting::setPathToScript(const QString& path)
{
    ZYX_LOG('D', QStringLiteral("Automation script: ") + path);
    m_scriptPath = path;
}

void CScripting::makeObjectScriptable(const QString& name, QObject* object)
{
    m_objects.insert(name, object);
}

} // namespace ZYX_zox2
