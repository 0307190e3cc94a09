/*
 * Paints the backdrops, buttons and lamps of the message box, the list requester and the input
 * box, and writes each as a JPEG into the resource directory. Each painter builds a full-size
 * Canvas, layers the shared fittings onto it (metal, brass frames, plates, lamps, buttons) and
 * saves the whole backdrop. It then copies the finished canvas and repaints one button or lamp
 * lit, saving only that rectangle, so the lit cut-out carries exactly the surroundings of the
 * backdrop it is laid over. PaintDialogs runs the four painters in turn.
 */
#include "tools/artgen/dialog_art.h"

#include "dialogs/dialog_layout.h"
#include "tools/artgen/fittings.h"
#include "tools/artgen/icons.h"

namespace altavex::art {
namespace {

// Thickness of the brass frame round the message box and the requester; DialogBody also insets the
// button strip and the rivets by it.
constexpr float kFrame = 7;
// The button strips are one flat colour, so the same tick and cross pictures sit on the strip of
// the message box and on that of the requester without a seam.
constexpr Rgba kStrip{30, 31, 28};
// The metal gradient behind the dialog bodies, from top row to bottom row.
constexpr Rgba kDialogTop{54, 58, 48};
constexpr Rgba kDialogBottom{34, 37, 31};

// Resolves only `area`, so a button can be cut straight out of a full backdrop; SaveJpeg frees the
// resolved surface.
void Save(const Canvas& canvas, const Rect& area, const ArtContext& context, const char* name) {
    SaveJpeg(canvas.Resolve(area), context.resDir / name);
}

// The frame of the message box and the requester: brass all round, the strip of buttons along
// the bottom from `stripTop` down.
void DialogBody(Canvas& c, int width, int height, int stripTop, std::uint32_t noiseKey) {
    // Order matters: metal, then the strip over it, then its edge lines, then the frame last so
    // the frame covers the strip's ends. The strip runs from `stripTop` down to `height - kFrame`;
    // for the message box (stripTop 120) it starts at row 120.
    const Rect whole{0, 0, width, height};
    PaintMetal(c, whole, kDialogTop, kDialogBottom, noiseKey);
    const float inside = width - 2 * kFrame;
    c.FillRect(kFrame, stripTop, inside, height - kFrame - stripTop, kStrip);
    // A dark line along the strip's top and a faint light one just above it make a step down onto
    // the strip.
    c.FillRect(kFrame, stripTop, inside, 1, Rgba{0, 0, 0, 140});
    c.FillRect(kFrame, stripTop - 1, inside, 1, Rgba{255, 255, 230, 30});
    PaintBrassFrame(c, whole, kFrame);
    // Rivets sit 5 pixels inside the frame: at (12, 12) and (width - 12, 12), and 6 pixels above
    // the strip, at row 114 for the message box.
    const float in = kFrame + 5;
    for (Point p :
         {Point{in, in}, Point{width - in, in}, Point{in, stripTop - 6.0f}, Point{width - in, stripTop - 6.0f}}) {
        PaintRivet(c, p, 1.8f);
    }
}

// A lamp in a fitting with swept brass wings, at the top centre.
void WingedLamp(Canvas& c, const Rect& bulb) {
    Point centre = CentreOf(bulb);
    for (float side : {-1.0f, 1.0f}) {
        // Only x is mirrored about the bulb; y is a canvas row, so the wings always span rows 3 to
        // 19 whatever the bulb's height. `side` -1 draws the left wing.
        auto at = [&](float dx, float y) { return Point{centre.x + side * dx, y}; };
        std::vector<Point> wing{at(8, 3), at(56, 3), at(50, 7), at(42, 10), at(32, 13), at(20, 17), at(8, 19)};
        // The shadow is the wing moved one pixel further out and two down, drawn first so the wing
        // covers all but its outer and lower edge.
        c.FillPolygon(std::vector<Point>{at(9, 5), at(57, 5), at(51, 9), at(43, 12), at(33, 15), at(21, 19), at(9, 21)},
                      Rgba{0, 0, 0, 110});
        c.FillPolygon(wing, Mix(kBrassLight, kBrassDark, 0.25f));
        // Feathers: grooves running out along the wing.
        for (int i = 0; i < 4; ++i) {
            float y = 6.0f + i * 3.2f;
            // Groove i ends at 50 - 8.5i (50, 41.5, 33, 24.5), following the narrowing of the wing
            // toward its lower edge.
            c.Line(at(12, y), at(50 - i * 8.5f, y - 0.8f), 0.7f, Rgba{80, 56, 24, 200});
        }
    }
    // The lamp goes on last so it covers the roots of both wings.
    PaintLamp(c, bulb, false);
}

void MessageBoxArt(const ArtContext& context) {
    using L = MessageBoxLayout;
    Canvas c(L::kWidth, L::kHeight);
    DialogBody(c, L::kWidth, L::kHeight, 120, 0xb0c5);
    // The plate grows the message area by 10 pixels each side and 9 above and below.
    PaintPlate(c, {L::kMessage.x - 10, L::kMessage.y - 9, L::kMessage.w + 20, L::kMessage.h + 18}, Rgba{2, 2, 2});
    WingedLamp(c, L::kBulb);
    Save(c, {0, 0, L::kWidth, L::kHeight}, context, "msgbox.jpg");
    // A copy of the saved backdrop, so the lit bulb is drawn over the same wings and frame.
    Canvas lit(c);
    PaintLamp(lit, L::kBulb, true);
    Save(lit, L::kBulb, context, "dlg_bulb.jpg");
}

void RequesterArt(const ArtContext& context) {
    using L = RequesterLayout;
    Canvas c(L::kWidth, L::kHeight);
    DialogBody(c, L::kWidth, L::kHeight, 153, 0x7e9e);
    // Bottom of the last row; the plate spans from the first row's top to here with a 6-pixel
    // margin.
    const int listBottom = L::kRowTops.back() + L::kRowHeight;
    PaintPlate(c, {L::kRowLeft - 6, L::kRowTops.front() - 6, L::kRowWidth + 12, listBottom - L::kRowTops.front() + 12},
               Rgba{2, 2, 2});
    const Rect& up = L::kButtons[2];
    const Rect& down = L::kButtons[3];
    // Arrow fittings: small dark brackets with brass edges either side of the list.
    for (const Rect& arrow : {up, down}) {
        // The bracket is 5 pixels wider on each side and 6 taller than the arrow button, painted
        // before the button so the button sits on it.
        Rect bracket{arrow.x - 5, arrow.y - 6, arrow.w + 10, arrow.h + 12};
        PaintBrassFrame(c, bracket, 2.5f);
        // Fills the bracket inside its 2.5-pixel brass edge with the strip colour.
        c.FillRect(bracket.x + 2.5f, bracket.y + 2.5f, bracket.w - 5, bracket.h - 5, kStrip);
    }
    PaintRoundButton(c, up, PainterFor(Icon::ScrollUp), false);
    PaintRoundButton(c, down, PainterFor(Icon::ScrollDown), false);
    WingedLamp(c, L::kBulb);
    Save(c, {0, 0, L::kWidth, L::kHeight}, context, "requester.jpg");
    Save(c, up, context, "dlg_up.jpg");
    Save(c, down, context, "dlg_down.jpg");
    // Each lit picture comes from its own copy of `c`, so the lit up arrow never appears in the
    // down arrow's picture.
    Canvas upLit(c);
    PaintRoundButton(upLit, up, PainterFor(Icon::ScrollUp), true);
    Save(upLit, up, context, "dlg_up_lit.jpg");
    Canvas downLit(c);
    PaintRoundButton(downLit, down, PainterFor(Icon::ScrollDown), true);
    Save(downLit, down, context, "dlg_down_lit.jpg");
}

void DialogButtons(const ArtContext& context) {
    struct Picture {
        const char* name;
        Rect size;
        bool tick, lit;
    };
    const Rect& tick = MessageBoxLayout::kButtons[0];
    const Rect& bigTick = MessageBoxLayout::kButtons[1];
    const Rect& cross = MessageBoxLayout::kButtons[2];
    // Every button in both states; each is painted alone on a strip-coloured canvas the size of
    // its layout rectangle.
    const Picture pictures[] = {
        {"dlg_tick.jpg", tick, true, false},       {"dlg_tick_lit.jpg", tick, true, true},
        {"dlg_bigtick.jpg", bigTick, true, false}, {"dlg_bigtick_lit.jpg", bigTick, true, true},
        {"dlg_cross.jpg", cross, false, false},    {"dlg_cross_lit.jpg", cross, false, true},
    };
    for (const Picture& p : pictures) {
        // The button area is moved to the canvas origin; only its size comes from the layout.
        Rect area{0, 0, p.size.w, p.size.h};
        Canvas c(area.w, area.h);
        c.Fill(kStrip);
        if (p.tick) {
            PaintTickButton(c, area, p.lit);
        } else {
            PaintCrossButton(c, area, p.lit);
        }
        Save(c, area, context, p.name);
    }
}

void InputBoxArt(const ArtContext& context) {
    using L = InputBoxLayout;
    const Rect whole{0, 0, L::kWidth, L::kHeight};
    Canvas c(L::kWidth, L::kHeight);
    // The input box is brass throughout, its gradient taken between the two brass tones.
    PaintMetal(c, whole, Mix(kBrassLight, kBrassDark, 0.35f), Mix(kBrassLight, kBrassDark, 0.7f), 0x1b0c);
    PaintBrassFrame(c, whole, 4);
    PaintPlate(c, {L::kText.x - 3, L::kText.y - 3, L::kText.w + 6, L::kText.h + 6}, Rgba{0, 0, 0});
    // The text field is filled flat black over the plate's shaded face.
    c.FillRect(L::kText.x, L::kText.y, L::kText.w, L::kText.h, Rgba{0, 0, 0});
    const Rect& tick = L::kButtons[0];
    const Rect& cross = L::kButtons[1];
    for (const Rect& button : {tick, cross}) {
        // A dark brass socket 1.5 pixels beyond each button: a 24 x 20 button gets a disc of
        // radius 11.5.
        c.FillCircle(CentreOf(button), std::min(button.w, button.h) / 2.0f + 1.5f, Scale(kBrassDark, 0.7f));
    }
    PaintTickButton(c, tick, false);
    PaintCrossButton(c, cross, false);
    PaintLamp(c, L::kBulb, false);
    Save(c, whole, context, "inputbox.jpg");
    Canvas tickLit(c);
    PaintTickButton(tickLit, tick, true);
    Save(tickLit, tick, context, "inp_tick_lit.jpg");
    Canvas crossLit(c);
    PaintCrossButton(crossLit, cross, true);
    Save(crossLit, cross, context, "inp_cross_lit.jpg");
    Canvas bulbLit(c);
    PaintLamp(bulbLit, L::kBulb, true);
    Save(bulbLit, L::kBulb, context, "inp_bulb.jpg");
}

}  // namespace

void PaintDialogs(const ArtContext& context) {
    MessageBoxArt(context);
    RequesterArt(context);
    DialogButtons(context);
    InputBoxArt(context);
}

}  // namespace altavex::art
