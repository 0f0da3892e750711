#pragma once
// The EXIF orientation (Exif::kMetaDataOrientationKey, ImageOrientation's codes): how the stored pixels
// are shown. A code is a mirror left to right or none, then a turn: 2 the mirror alone, 3 a half turn, 4
// the mirror turned by half (upside down), 5 the mirror turned by three quarters clockwise (the
// transpose), 6 one quarter clockwise, 7 the mirror turned by one quarter (the transverse), 8 three
// quarters. 0 (none), 1 and codes past 8 neither mirror nor turn.

namespace Zyx {

// Load options (bool values; absent means false): the pixels mirrored left to right before anything sees
// them (the preview reduction included), always (kImageLoadOptionMirror), or where the file's orientation,
// read with kImageLoadOptionEXIFData, is a mirrored one (kImageLoadOptionMirrorAsEXIF). A turn stays the
// caller's.
inline constexpr char kImageLoadOptionMirror[] = "Mirror";
inline constexpr char kImageLoadOptionMirrorAsEXIF[] = "MirrorAsEXIF";

namespace ImageOrientation {

inline bool IsMirrored(int orientation)
{
    return orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
}

// Quarter turns clockwise after the mirror.
inline int QuarterTurns(int orientation)
{
    static const int turns[] = {0, 0, 0, 2, 2, 3, 1, 1, 3};
    return orientation >= 0 && orientation <= 8 ? turns[orientation] : 0;
}

} // namespace ImageOrientation
} // namespace Zyx
