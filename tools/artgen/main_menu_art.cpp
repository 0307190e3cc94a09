/*
 * Paints the main menu's backdrop onto a canvas: a metal panel with seams and rivet rows, an
 * engraved arc, a porthole with an evening sky, a title plate and an altimeter. MainMenuArt
 * returns a MenuScreenArt whose paintBackdrop calls PaintBackdrop, which paints the panel first
 * and then lays the porthole, title plate and altimeter over it. KeepClear reads the menu layout
 * table so that rivet rows avoid the buttons, bulbs, help lines and version label. SkyPicture
 * paints its own small canvas, which Porthole pastes in as a disc.
 */
#include "tools/artgen/main_menu_art.h"

#include "screens/main_menu_layout.h"
#include "tools/artgen/fittings.h"
#include "tools/artgen/icons.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace altavex::art {
namespace {

// The brass bezel fills the band between kPictureRadius and kBezelRadius, which is 14 px wide; the
// sky canvas is 2 × 86 = 172 px square.
constexpr Point kPortholeCentre{320, 150};
constexpr float kPictureRadius = 86;
constexpr float kBezelRadius = 100;

// Everything that rivets and grooves must stay off: buttons, lamps, help lines, the version text.
std::vector<Rect> KeepClear() {
    // Buttons get a 4 px margin and bulbs and help lines get 3 px; a button at x 100 with w 50
    // keeps x 96 to 154 clear.
    std::vector<Rect> clear{kVersionLabel};
    for (const MenuButtonLayout& b : kMainMenuButtons) {
        clear.push_back({b.button.x - 4, b.button.y - 4, b.button.w + 8, b.button.h + 8});
        if (b.bulb) clear.push_back({b.bulb->x - 3, b.bulb->y - 3, b.bulb->w + 6, b.bulb->h + 6});
        clear.push_back({b.help.x - 3, b.help.y - 3, b.help.w + 6, b.help.h + 6});
    }
    return clear;
}

// A cloud: grey undersides first, then the sunlit tops, every puff soft at its edge.
void Cloud(Canvas& c, Point at, float size, float warmth) {
    struct Puff {
        float x, y, r;
    };
    // Offsets and radii are in units of size, so with size 26 the middle puff has radius 0.75 × 26
    // = 19.5 px.
    const Puff puffs[] = {{-1.0f, 0.15f, 0.45f}, {-0.55f, -0.1f, 0.6f}, {0.0f, -0.3f, 0.75f},
                          {0.55f, -0.05f, 0.6f}, {1.0f, 0.18f, 0.42f},  {0.1f, 0.2f, 0.6f}};
    // A warmth of 0 gives grey-blue undersides and white tops; values near 1, used for the low
    // clouds near the horizon, turn them red-brown and orange.
    Rgba shade = Mix(Rgba{104, 110, 128}, Rgba{150, 110, 100}, warmth);
    Rgba light = Mix(Rgba{226, 226, 226}, Rgba{255, 214, 170}, warmth);
    for (const Puff& p : puffs) {
        // The shade layer sits 0.18 size lower than the puff and fades to alpha 0, so it shows as
        // a soft underside.
        c.FillCircle({at.x + p.x * size, at.y + (p.y + 0.18f) * size}, p.r * size, WithAlpha(shade, 200),
                     WithAlpha(shade, 0));
    }
    for (const Puff& p : puffs) {
        // The lit layer is shifted up and left by 0.08 and 0.1 size and shrunk to 80 %, so the
        // shade stays visible as a rim along the bottom right.
        c.FillCircle({at.x + p.x * size - 0.08f * size, at.y + p.y * size - 0.1f * size}, p.r * size * 0.8f,
                     WithAlpha(light, 190), WithAlpha(light, 0));
    }
}

// The picture behind the porthole glass, as big as the porthole.
Canvas SkyPicture() {
    // With d = 172 the horizon falls at 137.6 px, and the upper band ends at 77.4 px.
    const float d = kPictureRadius * 2;
    Canvas sky(static_cast<int>(d), static_cast<int>(d));
    const float horizon = d * 0.8f;
    // Both bands share the colour where they meet, so the join has no visible step.
    sky.FillRect(0, 0, d, d * 0.45f, Rgba{30, 44, 72}, Rgba{78, 96, 124});
    sky.FillRect(0, d * 0.45f, d, horizon - d * 0.45f, Rgba{78, 96, 124}, Rgba{214, 150, 92});
    // The glow and the sun sit on the horizon at 0.7 d, so the sun appears half set.
    sky.Glow({d * 0.7f, horizon}, d * 0.5f, Rgba{255, 196, 120, 150});
    sky.FillCircle({d * 0.7f, horizon - 4}, 6, Rgba{255, 240, 210}, Rgba{255, 214, 150});
    Cloud(sky, {d * 0.25f, d * 0.3f}, 26, 0.15f);
    Cloud(sky, {d * 0.82f, d * 0.2f}, 18, 0.1f);
    Cloud(sky, {d * 0.45f, d * 0.66f}, 22, 0.6f);
    Cloud(sky, {d * 0.05f, d * 0.7f}, 16, 0.7f);
    // This cloud is centred on the right edge, so only its left half shows.
    Cloud(sky, {d * 1.0f, d * 0.62f}, 16, 0.75f);
    // Sea and coast under the horizon.
    sky.FillRect(0, horizon, d, d - horizon, Rgba{54, 52, 56}, Rgba{18, 22, 26});
    // A 1.2 px bright line marks the horizon, drawn after the sea so it stays on top.
    sky.FillRect(0, horizon, d, 1.2f, Rgba{240, 180, 110, 160});
    // The coast polygon hugs the left edge, rising at most 3 px above the horizon and reaching 10
    // px below it.
    sky.FillPolygon(std::vector<Point>{{0, horizon},
                                       {d * 0.18f, horizon - 3},
                                       {d * 0.34f, horizon - 1},
                                       {d * 0.42f, horizon + 4},
                                       {0, horizon + 10}},
                    Rgba{30, 32, 30});
    // A fighter banking across the evening sky, a second one further off.
    PaintFighter(sky, Pen{{d * 0.44f, d * 0.44f}, 50, -28}, Rgba{24, 26, 32});
    // The far fighter is painted in a lighter colour than the near one.
    PaintFighter(sky, Pen{{d * 0.8f, d * 0.36f}, 13, -22}, Rgba{58, 62, 76});
    return sky;
}

// Painted back to front: shadow, wide brass bezel, its outer highlight, and a dark lip from 85 to
// 89. The sky pasted at radius 86 leaves only the outer part of the lip showing; the reflection
// and the inner shadow go over the glass.
void Porthole(Canvas& c) {
    c.FillCircle({kPortholeCentre.x + 2, kPortholeCentre.y + 3}, kBezelRadius + 1, Rgba{0, 0, 0, 120});
    c.FillRing(kPortholeCentre, kPictureRadius - 2, kBezelRadius, kBrassLight, kBrassDark);
    c.FillRing(kPortholeCentre, kBezelRadius - 2, kBezelRadius, Scale(kBrassLight, 1.1f), Scale(kBrassDark, 0.8f));
    c.FillRing(kPortholeCentre, kPictureRadius - 1, kPictureRadius + 3, Scale(kBrassDark, 0.5f), kBrassLight);
    c.PasteDisc(SkyPicture(), kPortholeCentre, kPictureRadius);
    // A reflection across the glass.
    c.FillRing(kPortholeCentre, kPictureRadius * 0.72f, kPictureRadius * 0.9f, Rgba{255, 255, 255, 34},
               Rgba{255, 255, 255, 0}, 225, 190, 260);
    c.FillRing(kPortholeCentre, kPictureRadius - 3, kPictureRadius, Rgba{0, 0, 0, 90}, Rgba{0, 0, 0, 40});
    constexpr int kBolts = 12;
    for (int i = 0; i < kBolts; ++i) {
        // The half step puts the first bolt at π/12 (15°) rather than on an axis, so no bolt sits
        // straight above the centre.
        float a = (i + 0.5f) * 2 * std::numbers::pi_v<float> / kBolts;
        // The radius is (86 + 100) / 2 + 1 = 94, the middle of the bezel band.
        float r = (kPictureRadius + kBezelRadius) / 2 + 1;
        PaintRivet(c, {kPortholeCentre.x + r * std::cos(a), kPortholeCentre.y + r * std::sin(a)}, 2.2f);
    }
}

// The plate runs from x 196 to 444, centred on 320 like the porthole; its bottom at y 50 meets the
// top of the bezel.
void TitlePlate(Canvas& c, const ArtContext& context) {
    const Rect plate{196, 6, 248, 44};
    c.FillRect(plate.x + 2, plate.y + 3, plate.w, plate.h, Rgba{0, 0, 0, 110});
    PaintBrassFrame(c, plate, 5);
    c.FillRect(plate.x + 5, plate.y + 5, plate.w - 10, plate.h - 10, Rgba{28, 30, 26}, Rgba{14, 15, 13});
    for (Point p :
         {Point{plate.x + 2.5f, plate.y + 2.5f}, Point{plate.x + plate.w - 2.5f, plate.y + 2.5f},
          Point{plate.x + 2.5f, plate.y + plate.h - 2.5f}, Point{plate.x + plate.w - 2.5f, plate.y + plate.h - 2.5f}}) {
        PaintRivet(c, p, 1.8f);
    }
    // Spaced capitals, embossed: a dark shadow under brass lettering.
    const std::string title = "ALTAVEX";
    TextStyle style{context.boldFont, 24, Rgba{255, 236, 170}, Rgba{176, 120, 48}};
    TextStyle shadow{context.boldFont, 24, Rgba{0, 0, 0, 200}, Rgba{0, 0, 0, 200}};
    const float spacing = 6;
    // Starting at -spacing leaves n − 1 gaps for n letters; the seven letters get six gaps, which
    // is 36 px.
    float total = -spacing;
    for (char letter : title) total += c.MeasureText(std::string(1, letter), style).x + spacing;
    // x is the left edge of the current letter; each glyph is drawn at its own centre, x + w / 2.
    float x = CentreOf(plate).x - total / 2;
    const float y = CentreOf(plate).y + 0.5f;
    for (char letter : title) {
        std::string glyph(1, letter);
        float w = static_cast<float>(c.MeasureText(glyph, style).x);
        // The shadow goes first, offset by (1.2, 1.5), so the lettering covers all of it except a
        // dark lower-right edge.
        c.Text(glyph, shadow, {x + w / 2 + 1.2f, y + 1.5f});
        c.Text(glyph, style, {x + w / 2, y});
        x += w + spacing;
    }
}

// An altimeter in the bottom left corner, where no button lies.
void Altimeter(Canvas& c, const ArtContext& context) {
    // The dial covers x 30 to 102 and y 388 to 460, inside the 480 px screen.
    const Point centre{66, 424};
    const float radius = 36;
    c.FillCircle({centre.x + 2, centre.y + 3}, radius + 1, Rgba{0, 0, 0, 120});
    c.FillRing(centre, radius - 5, radius, Rgba{120, 124, 116}, Rgba{30, 32, 30});
    c.FillCircle(centre, radius - 5, Rgba{26, 28, 26}, Rgba{8, 9, 8});
    // There are fifty ticks starting at the top (−π/2). Every fifth tick is longer and thicker,
    // and these ten ticks fall where the ten digits are placed.
    for (int i = 0; i < 50; ++i) {
        float a = (i / 50.0f) * 2 * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2;
        float inner = i % 5 == 0 ? radius - 12 : radius - 9;
        c.Line({centre.x + inner * std::cos(a), centre.y + inner * std::sin(a)},
               {centre.x + (radius - 6.5f) * std::cos(a), centre.y + (radius - 6.5f) * std::sin(a)},
               i % 5 == 0 ? 1.3f : 0.6f, Rgba{214, 208, 180});
    }
    TextStyle digits{context.boldFont, 6, Rgba{214, 208, 180}, Rgba{214, 208, 180}};
    for (int i = 0; i < 10; ++i) {
        // Digit i sits at i/10 of a turn, on the same angle as long tick 5i, 17 px in from the
        // rim.
        float a = (i / 10.0f) * 2 * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2;
        c.Text(std::to_string(i), digits,
               {centre.x + (radius - 17) * std::cos(a), centre.y + (radius - 17) * std::sin(a)});
    }
    c.Text("ALT", TextStyle{context.boldFont, 5, Rgba{200, 150, 90}, Rgba{200, 150, 90}}, {centre.x, centre.y - 11});
    // A turn value of 0 points straight up; because y grows downward, larger values move
    // clockwise, so 0.42 lands just short of the bottom.
    auto hand = [&](float turns, float length, float width, Rgba colour) {
        float a = turns * 2 * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2;
        c.Line(centre, {centre.x + length * std::cos(a), centre.y + length * std::sin(a)}, width, colour);
    };
    hand(0.42f, radius - 20, 2.6f, Rgba{230, 224, 200});
    hand(0.83f, radius - 9, 1.4f, Rgba{240, 140, 50});
    c.FillCircle(centre, 2.4f, Rgba{60, 60, 56});
    // A faint arc of white across the face serves as a glass glint.
    c.FillRing(centre, radius - 8, radius - 5.5f, Rgba{255, 255, 255, 30}, Rgba{0, 0, 0, 0}, 225, 180, 270);
}

// The order matters: panel, seams and rivets first, then the arc, then the porthole, title plate
// and altimeter, which cover whatever lies under them.
void PaintBackdrop(Canvas& c, const ArtContext& context) {
    const Rect screen{0, 0, kScreenWidth, kScreenHeight};
    PaintMetal(c, screen, kPanelTop, kPanelBottom, 0x5eed);
    std::vector<Rect> clear = KeepClear();

    // The panel is made of plates: seams with rivets along them, a darker edge all round.
    Rgba seam{0, 0, 0, 90}, seamLight{255, 255, 230, 22};
    // The two vertical seams at x 186 and 454 frame the title plate, which spans 196 to 444, in
    // the top 58 px strip.
    for (float x : {186.0f, 454.0f}) {
        c.FillRect(x, 0, 1, 58, seam);
        c.FillRect(x + 1, 0, 1, 58, seamLight);
    }
    c.FillRect(0, 58, kScreenWidth, 1, seam);
    c.FillRect(0, 59, kScreenWidth, 1, seamLight);
    // Rivet rows follow the horizontal seam and the panel edges, and the clear list removes any
    // rivet that would land on a button, bulb, help line or the version label.
    PaintRivetRow(c, {12, 66}, {628, 66}, 24, 1.8f, clear);
    PaintRivetRow(c, {12, 12}, {180, 12}, 24, 1.8f, clear);
    PaintRivetRow(c, {460, 12}, {610, 12}, 24, 1.8f, clear);
    PaintRivetRow(c, {8, 90}, {8, 470}, 24, 1.8f, clear);
    PaintRivetRow(c, {632, 90}, {632, 400}, 24, 1.8f, clear);
    c.FillRect(0, 0, kScreenWidth, 3, Rgba{255, 255, 230, 20}, Rgba{0, 0, 0, 0});
    c.FillRect(0, kScreenHeight - 4, kScreenWidth, 4, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 110});
    c.FillRect(0, 0, 3, kScreenHeight, Rgba{255, 255, 230, 16});
    c.FillRect(kScreenWidth - 3, 0, 3, kScreenHeight, Rgba{0, 0, 0, 90});

    // An engraved arc runs behind the buttons and ties them to the porthole.
    c.FillRing({320, 178}, 208, 211, Rgba{0, 0, 0, 70}, Rgba{0, 0, 0, 70}, 225, -8, 188);
    c.FillRing({320, 178}, 211, 212, Rgba{255, 255, 230, 24}, Rgba{255, 255, 230, 24}, 225, -8, 188);

    Porthole(c);
    TitlePlate(c, context);
    Altimeter(c, context);
}

}  // namespace

// The lambda copies context, so the returned art stays usable after the caller's ArtContext is
// gone.
MenuScreenArt MainMenuArt(const ArtContext& context) {
    MenuScreenArt art;
    art.paintBackdrop = [context](Canvas& c) { PaintBackdrop(c, context); };
    return art;
}

}  // namespace altavex::art
