/*
 * Paints the multiplayer lobby's pictures and saves each as a JPEG in the resource folder.
 * PaintLobbyScreen passes the backdrop painter with the lobby layout to PaintMenuScreen, then
 * paints L::kLockPictures padlock pictures the size of the lock's back plate and, for each of
 * L::kNations air forces, a large lit marking and a small one lit and dark. Every position and
 * size comes from LobbyLayout, so the pictures follow the layout. File names end in the index, and
 * dark small flags add "_dark".
 */
#include "tools/artgen/lobby_art.h"

#include "screens/lobby_layout.h"
#include "tools/artgen/fittings.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace altavex::art {
namespace {

using L = LobbyLayout;

constexpr Rgba kTitleTop{250, 226, 160};
constexpr Rgba kTitleBottom{190, 150, 80};
constexpr Rgba kWhite{240, 240, 236};
constexpr Rgba kRoundelRed{200, 30, 36};
constexpr Rgba kRoundelBlue{24, 44, 120};
constexpr Rgba kStarBlue{20, 36, 100};
constexpr Rgba kCrossBlack{16, 16, 16};
constexpr Rgba kItalyGreen{0, 120, 60};
constexpr Rgba kFieldGrey{120, 124, 112};  // the fabric the markings are painted on

// Grows the rectangle by `by` on every side, so width and height grow by twice that: {10, 10, 50,
// 20} by 3 gives {7, 7, 56, 26}.
Rect Grown(const Rect& r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

void PaintBackdrop(Canvas& c, const ArtContext& context) {
    PaintMetal(c, {0, 0, kScreenWidth, kScreenHeight}, kPanelTop, kPanelBottom, 71);
    // The frame is painted inside the screen's edge, 5 pixels wide.
    PaintBrassFrame(c, {0, 0, kScreenWidth, kScreenHeight}, 5);
    // The own choices along the top, the two lists, the chat.
    for (const Rect& r : {L::kPlayerName, L::kCurrentPlane, L::kFlag}) PaintPlate(c, Grown(r, 3));
    PaintPlate(c, Grown(L::kColourSample, 3), Rgba{0, 0, 0});
    for (const Rect& r : {L::kPlayerPanel, L::kListPanel, L::kChatPanel}) {
        // Grown by 4 with a frame 4 wide puts the brass just outside the panel; the panel is then
        // filled black.
        PaintBrassFrame(c, Grown(r, 4), 4);
        c.FillRect(r.x, r.y, r.w, r.h, Rgba{0, 0, 0});
    }
    PaintPlate(c, Grown(L::kLockBack, 2));
    const Rect title{130, 30, 200, 16};
    // The title is centred in a fixed band from x 130 to 330.
    c.Text("MULTIPLAYER", TextStyle{context.boldFont, 12, kTitleTop, kTitleBottom}, CentreOf(title));
    PaintRivetRow(c, {40, 466}, {600, 466}, 40, 2.5f);
}

// The padlock: a body with a keyhole under a shackle, closed or open; lit, it glows amber.
void PaintPadlock(Canvas& c, bool closed, bool lit) {
    const Rgba metal = lit ? Rgba{255, 214, 110} : Rgba{150, 120, 60};
    const Rgba shade = lit ? Rgba{200, 150, 50} : Rgba{80, 60, 28};
    // The background is the plate colour, so the picture matches the plate the lock sits on.
    c.Fill(Rgba{21, 24, 20});
    if (lit) c.Glow({16.5f, 18}, 18, Rgba{255, 190, 80, 90});
    // Open, the shackle is lifted 6 pixels and its left leg ends at y 9, above the body's top at
    // 16, so it hangs free; the right leg still reaches into the body.
    const float lift = closed ? 0 : 6;
    c.FillRing({16.5f, 13 - lift}, 6, 9, metal, shade, 225, 180, 360);
    c.Line({7.5f, 13 - lift}, {7.5f, closed ? 17.0f : 9.0f}, 3, metal);
    c.Line({25.5f, 13 - lift}, {25.5f, 17}, 3, metal);
    c.FillRect(5, 16, 23, 14, metal, shade);
    c.FillCircle({16.5f, 21}, 2.2f, Rgba{20, 16, 10});
    c.Line({16.5f, 21}, {16.5f, 26}, 1.6f, Rgba{20, 16, 10});
}

// A five-pointed star centred on `centre`.
void PaintStar(Canvas& c, Point centre, float outer, Rgba colour) {
    std::array<Point, 10> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        // Even points at the outer radius, odd ones at 0.4 of it, 36 degrees apart starting
        // straight up.
        const float radius = i % 2 == 0 ? outer : outer * 0.4f;
        points[static_cast<std::size_t>(i)] = {centre.x + radius * std::cos(angle),
                                               centre.y + radius * std::sin(angle)};
    }
    c.FillPolygon(points, colour);
}

// The national marking of air force `nation` on a field of grey fabric filling the canvas:
// 0 the British roundel, 1 the American star, 2 the German cross, 3 the Italian roundel.
void PaintMarking(Canvas& c, int nation, bool lit) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Point centre{w / 2, h / 2};
    // The marking fills 0.46 of the shorter side as radius: a 40 by 30 canvas gives r 13.8.
    const float r = std::min(w, h) * 0.46f;
    c.Fill(kFieldGrey);
    switch (nation) {
        case 0:
            c.FillCircle(centre, r, kRoundelBlue);
            c.FillCircle(centre, r * 0.66f, kWhite);
            c.FillCircle(centre, r * 0.36f, kRoundelRed);
            break;
        case 1:
            c.FillCircle(centre, r, kStarBlue);
            PaintStar(c, centre, r * 0.95f, kWhite);
            break;
        case 2: {
            const float arm = r * 0.95f, bar = r * 0.36f;
            // A white cross 1 pixel larger on each side goes first, then a black one with bars 0.6
            // as thick, leaving a white border.
            c.FillRect(centre.x - arm - 1, centre.y - bar - 1, 2 * arm + 2, 2 * bar + 2, kWhite);
            c.FillRect(centre.x - bar - 1, centre.y - arm - 1, 2 * bar + 2, 2 * arm + 2, kWhite);
            c.FillRect(centre.x - arm, centre.y - bar * 0.6f, 2 * arm, bar * 1.2f, kCrossBlack);
            c.FillRect(centre.x - bar * 0.6f, centre.y - arm, bar * 1.2f, 2 * arm, kCrossBlack);
            break;
        }
        // Any nation other than 0, 1 and 2 gets the Italian roundel.
        default:
            c.FillCircle(centre, r, kItalyGreen);
            c.FillCircle(centre, r * 0.66f, kWhite);
            c.FillCircle(centre, r * 0.36f, kRoundelRed);
            break;
    }
    // Dark: the marking as on an unlit row, greyed down.
    if (!lit) c.FillRect(0, 0, w, h, Rgba{20, 22, 18, 150});
}

void Save(const Canvas& canvas, const ArtContext& context, const std::string& name) {
    // The whole canvas is resolved and saved as res/<name>.jpg.
    SaveJpeg(canvas.Resolve(canvas.Bounds()), context.resDir / (name + ".jpg"));
}

}  // namespace

void PaintLobbyScreen(const ArtContext& context) {
    PaintMenuScreen(kLobbyLayout, {[&context](Canvas& c) { PaintBackdrop(c, context); }}, context);

    for (int k = 0; k < L::kLockPictures; ++k) {
        Canvas lock(L::kLockBack.w, L::kLockBack.h);
        // k below 2 is closed and odd k is lit: 0 closed dark, 1 closed lit, 2 open dark, 3 open
        // lit.
        PaintPadlock(lock, k < 2, k % 2 == 1);
        Save(lock, context, "lobby_lock" + std::to_string(k));
    }
    for (int nation = 0; nation < L::kNations; ++nation) {
        Canvas large(L::kFlag.w, L::kFlag.h);
        PaintMarking(large, nation, true);
        Save(large, context, "lobby_flag" + std::to_string(nation));
        for (bool lit : {true, false}) {
            // The small canvas takes the size of the first small flag slot.
            Canvas small(L::SmallFlag(0).w, L::SmallFlag(0).h);
            PaintMarking(small, nation, lit);
            Save(small, context, "lobby_smallflag" + std::to_string(nation) + (lit ? "" : "_dark"));
        }
    }
}

}  // namespace altavex::art
