#pragma once
// The halving level at which the engine computes a histogram of its own, when no preview gave one: the
// smallest at which the picture's shorter side is at most 900 pixels, so that the count costs little
// whatever the picture's size. Level 0 is the full resolution; each level halves a side, the remainder
// dropped.

constexpr unsigned int histogramScale(unsigned int width, unsigned int height)
{
    unsigned int side = width < height ? width : height;
    unsigned int level = 0;
    while (side > 900) {
        side /= 2;
        ++level;
    }
    return level;
}
