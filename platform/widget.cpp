/*
 * Implements the widget tree: each widget keeps its parent, an ordered list of children and a rect
 * relative to its parent, and finds its Gui by climbing to the nearest TopWindow. Changes that
 * alter what shows invalidate the widget's screen rectangle through that Gui, both before and
 * after a move, so the old place and the new one are redrawn. DrawTree paints a parent before its
 * children, clipping each to the overlap of its ancestors' rects; HitTest walks the children from
 * last to first, so the one drawn on top gets the mouse. Label keeps its rendered text until a
 * setting that changes it; TextBox renders its text again on each draw.
 */
#include "platform/widget.h"

#include "platform/gui.h"

#include <SDL.h>

#include <algorithm>

namespace altavex {

namespace {

SDL_Rect ToSdl(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// The overlap of two rects, with width or height clamped to zero when they do not meet:
// {0,0,10,10} and {20,0,5,5} give x1 = 20, x2 = 10, so {20,0,0,5}.
Rect Intersect(const Rect& a, const Rect& b) {
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
    return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

void Fill(SDL_Surface* canvas, const Rect& area, Colour c) {
    SDL_Rect r = ToSdl(area);
    SDL_FillRect(canvas, &r, SDL_MapRGB(canvas->format, c.r, c.g, c.b));
}

// Blits `source` with its top-left corner at (x, y), only inside `clip`.
void BlitClipped(SDL_Surface* source, SDL_Surface* canvas, int x, int y, const Rect& clip) {
    if (!source || clip.w <= 0 || clip.h <= 0) return;
    SDL_Rect clipRect = ToSdl(clip);
    SDL_SetClipRect(canvas, &clipRect);
    SDL_Rect target{x, y, source->w, source->h};
    SDL_BlitSurface(source, nullptr, canvas, &target);
    // The clip is dropped after the blit, so later fills and blits on the canvas are not held to
    // it.
    SDL_SetClipRect(canvas, nullptr);
}

SDL_Color ToSdlColour(Colour c) {
    return {c.r, c.g, c.b, 255};
}

}  // namespace

// ---- Widget ----

Widget::Widget(Widget* parent, Rect rect) : rect_(rect) {
    SetParent(parent);
}

// The Gui forgets this widget while parent_ still leads to its TopWindow; children are detached,
// not destroyed, and no longer reach this widget through their parent_.
Widget::~Widget() {
    if (Gui* gui = FindGui()) gui->Forget(this);
    for (Widget* child : children_) child->parent_ = nullptr;
    Invalidate();
    if (parent_) std::erase(parent_->children_, this);
}

void Widget::SetParent(Widget* parent) {
    if (parent_ == parent) return;
    // The Gui is found through the old parent, before the link changes, since the new parent may
    // lead to another Gui or to none.
    if (Gui* gui = FindGui()) gui->Forget(this);
    Invalidate();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // Appended last, so a newly attached widget draws above its siblings and is hit first.
    if (parent_) parent_->children_.push_back(this);
    Invalidate();
}

void Widget::SetBounds(Rect rect) {
    if (rect == rect_) return;
    // Invalidated at the old rect and again at the new one, so both places are redrawn.
    Invalidate();
    rect_ = rect;
    Invalidate();
}

// Adds the origin of each ancestor, the TopWindow included: a widget at (5,5) in a panel at
// (100,40) in a window at (0,0) is at (105,45).
Rect Widget::ScreenBounds() const {
    Rect r = rect_;
    for (const Widget* p = parent_; p; p = p->parent_) {
        r.x += p->rect_.x;
        r.y += p->rect_.y;
    }
    return r;
}

void Widget::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    if (!visible) {
        if (Gui* gui = FindGui()) gui->Forget(this);
    }
    // Under a hidden parent nothing shows either way: a lamp blinking on a closed dialog asks for
    // no drawing.
    if (!parent_ || parent_->ShownOnScreen()) InvalidateArea();
}

// True only when this widget and every ancestor are visible; a TopWindow starts hidden, so nothing
// under it counts as shown until it is made visible.
bool Widget::ShownOnScreen() const {
    for (const Widget* w = this; w; w = w->parent_) {
        if (!w->visible_) return false;
    }
    return true;
}

void Widget::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) {
        if (Gui* gui = FindGui()) gui->Forget(this);
    }
    Invalidate();
}

void Widget::BringToFront() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Moving to the end of the parent's list makes it drawn last and hit first.
    std::erase(siblings, this);
    siblings.push_back(this);
    Invalidate();
}

void Widget::Invalidate() {
    if (ShownOnScreen()) InvalidateArea();
}

void Widget::InvalidateArea() {
    if (Gui* gui = FindGui()) gui->Invalidate(ScreenBounds());
}

// The nearest of this widget and its ancestors whose AsTopWindow is not null.
TopWindow* Widget::FindTopWindow() {
    for (Widget* w = this; w; w = w->parent_) {
        if (TopWindow* top = w->AsTopWindow()) return top;
    }
    return nullptr;
}

Gui* Widget::FindGui() const {
    // FindTopWindow only reads parent_ links, so this const method changes nothing.
    TopWindow* top = const_cast<Widget*>(this)->FindTopWindow();
    return top ? &top->gui() : nullptr;
}

bool Widget::HandleKey(std::int32_t key) {
    // True only when an onKeyDown handler exists and reports the key as used.
    return onKeyDown && onKeyDown(key);
}

// originX and originY are the parent's top-left corner on the canvas, and clip is the part the
// parent may still paint; a widget wholly outside clip skips itself and all its children.
void Widget::DrawTree(SDL_Surface* canvas, int originX, int originY, const Rect& clip) const {
    if (!visible_) return;
    const Rect onCanvas{originX + rect_.x, originY + rect_.y, rect_.w, rect_.h};
    const Rect inside = Intersect(clip, onCanvas);
    if (inside.w <= 0 || inside.h <= 0) return;
    Draw(canvas, onCanvas, inside);
    for (const Widget* child : children_) child->DrawTree(canvas, onCanvas.x, onCanvas.y, inside);
}

// x and y are in the parent's coordinates; a hidden or disabled widget hides its whole subtree
// from the mouse, and a point on none of its children hits the widget itself.
Widget* Widget::HitTest(int x, int y) {
    if (!visible_ || !enabled_ || !rect_.Contains(x, y)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (Widget* hit = (*it)->HitTest(x - rect_.x, y - rect_.y)) return hit;
    }
    return this;
}

// ---- Picture ----

void Picture::SetPicture(Image image) {
    // Compared by the shared ImageData, not by pixels, so setting the same picture again asks for
    // no redraw.
    if (image == image_) return;
    image_ = std::move(image);
    Invalidate();
}

bool Picture::Opaque() const {
    // A picture covers its whole widget only when it is at least as large; a surface whose blend
    // mode cannot be read counts as see-through.
    if (!image_ || image_->Width() < Bounds().w || image_->Height() < Bounds().h) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    return SDL_GetSurfaceBlendMode(image_->surface(), &mode) == 0 && mode == SDL_BLENDMODE_NONE;
}

void Picture::Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const {
    if (image_) BlitClipped(image_->surface(), canvas, onCanvas.x, onCanvas.y, clip);
}

// ---- Shape ----

void Shape::SetColour(Colour colour) {
    if (colour == colour_) return;
    colour_ = colour;
    Invalidate();
}

void Shape::Draw(SDL_Surface* canvas, const Rect&, const Rect& clip) const {
    // clip is already the overlap with this shape's own rect, so filling it fills the visible
    // part.
    Fill(canvas, clip, colour_);
}

// ---- Label ----

Label::Label(Widget* parent, Rect rect, FontStyle font, Colour colour, Align align)
    : Widget(parent, rect), font_(font), colour_(colour), align_(align) {}

Label::~Label() {
    DropRendering();
}

void Label::DropRendering() {
    // The next Render makes the text again; the invalidation is what gets it drawn.
    if (rendered_) SDL_FreeSurface(rendered_);
    rendered_ = nullptr;
    Invalidate();
}

void Label::SetText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    DropRendering();
}

void Label::SetColour(Colour colour) {
    if (colour == colour_) return;
    colour_ = colour;
    DropRendering();
}

void Label::SetBackground(Colour colour, bool opaque) {
    // Only the fill behind the text changes, so the rendered text is kept.
    if (colour == background_ && opaque == opaque_) return;
    background_ = colour;
    opaque_ = opaque;
    Invalidate();
}

void Label::SetWordWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    DropRendering();
}

void Label::SetAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    DropRendering();
}

void Label::SetHalo(std::optional<Colour> colour) {
    if (colour == halo_) return;
    halo_ = colour;
    DropRendering();
}

namespace {

// The text drawn over eight copies of itself in the halo's colour, one pixel off in each
// direction; the surface grows by a pixel on each side.
SDL_Surface* WithHalo(const TextFunctions& ttf, TTF_Font* font, const std::string& text, Colour ink, Colour halo) {
    SDL_Surface* inner = ttf.RenderUTF8_Blended(font, text.c_str(), ToSdlColour(ink));
    SDL_Surface* ring = ttf.RenderUTF8_Blended(font, text.c_str(), ToSdlColour(halo));
    // When either rendering fails the result is null; both are freed below either way, and
    // SDL_FreeSurface accepts null.
    SDL_Surface* out = inner && ring ? SDL_CreateRGBSurfaceWithFormat(0, inner->w + 2, inner->h + 2, 32,
                                                                      SDL_PIXELFORMAT_ARGB8888)
                                     : nullptr;
    if (out) {
        // Starts fully transparent, so only the text and its ring carry colour.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                // Offsets from 0 to 2 around the centre (1,1); SDL_BlitSurface reads only x and y
                // of its target.
                SDL_Rect at{1 + dx, 1 + dy, 0, 0};
                SDL_BlitSurface(ring, nullptr, out, &at);
            }
        SDL_Rect at{1, 1, 0, 0};
        // The ink is blitted last, over the eight ring copies.
        SDL_BlitSurface(inner, nullptr, out, &at);
    }
    SDL_FreeSurface(inner);
    SDL_FreeSurface(ring);
    return out;
}

}  // namespace

// Fills the cache rendered_ although const; false for empty text, or for a label not yet under a
// TopWindow, which has no fonts. With word wrap on, the halo is not drawn.
bool Label::Render() const {
    if (text_.empty()) return false;
    if (!rendered_) {
        Gui* gui = FindGui();
        if (!gui) return false;
        TTF_Font* font = gui->fonts().Get(font_);
        const TextFunctions& ttf = gui->fonts().Text();
        if (wrap_) {
            ttf.SetFontWrappedAlign(font, align_ == Align::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                                          : align_ == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_LEFT);
            // A CR LF pair is one line break; the renderer knows only the LF.
            std::string lines = text_;
            // Erases the CR of each pair and searches on from the LF it kept: "a\r\nb" becomes
            // "a\nb", and a lone CR stays.
            for (auto at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at)) lines.erase(at, 1);
            rendered_ = ttf.RenderUTF8_Blended_Wrapped(font, lines.c_str(), ToSdlColour(colour_),
                                                       static_cast<Uint32>(std::max(1, Bounds().w)));
        } else if (halo_) {
            rendered_ = WithHalo(ttf, font, text_, colour_, *halo_);
        } else {
            rendered_ = ttf.RenderUTF8_Blended(font, text_.c_str(), ToSdlColour(colour_));
        }
    }
    return rendered_ != nullptr;
}

std::optional<Rect> Label::TextArea() const {
    if (!Render()) return std::nullopt;
    int x = 0;
    // The spare width places the text and turns negative when the text is wider: width 100 and
    // text 60 centred give x = 20.
    if (align_ == Align::Centre) x = (Bounds().w - rendered_->w) / 2;
    if (align_ == Align::Right) x = Bounds().w - rendered_->w;
    return Rect{x, 0, rendered_->w, rendered_->h};
}

void Label::Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const {
    // The background is filled before the text, and only inside clip.
    if (opaque_) Fill(canvas, clip, background_);
    const std::optional<Rect> text = TextArea();
    if (!text) return;
    BlitClipped(rendered_, canvas, onCanvas.x + text->x, onCanvas.y + text->y, clip);
}

// ---- TextBox ----

TextBox::TextBox(Widget* parent, Rect rect, FontStyle font, Colour text, Colour background)
    : Widget(parent, rect), font_(font), textColour_(text), background_(background) {}

TextBox::~TextBox() = default;

std::size_t TextBox::CharacterCount() const {
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes and one
    // character.
    return static_cast<std::size_t>(std::count_if(
        text_.begin(), text_.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void TextBox::SetText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    Invalidate();
    // onChange runs only when the text really changed.
    if (onChange) onChange();
}

bool TextBox::HandleKey(std::int32_t key) {
    if (key == kKeyBackspace) {
        if (onKeyPress) onKeyPress(key);
        if (!text_.empty()) {
            std::size_t cut = text_.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
            text_.erase(cut);
            Invalidate();
            if (onChange) onChange();
        }
        return true;
    }
    // Both Enter keys reach onKeyPress as kKeyEnter, and the field consumes them.
    if (key == kKeyEnter || key == SDLK_KP_ENTER) {
        if (onKeyPress) onKeyPress(kKeyEnter);
        return true;
    }
    if (key == kKeyEscape) {
        // Escape is a character key for the field, but the window may still want it.
        if (onKeyPress) onKeyPress(key);
        // Consumed only when an onEscape handler exists and returns true; otherwise false is
        // returned.
        return onEscape && onEscape();
    }
    return Widget::HandleKey(key);
}

void TextBox::HandleText(const std::string& utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length of a character comes from its lead byte; a byte below 0xC0 counts as one.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        const std::string character = utf8.substr(i, length);
        i += length;
        // onKeyPress gets each ASCII byte as itself and '?' for any other character, and runs even
        // for a character refused by the length limit.
        if (onKeyPress) onKeyPress(lead < 0x80 ? lead : '?');
        // A maxLength_ of zero sets no limit; onChange runs once for each character added.
        if (maxLength_ && CharacterCount() >= maxLength_) continue;
        text_ += character;
        Invalidate();
        if (onChange) onChange();
    }
}

void TextBox::FocusChanged(bool focused) {
    // onFocusLost runs only on a change from focused to unfocused, after the redraw is asked for.
    const bool lost = focused_ && !focused;
    focused_ = focused;
    Invalidate();
    if (lost && onFocusLost) onFocusLost();
}

void TextBox::Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const {
    Fill(canvas, clip, background_);
    Gui* gui = FindGui();
    if (!gui) return;
    TTF_Font* font = gui->fonts().Get(font_);
    const TextFunctions& ttf = gui->fonts().Text();
    int textWidth = 0;
    SDL_Surface* rendered = nullptr;
    if (!text_.empty()) {
        rendered = ttf.RenderUTF8_Blended(font, text_.c_str(), ToSdlColour(textColour_));
        if (rendered) textWidth = rendered->w;
    }
    // Keep the end of a long text, where the caret is, in view.
    const int room = onCanvas.w - 4;
    // The text starts 2 px in and shifts left by any excess over room: width 100 (room 96) and
    // text 120 give x = onCanvas.x + 2 - 26.
    const int x = onCanvas.x + 2 - std::max(0, textWidth + 2 - room);
    const int y = onCanvas.y + (onCanvas.h - ttf.FontHeight(font)) / 2;
    if (rendered) {
        BlitClipped(rendered, canvas, x, y, clip);
        SDL_FreeSurface(rendered);
    }
    if (focused_) {
        // A caret 1 px wide just after the text, 1 px shorter than the font at top and bottom, cut
        // to clip.
        const Rect caret = Intersect(clip, {x + textWidth + 1, y + 1, 1, ttf.FontHeight(font) - 2});
        Fill(canvas, caret, textColour_);
    }
}

// ---- TopWindow ----

TopWindow::TopWindow(Gui& gui, Rect rect) : Widget(nullptr, rect), gui_(gui) {
    // Starts hidden, so nothing under it invalidates anything until it is shown.
    SetVisible(false);
}

TopWindow::~TopWindow() {
    // Leaves the Gui's windows before the base destructor runs.
    gui_.RemoveWindow(this);
}

void TopWindow::SetBackground(Colour colour, bool opaque) {
    background_ = colour;
    opaque_ = opaque;
    Invalidate();
}

void TopWindow::Draw(SDL_Surface* canvas, const Rect&, const Rect& clip) const {
    // A see-through window paints nothing of its own, and its children draw over what lies
    // beneath.
    if (opaque_) Fill(canvas, clip, background_);
}

}  // namespace altavex
