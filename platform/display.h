// The program's one real window. The canvas is always 640 x 480; windowed it fills a 640 x 480
// client area, full screen the window covers the desktop and the canvas is scaled with its aspect
// ratio kept.
#pragma once

#include "platform/geometry.h"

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
    void SetCaption(const std::string& caption);
    void SetIcon(SDL_Surface* icon);
    void Show();
    // The window's inside measures width x height; position and stacking stay.
    void SizeForClient(int width, int height);
    void PlaceTopLeft();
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

    SDL_Window* window_ = nullptr;
    // Windowed, the canvas is drawn in the window's own surface, and only the changed area is sent
    // to the display; full screen, a renderer scales it to the desktop.
    enum class Way { Undecided, WindowSurface, Renderer } way_ = Way::Undecided;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    unsigned char back_[3] = {0, 0, 0};
};

}  // namespace altavex
