#pragma once
// One reading in a process of its own (a fork of the server): limits itself, reads the bytes of the memory
// file bytes with the metadata library and says what the library holds on reply. Returns the exit code.

#include <cstdint>

int ReadMetadataLimited(int reply, int bytes, uint64_t addressSpace, unsigned cpuMilliseconds);
