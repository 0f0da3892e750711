/*
 * Starts a row with its four values; only the tick has a setter.
 */
#include "ZyxComponentInstallProp.h"

ZyxComponentInstallProp::ZyxComponentInstallProp(const QString& propID, bool checked, bool enabled, const QString& name)
    : m_id(propID), m_bChecked(checked), m_bEnabled(enabled), m_name(name)
{
}
