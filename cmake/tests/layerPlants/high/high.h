#pragma once
// A header of the layer high.
int highValue();
