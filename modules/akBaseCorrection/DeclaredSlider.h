#pragma once
// A palette slider's range, default and the key of its saved state, in the slider's units, as its
// parameter's declaration gives them.

#include "CSlider.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

// The slider that sets the parameter; with `followsProfile`, the one that sets it while the correction
// follows a calibration profile (lens distortion's automatic intensity), from the profile's default.
CSliderParameters declaredSlider(const Zyx::Parameter& parameter, const QString& label, bool followsProfile = false);
