#include "base/canvas_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace altavex {
namespace {

constexpr Scaling kInteger = Scaling::Integer, kSmooth = Scaling::Smooth;

TEST(PlaceCanvas, ScalesWithTheAspectKeptAndCentres) {
    const struct {
        int width, height;
        Scaling scaling;
        CanvasPlacement placement;
    } cases[] = {
        {640, 480, kSmooth, {0, 0, 640, 480}},
        {1024, 768, kSmooth, {0, 0, 1024, 768}},
        {1280, 720, kSmooth, {160, 0, 960, 720}},   // bars left and right
        {1280, 1024, kSmooth, {0, 32, 1280, 960}},  // bars above and below
        {320, 240, kSmooth, {0, 0, 320, 240}},      // smaller than the canvas
        {0, 0, kSmooth, {0, 0, 640, 480}},
        {1000, 700, kSmooth, {33, 0, 933, 700}},
        // Whole multiples: the largest that fits, bars around it.
        {640, 480, kInteger, {0, 0, 640, 480}},
        {1000, 700, kInteger, {180, 110, 640, 480}},
        {1280, 960, kInteger, {0, 0, 1280, 960}},
        {1919, 1440, kInteger, {319, 240, 1280, 960}},  // one pixel short of 3x
        {1920, 1440, kInteger, {0, 0, 1920, 1440}},
        {2600, 2000, kInteger, {20, 40, 2560, 1920}},
        {3840, 2160, kInteger, {640, 120, 2560, 1920}},
        {500, 400, kInteger, {0, 12, 500, 375}},  // below 1x the canvas shrinks smoothly
        {0, 0, kInteger, {0, 0, 640, 480}},
    };
    for (const auto& c : cases) {
        const CanvasPlacement placement = PlaceCanvas(c.width, c.height, c.scaling);
        EXPECT_EQ(placement, c.placement) << c.width << " x " << c.height;
        if (c.scaling == kInteger && c.width >= 640 && c.height >= 480) {
            EXPECT_TRUE(placement.WholeMultiple());
        }
    }
    EXPECT_FALSE(PlaceCanvas(1000, 700, kSmooth).WholeMultiple());
    EXPECT_TRUE(PlaceCanvas(1920, 1440, kSmooth).WholeMultiple());
}

TEST(WindowToCanvas, MapsEveryWindowPointOntoTheCanvasBarsIncluded) {
    const struct {
        int width, height;
        Scaling scaling;
        int x, y;
        CanvasPoint point;
    } cases[] = {
        {640, 480, kSmooth, 523, 160, {523, 160}},
        {1024, 768, kSmooth, 0, 0, {0, 0}},
        {1024, 768, kSmooth, 1023, 767, {639, 479}},
        {1024, 768, kSmooth, 837, 256, {523, 160}},  // the options button of the main menu, drawn at 1.6 times
        {1280, 720, kSmooth, 160, 0, {0, 0}},
        {1280, 720, kSmooth, 1119, 719, {639, 479}},
        {1280, 720, kSmooth, 100, 360, {-40, 240}},  // in the left bar: off the canvas
        {1280, 720, kSmooth, 1200, 360, {693, 240}},
        {1280, 1024, kSmooth, 640, 10, {320, -11}},
        // Whole multiples: each canvas pixel is a square of window pixels.
        {1920, 1440, kInteger, 1569, 480, {523, 160}},
        {1920, 1440, kInteger, 1571, 482, {523, 160}},
        {1920, 1440, kInteger, 1572, 483, {524, 161}},
        {1000, 700, kInteger, 180, 110, {0, 0}},
        {1000, 700, kInteger, 819, 589, {639, 479}},
        {1000, 700, kInteger, 179, 109, {-1, -1}},  // just outside, in the bars
        {2600, 2000, kInteger, 2579, 1959, {639, 479}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowToCanvas(c.width, c.height, c.x, c.y, c.scaling), c.point)
            << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
    }
}

TEST(FirstWindowScale, TheLargestWholeMultipleThatFitsWithItsFrame) {
    const struct {
        int usableWidth, usableHeight;
        int scale;
    } cases[] = {
        {1920, 1050, 2},  // 1080p under a panel
        {2560, 1400, 2},  // 1440p: 3x would need 1440 rows
        {3840, 2120, 4},  // 4K
        {1024, 740, 1},
        {2600, 2000, 4},
        {600, 400, 1},    // smaller than 1x: still 1x, the system shrinks it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstWindowScale(c.usableWidth, c.usableHeight, 0, 48), c.scale)
            << c.usableWidth << " x " << c.usableHeight;
    }
}

TEST(StillOnADisplay, NeedsTheTopEdgeOnADisplayToTakeHoldOf) {
    const std::vector<WindowArea> displays{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    const struct {
        WindowArea window;
        bool onDisplay;
    } cases[] = {
        {{100, 100, 1280, 960}, true},
        {{3000, 200, 1920, 1440}, true},   // on the second display
        {{1900, 50, 640, 480}, true},      // across both
        {{4500, 50, 640, 480}, false},     // beyond the second display's right edge
        {{4440, 50, 640, 480}, false},     // 40 pixels of its top edge on it: too few to grasp
        {{100, -30, 640, 480}, false},     // the title bar above the desktop
        {{100, 1100, 640, 480}, false},    // below the first display
        {{100, 100, 0, 480}, false},       // no size
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StillOnADisplay(c.window, displays), c.onDisplay)
            << c.window.x << ", " << c.window.y << " " << c.window.width << " x " << c.window.height;
    }
    EXPECT_FALSE(StillOnADisplay({0, 0, 640, 480}, {}));
}

}  // namespace
}  // namespace altavex
