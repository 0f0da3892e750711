#pragma once
// A progressive photograph, and the same photograph whose last scan is followed by thousands more scans
// of its brightness that carry no data: each costs the decoder a pass over every block of the picture
// and a warning, and the file stays small.

#include <QString>

namespace hostileFiles {

// A progressive JPEG of the façade.
void writeProgressivePhotograph(const QString& path, int width, int height);
// The same photograph with `scans` empty brightness scans before its end marker (10 bytes each).
void writeWithRepeatedScans(const QString& path, int width, int height, int scans);

} // namespace hostileFiles
