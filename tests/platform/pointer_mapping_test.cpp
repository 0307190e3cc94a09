// Pointer positions from SDL reach the widgets on the canvas, whatever the window's size and
// scaling; Alt+Enter belongs to the window.
#include "platform/display.h"
#include "platform/event_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace altavex {
namespace {

// Only motion fills the motion fields. Every other type gets the button fields with the left
// button, so this suits motion, press and release.
SDL_Event MouseEvent(Uint32 type, Uint32 windowId, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

class SdlEventSourceTest : public ::testing::Test {
protected:
    // Each test starts and stops the video subsystem that the Display's window and the event queue
    // use.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(SdlEventSourceTest, MapsMovesPressesAndReleasesFromAScaledWindowOntoTheCanvas) {
    // Smooth at 1280x720 scales 640x480 by 1.5 to 960x720: 160 + 558*1.5 = 997, and 171*1.5 =
    // 256.5 gives 256. Mapping back rounds to the nearest pixel, so 256/1.5 gives 171 and 700/1.5
    // gives 467. Integer at 1280x720 cannot fit twice (960 rows), so it uses once: 959 - 320 =
    // 639.
    const struct {
        Scaling scaling;
        int width, height;
        int downX, downY;  // on the main menu's options button, canvas 558, 171
        int upX, upY;
        CanvasPoint up;
    } cases[] = {
        // Bars of 160 pixels left and right.
        {Scaling::Smooth, 1280, 720, 997, 256, 100, 700, {-40, 467}},
        // Twice as large, bars of 60 and 20 pixels.
        {Scaling::Integer, 1400, 1000, 60 + 2 * 558, 20 + 2 * 171, 30, 500, {-15, 240}},
        // Too small for twice: once, in the middle.
        {Scaling::Integer, 1280, 720, 320 + 558, 120 + 171, 959, 0, {639, -120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Display display("Altavex");
        display.SetScaling(c.scaling);
        display.Show();
        // The window is resized after Show, then one blank 640x480 canvas is presented; this
        // yields the window and canvas sizes the cases' numbers are worked from.
        SDL_SetWindowSize(display.Window(), c.width, c.height);
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        display.Present(canvas, {0, 0, 640, 480});
        SDL_FreeSurface(canvas);
        // Pumping, then flushing, drops the events that showing and resizing the window queued, so
        // the three polls read only the pushed events, in order.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        const Uint32 id = SDL_GetWindowID(display.Window());
        for (const SDL_Event& e : {MouseEvent(SDL_MOUSEMOTION, id, c.downX, c.downY),
                                   MouseEvent(SDL_MOUSEBUTTONDOWN, id, c.downX, c.downY),
                                   MouseEvent(SDL_MOUSEBUTTONUP, id, c.upX, c.upY)}) {
            // SDL_PushEvent takes a non-const pointer, so each event from the initializer list is
            // copied first.
            SDL_Event copy = e;
            ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        }
        ManualClock clock;
        SdlEventSource source(clock);
        const auto move = source.PollEvent();
        const auto down = source.PollEvent();
        const auto up = source.PollEvent();
        ASSERT_TRUE(move && down && up);
        EXPECT_EQ(move->kind, InputEvent::Kind::MouseMove);
        EXPECT_EQ(std::pair(move->x, move->y), std::pair(558, 171));
        EXPECT_EQ(down->kind, InputEvent::Kind::MouseDown);
        EXPECT_EQ(std::pair(down->x, down->y), std::pair(558, 171));
        EXPECT_EQ(up->kind, InputEvent::Kind::MouseUp);
        EXPECT_EQ(std::pair(up->x, up->y), std::pair(c.up.x, c.up.y));  // in a bar: off the canvas
    }
}

TEST_F(SdlEventSourceTest, AltEnterTogglesFullScreenAndNoScreenSeesIt) {
    const auto key = [](SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    };
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The queue holds Alt+Enter, its repeat, then plain Enter. The second poll returning plain
    // Enter shows the repeat was passed over without an event.
    for (SDL_Event e : {key(SDLK_RETURN, KMOD_LALT), key(SDLK_RETURN, KMOD_LALT, 1), key(SDLK_RETURN, KMOD_NONE)}) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    ManualClock clock;
    SdlEventSource source(clock);
    const auto toggle = source.PollEvent();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->kind, InputEvent::Kind::ToggleFullScreen);
    const auto enter = source.PollEvent();  // the held key's repeat toggles nothing
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->kind, InputEvent::Kind::KeyDown);
    // Plain Enter reaches the screens as an ordinary key.
    EXPECT_EQ(enter->key, kKeyEnter);
}

}  // namespace
}  // namespace altavex
