#include "CEKeyNames.h"

const char* const g_ceKeyNames[CEKey::Count] = {
    "KeystoningChangedByTool",
    "KeystoningChangedBySlider",
    "HorizonChangedByTool",
    "HorizonChangedBySlider",
    "DistortionActive",
    "DistortionType",
    "Auto",
    "AnamorphosisActive",
    "AnamorphosisType",
    "Spherical",
    "Cylindrical",
    "KeystoningActive",
    "KeystoningMode",
    "KeystoningPoints",
    "KeystoningHorizon",
    "Parallel",
    "Rectangle",
    "FourLines",
    "KeystoningUpDown",
    "KeystoningLeftRight",
    "CropAuto",
    "CropActive",
    "CropRect",
    "EdgeTexturingPosition",
};

QString ceKeyName(CEKey::Index index)
{
    return QString::fromLatin1(g_ceKeyNames[index]);
}
