/*
 * Keeps a position and size exactly as given, negative sides included.
 */
#pragma once
// Integer rectangle in pixels.

namespace Zyx {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Rect() = default;
    Rect(int x_, int y_, int width_, int height_) : x(x_), y(y_), width(width_), height(height_) {}
    // One side suffices: 10 x 0 or -1 x 5 is empty.
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Two empty rectangles with different fields are unequal.
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

} // namespace Zyx
