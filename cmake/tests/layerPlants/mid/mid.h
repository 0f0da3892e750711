#pragma once
// A header of the layer mid.
int midValue();
