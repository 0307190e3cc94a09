#include "platform/display.h"

#include "platform/image.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace altavex {

namespace {

constexpr const char* kDisplayData = "altavex-display";

// What the desktop's frame adds around a window's inside, allowed for before the window shows
// (the system tells it only afterwards): a title bar and thin borders.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

// Below this a window shows too little to use.
constexpr int kSmallestWidth = kCanvasWidth / 2;
constexpr int kSmallestHeight = kCanvasHeight / 2;

}  // namespace

Display::Display(const std::string& caption) {
    // The close box is the window's own question to ask; it must not also end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    }
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasWidth,
                               kCanvasHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kSmallestWidth, kSmallestHeight);
    SDL_SetWindowData(window_, kDisplayData, this);
}

Display* Display::Of(SDL_Window* window) {
    return window ? static_cast<Display*>(SDL_GetWindowData(window, kDisplayData)) : nullptr;
}

bool Display::FullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

Scaling Display::ScalingNow() const {
    return FullScreen() ? Scaling::Smooth : scaling_;
}

void Display::ChooseWayOfDrawing() {
    // Decided when the window first shows (or at an earlier frame), once the entry routine has
    // chosen full screen or a window.
    // The window's own surface is the system's plain framebuffer, not a 3D context behind it: a
    // blinking lamp must not wake a GPU (or a software GL's threads).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!FullScreen() && SDL_GetWindowSurface(window_)) {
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
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kCanvasWidth,
                                 kCanvasHeight);
    if (!texture_) throw std::runtime_error(std::string("cannot make the screen texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    way_ = Way::Renderer;
}

Display::~Display() {
    if (view_) SDL_FreeSurface(view_);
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
    if (!FullScreen()) SDL_SetWindowSize(window_, width, height);
}

void Display::PlaceTopLeft() {
    SDL_SetWindowPosition(window_, 0, 0);
}

void Display::PlaceWindow(const std::optional<WindowArea>& remembered) {
    if (FullScreen()) return;
    if (remembered) {
        std::vector<WindowArea> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        }
        if (StillOnADisplay(*remembered, displays)) {
            SDL_SetWindowSize(window_, std::max(remembered->width, kSmallestWidth),
                              std::max(remembered->height, kSmallestHeight));
            SDL_SetWindowPosition(window_, remembered->x, remembered->y);
            return;
        }
    }
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable{0, 0, kCanvasWidth, kCanvasHeight};
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0) SDL_GetDisplayBounds(index, &usable);
    const int scale = FirstWindowScale(usable.w, usable.h, kFrameAllowanceWidth, kFrameAllowanceHeight);
    const int width = kCanvasWidth * scale, height = kCanvasHeight * scale;
    SDL_SetWindowSize(window_, width, height);
    // Centred in the usable area, not the whole display: clear of the desktop's bars.
    SDL_SetWindowPosition(window_, usable.x + std::max(0, (usable.w - width) / 2),
                          usable.y + std::max(0, (usable.h - height) / 2));
}

std::optional<WindowArea> Display::WindowedArea() const {
    if (FullScreen()) return std::nullopt;
    WindowArea area;
    SDL_GetWindowPosition(window_, &area.x, &area.y);
    SDL_GetWindowSize(window_, &area.width, &area.height);
    return area;
}

void Display::ToggleFullScreen() {
    if (!FullScreen()) {
        beforeFullScreen_ = WindowedArea();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    // A window that started full screen covered the desktop without a frame before it went there.
    SDL_SetWindowBordered(window_, SDL_TRUE);
    PlaceWindow(beforeFullScreen_);
}

void Display::SetScaling(Scaling scaling) {
    scaling_ = scaling;
    shown_.reset();
}

CanvasPoint Display::ToCanvas(int x, int y) const {
    int width = kCanvasWidth, height = kCanvasHeight;
    SDL_GetWindowSize(window_, &width, &height);
    return WindowToCanvas(width, height, x, y, ScalingNow());
}

void Display::SetBackgroundColour(unsigned char r, unsigned char g, unsigned char b) {
    back_[0] = r;
    back_[1] = g;
    back_[2] = b;
    // The bars take the colour at once: nothing else may draw for a long while.
    if (way_ != Way::WindowSurface || !shown_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface != shownOn_) return;
    FillBars(surface, *shown_);
    SDL_UpdateWindowSurface(window_);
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

SDL_Surface* Display::CanvasView(SDL_Surface* surface) {
    if (!HasPictureLayout(surface) || SDL_MUSTLOCK(surface)) return surface;
    if (view_ && view_->pixels == surface->pixels && view_->w == surface->w && view_->h == surface->h &&
        view_->pitch == surface->pitch)
        return view_;
    if (view_) SDL_FreeSurface(view_);
    view_ = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                               SDL_PIXELFORMAT_ARGB8888);
    return view_ ? view_ : surface;
}

void Display::FillBars(SDL_Surface* surface, const CanvasPlacement& place) {
    const Uint32 colour = SDL_MapRGB(surface->format, back_[0], back_[1], back_[2]);
    const SDL_Rect bars[] = {
        {0, 0, surface->w, place.y},
        {0, place.y + place.height, surface->w, surface->h - place.y - place.height},
        {0, place.y, place.x, place.height},
        {place.x + place.width, place.y, surface->w - place.x - place.width, place.height},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, colour);
    }
}

void Display::PresentScaled(SDL_Surface* canvas, SDL_Surface* surface, const Rect& changed) {
    const CanvasPlacement place = Placement(surface->w, surface->h);
    // A new size, place or surface: all of it is drawn, bars included.
    const bool whole = !shown_ || *shown_ != place || shownOn_ != surface;
    if (whole) FillBars(surface, place);
    shown_ = place;
    shownOn_ = surface;
    SDL_Surface* target = CanvasView(surface);
    SDL_Rect from{changed.x, changed.y, changed.w, changed.h};
    SDL_Rect to{};
    if (place.WholeMultiple()) {
        // Each canvas pixel becomes a square: the changed area alone, copied.
        const int multiple = place.width / kCanvasWidth;
        if (whole) from = {0, 0, kCanvasWidth, kCanvasHeight};
        to = {place.x + from.x * multiple, place.y + from.y * multiple, from.w * multiple, from.h * multiple};
        if (multiple == 1) {
            SDL_BlitSurface(canvas, &from, target, &to);
        } else if (target->format->format == canvas->format->format) {
            SDL_SoftStretch(canvas, &from, target, &to);
        } else {
            SDL_BlitScaled(canvas, &from, target, &to);
        }
    } else {
        // Filtered, each window pixel mixes its neighbours: the whole canvas, so that the edges
        // of a changed area blend as the rest does.
        to = {place.x, place.y, place.width, place.height};
        if (target->format->format != canvas->format->format || SDL_SoftStretchLinear(canvas, nullptr, target, &to) != 0)
            SDL_BlitScaled(canvas, nullptr, target, &to);
    }
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &to, 1);
    }
}

void Display::Present(SDL_Surface* canvas, const Rect& changed) {
    if (way_ == Way::Undecided) ChooseWayOfDrawing();
    SDL_Rect area{changed.x, changed.y, changed.w, changed.h};
    if (way_ == Way::WindowSurface) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        if (canvas == surface) {
            shown_ = CanvasPlacement{};
            shownOn_ = surface;
            SDL_UpdateWindowSurfaceRects(window_, &area, 1);
        } else {
            PresentScaled(canvas, surface, changed);
        }
        return;
    }
    const auto* first = static_cast<const Uint8*>(canvas->pixels) + changed.y * canvas->pitch + changed.x * 4;
    SDL_UpdateTexture(texture_, &area, first, canvas->pitch);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const CanvasPlacement place = Placement(width, height);
    SDL_SetTextureScaleMode(texture_, place.WholeMultiple() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_, back_[0], back_[1], back_[2], 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

}  // namespace altavex
