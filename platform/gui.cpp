#include "platform/gui.h"

#include "platform/display.h"
#include "platform/image.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace altavex {

namespace {

bool IsSelfOrAncestor(const Widget* candidate, const Widget* widget) {
    for (const Widget* w = widget; w; w = w->Parent()) {
        if (w == candidate) return true;
    }
    return false;
}

MouseArgs ArgsFor(const Widget* widget, const InputEvent& event) {
    const Rect r = widget->ScreenBounds();
    return {event.button, event.x - r.x, event.y - r.y};
}

}  // namespace

Gui::Gui(EventLoop& loop, FontLibrary& fonts) : loop_(loop), fonts_(fonts) {
    loop_.SetDispatcher([this](const InputEvent& e) { Dispatch(e); });
    loop_.SetRedrawer([this] { RedrawIfDirty(); });
}

Gui::~Gui() {
    loop_.SetDispatcher(nullptr);
    loop_.SetRedrawer(nullptr);
    FreePictureSurface(canvas_);
}

SDL_Surface* Gui::OwnCanvas() {
    if (canvas_) return canvas_;
    // Made only where the display cannot give its own surface: a windowed start never needs it.
    canvas_ = CreatePictureSurface(kCanvasWidth, kCanvasHeight);
    if (!canvas_) throw std::runtime_error(std::string("cannot make the canvas: ") + SDL_GetError());
    // Every pixel of the canvas is opaque: it is copied to the window, never blended.
    SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
    return canvas_;
}

void Gui::AddWindow(TopWindow* window) {
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
    Invalidate();
}

void Gui::RemoveWindow(TopWindow* window) {
    Forget(window);
    std::erase(windows_, window);
    std::erase(modal_, window);
    Invalidate();
}

void Gui::RaiseWindow(TopWindow* window) {
    std::erase(windows_, window);
    windows_.push_back(window);
    Invalidate();
}

void Gui::RunModal(TopWindow& window, const std::function<bool()>& done) {
    AddWindow(&window);
    RaiseWindow(&window);
    Invalidate(window.Bounds());
    window.Show();
    modal_.push_back(&window);
    captured_ = nullptr;  // a press that began outside the dialog ends there
    struct PopModal {
        Gui& gui;
        TopWindow& window;
        ~PopModal() { std::erase(gui.modal_, &window); }
    } pop{*this, window};
    loop_.RunUntil(done);
}

void Gui::SetFocus(Widget* widget) {
    if (widget == focus_) return;
    Widget* old = focus_;
    focus_ = widget;
    if (old) old->FocusChanged(false);
    if (focus_) focus_->FocusChanged(true);
}

void Gui::Forget(Widget* widget) {
    if (focus_ && IsSelfOrAncestor(widget, focus_)) {
        Widget* old = focus_;
        focus_ = nullptr;
        old->FocusChanged(false);
    }
    if (captured_ && IsSelfOrAncestor(widget, captured_)) captured_ = nullptr;
    if (lastDown_ && IsSelfOrAncestor(widget, lastDown_)) lastDown_ = nullptr;
}

TopWindow* Gui::InputWindow() const {
    if (!modal_.empty()) return modal_.back();
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if ((*it)->Visible()) return *it;
    }
    return nullptr;
}

Widget* Gui::WidgetAt(int x, int y) {
    if (!modal_.empty()) return modal_.back()->HitTest(x, y);
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (Widget* hit = (*it)->HitTest(x, y)) return hit;
    }
    return nullptr;
}

void Gui::Dispatch(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::MouseMove: {
            Widget* target = captured_ ? captured_ : WidgetAt(event.x, event.y);
            if (target && target->onMouseMove) target->onMouseMove(ArgsFor(target, event));
            break;
        }
        case Kind::MouseDown: {
            Widget* target = WidgetAt(event.x, event.y);
            if (!target) break;
            captured_ = target;
            const std::uint64_t now = loop_.clock().NowMs();
            const bool isDouble =
                event.button == MouseButton::Left && target == lastDown_ && now - lastDownMs_ <= kDoubleClickMs;
            if (event.button == MouseButton::Left) {
                lastDown_ = isDouble ? nullptr : target;
                lastDownMs_ = now;
            }
            // A press in a text field puts the typing there; the field that had it loses it.
            if (target->AcceptsFocus() && target->Enabled()) SetFocus(target);
            if (target->onMouseDown) target->onMouseDown(ArgsFor(target, event));
            if (isDouble) {
                suppressClick_ = true;
                // The press handler may have hidden the widget; only a widget still there hears it.
                if (captured_ == target && target->onDoubleClick) target->onDoubleClick();
            }
            break;
        }
        case Kind::MouseUp: {
            Widget* target = captured_;
            captured_ = nullptr;
            const bool suppress = suppressClick_;
            suppressClick_ = false;
            if (!target) break;
            if (target->onMouseUp) target->onMouseUp(ArgsFor(target, event));
            if (!suppress && event.button == MouseButton::Left && WidgetAt(event.x, event.y) == target &&
                target->onClick) {
                target->onClick();
            }
            break;
        }
        case Kind::KeyDown: {
            TopWindow* window = InputWindow();
            const bool focusUsable = focus_ && focus_->ShownOnScreen() && focus_->Enabled() &&
                                     (!ModalWindow() || focus_->FindTopWindow() == ModalWindow());
            if (focusUsable && focus_->HandleKey(event.key)) break;
            if (window && window->onKey) window->onKey(event.key);
            break;
        }
        case Kind::TextInput:
            if (focus_ && focus_->ShownOnScreen() && focus_->Enabled() &&
                (!ModalWindow() || focus_->FindTopWindow() == ModalWindow())) {
                focus_->HandleText(event.text);
            }
            break;
        case Kind::CloseRequest:
            // The close box of a window that a dialog blocks does nothing.
            if (modal_.empty()) {
                for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
                    if ((*it)->Visible() && (*it)->onCloseRequest) {
                        (*it)->onCloseRequest();
                        break;
                    }
                }
            }
            break;
        case Kind::Terminate:
            if (onTerminate) onTerminate();
            break;
        case Kind::Expose:
            Invalidate();
            break;
        case Kind::ToggleFullScreen:
            if (display_) display_->ToggleFullScreen();
            Invalidate();
            break;
    }
}

void Gui::Invalidate(const Rect& area) {
    const int x1 = std::max(0, area.x), y1 = std::max(0, area.y);
    const int x2 = std::min(kCanvasWidth, area.x + area.w), y2 = std::min(kCanvasHeight, area.y + area.h);
    if (x2 <= x1 || y2 <= y1) return;
    if (!dirty_) {
        dirtyArea_ = {x1, y1, x2 - x1, y2 - y1};
        dirty_ = true;
        return;
    }
    const int ux1 = std::min(dirtyArea_.x, x1), uy1 = std::min(dirtyArea_.y, y1);
    const int ux2 = std::max(dirtyArea_.x + dirtyArea_.w, x2), uy2 = std::max(dirtyArea_.y + dirtyArea_.h, y2);
    dirtyArea_ = {ux1, uy1, ux2 - ux1, uy2 - uy1};
}

void Gui::RedrawIfDirty() {
    if (!dirty_) return;
    // Windowed, the canvas is the window's own pixels: what is drawn there needs no copy to show.
    SDL_Surface* target = display_ ? display_->DrawingSurface() : nullptr;
    if (!target) target = OwnCanvas();
    // The surface drawn last time is the only one that holds the current picture.
    if (target != drawn_) dirtyArea_ = {0, 0, kCanvasWidth, kCanvasHeight};
    drawn_ = target;
    dirty_ = false;
    ++redraws_;
    // Only the area that changed is drawn again: a blinking lamp costs a lamp, not a screen. And
    // what an opaque widget hides all of (a movie under its picture) is neither cleared nor drawn.
    if (const Widget* cover = OpaqueCover(dirtyArea_)) {
        DrawFrom(target, *cover, dirtyArea_);
    } else {
        SDL_Rect area{dirtyArea_.x, dirtyArea_.y, dirtyArea_.w, dirtyArea_.h};
        SDL_FillRect(target, &area, SDL_MapRGB(target->format, 0, 0, 0));
        for (const TopWindow* window : windows_) window->DrawTree(target, 0, 0, dirtyArea_);
    }
    if (display_) display_->Present(target, dirtyArea_);
}

namespace {

bool Includes(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The last widget drawn, of `widget` and what it holds, that is opaque and shows over all of
// `area`; `shown` is the part of the canvas its parent shows, `x`, `y` the parent's corner.
const Widget* CoverIn(const Widget& widget, const Rect& shown, int x, int y, const Rect& area) {
    if (!widget.Visible()) return nullptr;
    const Rect onCanvas{x + widget.Bounds().x, y + widget.Bounds().y, widget.Bounds().w, widget.Bounds().h};
    const int left = std::max(shown.x, onCanvas.x), top = std::max(shown.y, onCanvas.y);
    const int right = std::min(shown.x + shown.w, onCanvas.x + onCanvas.w);
    const int bottom = std::min(shown.y + shown.h, onCanvas.y + onCanvas.h);
    const Rect inside{left, top, right - left, bottom - top};
    // Children are cut to their parent: none of them covers more than it shows.
    if (!Includes(inside, area)) return nullptr;
    const auto& children = widget.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (const Widget* cover = CoverIn(**it, inside, onCanvas.x, onCanvas.y, area)) return cover;
    }
    return widget.Opaque() ? &widget : nullptr;
}

}  // namespace

const Widget* Gui::OpaqueCover(const Rect& area) const {
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (const Widget* cover = CoverIn(**it, canvas, 0, 0, area)) return cover;
    }
    return nullptr;
}

void Gui::DrawFrom(SDL_Surface* canvas, const Widget& cover, const Rect& area) {
    // The cover and everything drawn after it: its children, the later children of each of its
    // parents, and the windows in front of its own. `area` lies inside every one of its parents.
    const Widget* parent = cover.Parent();
    const Rect corner = parent ? parent->ScreenBounds() : Rect{};
    cover.DrawTree(canvas, corner.x, corner.y, area);
    const Widget* top = &cover;
    for (; top->Parent(); top = top->Parent()) {
        const Widget* holder = top->Parent();
        const Rect at = holder->ScreenBounds();
        const auto& children = holder->Children();
        auto it = std::find(children.begin(), children.end(), top);
        for (++it; it < children.end(); ++it) (*it)->DrawTree(canvas, at.x, at.y, area);
    }
    auto window = std::find(windows_.begin(), windows_.end(), top);
    if (window == windows_.end()) return;
    for (++window; window < windows_.end(); ++window) (*window)->DrawTree(canvas, 0, 0, area);
}

}  // namespace altavex
