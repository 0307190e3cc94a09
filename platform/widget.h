// A small retained widget layer drawing on the 640 x 480 canvas.
//
// Widgets form a tree under top-level windows (the background window, the dialogs). A widget
// does not own its children: screens own their widgets as members, and a widget leaves its parent
// when destroyed. Input reaches widgets through the Gui, which handles hover, capture, focus,
// modal windows and hidden or disabled widgets before calling a widget's handler. Any change that
// shows on screen marks the canvas for redrawing; nothing is drawn while nothing changes.
#pragma once

#include "platform/fonts.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/input_event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace altavex {

class Gui;
class TopWindow;

struct MouseArgs {
    MouseButton button = MouseButton::None;
    int x = 0, y = 0;  // inside the widget
};

class Widget {
public:
    explicit Widget(Widget* parent = nullptr, Rect rect = {});
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    void SetParent(Widget* parent);
    Widget* Parent() const { return parent_; }

    const Rect& Bounds() const { return rect_; }  // relative to the parent
    void SetBounds(Rect rect);
    void Move(int x, int y) { SetBounds({x, y, rect_.w, rect_.h}); }
    Rect ScreenBounds() const;  // on the canvas

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent up to a visible top-level window.
    bool ShownOnScreen() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Brings the widget to the front of its parent's children.
    void BringToFront();

    // Handlers; each is optional.
    std::function<void(const MouseArgs&)> onMouseMove, onMouseDown, onMouseUp;
    std::function<void()> onClick, onDoubleClick;
    // Key pressed while this widget has the keyboard focus; return true when handled.
    std::function<bool(std::int32_t key)> onKeyDown;

    // Asks for the widget's area of the canvas to be drawn again.
    void Invalidate();
    Gui* FindGui() const;
    TopWindow* FindTopWindow();

    // Drawing and input, for the Gui.
    void DrawTree(SDL_Surface* canvas, int originX, int originY, const Rect& clip) const;
    Widget* HitTest(int x, int y);  // x, y relative to the parent
    const std::vector<Widget*>& Children() const { return children_; }
    virtual bool AcceptsFocus() const { return false; }
    // Whether Draw paints every pixel of the widget's rectangle, so that nothing beneath it shows:
    // the Gui then neither clears nor draws what lies under it.
    virtual bool Opaque() const { return false; }
    virtual bool HandleKey(std::int32_t key);
    virtual void HandleText(const std::string&) {}
    virtual void FocusChanged(bool) {}

protected:
    virtual void Draw(SDL_Surface*, const Rect& /*onCanvas*/, const Rect& /*clip*/) const {}
    virtual TopWindow* AsTopWindow() { return nullptr; }

private:
    // Marks the widget's area for redrawing whether or not it is visible now (it may just have
    // been hidden).
    void InvalidateArea();

    Widget* parent_ = nullptr;
    std::vector<Widget*> children_;
    Rect rect_;
    bool visible_ = true;
    bool enabled_ = true;
};

// A picture control: shows its picture (or nothing) at its top-left corner, clipped to its size.
class Picture : public Widget {
public:
    using Widget::Widget;
    void SetPicture(Image image);
    const Image& GetPicture() const { return image_; }
    void Clear() { SetPicture(nullptr); }
    bool Shows(const Image& image) const { return image_ && image_ == image; }
    // A picture that fills the control and is copied, not blended (a movie's frame).
    bool Opaque() const override;

protected:
    void Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const override;

private:
    Image image_;
};

// A filled rectangle.
class Shape : public Widget {
public:
    Shape(Widget* parent, Rect rect, Colour colour) : Widget(parent, rect), colour_(colour) {}
    void SetColour(Colour colour);
    Colour GetColour() const { return colour_; }

protected:
    void Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const override;

private:
    Colour colour_;
};

// A text label: one face, size and colour; aligned, optionally word-wrapped; text beyond the
// label's size is cut. A transparent label shows what lies beneath it.
class Label : public Widget {
public:
    Label(Widget* parent, Rect rect, FontStyle font, Colour colour, Align align = Align::Left);
    ~Label() override;

    void SetText(std::string utf8);
    const std::string& Text() const { return text_; }
    void SetColour(Colour colour);
    Colour GetColour() const { return colour_; }
    void SetBackground(Colour colour, bool opaque);
    bool Opaque() const override { return opaque_; }
    void SetWordWrap(bool wrap);
    void SetAlign(Align align);
    // A one-pixel ring of `colour` around every letter, so that a dark ink reads on a dark ground;
    // nothing for none.
    void SetHalo(std::optional<Colour> colour);
    std::optional<Colour> Halo() const { return halo_; }
    // Where the text is drawn, relative to the label (its lines' extent, placed by the alignment,
    // not cut to the label); empty without text or before the label is under a Gui.
    std::optional<Rect> TextArea() const;

protected:
    void Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const override;

private:
    void DropRendering();
    // Draws the text once into `rendered_`; false when there is nothing to draw.
    bool Render() const;
    FontStyle font_;
    Colour colour_;
    Colour background_{0, 0, 0};
    bool opaque_ = false;
    bool wrap_ = false;
    Align align_;
    std::optional<Colour> halo_;
    std::string text_;
    mutable SDL_Surface* rendered_ = nullptr;  // the text drawn once, until it changes
};

// A single-line text box: typing, Backspace, a caret at the end, an optional maximum length.
// onKeyPress sees every character key first (Enter 13, Backspace 8 and Escape 27 among them).
class TextBox : public Widget {
public:
    TextBox(Widget* parent, Rect rect, FontStyle font, Colour text, Colour background);
    ~TextBox() override;

    void SetText(std::string utf8);
    const std::string& Text() const { return text_; }
    void SetMaxLength(std::size_t characters) { maxLength_ = characters; }
    std::function<void(std::int32_t charCode)> onKeyPress;
    // Escape, after onKeyPress: true when the field acted on it, so that the window does not too.
    std::function<bool()> onEscape;
    std::function<void()> onChange;
    std::function<void()> onFocusLost;

    bool AcceptsFocus() const override { return true; }
    bool HandleKey(std::int32_t key) override;
    void HandleText(const std::string& utf8) override;
    void FocusChanged(bool focused) override;

protected:
    void Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const override;

private:
    std::size_t CharacterCount() const;
    FontStyle font_;
    Colour textColour_, background_;
    std::string text_;
    std::size_t maxLength_ = 0;  // 0: no limit
    bool focused_ = false;
};

// A top-level window: the background window or a dialog. Its position is on the canvas.
class TopWindow : public Widget {
public:
    TopWindow(Gui& gui, Rect rect);
    ~TopWindow() override;

    Gui& gui() const { return gui_; }
    void SetBackground(Colour colour, bool opaque = true);
    bool Opaque() const override { return opaque_; }
    // Keys that no focused widget took.
    std::function<void(std::int32_t key)> onKey;
    // Close box; may be ignored.
    std::function<void()> onCloseRequest;

protected:
    void Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const override;
    TopWindow* AsTopWindow() override { return this; }

private:
    Gui& gui_;
    Colour background_{0, 0, 0};
    bool opaque_ = false;
};

}  // namespace altavex
