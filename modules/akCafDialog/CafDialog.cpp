#include "CafDialog.h"

int CCafDialog::selectionMode(const QStringList&)
{
    // Without the module database nothing is installed and nothing can be out of date.
    return 0;
}
