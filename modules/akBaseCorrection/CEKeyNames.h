#pragma once
// The shared names of engine parameters and of their enumerated values. Every user spells these
// through the table, by position, so that modules, engine utilities and analytics agree.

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
