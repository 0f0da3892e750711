#pragma once
// The perspective corrections' table of engine parameter names and of their enumerated values, by
// position. Each entry is the text its parameter's declaration gives (ZyxCorrectionEngine/ParameterKeys.h),
// which every layer can read: code that names a parameter itself spells it through the declaration.

#include <QString>

namespace CEKey {
enum Index {
    KeystoningChangedByTool = 0,
    KeystoningChangedBySlider,
    HorizonChangedByTool,
    HorizonChangedBySlider,
    DistortionActive,
    DistortionType,
    DistortionTypeAuto,
    AnamorphosisActive,
    AnamorphosisType,
    AnamorphosisTypeSpherical,
    AnamorphosisTypeCylindrical,
    KeystoningActive,
    KeystoningMode,
    KeystoningPoints,
    KeystoningHorizon,
    KeystoningModeParallel,
    KeystoningModeRectangle,
    KeystoningModeFourLines,
    KeystoningUpDown,
    KeystoningLeftRight,
    CropAuto,
    CropActive,
    CropRect,
    EdgeTexturingPosition,
    Count
};
} // namespace CEKey

extern const char* const g_ceKeyNames[CEKey::Count];

// The name at that place, as a settings or dictionary key.
QString ceKeyName(CEKey::Index index);
