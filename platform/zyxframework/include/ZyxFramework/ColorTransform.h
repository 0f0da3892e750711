#pragma once
// Colour conversion of RGB pixels between ICC profiles (lcms2).
//
// The output profile of a render is named by the parameter "OutputICCProfile":
//   "sRGB"    the sRGB profile;
//   "AsShot"  the image's own profile (no conversion; the profile is written with the file);
//   a path   an ICC profile file.

#include <cstddef>
#include <string>

#include "ColorSpace.h"
#include "PixelData.h"
#include "Status.h"

namespace Zyx {

class Image;

// The colour space an "OutputICCProfile" value names, as a new reference; sourceProfile stands for "AsShot".
// Null when the value names nothing usable (status filled) or "AsShot" with no source profile.
ColorSpace* ResolveOutputProfile(const std::string& value, const ColorSpace* sourceProfile, ImageStatus* status);

// Converts interleaved RGB samples (8 or 16 bits) in place. A null profile stands for sRGB.
// Equal profiles convert nothing. False with the status filled when a profile is unusable.
bool TransformPixels(void* buffer, unsigned width, unsigned height, size_t rowBytes, unsigned bitsPerSample,
                     const ColorSpace* from, const ColorSpace* to, ImageStatus* status);
bool TransformPixelData(PixelData& pixels, const ColorSpace* from, const ColorSpace* to, ImageStatus* status);

} // namespace Zyx
