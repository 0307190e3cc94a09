#include "ui/help_line.h"

#include "ui/screen_layout.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace altavex {

namespace {

// How far the plate reaches beyond the text on each side.
constexpr int kMarginX = 4, kMarginY = 1;

Rect Intersect(const Rect& a, const Rect& b) {
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
    return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect both = Intersect(a, b);
    return both.w > 0 && both.h > 0;
}

void Fill(SDL_Surface* canvas, const Rect& area, const Rect& clip, Colour c) {
    const Rect inside = Intersect(area, clip);
    if (inside.w <= 0 || inside.h <= 0) return;
    SDL_Rect r{inside.x, inside.y, inside.w, inside.h};
    SDL_FillRect(canvas, &r, SDL_MapRGB(canvas->format, c.r, c.g, c.b));
}

// The rectangles of the other controls that share the help line's screen: every visible sibling
// but the help lines and whatever covers the whole screen (the backdrop).
std::vector<Rect> OtherControls(const Widget& line) {
    std::vector<Rect> controls;
    const Widget* screen = line.Parent();
    if (!screen) return controls;
    const Rect whole{0, 0, screen->Bounds().w, screen->Bounds().h};
    for (const Widget* child : screen->Children()) {
        if (child == &line || !child->Visible() || dynamic_cast<const HelpLine*>(child)) continue;
        if (child->Bounds() == whole) continue;
        controls.push_back(child->Bounds());
    }
    return controls;
}

}  // namespace

Rect KeepClearOf(Rect plate, std::span<const Rect> controls) {
    // Each cut leaves a strictly smaller plate, so a few rounds settle it.
    for (bool cut = true; cut && plate.w > 0 && plate.h > 0;) {
        cut = false;
        for (const Rect& c : controls) {
            if (!Overlap(plate, c)) continue;
            const Rect parts[] = {
                {plate.x, plate.y, c.x - plate.x, plate.h},                                  // left of it
                {c.x + c.w, plate.y, plate.x + plate.w - (c.x + c.w), plate.h},              // right of it
                {plate.x, plate.y, plate.w, c.y - plate.y},                                  // above it
                {plate.x, c.y + c.h, plate.w, plate.y + plate.h - (c.y + c.h)},              // below it
            };
            Rect best{plate.x, plate.y, 0, 0};
            for (const Rect& part : parts) {
                if (part.w > 0 && part.h > 0 && part.w * part.h > best.w * best.h) best = part;
            }
            plate = best;
            cut = true;
            if (plate.w <= 0 || plate.h <= 0) break;
        }
    }
    return plate;
}

HelpLine::HelpLine(Widget* parent, Rect rect, Align align, bool plate)
    : Label(parent, rect, FontStyle{FontFace::Arial, kHelpPointSize, true}, kHelpColour, align), plate_(plate) {}

std::optional<Rect> HelpLine::PlateArea() const {
    if (!plate_) return std::nullopt;
    const std::optional<Rect> text = TextArea();
    if (!text) return std::nullopt;
    const Rect line = Bounds();
    // Around the text, inside the line's own area (nothing is drawn outside it).
    const Rect around{line.x + text->x - kMarginX, line.y + text->y - kMarginY, text->w + 2 * kMarginX,
                      text->h + 2 * kMarginY};
    const std::vector<Rect> controls = OtherControls(*this);
    const Rect plate = KeepClearOf(Intersect(around, line), controls);
    if (plate.w <= 0 || plate.h <= 0) return std::nullopt;
    return plate;
}

void HelpLine::Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const {
    if (const std::optional<Rect> plate = PlateArea()) {
        // From the parent's coordinates to the canvas.
        const int dx = onCanvas.x - Bounds().x, dy = onCanvas.y - Bounds().y;
        const Rect p{plate->x + dx, plate->y + dy, plate->w, plate->h};
        Fill(canvas, p, clip, kPlateShadow);
        Fill(canvas, {p.x + 1, p.y + 1, p.w - 1, p.h - 1}, clip, kPlateLight);
        Fill(canvas, {p.x + 1, p.y + 1, p.w - 2, p.h - 2}, clip, kPlate);
    }
    Label::Draw(canvas, onCanvas, clip);
}

}  // namespace altavex
