#include "startAddressSpace.h"

#include "utilsDll/addressSpace.h"
#include "utilsDll/logger.h"
#include "utilsDll/scripting.h"

#include <cstdio>

#include <malloc.h>

namespace {

constexpr quint64 kMiB = quint64(1) << 20;

// What a start maps beyond what the process has mapped when it asks (its libraries), up to its window
// maximised with a photograph of 24 megapixels open and its previews shown: Qt's window system and its
// fonts, the style's icons, the window and its views, the decoded picture and the engine's previews, and
// the stacks of the threads the start makes (the engine's, Qt's pool, OpenCV's workers, 8 MiB each).
// Measured by starting the program under ever smaller limits (ulimit -v) on a desktop of eight processors,
// with the allocator kept to two arenas (below): a start with a photograph of 24 megapixels maps at most
// 635 MiB in all, one with a small photograph 570 MiB, one without 500 MiB, when 115 MiB are mapped as it
// asks; the 24-megapixel start is some 520 MiB above that. The figure leaves a quarter more for a desktop
// with more processors (more workers and their stacks) and more fonts.
// The correction engine's pools (ZyxTitlePoolMaxRAM64, ZyxAlgoPoolMaxRAM64, 2 GiB each) reserve nothing up
// front: they bound what its buffers may grow to, and a picture the room does not hold is the open's to
// tell.
constexpr quint64 kStartGrowth = 660 * kMiB;

// The allocator gives each thread that allocates an arena of its own, reserving 64 MiB of address space
// for each (up to eight a processor): under a limit those reservations took the room the threads' stacks
// needed, and starts under limits of up to 1.1 GB failed by chance, however much room the start itself
// needed. Under a limit the threads share two arenas.
constexpr int kArenasUnderALimit = 2;

} // namespace

quint64 addressSpaceAStartNeeds(quint64 mappedNow, bool script)
{
    return mappedNow + kStartGrowth + (script ? ZYX_zox2::kScriptEngineAddressSpace : 0);
}

QString missingAddressSpaceReason(bool script)
{
    const quint64 limit = ZYX_zox2::addressSpaceLimit();
    if (limit == 0)
        return QString();
    ::mallopt(M_ARENA_MAX, kArenasUnderALimit);
    const quint64 needed = addressSpaceAStartNeeds(ZYX_zox2::mappedAddressSpace(), script);
    if (limit >= needed)
        return QString();
    return QStringLiteral("the address-space limit of %1 MiB leaves no room for a start%2, which needs %3 MiB")
        .arg(limit / kMiB)
        .arg(script ? QStringLiteral(" with its script engine") : QString())
        .arg((needed + kMiB - 1) / kMiB);
}

int endStartWithoutAddressSpace(const QString& reason, const ResultFilePaths& requested)
{
    return endStartAtOnce(QStringLiteral("cannot start, there is not enough memory: ") + reason, requested);
}
