/*
 * Maps each CEKey index to its engine parameter name purely by position, so the table must follow
 * the enum's order: a swapped pair still compiles, and a missing entry leaves a null pointer at
 * the end.
 */
#include "CEKeyNames.h"

#include <ZyxCorrectionEngine/ParameterKeys.h>

using namespace Zyx::Keys;

// Each name as its parameter's declaration spells it.
const char* const g_ceKeyNames[CEKey::Count] = {
    kKeystoningChangedByTool,
    kKeystoningChangedBySlider,
    kHorizonChangedByTool,
    kHorizonChangedBySlider,
    kDistortionActive,
    kDistortionType,
    kAuto,
    kAnamorphosisActive,
    kAnamorphosisType,
    kSpherical,
    kCylindrical,
    kKeystoningActive,
    kKeystoningMode,
    kKeystoningPoints,
    kKeystoningHorizon,
    kParallel,
    kRectangle,
    kFourLines,
    kKeystoningUpDown,
    kKeystoningLeftRight,
    kCropAuto,
    kCropActive,
    kCropRect,
    kEdgeTexturingPosition,
};

QString ceKeyName(CEKey::Index index)
{
    // The index is not checked; it must be below CEKey::Count.
    return QString::fromLatin1(g_ceKeyNames[index]);
}
