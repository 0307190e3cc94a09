/*
 * Paints the shared brass fittings: round buttons with rim, recessed face and icon, tick and cross
 * buttons, lamps, rivets, brushed metal, mitred frames and sunken plates, all lit from the top
 * left. Buttons pass through Geometry, which sizes rim and face from the button's rectangle, then
 * PaintButtonBody, which draws the body and returns the Inks for the mark; IconSize scales the
 * mark from the same geometry. Every painter only adds layers to the canvas, so the order of calls
 * decides what covers what.
 */
#include "tools/artgen/fittings.h"

#include <algorithm>
#include <cmath>

namespace altavex::art {
namespace {

// Light falls from the top left on every fitting.
constexpr float kLight = 225;

struct ButtonGeometry {
    Point centre;
    float radius;  // outside of the rim
    float face;    // radius of the dark face inside the rim
};

// A 60 x 60 area: half 30, radius 27.6, rim 4.69, face 22.91. A 20 x 24 area: half 10, radius 9.4,
// rim held at 1.6, face 7.8.
ButtonGeometry Geometry(const Rect& area) {
    float half = std::min(area.w, area.h) / 2.0f;
    // Big buttons keep a margin for their glow; small ones need every pixel for the face.
    float radius = half >= 30 ? half * 0.92f : half - 0.6f;
    float rim = std::max(1.6f, radius * 0.17f);
    return {CentreOf(area), radius, radius - rim};
}

// Rim, bevel and face; the caller draws the mark on the face.
Inks PaintButtonBody(Canvas& c, const Rect& area, bool lit) {
    ButtonGeometry g = Geometry(area);
    float half = std::min(area.w, area.h) / 2.0f;
    // The glow fills the margin Geometry left between the rim and the rectangle's edge.
    if (lit && g.radius < half) c.Glow(g.centre, half, Rgba{255, 176, 80, 230}, g.radius);
    // A shadow disc offset down and right, drawn first so the rim covers all but its lower right
    // edge.
    c.FillCircle({g.centre.x + 0.8f, g.centre.y + 1.0f}, g.radius, Rgba{0, 0, 0, 110});
    Rgba rimLit = lit ? Rgba{255, 228, 150} : kBrassLight;
    Rgba rimShade = lit ? Rgba{168, 110, 40} : kBrassDark;
    c.FillRing(g.centre, g.face, g.radius, rimLit, rimShade, kLight);
    // The face sits in a recess: its edge is lit on the side away from the light.
    float bevel = std::max(0.8f, (g.radius - g.face) * 0.35f);
    c.FillRing(g.centre, g.face - bevel, g.face, Scale(rimShade, 0.7f), Scale(rimLit, 0.8f), kLight);
    Rgba faceMiddle = lit ? Rgba{128, 82, 34} : Rgba{56, 55, 50};
    Rgba faceEdge = lit ? Rgba{72, 40, 16} : Rgba{24, 24, 22};
    c.FillCircle(g.centre, g.face - bevel, faceMiddle, faceEdge);
    // Screws sit halfway across the rim at the diagonals; with y growing downward, 45 degrees
    // lands bottom right.
    if (g.radius >= 30) {
        // Four screws hold the rim of the big buttons.
        for (float deg : {45.0f, 135.0f, 225.0f, 315.0f}) {
            float a = deg * 3.14159265f / 180;
            float r = (g.radius + g.face) / 2;
            PaintRivet(c, {g.centre.x + r * std::cos(a), g.centre.y + r * std::sin(a)}, 1.6f);
        }
    }
    // Drawn after the screws so the lit face glows over everything inside the rim.
    if (lit) c.Glow(g.centre, g.face - bevel, Rgba{255, 190, 90, 90});
    Inks inks;
    inks.ink = lit ? Rgba{255, 240, 190} : Rgba{188, 174, 132};
    inks.accent = lit ? Rgba{255, 96, 48} : Rgba{168, 62, 44};
    inks.hole = Mix(faceMiddle, faceEdge, 0.3f);
    return inks;
}

// A 60-pixel button's mark is 22.91 * 0.66 = 15.1; a 20-pixel one's is 7.8 * 0.85 = 6.6.
float IconSize(const Rect& area) {
    ButtonGeometry g = Geometry(area);
    // Small buttons give their icon more of the face, or it shrinks to a speck.
    return g.face * (g.radius >= 30 ? 0.66f : g.radius >= 14 ? 0.7f : 0.85f);
}

}  // namespace

Point CentreOf(const Rect& area) {
    return {area.x + area.w / 2.0f, area.y + area.h / 2.0f};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap, and one with zero
    // width or height overlaps nothing.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Intersection(const Rect& a, const Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // With no overlap the width or height clamps to 0, though x and y may lie outside both
    // rectangles.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void PaintRoundButton(Canvas& c, const Rect& area, IconPainter icon, bool lit) {
    Inks inks = PaintButtonBody(c, area, lit);
    // With no icon only the body is drawn; otherwise the glow goes under the icon.
    if (!icon) return;
    Pen pen{CentreOf(area), IconSize(area)};
    if (lit) c.Glow(pen.centre, pen.size * 1.3f, Rgba{255, 220, 140, 70});
    icon(c, pen, inks);
}

namespace {

// The tick and the cross: a button body with one coloured mark that glows when lit.
struct MarkStyle {
    Rgba litAccent, accent, glow;
    // Multiplies IconSize, so the tick and cross reach beyond an icon's usual size.
    float size;  // of the mark, against the icon size of the button
    void (*paint)(Canvas&, const Pen&, const Inks&);
};

void PaintMarkButton(Canvas& c, const Rect& area, bool lit, const MarkStyle& style) {
    Inks inks = PaintButtonBody(c, area, lit);
    // The mark's accent replaces the one PaintButtonBody chose; ink and hole are kept.
    inks.accent = lit ? style.litAccent : style.accent;
    Pen pen{CentreOf(area), IconSize(area) * style.size};
    if (lit) c.Glow(pen.centre, pen.size * 1.2f, style.glow);
    style.paint(c, pen, inks);
}

}  // namespace

void PaintTickButton(Canvas& c, const Rect& area, bool lit) {
    PaintMarkButton(c, area, lit, {{150, 255, 110}, {82, 168, 64}, {170, 255, 120, 70}, 1.15f, PaintTick});
}

void PaintCrossButton(Canvas& c, const Rect& area, bool lit) {
    PaintMarkButton(c, area, lit, {{255, 110, 70}, {184, 52, 38}, {255, 120, 80, 70}, 1.1f, PaintCross});
}

void PaintLamp(Canvas& c, const Rect& area, bool lit) {
    Point centre = CentreOf(area);
    // The glass takes 64 percent of the lamp: a 20 x 20 area gives radius 9.6 and glass 6.14.
    float radius = std::min(area.w, area.h) / 2.0f - 0.4f;
    float glass = radius * 0.64f;
    c.FillCircle({centre.x + 0.6f, centre.y + 0.8f}, radius, Rgba{0, 0, 0, 110});
    c.FillRing(centre, glass, radius, kBrassLight, kBrassDark, kLight);
    c.FillRing(centre, glass - 0.8f, glass, Scale(kBrassDark, 0.6f), Scale(kBrassLight, 0.7f), kLight);
    if (lit) {
        c.FillCircle(centre, glass - 0.8f, Rgba{255, 214, 150}, Rgba{236, 72, 24});
        // The light spills over the socket.
        c.Glow(centre, radius, Rgba{255, 140, 60, 120}, glass * 0.6f);
        // A highlight up and to the left of centre, on the side facing the light.
        c.FillCircle({centre.x - glass * 0.3f, centre.y - glass * 0.35f}, glass * 0.28f, Rgba{255, 250, 230, 200});
    } else {
        c.FillCircle(centre, glass - 0.8f, Rgba{104, 20, 12}, Rgba{40, 6, 4});
        c.FillCircle({centre.x - glass * 0.3f, centre.y - glass * 0.35f}, glass * 0.25f, Rgba{255, 200, 190, 70});
    }
}

void PaintRivet(Canvas& c, Point centre, float radius) {
    // The shadow falls down and right; a ring with inner radius 0 is a whole disc shaded away from
    // the light.
    c.FillCircle({centre.x + radius * 0.35f, centre.y + radius * 0.45f}, radius, Rgba{0, 0, 0, 100});
    c.FillRing(centre, 0, radius, Rgba{190, 190, 170}, Rgba{50, 52, 46}, kLight);
    c.FillCircle({centre.x - radius * 0.25f, centre.y - radius * 0.25f}, radius * 0.45f, Rgba{220, 220, 200, 90});
}

void PaintRivetRow(Canvas& c, Point from, Point to, float spacing, float radius, std::span<const Rect> keepClear) {
    float length = std::hypot(to.x - from.x, to.y - from.y);
    // Length over spacing, rounded, at least 1; the loop draws count + 1 rivets including both
    // ends. Length 100, spacing 30: count 3, rivets at 0, 33.3, 66.7 and 100.
    int count = std::max(1, static_cast<int>(std::lround(length / spacing)));
    for (int i = 0; i <= count; ++i) {
        Point p{from.x + (to.x - from.x) * i / count, from.y + (to.y - from.y) * i / count};
        // A box round the rivet one pixel larger on each side; the rivet is skipped if that box
        // overlaps any `keepClear` rectangle.
        Rect around{static_cast<int>(p.x - radius) - 1, static_cast<int>(p.y - radius) - 1,
                    static_cast<int>(radius * 2) + 3, static_cast<int>(radius * 2) + 3};
        bool clear =
            std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& r) { return Overlaps(r, around); });
        if (clear) PaintRivet(c, p, radius);
    }
}

void PaintMetal(Canvas& c, const Rect& area, Rgba top, Rgba bottom, std::uint32_t noiseKey) {
    c.FillRect(area.x, area.y, area.w, area.h, top, bottom);
    // Faint horizontal brush marks, then grain.
    std::uint32_t state = noiseKey | 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // Half as many strokes as rows, so an area under 2 rows gets none.
    for (int i = 0; i < area.h / 2; ++i) {
        // Rows are picked in tenths of a pixel, so strokes fall between pixels.
        float y = area.y + static_cast<float>(next() % (area.h * 10)) / 10;
        float x = area.x + static_cast<float>(next() % std::max(1, area.w));
        float length = 20 + static_cast<float>(next() % 140);
        bool light = next() % 2;
        // Strokes run 20 to 159 pixels and are cut off at the area's right edge.
        c.FillRect(x, y, std::min(length, area.x + area.w - x), 0.5f,
                   light ? Rgba{255, 255, 240, 10} : Rgba{0, 0, 0, 16});
    }
    c.Grain(area, 4, noiseKey);
}

void PaintBrassFrame(Canvas& c, const Rect& a, float t) {
    float x0 = a.x, y0 = a.y, x1 = a.x + a.w, y1 = a.y + a.h;
    // Four mitred strips: top and left catch the light, bottom and right are in shade.
    Point topStrip[] = {{x0, y0}, {x1, y0}, {x1 - t, y0 + t}, {x0 + t, y0 + t}};
    Point leftStrip[] = {{x0, y0}, {x0 + t, y0 + t}, {x0 + t, y1 - t}, {x0, y1}};
    Point bottomStrip[] = {{x0, y1}, {x0 + t, y1 - t}, {x1 - t, y1 - t}, {x1, y1}};
    Point rightStrip[] = {{x1, y0}, {x1, y1}, {x1 - t, y1 - t}, {x1 - t, y0 + t}};
    c.FillPolygon(topStrip, Mix(kBrassLight, kBrassDark, 0.15f));
    c.FillPolygon(leftStrip, Mix(kBrassLight, kBrassDark, 0.3f));
    c.FillPolygon(bottomStrip, Mix(kBrassLight, kBrassDark, 0.75f));
    c.FillPolygon(rightStrip, Mix(kBrassLight, kBrassDark, 0.6f));
    // A groove along the middle of the frame.
    float m = t / 2;
    Rgba groove{60, 42, 18, 130};
    c.FillRect(x0 + m, y0 + m - 0.5f, a.w - t, 1, groove);
    c.FillRect(x0 + m, y1 - m - 0.5f, a.w - t, 1, groove);
    c.FillRect(x0 + m - 0.5f, y0 + m, 1, a.h - t, groove);
    c.FillRect(x1 - m - 0.5f, y0 + m, 1, a.h - t, groove);
    // The grain key comes from the rectangle, so frames at different places differ but repeat from
    // run to run.
    c.Grain(a, 3, static_cast<std::uint32_t>(a.x * 31 + a.y * 17 + a.w));
}

void PaintPlate(Canvas& c, const Rect& a, Rgba colour) {
    // A dark halo 1.5 pixels round the plate, dark lines above and left, faint light lines below
    // and right: the plate looks sunk under light from the top left.
    c.FillRect(a.x - 1.5f, a.y - 1.5f, a.w + 3, a.h + 3, Rgba{0, 0, 0, 90});
    c.FillRect(a.x - 1, a.y - 1, a.w + 2, 1, Rgba{0, 0, 0, 120});
    c.FillRect(a.x - 1, a.y - 1, 1, a.h + 2, Rgba{0, 0, 0, 120});
    c.FillRect(a.x - 1, a.y + a.h, a.w + 2, 1, Rgba{255, 255, 230, 40});
    c.FillRect(a.x + a.w, a.y - 1, 1, a.h + 2, Rgba{255, 255, 230, 40});
    // The face is 15 percent brighter at the top than `colour` at the bottom.
    c.FillRect(a.x, a.y, a.w, a.h, Scale(colour, 1.15f), colour);
}

}  // namespace altavex::art
