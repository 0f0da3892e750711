// A file of the layer low.
#include "low.h"
