// The Gui routes input to widgets and draws them.
//
// Input goes only to the top modal window while one is up; otherwise to the windows in their
// stacking order. Mouse moves go to the widget under the mouse (or to the one that captured the
// mouse with a button press); a release over the pressed widget is a click; a second press on the
// same widget within the double-click time is a double-click. Keys go to the focused widget, and
// those it does not take to its top-level window. Hovered, captured and focused widgets are
// forgotten as soon as they are hidden or destroyed, so nothing dangles.
#pragma once

#include "base/canvas_placement.h"
#include "base/clock.h"
#include "platform/event_loop.h"
#include "platform/fonts.h"
#include "platform/input_event.h"
#include "platform/widget.h"

#include <functional>
#include <vector>

struct SDL_Surface;

namespace altavex {

class Display;

class Gui {
public:
    static constexpr int kCanvasWidth = altavex::kCanvasWidth, kCanvasHeight = altavex::kCanvasHeight;
    static constexpr std::uint64_t kDoubleClickMs = 500;

    Gui(EventLoop& loop, FontLibrary& fonts);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    EventLoop& loop() { return loop_; }
    FontLibrary& fonts() { return fonts_; }
    // The real window, when there is one; the canvas is presented there after each redraw.
    void AttachDisplay(Display* display) {
        display_ = display;
        Invalidate();
    }
    Display* display() const { return display_; }

    // Top-level windows, back to front.
    void AddWindow(TopWindow* window);
    void RemoveWindow(TopWindow* window);
    void RaiseWindow(TopWindow* window);

    // Shows `window` modally: it alone takes input until `done` is true; timers keep ticking.
    void RunModal(TopWindow& window, const std::function<bool()>& done);
    TopWindow* ModalWindow() const { return modal_.empty() ? nullptr : modal_.back(); }

    void SetFocus(Widget* widget);
    Widget* Focus() const { return focus_; }

    void Dispatch(const InputEvent& event);
    // What the program does when the system asks it to end; dialogs do not hold it up.
    std::function<void()> onTerminate;

    // Marks all of the canvas, or one area of it, for drawing again.
    void Invalidate() { Invalidate({0, 0, kCanvasWidth, kCanvasHeight}); }
    void Invalidate(const Rect& area);
    bool Dirty() const { return dirty_; }
    // Draws the canvas again when something changed, and shows it.
    void RedrawIfDirty();
    // The canvas as last drawn (the window's own surface where the display draws there); null
    // before the first redraw.
    SDL_Surface* Canvas() const { return drawn_; }
    // Number of times the canvas was drawn: an idle screen must not draw.
    std::uint64_t RedrawCount() const { return redraws_; }

    // For widgets: a widget hidden or destroyed stops being captured or focused.
    void Forget(Widget* widget);

private:
    Widget* WidgetAt(int x, int y);
    TopWindow* InputWindow() const;
    // The last widget drawn that is opaque and shows over all of `area`; null when there is none.
    const Widget* OpaqueCover(const Rect& area) const;
    void DrawFrom(SDL_Surface* canvas, const Widget& cover, const Rect& area);
    SDL_Surface* OwnCanvas();

    EventLoop& loop_;
    FontLibrary& fonts_;
    Display* display_ = nullptr;
    SDL_Surface* canvas_ = nullptr;  // where the display does not give its own surface; made when needed
    SDL_Surface* drawn_ = nullptr;   // where the last redraw went
    std::vector<TopWindow*> windows_;
    std::vector<TopWindow*> modal_;
    Widget* focus_ = nullptr;
    Widget* captured_ = nullptr;
    Widget* lastDown_ = nullptr;
    std::uint64_t lastDownMs_ = 0;
    bool suppressClick_ = false;
    bool dirty_ = true;
    Rect dirtyArea_{0, 0, kCanvasWidth, kCanvasHeight};
    std::uint64_t redraws_ = 0;
};

}  // namespace altavex
