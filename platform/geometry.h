// Places, alignments and colours on the 640 x 480 canvas, shared by the widget layer, the window
// and every screen's layout table.
#pragma once

namespace altavex {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

enum class Align { Left, Centre, Right };

struct Colour {
    unsigned char r = 0, g = 0, b = 0;
    constexpr bool operator==(const Colour&) const = default;
};

}  // namespace altavex
