#pragma once
// A header of the layer low.
int lowValue();
