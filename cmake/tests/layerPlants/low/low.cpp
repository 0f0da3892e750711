// A file of the layer low. A planted wrong-way use makes a file of a layer above reachable under one of
// these names; the compiler then reads it, and the layer check must say so.
#include "low.h"
#if __has_include("high.h")
#include "high.h"
#endif
#if __has_include("mid.h")
#include "mid.h"
#endif
#if __has_include("linkedHigh.h")
#include "linkedHigh.h"
#endif
#if __has_include("linked/high.h")
#include "linked/high.h"
#endif

int lowValue()
{
    return 1;
}
