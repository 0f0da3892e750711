// A file of the layer low that reaches the layer high by a relative path.
#include "low.h"
#include "../high/high.h"

int lowRelativeValue()
{
    return 2;
}
