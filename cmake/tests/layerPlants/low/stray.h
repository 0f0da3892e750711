#pragma once
// A header of the layer low that no source of it includes, and that reaches the layer high by a relative
// path.
#include "../high/high.h"
