// A file of the layer high.
#include "high.h"

int highValue()
{
    return 4;
}
