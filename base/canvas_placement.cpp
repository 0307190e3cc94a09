/*
 * Works out where the 4:3 canvas sits in a window and maps window points back through that same
 * rectangle, so drawing and pointer input agree. PlaceCanvas uses a whole multiple when Integer
 * scaling fits at least 1x, otherwise fits the aspect smoothly, then centres the result.
 * WindowToCanvas recomputes the placement on each call.
 */
#include "base/canvas_placement.h"

#include <algorithm>
#include <cmath>

namespace altavex {

namespace {

CanvasPlacement PlaceSmoothly(int windowWidth, int windowHeight) {
    // Compare the aspects in integers: the wider side gets the bars.
    CanvasPlacement placement;
    // Cross-multiplied in long long so large windows cannot overflow int; an exactly 4:3 window
    // takes this branch and is filled. E.g. 1920 x 1080: 1920*480 >= 1080*640, so height 1080 and
    // width 1080*640/480 = 1440, leaving bars of 240 on each side.
    if (static_cast<long long>(windowWidth) * kCanvasHeight >= static_cast<long long>(windowHeight) * kCanvasWidth) {
        placement.height = windowHeight;
        placement.width =
            std::max(1, static_cast<int>(static_cast<long long>(windowHeight) * kCanvasWidth / kCanvasHeight));
    } else {
        placement.width = windowWidth;
        // std::max keeps a very narrow window from giving a canvas of height 0, a size
        // WindowToCanvas divides by; a 1-pixel-wide window would otherwise get 1*480/640 = 0.
        placement.height =
            std::max(1, static_cast<int>(static_cast<long long>(windowWidth) * kCanvasHeight / kCanvasWidth));
    }
    return placement;
}

// Enough of a window's top edge to take hold of it.
constexpr int kGraspWidth = 64;

}  // namespace

CanvasPlacement PlaceCanvas(int windowWidth, int windowHeight, Scaling scaling) {
    // A zero or negative size returns the default placement: 640 x 480 at the origin.
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    CanvasPlacement placement;
    // Integer division: a 1280 x 1000 window gives min(2, 2) = 2 and a 1000 x 700 window gives 1.
    // A window smaller than 640 x 480 on either side gives 0 and falls back to smooth scaling.
    const int multiple = std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight);
    if (scaling == Scaling::Integer && multiple >= 1) {
        placement.width = kCanvasWidth * multiple;
        placement.height = kCanvasHeight * multiple;
    } else {
        placement = PlaceSmoothly(windowWidth, windowHeight);
    }
    // Integer halving puts any odd leftover pixel on the right or bottom bar.
    placement.x = (windowWidth - placement.width) / 2;
    placement.y = (windowHeight - placement.height) / 2;
    return placement;
}

CanvasPoint WindowToCanvas(int windowWidth, int windowHeight, int x, int y, Scaling scaling) {
    // Taking the placement from PlaceCanvas with the same size and scaling makes it match the one
    // used for drawing.
    const CanvasPlacement placement = PlaceCanvas(windowWidth, windowHeight, scaling);
    // The canvas pixel under the centre of the window pixel.
    const auto map = [](int position, int offset, int size, int canvasSize) {
        // Sampling at the pixel centre and flooring, rather than truncating, keeps points left of
        // or above the canvas negative. E.g. at 2x with offset 0, window x 3 gives
        // floor(3.5*640/1280) = 1.
        return static_cast<int>(std::floor((position - offset + 0.5) * canvasSize / size));
    };
    return {map(x, placement.x, placement.width, kCanvasWidth), map(y, placement.y, placement.height, kCanvasHeight)};
}

int FirstWindowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight) {
    // A negative frame size counts as none.
    const int width = usableWidth - std::max(0, frameWidth), height = usableHeight - std::max(0, frameHeight);
    // E.g. a 1920 x 1050 usable area with a 20 x 40 frame leaves 1900 x 1010, giving min(2, 2) =
    // 2; the result stays 1 even when nothing fits.
    return std::max(1, std::min(width / kCanvasWidth, height / kCanvasHeight));
}

bool StillOnADisplay(const WindowArea& window, std::span<const WindowArea> displays) {
    if (window.width <= 0 || window.height <= 0) return false;
    // A window narrower than the grasp length needs only its full width on a display.
    const int grasp = std::min(window.width, kGraspWidth);
    return std::any_of(displays.begin(), displays.end(), [&](const WindowArea& display) {
        const int left = std::max(window.x, display.x);
        const int right = std::min(window.x + window.width, display.x + display.width);
        // Only the top edge is tested: its y must fall within the display's rows and its
        // horizontal overlap must reach grasp; a window beside the display gives a negative
        // overlap and fails.
        return window.y >= display.y && window.y < display.y + display.height && right - left >= grasp;
    });
}

}  // namespace altavex
