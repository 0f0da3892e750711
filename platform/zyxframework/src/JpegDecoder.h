#pragma once
// JPEG decoding through libjpeg(-turbo) straight into interleaved RGB, with DCT scaling for reduced loads.

#include <cstddef>
#include <cstdint>
#include <string>

#include "DecodedPixels.h"

namespace Zyx {

class Progress;

namespace detail {

// Progressive files whose scans go past this are refused: encoders write about ten (the richest
// optimised scripts a few dozen), and every scan is another pass over the picture's coefficients, so a
// small file repeating its scans would otherwise cost minutes.
constexpr int kMaxJpegScans = 100;

struct JpegDecodeOptions {
    unsigned scaleDenominator = 1;  // 1, 2, 4 or 8
    bool fast = false;              // quicker IDCT and plain upsampling (for previews)
    // A progressive file's first scans alone, until every component's DC coefficients have come, at 1/8 (whatever
    // scaleDenominator says); a file of one pass fails with kJpegNotProgressive. A progressive file's
    // decode at 1/8 holds 10 bytes of coefficients a block, but for subsampled colour outside the first scans.
    bool firstScansOnly = false;
    const Progress* progress = nullptr;  // asked between rows and scans; cancelled stops the decode
    // The frame size the header check saw (0: not checked). Whatever it saw, the frame libjpeg reads is
    // held to the size limits and to what its coded data can hold, and to this size, before any
    // memory for it is taken.
    unsigned frameWidth = 0, frameHeight = 0;
};

enum JpegDecodeFailure {
    kJpegDecoded,
    kJpegBroken,
    kJpegOutOfMemory,
    kJpegCancelled,
    kJpegNotProgressive,
    kJpegTooLarge
};

// Whether the data's header opens a progressive file (false for data libjpeg cannot read).
bool IsProgressiveJpeg(const uint8_t* data, size_t size);

// False with error and failure set for data libjpeg cannot decode, too many scans, a lack of memory,
// a cancelled progress, or a first-scans decode of a file that has none.
bool DecodeJpeg(const uint8_t* data, size_t size, const JpegDecodeOptions& options, DecodedPixels* out,
                std::string* error, JpegDecodeFailure* failure);

} // namespace detail
} // namespace Zyx
