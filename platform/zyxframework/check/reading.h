#pragma once
// One reading in a process of its own, forked from the server before its request and as the server stands
// before any reading: waits on control for the one request it serves (its text and its two descriptors,
// as the server took them), limits itself, reads the bytes of the memory file with the metadata library
// as the request says (a picture's metadata, or an XMP packet) and says what the library holds on the
// request's reply socket. Returns the exit code; ends at once when the server has gone without handing it
// a request.

#include "MetadataCheckProtocol.h"

int ReadOnRequest(int control, bool warm);
