// Pointer positions from SDL reach the widgets on the canvas, whatever the window's size.
#include "platform/display.h"
#include "platform/event_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace altavex {
namespace {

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

TEST(SdlEventSource, MapsMovesPressesAndReleasesFromAScaledWindowOntoTheCanvas) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        Display display("Altavex");
        display.Show();
        SDL_SetWindowSize(display.Window(), 1280, 720);  // bars of 160 pixels left and right
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        display.Present(canvas, {0, 0, 640, 480});  // after the first frame SDL would scale by itself
        SDL_FreeSurface(canvas);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        const Uint32 id = SDL_GetWindowID(display.Window());
        for (const SDL_Event& e :
             {MouseEvent(SDL_MOUSEMOTION, id, 997, 256), MouseEvent(SDL_MOUSEBUTTONDOWN, id, 997, 256),
              MouseEvent(SDL_MOUSEBUTTONUP, id, 100, 700)}) {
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
        EXPECT_EQ(std::pair(up->x, up->y), std::pair(-40, 467));  // in the left bar: off the canvas
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace altavex
