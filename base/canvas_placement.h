// Where the 640 x 480 canvas lies in a window of any size, and where a pointer position in the
// window lies on the canvas. Drawing and input both take the placement from here, so what the
// player sees under the mouse is what the mouse reaches, bars included. Also the window's size on
// a first start and whether a remembered place is still on a display.
//
// The canvas keeps its aspect ratio and is centred; the bars beside or above and below it show
// the background colour. Scaled in whole multiples, every canvas pixel is a square of window
// pixels, sharp; smoothly, the canvas fills the window's shorter side.
#pragma once

#include <span>

namespace altavex {

inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 480;

enum class Scaling {
    Integer,  // the largest whole multiple that fits (smooth only in a window smaller than 1x)
    Smooth,   // as large as the window allows
};

struct CanvasPlacement {
    int x = 0, y = 0;  // top-left corner of the canvas in the window
    int width = kCanvasWidth, height = kCanvasHeight;

    // Each canvas pixel is a whole square of window pixels: copying pixels scales it exactly.
    bool WholeMultiple() const {
        return width % kCanvasWidth == 0 && width / kCanvasWidth * kCanvasHeight == height;
    }
    bool operator==(const CanvasPlacement&) const = default;
};

struct CanvasPoint {
    int x = 0, y = 0;

    bool operator==(const CanvasPoint&) const = default;
};

// The placement in a window of windowWidth x windowHeight; a window of no size gives the
// canvas unscaled at the corner.
CanvasPlacement PlaceCanvas(int windowWidth, int windowHeight, Scaling scaling = Scaling::Smooth);

// The canvas point under the window point. A point in the bars lies outside the canvas (below 0
// or beyond 639 x 479) by as much as it lies beside it, so a drag stays continuous and nothing
// on the canvas is hit from the bars.
CanvasPoint WindowToCanvas(int windowWidth, int windowHeight, int x, int y, Scaling scaling = Scaling::Smooth);

// The whole multiple of 640 x 480 for a first start: the largest whose window, frame included,
// fits in the desktop's usable area; at least 1.
int FirstWindowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight);

struct WindowArea {
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const WindowArea&) const = default;
};

// Whether a remembered window can be put back where it was: its top edge (where it is taken
// hold of) must lie on one of the displays for at least a title bar's length.
bool StillOnADisplay(const WindowArea& window, std::span<const WindowArea> displays);

}  // namespace altavex
