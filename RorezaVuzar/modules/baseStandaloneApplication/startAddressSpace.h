#pragma once
// The address space a start needs, asked before the application object exists. Under an address-space
// limit (ulimit -v) too small for a start, the start does not get as far as a clean failure: Qt's window
// system and its window icons take a failed allocation for a made one (a crash), an allocation failing on
// one of Qt's threads ends the process with an abort, and both leave a crash report behind. A start that
// cannot have the room ends at once instead, before its first window, as a failed start: the reason on the
// error output and in the log, the result files the host asked for with the status -1.

#include "processExit.h"

#include <QString>
#include <QtGlobal>

// What a start needs in all, in bytes: what the process has mapped when it asks (its libraries), what a
// start adds to that up to its window with a photograph open, and, for a script run, the script engine's
// room.
quint64 addressSpaceAStartNeeds(quint64 mappedNow, bool script);

// Why this start cannot have the address space it needs, empty when it can (no limit, or one that leaves
// the room). script: the start runs an automation script. Under a limit it also keeps the allocator to few
// arenas (see the figure in the source): asked before the process starts its threads.
QString missingAddressSpaceReason(bool script);

// Ends a start that cannot have its address space: the reason on the error output and in the log, the
// result files the host asked for with the status -1. Returns that status, for main to return.
int endStartWithoutAddressSpace(const QString& reason, const ResultFilePaths& requested);
