#include "base/canvas_placement.h"

#include <gtest/gtest.h>

namespace altavex {
namespace {

TEST(PlaceCanvas, ScalesWithTheAspectKeptAndCentres) {
    const struct {
        int width, height;
        CanvasPlacement placement;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},     {1024, 768, {0, 0, 1024, 768}},
        {1280, 720, {160, 0, 960, 720}},   // bars left and right
        {1280, 1024, {0, 32, 1280, 960}},  // bars above and below
        {320, 240, {0, 0, 320, 240}},      // smaller than the canvas
        {0, 0, {0, 0, 640, 480}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceCanvas(c.width, c.height), c.placement) << c.width << " x " << c.height;
    }
}

TEST(WindowToCanvas, MapsEveryWindowPointOntoTheCanvasBarsIncluded) {
    const struct {
        int width, height, x, y;
        CanvasPoint point;
    } cases[] = {
        {640, 480, 523, 160, {523, 160}},
        {1024, 768, 0, 0, {0, 0}},
        {1024, 768, 1023, 767, {639, 479}},
        {1024, 768, 837, 256, {523, 160}},  // the options button of the main menu, drawn at 1.6 times
        {1280, 720, 160, 0, {0, 0}},
        {1280, 720, 1119, 719, {639, 479}},
        {1280, 720, 100, 360, {-40, 240}},  // in the left bar: off the canvas
        {1280, 720, 1200, 360, {693, 240}},
        {1280, 1024, 640, 10, {320, -11}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowToCanvas(c.width, c.height, c.x, c.y), c.point)
            << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace altavex
