// The program's one real window. The canvas is always 640 x 480. Windowed, the window can take
// any size and the canvas is scaled into it with its aspect kept (base/canvas_placement.h): in
// whole multiples or smoothly, as the player chose; full screen the window covers the desktop and
// the canvas fills it as far as its aspect allows.
#pragma once

#include "base/canvas_placement.h"
#include "platform/geometry.h"

#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace altavex {

class Display {
public:
    // Creates the window hidden. Throws std::runtime_error when no window can be made.
    explicit Display(const std::string& caption);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Window* Window() const { return window_; }
    // The Display that shows in `window`; null for a window of no Display.
    static Display* Of(SDL_Window* window);
    void SetCaption(const std::string& caption);
    void SetIcon(SDL_Surface* icon);
    void Show();
    // The window's inside measures width x height; position and stacking stay.
    void SizeForClient(int width, int height);
    void PlaceTopLeft();
    // Windowed, before the window first shows: where the player left it when that is still on a
    // display, otherwise the largest whole multiple of the canvas that fits on the desktop,
    // centred.
    void PlaceWindow(const std::optional<WindowArea>& remembered);
    // Where the window is and how large its inside, while windowed; nothing in full screen.
    std::optional<WindowArea> WindowedArea() const;
    // Between the desktop and a window (Alt+Enter).
    void ToggleFullScreen();

    void SetScaling(Scaling scaling);
    // The canvas point under a point of the window, as the canvas is shown now.
    CanvasPoint ToCanvas(int x, int y) const;

    // The window's own pixels, when the canvas can be drawn there directly: windowed at the
    // canvas's size, in a 32-bit format with the canvas's red, green and blue. Null otherwise, and
    // the canvas is drawn apart and copied or scaled by Present.
    SDL_Surface* DrawingSurface();
    // Shows the canvas (which may be the DrawingSurface); only `changed` needs to be sent to the
    // window.
    void Present(SDL_Surface* canvas, const Rect& changed);
    // Where no canvas is drawn (the bars around a scaled canvas).
    void SetBackgroundColour(unsigned char r, unsigned char g, unsigned char b);

private:
    void ChooseWayOfDrawing();
    bool FullScreen() const;
    // The scaling in use: the player's windowed, full screen as large as the aspect allows.
    Scaling ScalingNow() const;
    CanvasPlacement Placement(int width, int height) const { return PlaceCanvas(width, height, ScalingNow()); }
    void PresentScaled(SDL_Surface* canvas, SDL_Surface* surface, const Rect& changed);
    // The window surface's pixels seen in the canvas's format, so that SDL's stretchers take them.
    SDL_Surface* CanvasView(SDL_Surface* surface);
    void FillBars(SDL_Surface* surface, const CanvasPlacement& place);

    SDL_Window* window_ = nullptr;
    // Windowed, the canvas is drawn in the window's own surface, and only the changed area is sent
    // to the display; full screen, a renderer scales it to the desktop.
    enum class Way { Undecided, WindowSurface, Renderer } way_ = Way::Undecided;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* view_ = nullptr;
    Scaling scaling_ = Scaling::Integer;
    // What the window shows now, so that bars are painted only when the placement moves.
    std::optional<CanvasPlacement> shown_;
    SDL_Surface* shownOn_ = nullptr;
    // The window's place before it went full screen, to go back to.
    std::optional<WindowArea> beforeFullScreen_;
    unsigned char back_[3] = {0, 0, 0};
};

}  // namespace altavex
