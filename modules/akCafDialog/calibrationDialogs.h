#pragma once
// The calibration-module manager runs its two dialogs through runners that this library registers:
// the module selection dialog and the original-file dialog.

void registerCalibrationDialogs();
