#include "platform/display.h"

#include "base/canvas_placement.h"
#include "platform/image.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

namespace altavex {

Display::Display(const std::string& caption) {
    // The close box is the window's own question to ask; it must not also end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    }
    window_ =
        SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_HIDDEN);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
}

void Display::ChooseWayOfDrawing() {
    // Decided when the window first shows (or at an earlier frame), once the entry routine has
    // chosen full screen or a window.
    // The window's own surface is the system's plain framebuffer, not a 3D context behind it: a
    // blinking lamp must not wake a GPU (or a software GL's threads).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const bool fullScreen =
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) || width != 640 || height != 480;
    if (!fullScreen && SDL_GetWindowSurface(window_)) {
        way_ = Way::WindowSurface;
        return;
    }
    // Headless drivers get the software renderer, whose pixels are exact and repeatable.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    renderer_ = SDL_CreateRenderer(window_, -1, headless ? SDL_RENDERER_SOFTWARE : 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    // No logical size: SDL would then move mouse positions itself, on top of our own mapping.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    if (!texture_) throw std::runtime_error(std::string("cannot make the screen texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    way_ = Way::Renderer;
}

Display::~Display() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void Display::SetCaption(const std::string& caption) {
    SDL_SetWindowTitle(window_, caption.c_str());
}

void Display::SetIcon(SDL_Surface* icon) {
    if (icon) SDL_SetWindowIcon(window_, icon);
}

void Display::Show() {
    // A renderer may need the window made anew (for a 3D context): that must happen before it is
    // on the screen, not to a window the desktop, or whoever drives it, already knows.
    if (way_ == Way::Undecided) ChooseWayOfDrawing();
    SDL_ShowWindow(window_);
}

void Display::SizeForClient(int width, int height) {
    // SDL sizes the inside of a window; the frame comes on top of it.
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) SDL_SetWindowSize(window_, width, height);
}

void Display::PlaceTopLeft() {
    SDL_SetWindowPosition(window_, 0, 0);
}

void Display::SetBackgroundColour(unsigned char r, unsigned char g, unsigned char b) {
    back_[0] = r;
    back_[1] = g;
    back_[2] = b;
}

SDL_Surface* Display::DrawingSurface() {
    if (way_ == Way::Undecided) ChooseWayOfDrawing();
    if (way_ != Way::WindowSurface) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != kCanvasWidth || surface->h != kCanvasHeight || SDL_MUSTLOCK(surface)) return nullptr;
    // The widgets and the movie's converter write the pictures' pixels; the fourth byte is
    // theirs to fill or the window's to ignore.
    return HasPictureLayout(surface) ? surface : nullptr;
}

void Display::Present(SDL_Surface* canvas, const Rect& changed) {
    if (way_ == Way::Undecided) ChooseWayOfDrawing();
    SDL_Rect area{changed.x, changed.y, changed.w, changed.h};
    if (way_ == Way::WindowSurface) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        if (canvas == surface) {
            SDL_UpdateWindowSurfaceRects(window_, &area, 1);
        } else if (surface->w == canvas->w && surface->h == canvas->h) {
            SDL_Rect target = area;
            SDL_BlitSurface(canvas, &area, surface, &target);
            SDL_UpdateWindowSurfaceRects(window_, &area, 1);
        } else {
            // The window was made larger after the first frame (full screen): scale the canvas
            // into it as the mouse positions are mapped, with bars around it.
            const CanvasPlacement place = PlaceCanvas(surface->w, surface->h);
            SDL_Rect target{place.x, place.y, place.width, place.height};
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, back_[0], back_[1], back_[2]));
            SDL_BlitScaled(canvas, nullptr, surface, &target);
            SDL_UpdateWindowSurface(window_);
        }
        return;
    }
    const auto* first = static_cast<const Uint8*>(canvas->pixels) + changed.y * canvas->pitch + changed.x * 4;
    SDL_UpdateTexture(texture_, &area, first, canvas->pitch);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const CanvasPlacement place = PlaceCanvas(width, height);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_, back_[0], back_[1], back_[2], 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

}  // namespace altavex
