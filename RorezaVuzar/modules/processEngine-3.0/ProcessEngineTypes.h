#pragma once

#include <QFlags>
#include <QMetaType>

#include <boost/shared_ptr.hpp>

namespace Zyx {
class PixelData;
}

// An engine pixel buffer travelling by value in the engine's signals; the last copy releases it.
typedef boost::shared_ptr<Zyx::PixelData> PixelDataPtr;

// Corrections whose dictionary keys can be filtered out of, or kept in, a dictionary.
namespace CorrectionTypes {
enum CorrectionTypesEnum {
    NoCorrectionType = 0,
    AnamorphosisCorrectionType = 1,
    DistortionCorrectionType = 2,
    KeystoningCorrectionType = 8,
    HorizonCorrectionType = 4,
    CropCorrectionType = 16
};
} // namespace CorrectionTypes
typedef QFlags<CorrectionTypes::CorrectionTypesEnum> CorrectionTypesMask;
Q_DECLARE_OPERATORS_FOR_FLAGS(CorrectionTypesMask)

// Quarter turns clockwise.
namespace RotationDirections {
enum RotationDirectionsEnum { None = 0, Right = 1, Half = 2, Left = 3 };
} // namespace RotationDirections

// The `mode` of the engine's point mappings.
namespace PointMappingMode {
enum PointMappingModeEnum {
    InitialToResult = 0,
    ResultToInitial = 1,
    InitialToInput = 2,
    InputToInitial = 3,
    ResultToInput = 4,
    InputToResult = 5
};
} // namespace PointMappingMode

Q_DECLARE_METATYPE(PixelDataPtr)
Q_DECLARE_METATYPE(RotationDirections::RotationDirectionsEnum)
