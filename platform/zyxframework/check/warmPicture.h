#pragma once
// A small picture of the checking program's own, read by a spare reader before its request comes: the
// pages a reading writes (the library's code and tables, the heap, the stack) are then this process's
// own copies already, and a request is read at the cost of a warm reading, not of a fork's first one.
// Its metadata is EXIF and a comment alone: nothing of it reaches the library's process-wide state (the
// XMP namespace registries), so that the reading of a request is what it would be without it.

#include <cstddef>

extern const unsigned char kWarmPicture[];
extern const size_t kWarmPictureBytes;
