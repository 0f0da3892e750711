/*
 * Turns a dialog's first show event into its registration with the script runner and a delayed
 * announcement.
 */
#include "baseDialogs/BaseDialog.h"

#include "utilsDll/scripting.h"

#include <QTimer>

namespace ZYX_zox2 {

CBaseDialog::CBaseDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

void CBaseDialog::showEvent(QShowEvent* event)
{
    if (!m_firstShow)
        return;
    // The object name is read now, so it must be set before the first show.
    CScripting::getInstance()->makeObjectScriptable(objectName(), this);
    m_firstShow = false;
    QDialog::showEvent(event);
    QTimer::singleShot(100, this, &CBaseDialog::sendNotification);
}

void CBaseDialog::sendNotification()
{
    if (canUseInAATSignalService())
        CScripting::getInstance()->sendSignal(this);
}

} // namespace ZYX_zox2
