// Help lines stand on a dark plate only while they show, and the plate never reaches over a
// control: read back from the canvas of the main menu, as the player would see it.
#include "front_end_fixture.h"

#include "screens/main_menu.h"
#include "screens/main_menu_layout.h"
#include "ui/help_line.h"

#include <SDL.h>

#include <cstdlib>

namespace altavex::testing {
namespace {

// Each case gives a plate, the controls near it and the rectangle that should remain. For the lamp
// in the middle, the plate spans x 10 to 110 and the lamp spans 70 to 80. That leaves 60 pixels on
// the left and 30 on the right, so {10, 10, 60, 20} is kept. A control reaching to y 15 leaves the
// strip from 15 to 30, which is {10, 15, 100, 15}. A control covering the whole plate leaves a
// zero-sized rectangle.
TEST(KeepClearOf, CutsThePlateBackToItsLargestPartBesideEachControl) {
    struct Case {
        const char* what;
        Rect plate;
        std::vector<Rect> controls;
        Rect expected;
    };
    const Case cases[] = {
        {"nothing in the way", {10, 10, 100, 20}, {{200, 10, 20, 20}}, {10, 10, 100, 20}},
        {"a button over its left end", {10, 10, 100, 20}, {{0, 0, 40, 90}}, {40, 10, 70, 20}},
        {"a button over its right end", {10, 10, 100, 20}, {{90, 0, 40, 90}}, {10, 10, 80, 20}},
        {"a button reaching into its top", {10, 10, 100, 20}, {{0, 0, 200, 15}}, {10, 15, 100, 15}},
        {"a lamp in its middle keeps the larger side", {10, 10, 100, 20}, {{70, 12, 10, 10}}, {10, 10, 60, 20}},
        {"two controls, one each side", {10, 10, 100, 20}, {{0, 0, 20, 90}, {100, 0, 20, 90}}, {20, 10, 80, 20}},
        {"a control over all of it", {10, 10, 100, 20}, {{0, 0, 200, 200}}, {10, 10, 0, 0}},
    };
    // The case's description is streamed into the failure, so a broken row names itself.
    for (const Case& c : cases) EXPECT_EQ(KeepClearOf(c.plate, c.controls), c.expected) << c.what;
}

class HelpPlateTest : public FrontEndTest {
protected:
    void SetUp() override {
        // The setting is written before Start so that the front end starts windowed with it.
        installation.SetIni("frontkor.ini", "misc", "fullscreen", "false");
        // -1 from Start means the main menu came up rather than the program ending.
        ASSERT_EQ(Start(), -1);
    }
    MainMenu& menu() { return frontEnd->mainMenu(); }

    // The share of the pixels of `area` on the canvas that have the plate's colour.
    double PlateShare(const Rect& area) {
        // Drawing any pending changes first makes the canvas match the menu's current state before
        // it is read.
        gui.RedrawIfDirty();
        SDL_Surface* canvas = gui.Canvas();
        int plate = 0, all = 0;
        // Both loops are clipped to the 640 by 480 canvas, so only the on-canvas part of `area`
        // counts. An area wholly off the canvas leaves `all` at 0 and yields 0.0.
        for (int y = std::max(0, area.y); y < std::min(480, area.y + area.h); ++y) {
            for (int x = std::max(0, area.x); x < std::min(640, area.x + area.w); ++x) {
                Uint8 r = 0, g = 0, b = 0;
                // Rows are `pitch` bytes apart, and each pixel is read as a 32-bit value, so the
                // canvas is taken to hold four bytes per pixel.
                const auto* row = static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch;
                SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], canvas->format, &r, &g, &b);
                const Colour p = HelpLine::kPlate;
                // A pixel counts as plate when each channel lies within 6 of the plate colour. For
                // example, a plate red of 20 accepts red values from 14 to 26.
                if (std::abs(r - p.r) <= 6 && std::abs(g - p.g) <= 6 && std::abs(b - p.b) <= 6) ++plate;
                ++all;
            }
        }
        return all == 0 ? 0.0 : static_cast<double>(plate) / all;
    }
};

TEST_F(HelpPlateTest, WithNoHelpLineShowingNoPlateIsDrawn) {
    // The mouse rests on the backdrop at 320,20, away from every button, so no help line should be
    // up.
    MoveTo(320, 20);
    Run();
    for (int i = 0; i < menu().ButtonCount(); ++i) {
        ASSERT_FALSE(menu().HelpShown(i));
        // The check is a share below 0.2 rather than zero, so only a real patch of the plate
        // colour fails it.
        EXPECT_LT(PlateShare(kMainMenuButtons[i].help), 0.2) << "help line " << i;
    }
}

TEST_F(HelpPlateTest, AShownHelpLineStandsOnAPlateThatCoversNoButton) {
    // Buttons 4 and 5 are left out; the main menu tests show that they give no help line.
    for (int i : {0, 1, 2, 3, 6, 8}) {
        SCOPED_TRACE("button " + std::to_string(i));
        const auto [x, y] = Centre(kMainMenuButtons[i].button);
        // Going to the backdrop first makes each button a fresh entry. The 600 ms that follow pass
        // the half-second delay before the help line shows.
        MoveTo(320, 20);
        MoveTo(x, y);
        input.Advance(600);
        Run();
        ASSERT_TRUE(menu().HelpShown(i));
        const std::optional<Rect> plate = menu().HelpLineOf(i).PlateArea();
        ASSERT_TRUE(plate.has_value());
        for (const MenuButtonLayout& b : kMainMenuButtons) {
            // A button without a lamp yields an empty Rect{}. Its far edge is then 0, so for any
            // plate at a non-negative position the `apart` test passes.
            for (const Rect& control : {b.button, b.bulb.value_or(Rect{})}) {
                // Two rectangles are apart when one lies wholly beside, above or below the other.
                // Because the comparisons use >=, edges that only touch still count as apart.
                const bool apart = plate->x >= control.x + control.w || control.x >= plate->x + plate->w ||
                                   plate->y >= control.y + control.h || control.y >= plate->y + plate->h;
                EXPECT_TRUE(apart) << "plate " << plate->x << "," << plate->y << " " << plate->w << "x" << plate->h;
            }
        }
        // The plate is on the canvas, under the text; gone again once the mouse leaves.
        EXPECT_GT(PlateShare(*plate), 0.4);
        MoveTo(320, 20);
        Run();
        EXPECT_LT(PlateShare(*plate), 0.2);
    }
}

}  // namespace
}  // namespace altavex::testing
