#pragma once
// One reading in a process of its own (a fork of the server): limits itself, reads the bytes of the memory
// file bytes with the metadata library as the request says (a picture's metadata, or an XMP packet) and
// says what the library holds on reply. Returns the exit code.

#include "MetadataCheckProtocol.h"

int ReadMetadataLimited(int reply, int bytes, const Zyx::detail::MetadataCheckRequest& request);
