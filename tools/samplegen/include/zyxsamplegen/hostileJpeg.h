#pragma once
// JPEG files whose headers tell a reader that does not read markers as libjpeg does another frame size
// than the one libjpeg decodes.

#include <vector>

namespace zyxsamplegen {

// The baseline JPEG with its frame header saying width x height; the coded data stays as it is.
std::vector<unsigned char> jpegWithFrameSize(std::vector<unsigned char> jpeg, unsigned width, unsigned height);

// The same coded data behind a frame header of width x height that follows FF 00 right after the start
// marker: libjpeg skips FF 00 and the two bytes after it as stray bytes, reads that frame header, then a
// comment that swallows the file's own frame header. A reader that takes FF 00 for a segment with a length
// skips the hidden frame header and sees the file's own. Empty for data without a baseline frame header.
std::vector<unsigned char> jpegHidingItsFrame(const std::vector<unsigned char>& jpeg, unsigned width, unsigned height);

} // namespace zyxsamplegen
