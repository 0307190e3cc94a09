// The yardstick for the front end's start-up: a bare SDL program that opens a 640 x 480 window,
// draws one JPEG the way the front end draws (straight to the window's plain framebuffer) and
// reports when that first frame was shown (milliseconds of the real-time clock).
//
// Given a count of frames, it is also the yardstick for a movie's presentation: it then shows the
// picture that many times more at 25 frames a second, copying it into the window each time as a
// movie's frame is written there, and waiting for each frame's time in SDL's event wait as the
// front end does. What that costs is what any SDL program pays to show a movie, before decoding
// or converting a single frame. Given a whole multiple as well, the window and every frame are that
// many times as large (the picture is scaled once, before the first frame): what showing a movie at
// that size costs.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr Uint32 kFrameMs = 40;

void ShowFrames(SDL_Window* window, SDL_Surface* picture, long frames) {
    Uint64 due = SDL_GetTicks64();
    for (long shown = 0; shown < frames; ++shown) {
        due += kFrameMs;
        for (Uint64 now = SDL_GetTicks64(); now < due; now = SDL_GetTicks64()) {
            SDL_Event event;
            SDL_WaitEventTimeout(&event, static_cast<int>(due - now));
        }
        SDL_BlitSurface(picture, nullptr, SDL_GetWindowSurface(window), nullptr);
        SDL_UpdateWindowSurface(window);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_window picture.jpg [frames [multiple]]\n");
        return 2;
    }
    const long frames = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
    const int multiple = argc > 3 ? std::max(1, static_cast<int>(std::strtol(argv[3], nullptr, 10))) : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    IMG_Init(IMG_INIT_JPG);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * multiple,
                                          480 * multiple, 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* picture = IMG_Load(argv[1]);
    SDL_BlitSurface(picture, nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    std::printf("first frame at %lld\n", static_cast<long long>(now.count()));
    if (picture && frames > 0) {
        // In the window's own format, so that each frame is a copy, not a conversion.
        SDL_Surface* shown = SDL_ConvertSurface(picture, SDL_GetWindowSurface(window)->format, 0);
        if (shown && multiple > 1) {
            SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, shown->w * multiple, shown->h * multiple, 32,
                                                                shown->format->format);
            if (large) SDL_BlitScaled(shown, nullptr, large, nullptr);
            SDL_FreeSurface(shown);
            shown = large;
        }
        if (shown) {
            ShowFrames(window, shown, frames);
            SDL_FreeSurface(shown);
        }
    }
    SDL_FreeSurface(picture);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
