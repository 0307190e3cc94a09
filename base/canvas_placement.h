// Where the 640 x 480 canvas lies in a window of any size, and where a pointer position in the
// window lies on the canvas. Drawing and input both take the placement from here, so what the
// player sees under the mouse is what the mouse reaches, bars included.
//
// The canvas is scaled as large as the window allows with its aspect ratio kept, and centred;
// the bars beside or above and below it show the background colour.
#pragma once

namespace altavex {

inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 480;

struct CanvasPlacement {
    int x = 0, y = 0;  // top-left corner of the canvas in the window
    int width = kCanvasWidth, height = kCanvasHeight;

    bool operator==(const CanvasPlacement&) const = default;
};

struct CanvasPoint {
    int x = 0, y = 0;

    bool operator==(const CanvasPoint&) const = default;
};

// The placement in a window of windowWidth x windowHeight; a window of no size gives the
// canvas unscaled at the corner.
CanvasPlacement PlaceCanvas(int windowWidth, int windowHeight);

// The canvas point under the window point. A point in the bars lies outside the canvas (below 0
// or beyond 639 x 479) by as much as it lies beside it, so a drag stays continuous and nothing
// on the canvas is hit from the bars.
CanvasPoint WindowToCanvas(int windowWidth, int windowHeight, int x, int y);

}  // namespace altavex
