#pragma once

#include <QString>

// The folder of the calibration-module files in the user's library folder, with a trailing separator;
// a module file is this folder, the module name and ".caf".
QString cafModulesFolder();
