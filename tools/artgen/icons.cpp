/*
 * Draws every button icon from filled polygons, circles, rings and strokes given in the icon's own
 * unit square, which a Pen turns by its degrees, scales by its size and moves to its centre before
 * anything reaches the canvas. Each icon is a free function with the IconPainter signature, and
 * PainterFor maps an Icon to one of them, or to nullptr for Icon::None. The painters share the
 * helpers Box, OutlinedRect, Disc and Stroke, which pass unit coordinates and widths through the
 * pen. Shapes are painted in order, so a later shape in the hole colour cuts into earlier ink and
 * keeps overlapping parts apart.
 */
#include "tools/artgen/icons.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace altavex::art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The box is axis-aligned only in unit space; under a turned pen its four corners turn with it and
// it lands on the canvas as a rotated quad.
void Box(Canvas& c, const Pen& p, float x0, float y0, float x1, float y1, Rgba colour) {
    c.FillPolygon(p({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}), colour);
}

// A rectangle with a thin rim of the hole colour, so stacked shapes stay apart.
void OutlinedRect(Canvas& c, const Pen& p, float x0, float y0, float x1, float y1, Rgba fill, Rgba rim, float width) {
    // The rim goes down first as a box grown by `width` on every side, and the fill covers all but
    // that band: x0 -0.5 with width 0.05 gives a rim from -0.55.
    Box(c, p, x0 - width, y0 - width, x1 + width, y1 + width, rim);
    Box(c, p, x0, y0, x1, y1, fill);
}

void Disc(Canvas& c, const Pen& p, float x, float y, float r, Rgba colour) {
    // The radius goes through Length, which ignores the turn, since turning a circle changes
    // nothing.
    c.FillCircle(p(x, y), p.Length(r), colour);
}

void Stroke(Canvas& c, const Pen& p, std::initializer_list<Point> points, float width, Rgba colour) {
    c.Polyline(p(points), p.Length(width), colour);
}

// Stroke widths also go through Length, so lines thicken with the icon's size.
void Campaign(Canvas& c, const Pen& p, const Inks& k) {
    // A map folded in three panels, a dotted route across it, a flag pinned at the goal.
    Rgba fold = Scale(k.ink, 0.78f);
    // The three panels share edges at x -0.32 and 0.26 and slant alternately; the middle one is
    // darker so the folds show.
    c.FillPolygon(p({{-0.9f, -0.4f}, {-0.32f, -0.52f}, {-0.32f, 0.72f}, {-0.9f, 0.84f}}), k.ink);
    c.FillPolygon(p({{-0.32f, -0.52f}, {0.26f, -0.4f}, {0.26f, 0.84f}, {-0.32f, 0.72f}}), fold);
    c.FillPolygon(p({{0.26f, -0.4f}, {0.84f, -0.52f}, {0.84f, 0.72f}, {0.26f, 0.84f}}), k.ink);
    // The route: short dashes from the start to the flag.
    const Point route[] = {{-0.72f, 0.6f},  {-0.56f, 0.4f}, {-0.4f, 0.3f}, {-0.22f, 0.34f},
                           {-0.06f, 0.22f}, {0.06f, 0.08f}, {0.24f, 0.04f}};
    // Takes the route two points at a time, 0–1, 2–3, 4–5, so the gaps between pairs make the
    // dashes.
    for (std::size_t i = 0; i + 1 < std::size(route); i += 2) Stroke(c, p, {route[i], route[i + 1]}, 0.07f, k.hole);
    Disc(c, p, route[0].x, route[0].y, 0.08f, k.accent);
    // A wide hole-coloured stroke under a narrower ink one outlines the flagpole where it crosses
    // the map.
    Stroke(c, p, {{0.45f, 0.1f}, {0.45f, -0.95f}}, 0.14f, k.hole);
    Stroke(c, p, {{0.45f, 0.1f}, {0.45f, -0.95f}}, 0.07f, k.ink);
    c.FillPolygon(p({{0.45f, -0.95f}, {0.98f, -0.78f}, {0.45f, -0.6f}}), k.accent);
}

void Multiplayer(Canvas& c, const Pen& p, const Inks& k) {
    // Each fighter gets a pen of its own: p(...) gives its centre in canvas pixels and Length
    // scales it to 0.52 of the icon, while the turn is kept so the pair turns with the icon.
    PaintFighter(c, Pen{p(-0.47f, 0.12f), p.Length(0.52f), p.degrees}, k.ink);
    PaintFighter(c, Pen{p(0.47f, -0.12f), p.Length(0.52f), p.degrees}, k.ink);
}

void Replay(Canvas& c, const Pen& p, const Inks& k) {
    // A film reel with a strip of film running off it.
    c.FillPolygon(p({{-0.12f, 0.36f}, {0.98f, 0.36f}, {0.98f, 0.78f}, {-0.12f, 0.78f}}), Scale(k.ink, 0.82f));
    // Sprocket holes every 0.2 from 0.22: x 0.22, 0.42, 0.62 and 0.82, as 1.02 fails the test;
    // four in each row.
    for (float x = 0.22f; x < 0.95f; x += 0.2f) {
        Box(c, p, x, 0.41f, x + 0.09f, 0.49f, k.hole);
        Box(c, p, x, 0.65f, x + 0.09f, 0.73f, k.hole);
    }
    Disc(c, p, -0.22f, -0.12f, 0.74f, k.ink);
    for (int i = 0; i < 5; ++i) {
        // Five holes 72 degrees apart on a circle of radius 0.4 round the hub, the first straight
        // up, since y runs downwards.
        float a = -kPi / 2 + i * 2 * kPi / 5;
        Disc(c, p, -0.22f + 0.4f * std::cos(a), -0.12f + 0.4f * std::sin(a), 0.17f, k.hole);
    }
    Disc(c, p, -0.22f, -0.12f, 0.09f, k.hole);
}

void InstantAction(Canvas& c, const Pen& p, const Inks& k) {
    // A fighter caught in the ring and cross of a reflector gun sight.
    c.FillRing(p(0, 0), p.Length(0.8f), p.Length(0.9f), k.accent, k.accent);
    // The cross lines stop 0.42 from the middle, leaving the centre clear for the fighter.
    Stroke(c, p, {{-1.0f, 0}, {-0.42f, 0}}, 0.08f, k.accent);
    Stroke(c, p, {{0.42f, 0}, {1.0f, 0}}, 0.08f, k.accent);
    Stroke(c, p, {{0, -1.0f}, {0, -0.42f}}, 0.08f, k.accent);
    Stroke(c, p, {{0, 0.42f}, {0, 1.0f}}, 0.08f, k.accent);
    // The fighter is turned 35 degrees further than the icon, so it crosses the sight at a slant.
    PaintFighter(c, Pen{p(0.05f, -0.02f), p.Length(0.5f), p.degrees + 35}, k.ink);
    Disc(c, p, 0, 0, 0.06f, k.accent);
}

void Medal(Canvas& c, const Pen& p, const Inks& k) {
    c.FillPolygon(p({{-0.42f, -0.98f}, {0.42f, -0.98f}, {0.2f, -0.12f}, {-0.2f, -0.12f}}), k.ink);
    // A narrower accent trapezoid down the middle of the ribbon gives it a stripe.
    c.FillPolygon(p({{-0.14f, -0.98f}, {0.14f, -0.98f}, {0.07f, -0.12f}, {-0.07f, -0.12f}}), k.accent);
    Disc(c, p, 0, 0.4f, 0.55f, k.ink);
    c.FillRing(p(0, 0.4f), p.Length(0.42f), p.Length(0.47f), k.hole, k.hole);
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart starting straight up, alternately at radius 0.36 (even i)
        // and 0.15 (odd i), make a five-pointed star on the medal.
        float a = -kPi / 2 + i * kPi / 5;
        float r = i % 2 ? 0.15f : 0.36f;
        star.push_back(p(r * std::cos(a), 0.42f + r * std::sin(a)));
    }
    c.FillPolygon(star, k.hole);
}

void Database(Canvas& c, const Pen& p, const Inks& k) {
    // A card index: cards with tabs standing in an open box.
    Rgba card = Scale(k.ink, 0.86f);
    const float tabs[] = {-0.5f, 0.0f, 0.35f};
    for (int i = 0; i < 3; ++i) {
        // Each card sits 0.2 lower and 0.04 further right than the one before: card 0 has top -0.7
        // and x0 -0.72, card 2 top -0.3 and x0 -0.64. Its tab is drawn first, reaching 0.05 below
        // the card's top, so the card covers the tab's foot.
        float top = -0.7f + 0.2f * i;
        float x0 = -0.72f + 0.04f * i;
        OutlinedRect(c, p, tabs[i], top - 0.2f, tabs[i] + 0.3f, top + 0.05f, card, k.hole, 0.05f);
        OutlinedRect(c, p, x0, top, x0 + 1.36f, top + 0.9f, card, k.hole, 0.05f);
    }
    // The box front goes down after the cards, hiding their lower parts.
    c.FillPolygon(p({{-0.9f, 0.05f}, {0.9f, 0.05f}, {0.8f, 0.85f}, {-0.8f, 0.85f}}), k.ink);
    Box(c, p, -0.22f, 0.3f, 0.22f, 0.52f, k.hole);
    Box(c, p, -0.16f, 0.35f, 0.16f, 0.47f, k.accent);
}

void Options(Canvas& c, const Pen& p, const Inks& k) {
    // A cog wheel: eight teeth with sloping flanks.
    std::vector<Point> wheel;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        // Each tooth adds four points: two at root radius 0.68 and two at tip radius 0.94, placed
        // at fractions of a tooth step. The 0.15 shift centres the tooth on `a`; with step about
        // 0.785 rad the root runs from -0.247 to 0.247 rad and the tip from -0.106 to 0.106, and
        // the gap to the next tooth is a straight chord.
        float a = i * 2 * kPi / kTeeth;
        float step = 2 * kPi / kTeeth;
        const float shape[][2] = {{-0.5f, 0.68f}, {-0.3f, 0.94f}, {0.0f, 0.94f}, {0.2f, 0.68f}};
        for (auto& s : shape) {
            float t = a + (s[0] + 0.15f) * step * 0.9f;
            wheel.push_back(p(s[1] * std::cos(t), s[1] * std::sin(t)));
        }
    }
    c.FillPolygon(wheel, k.ink);
    Disc(c, p, 0, 0, 0.3f, k.hole);
    // A darker ring round the hole marks the hub.
    c.FillRing(p(0, 0), p.Length(0.44f), p.Length(0.52f), Scale(k.ink, 0.75f), Scale(k.ink, 0.75f));
}

void Exit(Canvas& c, const Pen& p, const Inks& k) {
    // An open door with daylight behind it and an arrow going out.
    Box(c, p, -0.62f, -0.92f, 0.42f, 0.92f, k.ink);
    // The doorway is ink mixed 60% towards a warm daylight colour.
    Box(c, p, -0.48f, -0.78f, 0.28f, 0.92f, Mix(k.ink, Rgba{255, 226, 150}, 0.6f));
    // The door leaf is darker and reaches below the frame to y 1.04, so it reads as swung open
    // towards the viewer.
    c.FillPolygon(p({{-0.48f, -0.78f}, {-0.04f, -0.58f}, {-0.04f, 1.04f}, {-0.48f, 0.92f}}), Scale(k.ink, 0.62f));
    Disc(c, p, -0.14f, 0.14f, 0.07f, k.ink);
    // The arrow is painted twice, wide in the hole colour and then narrower in accent, so it keeps
    // an outline where it crosses the door.
    Stroke(c, p, {{0.16f, 0.05f}, {0.74f, 0.05f}}, 0.3f, k.hole);
    c.FillPolygon(p({{0.56f, -0.36f}, {1.04f, 0.05f}, {0.56f, 0.46f}}), k.hole);
    Stroke(c, p, {{0.2f, 0.05f}, {0.7f, 0.05f}}, 0.16f, k.accent);
    c.FillPolygon(p({{0.62f, -0.24f}, {0.94f, 0.05f}, {0.62f, 0.34f}}), k.accent);
}

void Controls(Canvas& c, const Pen& p, const Inks& k) {
    // A joystick on its base on the left, a headset on the right.
    c.FillPolygon(p({{-0.92f, 0.9f}, {-0.02f, 0.9f}, {-0.14f, 0.62f}, {-0.8f, 0.62f}}), k.ink);
    c.FillPolygon(p({{-0.66f, 0.64f}, {-0.28f, 0.64f}, {-0.38f, 0.42f}, {-0.56f, 0.42f}}), Scale(k.ink, 0.8f));
    Stroke(c, p, {{-0.47f, 0.5f}, {-0.56f, -0.2f}}, 0.17f, k.ink);
    c.FillPolygon(
        p({{-0.72f, -0.2f}, {-0.38f, -0.2f}, {-0.34f, -0.72f}, {-0.46f, -0.86f}, {-0.68f, -0.86f}, {-0.76f, -0.7f}}),
        k.ink);
    Stroke(c, p, {{-0.76f, -0.44f}, {-0.84f, -0.3f}}, 0.08f, k.ink);  // the trigger
    Disc(c, p, -0.52f, -0.86f, 0.09f, k.accent);
    c.FillRing(p(0.46f, 0.02f), p.Length(0.34f), p.Length(0.47f), k.ink, k.ink, 225, 180, 360);
    // The ear cups are ellipses, so they take the pen's turn explicitly to follow the icon.
    c.FillEllipse(p(0.06f, 0.12f), p.Length(0.15f), p.Length(0.28f), p.degrees, k.ink);
    c.FillEllipse(p(0.86f, 0.12f), p.Length(0.15f), p.Length(0.28f), p.degrees, k.ink);
    Stroke(c, p, {{0.08f, 0.38f}, {0.16f, 0.62f}, {0.36f, 0.7f}}, 0.08f, k.ink);  // the microphone arm
    Disc(c, p, 0.4f, 0.7f, 0.1f, k.ink);
}

void Sound(Canvas& c, const Pen& p, const Inks& k) {
    // A wireless set: speaker grille, tuning dial, two knobs, an aerial.
    Stroke(c, p, {{0.42f, -0.42f}, {0.8f, -0.95f}}, 0.07f, k.ink);
    Disc(c, p, 0.8f, -0.95f, 0.07f, k.ink);
    Box(c, p, -0.9f, -0.45f, 0.9f, 0.75f, k.ink);
    Disc(c, p, -0.42f, 0.15f, 0.4f, k.hole);
    // Two ink rings over the dark disc make the speaker grille.
    for (float r : {0.12f, 0.26f}) c.FillRing(p(-0.42f, 0.15f), p.Length(r), p.Length(r + 0.06f), k.ink, k.ink);
    Box(c, p, 0.1f, -0.28f, 0.75f, 0.08f, k.hole);
    // An accent line across the dial window is the tuning needle.
    Stroke(c, p, {{0.42f, 0.04f}, {0.55f, -0.24f}}, 0.05f, k.accent);
    Disc(c, p, 0.24f, 0.44f, 0.13f, k.hole);
    Disc(c, p, 0.6f, 0.44f, 0.13f, k.hole);
}

void Monitor(Canvas& c, const Pen& p, const Inks& k) {
    Box(c, p, -0.88f, -0.78f, 0.88f, 0.46f, k.ink);
    Box(c, p, -0.72f, -0.64f, 0.72f, 0.32f, k.hole);
    // A little horizon on the screen with a sun over it.
    Box(c, p, -0.72f, 0.02f, 0.72f, 0.32f, Mix(k.hole, k.accent, 0.45f));
    Disc(c, p, 0.3f, -0.22f, 0.14f, k.accent);
    Box(c, p, -0.13f, 0.46f, 0.13f, 0.66f, k.ink);
    Box(c, p, -0.48f, 0.66f, 0.48f, 0.8f, k.ink);
}

void House(Canvas& c, const Pen& p, const Inks& k) {
    // The chimney is drawn before the roof so the roof hides its base.
    Box(c, p, 0.38f, -0.78f, 0.6f, -0.3f, k.ink);
    c.FillPolygon(p({{-0.95f, -0.02f}, {0.0f, -0.92f}, {0.95f, -0.02f}}), k.ink);
    Box(c, p, -0.68f, -0.08f, 0.68f, 0.86f, k.ink);
    Box(c, p, -0.16f, 0.3f, 0.16f, 0.86f, k.hole);
    Box(c, p, 0.3f, 0.1f, 0.52f, 0.32f, k.hole);
    Box(c, p, -0.52f, 0.1f, -0.3f, 0.32f, k.hole);
}

void LeftArrow(Canvas& c, const Pen& p, const Inks& k) {
    c.FillPolygon(p({{-0.9f, 0},
                     {-0.1f, -0.75f},
                     {-0.1f, -0.32f},
                     {0.88f, -0.32f},
                     {0.88f, 0.32f},
                     {-0.1f, 0.32f},
                     {-0.1f, 0.75f}}),
                  k.ink);
}

void ScrollUp(Canvas& c, const Pen& p, const Inks& k) {
    c.FillPolygon(p({{0, -0.8f}, {0.82f, 0.55f}, {-0.82f, 0.55f}}), k.ink);
}

void ScrollDown(Canvas& c, const Pen& p, const Inks& k) {
    // The same triangle as ScrollUp, mirrored top to bottom.
    c.FillPolygon(p({{0, 0.8f}, {-0.82f, -0.55f}, {0.82f, -0.55f}}), k.ink);
}

void Defaults(Canvas& c, const Pen& p, const Inks& k) {
    // A circular arrow, as on a reset knob: three quarters of a ring ending in an arrowhead.
    c.FillRing(p(0, 0), p.Length(0.5f), p.Length(0.78f), k.ink, k.ink, 0, 30 + p.degrees, 300 + p.degrees);
    auto polar = [&](float r, float deg) {
        float a = deg * kPi / 180;
        return Point{r * std::cos(a), r * std::sin(a)};
    };
    // The arrowhead's base runs at 296 degrees from radius 0.28 to 1.0, wider than the ring (0.5
    // to 0.78), and its tip lies further round at 338 degrees.
    Point tip = polar(0.64f, 338), outer = polar(1.0f, 296), inner = polar(0.28f, 296);
    c.FillPolygon(p({tip, outer, inner}), k.ink);
}

}  // namespace

Point Pen::operator()(float x, float y) const {
    // Turns (x, y) about the middle of the unit square, then scales by size and moves to centre.
    // With y downwards, positive degrees turn clockwise on screen: at 90, the unit point (1, 0)
    // lands at size pixels straight below centre.
    float a = degrees * kPi / 180;
    float cosA = std::cos(a), sinA = std::sin(a);
    return {centre.x + (x * cosA - y * sinA) * size, centre.y + (x * sinA + y * cosA) * size};
}

std::vector<Point> Pen::operator()(std::initializer_list<Point> unitPoints) const {
    std::vector<Point> points;
    points.reserve(unitPoints.size());
    for (Point u : unitPoints) points.push_back((*this)(u.x, u.y));
    return points;
}

void PaintFighter(Canvas& c, const Pen& p, Rgba colour) {
    // Elliptical wing, slim fuselage, small tailplane, a propeller disc at the nose.
    c.FillPolygon(p({{0, -0.94f},
                     {0.1f, -0.86f},
                     {0.13f, -0.6f},
                     {0.12f, 0.05f},
                     {0.07f, 0.7f},
                     {0.04f, 0.98f},
                     {-0.04f, 0.98f},
                     {-0.07f, 0.7f},
                     {-0.12f, 0.05f},
                     {-0.13f, -0.6f},
                     {-0.1f, -0.86f}}),
                  colour);
    std::vector<Point> wing;
    // The wing is one polygon: 41 points left to right along the leading edge, x = -cos(t) from -1
    // to 1, then back along the trailing edge. The chord is elliptical, 0.46 at the root and 0.02
    // at the tips, with max keeping sqrt off rounding negatives. Leading edges lie 0.42 of the
    // chord ahead of y -0.26 and trailing edges 0.58 behind: at the root, -0.453 to 0.007. Cosine
    // spacing crowds the points near the tips.
    for (int i = 0; i <= 40; ++i) {
        float t = kPi * i / 40;
        float x = -std::cos(t);
        float chord = 0.44f * std::sqrt(std::max(0.0f, 1 - x * x)) + 0.02f;
        wing.push_back(p(x, -0.26f - chord * 0.42f));
    }
    for (int i = 40; i >= 0; --i) {
        float t = kPi * i / 40;
        float x = -std::cos(t);
        float chord = 0.44f * std::sqrt(std::max(0.0f, 1 - x * x)) + 0.02f;
        wing.push_back(p(x, -0.26f + chord * 0.58f));
    }
    c.FillPolygon(wing, colour);
    // The tailplane is a wide, flat ellipse at the tail.
    c.FillEllipse(p(0, 0.8f), p.Length(0.36f), p.Length(0.1f), p.degrees, colour);
    // A very thin ellipse across the nose stands for the spinning propeller.
    c.FillEllipse(p(0, -0.98f), p.Length(0.34f), p.Length(0.035f), p.degrees, colour);
}

void PaintTick(Canvas& c, const Pen& p, const Inks& k) {
    // The same polyline twice, wide in the hole colour and then narrow in accent, so the tick
    // keeps a rim against the face.
    Stroke(c, p, {{-0.62f, 0.02f}, {-0.18f, 0.5f}, {0.66f, -0.58f}}, 0.34f, k.hole);
    Stroke(c, p, {{-0.62f, 0.02f}, {-0.18f, 0.5f}, {0.66f, -0.58f}}, 0.22f, k.accent);
}

void PaintCross(Canvas& c, const Pen& p, const Inks& k) {
    // Both bars get their wide hole-coloured pass before either gets its accent, so the second
    // bar's rim cannot cut into the first bar's colour.
    for (float width : {0.34f, 0.22f}) {
        Rgba colour = width > 0.3f ? k.hole : k.accent;
        Stroke(c, p, {{-0.55f, -0.55f}, {0.55f, 0.55f}}, width, colour);
        Stroke(c, p, {{0.55f, -0.55f}, {-0.55f, 0.55f}}, width, colour);
    }
}

IconPainter PainterFor(Icon icon) {
    switch (icon) {
        case Icon::None:
            return nullptr;
        case Icon::Campaign:
            return Campaign;
        case Icon::Multiplayer:
            return Multiplayer;
        case Icon::Replay:
            return Replay;
        case Icon::InstantAction:
            return InstantAction;
        case Icon::Medal:
            return Medal;
        case Icon::Database:
            return Database;
        case Icon::Options:
            return Options;
        case Icon::Exit:
            return Exit;
        case Icon::Controls:
            return Controls;
        case Icon::Sound:
            return Sound;
        case Icon::Monitor:
            return Monitor;
        case Icon::House:
            return House;
        case Icon::LeftArrow:
            return LeftArrow;
        case Icon::ScrollUp:
            return ScrollUp;
        case Icon::ScrollDown:
            return ScrollDown;
        case Icon::Defaults:
            return Defaults;
    }
    // Reached by any value the switch does not list, which gets no painter, as Icon::None does.
    return nullptr;
}

}  // namespace altavex::art
