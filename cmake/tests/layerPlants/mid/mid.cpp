// A file of the layer mid. A planted include folder above the layers' folders makes the layer high's
// header reachable by its folder's name.
#include "mid.h"
#if __has_include("high/high.h")
#include "high/high.h"
#endif

int midValue()
{
    return 3;
}
