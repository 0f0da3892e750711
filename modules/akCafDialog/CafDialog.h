#pragma once
// The calibration-module selection dialog. Until the module database exists no module is installed,
// so every matching module is one to download or to choose among.

#include <QStringList>

class CCafDialog
{
public:
    // 2: exactly one installed, current module (no dialog needed); 1: one module that is out of date;
    // 0: one module to download, or several to choose among.
    static int selectionMode(const QStringList& ids);
};
