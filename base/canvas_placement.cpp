#include "base/canvas_placement.h"

#include <algorithm>
#include <cmath>

namespace altavex {

CanvasPlacement PlaceCanvas(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Compare the aspects in integers: the wider side gets the bars.
    CanvasPlacement placement;
    if (static_cast<long long>(windowWidth) * kCanvasHeight >= static_cast<long long>(windowHeight) * kCanvasWidth) {
        placement.height = windowHeight;
        placement.width =
            std::max(1, static_cast<int>(static_cast<long long>(windowHeight) * kCanvasWidth / kCanvasHeight));
    } else {
        placement.width = windowWidth;
        placement.height =
            std::max(1, static_cast<int>(static_cast<long long>(windowWidth) * kCanvasHeight / kCanvasWidth));
    }
    placement.x = (windowWidth - placement.width) / 2;
    placement.y = (windowHeight - placement.height) / 2;
    return placement;
}

CanvasPoint WindowToCanvas(int windowWidth, int windowHeight, int x, int y) {
    const CanvasPlacement placement = PlaceCanvas(windowWidth, windowHeight);
    // The canvas pixel under the centre of the window pixel.
    const auto map = [](int position, int offset, int size, int canvasSize) {
        return static_cast<int>(std::floor((position - offset + 0.5) * canvasSize / size));
    };
    return {map(x, placement.x, placement.width, kCanvasWidth), map(y, placement.y, placement.height, kCanvasHeight)};
}

}  // namespace altavex
