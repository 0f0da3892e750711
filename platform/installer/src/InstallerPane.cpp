/*
 * Gives panes their default answers and signals a Continue change only when the value differs, so
 * repeated calls stay silent.
 */
#include "ZyxInstaller/InstallerPane.h"

InstallerPane::InstallerPane(QWidget* parent) : QWidget(parent) {}

void InstallerPane::didEnterPane(InstallerDirection) {}

bool InstallerPane::shouldExitPane(InstallerDirection)
{
    return true;
}

void InstallerPane::setNextEnabled(bool enabled)
{
    if (m_nextEnabled == enabled)
        return;
    m_nextEnabled = enabled;
    emit nextEnabledChanged(enabled);
}
