#pragma once
// A palette slider's range and default, in the slider's units, as its parameter's declaration gives them.

#include "CSlider.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

// With the declared default, or the one given in the parameter's units (a correction with two, such as
// lens distortion's automatic and manual intensity).
CSliderParameters declaredSlider(const Zyx::Parameter& parameter, const QString& label);
CSliderParameters declaredSlider(const Zyx::Parameter& parameter, const QString& label, double defaultValue);
