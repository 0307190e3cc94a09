/*
 * Checks the art generator by painting into a fresh temporary folder and loading the written JPEGs
 * back with SDL_image, to compare their sizes or sample their pixel brightness. The ArtTest
 * fixture starts SDL and JPEG support before each test, and afterwards deletes the folder and
 * shuts both down. The menu tests share one four-button layout with four cases: a normal button,
 * one with lit pictures off, one crossing the right edge and one below the 640 x 480 screen. The
 * dialog and briefing tests compare each file against sizes taken from the layout constants.
 */
#include "tools/artgen/menu_art.h"
#include "tools/artgen/briefing_art.h"
#include "tools/artgen/dialog_art.h"

#include "dialogs/dialog_layout.h"
#include "screens/briefing_layout.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <unistd.h>

namespace altavex::art {
namespace {

// Pictures go to a fresh folder; SDL_image is started for saving and loading them.
class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserting here ends the test before anything is painted when SDL cannot start.
        ASSERT_EQ(SDL_Init(0), 0);
        // IMG_Init returns the set of loaders it started, so the mask test checks that JPEG is
        // among them; every picture here is written and read as JPEG.
        ASSERT_TRUE(IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG);
        // The process id and the test name are both in the folder name. Tests running in separate
        // processes, or one after another, therefore write to different folders.
        context_.resDir =
            std::filesystem::temp_directory_path() / ("altavex_art_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers from an earlier run with the same name, so a stale picture cannot be
        // taken for one this test wrote.
        std::filesystem::remove_all(context_.resDir);
        std::filesystem::create_directories(context_.resDir);
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in the test body, so the folder is removed even
        // when a test stops partway.
        std::filesystem::remove_all(context_.resDir);
        IMG_Quit();
        SDL_Quit();
    }

    // Width and height of a written picture, or nothing when there is no such file.
    std::optional<SDL_Point> SizeOf(const std::string& name) const {
        // IMG_Load gives null for a missing or unreadable file, which becomes the empty result.
        // The surface is freed once its size has been copied out.
        SDL_Surface* picture = IMG_Load((context_.resDir / name).string().c_str());
        if (!picture) return std::nullopt;
        SDL_Point size{picture->w, picture->h};
        SDL_FreeSurface(picture);
        return size;
    }

    // SetUp fills resDir before each test. The briefing test also sets boldFont. The paint
    // functions read both.
    ArtContext context_;
};

// Each entry gives the button rectangle, then an optional bulb rectangle, then the help-line
// rectangle. The help rectangles lie 30 pixels apart down the top-left corner.
constexpr std::array<MenuButtonLayout, 4> kButtons{{
    {{100, 100, 90, 90}, Rect{70, 130, 20, 20}, {0, 0, 153, 25}, Align::Centre, 1, true, Icon::Options},
    // Lit picture off: neither the button nor its bulb gets a lit picture.
    {{300, 100, 90, 90}, Rect{270, 130, 20, 20}, {0, 30, 153, 25}, Align::Centre, 2, false, Icon::Medal},
    // Reaching over the right edge: the lit picture is cut at the screen's edge.
    {{600, 300, 90, 90}, std::nullopt, {0, 60, 153, 25}, Align::Centre, 3, true, Icon::House},
    // Wholly below the screen: nothing is painted for it.
    {{100, 600, 45, 44}, Rect{100, 650, 20, 20}, {0, 90, 153, 25}, Align::Centre, 4, true, Icon::None},
}};

// Expected files are named by the button's position in kButtons. For example, the third button's
// lit picture is testscreen_lit2.
TEST_F(ArtTest, MenuScreenGetsItsBackdropAndALitPictureForEachLitButtonOnScreen) {
    PaintMenuScreen(MenuScreenLayout{"testscreen", kButtons}, MenuScreenArt{}, context_);

    struct Expected {
        const char* name;
        std::optional<SDL_Point> size;
    };
    // Button 2 starts at x 600 on a 640-wide screen, so its lit picture is 640 - 600 = 40 wide and
    // keeps its 90 height. It has no bulb because its bulb is nullopt. Button 1 has lit pictures
    // off, and button 3 lies below y 480, so neither gets any file.
    const Expected files[] = {
        {"testscreen.jpg", SDL_Point{640, 480}},     {"testscreen_lit0.jpg", SDL_Point{90, 90}},
        {"testscreen_bulb0.jpg", SDL_Point{20, 20}}, {"testscreen_lit1.jpg", std::nullopt},
        {"testscreen_bulb1.jpg", std::nullopt},      {"testscreen_lit2.jpg", SDL_Point{40, 90}},
        {"testscreen_bulb2.jpg", std::nullopt},      {"testscreen_lit3.jpg", std::nullopt},
        {"testscreen_bulb3.jpg", std::nullopt},
    };
    for (const Expected& e : files) {
        std::optional<SDL_Point> size = SizeOf(e.name);
        // ASSERT stops at the first file whose presence is wrong, so the lines below never read an
        // empty expected size.
        ASSERT_EQ(size.has_value(), e.size.has_value()) << e.name;
        if (size) {
            EXPECT_EQ(size->x, e.size->x) << e.name;
            EXPECT_EQ(size->y, e.size->y) << e.name;
        }
    }
}

TEST_F(ArtTest, LitButtonMatchesTheBackdropInItsCornersAndIsBrighterInTheMiddle) {
    PaintMenuScreen(MenuScreenLayout{"testscreen", kButtons}, MenuScreenArt{}, context_);
    SDL_Surface* backdrop = IMG_Load((context_.resDir / "testscreen.jpg").string().c_str());
    SDL_Surface* lit = IMG_Load((context_.resDir / "testscreen_lit0.jpg").string().c_str());
    ASSERT_TRUE(backdrop && lit);
    // Copies BytesPerPixel bytes at (x, y) into the low bytes of a zeroed word and decodes it with
    // the surface's own format. The result is r + g + b, from 0 to 765.
    auto brightness = [](SDL_Surface* s, int x, int y) {
        Uint8 r, g, b;
        Uint32 pixel = 0;
        SDL_LockSurface(s);
        std::memcpy(&pixel, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        SDL_UnlockSurface(s);
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return r + g + b;
    };
    const Rect& button = kButtons[0].button;
    // The very corner lies outside the round button: the lit picture must not show a seam there.
    EXPECT_NEAR(brightness(lit, 1, 1), brightness(backdrop, button.x + 1, button.y + 1), 24);
    EXPECT_NEAR(brightness(lit, 88, 88), brightness(backdrop, button.x + 88, button.y + 88), 24);
    // Between the icon and the rim the face is dark unlit and glows warm when lit.
    EXPECT_GT(brightness(lit, 45, 12), brightness(backdrop, button.x + 45, button.y + 12) + 60);
    SDL_FreeSurface(backdrop);
    SDL_FreeSurface(lit);
}

// The painter covers the whole 640 x 480 screen with one colour, so any plate drawn over a help
// line would show as a different brightness at its centre.
TEST_F(ArtTest, TheBackdropHasNoPlateUnderTheHelpLines) {
    // The program draws a plate only while a help line shows: the backdrop stays as painted.
    const Rgba panel{150, 160, 140};
    PaintMenuScreen(MenuScreenLayout{"testscreen", kButtons},
                    MenuScreenArt{[&panel](Canvas& c) { c.FillRect(0, 0, 640, 480, panel); }}, context_);
    SDL_Surface* backdrop = IMG_Load((context_.resDir / "testscreen.jpg").string().c_str());
    ASSERT_TRUE(backdrop);
    SDL_LockSurface(backdrop);
    for (const MenuButtonLayout& b : kButtons) {
        // For the first help rectangle {0, 0, 153, 25}, integer halves give the centre (76, 12).
        const int x = b.help.x + b.help.w / 2, y = b.help.y + b.help.h / 2;
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<Uint8*>(backdrop->pixels) + y * backdrop->pitch + x * backdrop->format->BytesPerPixel,
                    backdrop->format->BytesPerPixel);
        Uint8 r, g, bl;
        SDL_GetRGB(pixel, backdrop->format, &r, &g, &bl);
        // The panel sum is 150 + 160 + 140 = 450, so each centre must read between 426 and 474.
        EXPECT_NEAR(r + g + bl, panel.r + panel.g + panel.b, 24) << "help line at " << b.help.x << "," << b.help.y;
    }
    SDL_UnlockSurface(backdrop);
    SDL_FreeSurface(backdrop);
}

TEST_F(ArtTest, DialogPicturesHaveTheSizesOfTheDialogLayouts) {
    PaintDialogs(context_);
    struct Expected {
        const char* name;
        int w, h;
    };
    // The sizes come from the layout button tables: entry 0 sizes both the tick and the cross
    // pictures, entry 1 the big tick, and entry 2 both arrows.
    const Rect& tick = MessageBoxLayout::kButtons[0];
    const Rect& bigTick = MessageBoxLayout::kButtons[1];
    const Rect& up = RequesterLayout::kButtons[2];
    const Rect& inputTick = InputBoxLayout::kButtons[0];
    const Expected files[] = {
        {"msgbox.jpg", MessageBoxLayout::kWidth, MessageBoxLayout::kHeight},
        {"requester.jpg", RequesterLayout::kWidth, RequesterLayout::kHeight},
        {"inputbox.jpg", InputBoxLayout::kWidth, InputBoxLayout::kHeight},
        {"dlg_tick.jpg", tick.w, tick.h},
        {"dlg_tick_lit.jpg", tick.w, tick.h},
        {"dlg_bigtick.jpg", bigTick.w, bigTick.h},
        {"dlg_bigtick_lit.jpg", bigTick.w, bigTick.h},
        {"dlg_cross.jpg", tick.w, tick.h},
        {"dlg_cross_lit.jpg", tick.w, tick.h},
        {"dlg_up.jpg", up.w, up.h},
        {"dlg_up_lit.jpg", up.w, up.h},
        {"dlg_down.jpg", up.w, up.h},
        {"dlg_down_lit.jpg", up.w, up.h},
        {"dlg_bulb.jpg", MessageBoxLayout::kBulb.w, MessageBoxLayout::kBulb.h},
        {"inp_tick_lit.jpg", inputTick.w, inputTick.h},
        {"inp_cross_lit.jpg", inputTick.w, inputTick.h},
        {"inp_bulb.jpg", InputBoxLayout::kBulb.w, InputBoxLayout::kBulb.h},
    };
    for (const Expected& e : files) {
        std::optional<SDL_Point> size = SizeOf(e.name);
        // ASSERT rather than EXPECT, because the size checks below dereference the optional.
        ASSERT_TRUE(size) << e.name;
        EXPECT_EQ(size->x, e.w) << e.name;
        EXPECT_EQ(size->y, e.h) << e.name;
    }
}

TEST_F(ArtTest, BriefingPicturesHaveTheSizesOfTheirButtonsAndMapsFillTheirFrame) {
    // Both paint calls write text through SDL_ttf, so it must be started first. Each text call
    // opens and closes its own font, so quitting right after painting leaves no font open.
    ASSERT_EQ(TTF_Init(), 0);
    context_.boldFont = ALTAVEX_ART_FONT;
    PaintBriefingScreen(context_);
    PaintMissionMaps(context_, context_.resDir / "maps");
    TTF_Quit();
    using L = BriefingLayout;
    // Gives the width and height of a briefing button's rectangle, since each lit or state picture
    // is cut to exactly that rectangle.
    const auto size = [](int button) {
        const Rect& r = kBriefingButtons[button].button;
        return SDL_Point{r.w, r.h};
    };
    // Realism files are numbered 2 * level + lit. So brief_realism0 is level 0 unlit, and
    // brief_realism5 is level 2 lit. Record and AI files carry their state number, plus _lit for
    // the lit picture.
    const std::pair<std::string, SDL_Point> files[] = {
        {"brief.jpg", {640, 480}},
        {"brief_lit0.jpg", size(L::kLeave)},
        {"brief_lit1.jpg", size(L::kLeaveToo)},
        {"brief_lit2.jpg", size(L::kScrollUp)},
        {"brief_lit3.jpg", size(L::kScrollDown)},
        {"brief_lit4.jpg", size(L::kMovie)},
        {"brief_lit6.jpg", size(L::kStart)},
        {"brief_record0.jpg", size(L::kRecord)},
        {"brief_record1_lit.jpg", size(L::kRecord)},
        {"brief_ai0.jpg", size(L::kAILevel)},
        {"brief_ai2_lit.jpg", size(L::kAILevel)},
        {"brief_realism0.jpg", size(L::kRealism)},
        {"brief_realism5.jpg", size(L::kRealism)},
        {"maps/dover_patrol.jpg", {255, 255}},
        {"maps/convoy_strike.jpg", {255, 255}},
        {"maps/channel_duel.jpg", {255, 255}},
    };
    for (const auto& [name, expected] : files) {
        std::optional<SDL_Point> actual = SizeOf(name);
        ASSERT_TRUE(actual) << name;
        EXPECT_EQ(actual->x, expected.x) << name;
        EXPECT_EQ(actual->y, expected.y) << name;
    }
    // The lit pictures of single buttons come only from the leave, scroll and
    // kLeaveToo/kMovie/kStart loops, so no brief_lit5 file may appear.
    EXPECT_FALSE(SizeOf("brief_lit5.jpg")) << "the inactive button never lights";
}

}  // namespace
}  // namespace altavex::art
