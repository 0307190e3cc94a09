#include "tools/artgen/options_art.h"

#include "screens/controls_layout.h"
#include "screens/options_layout.h"
#include "screens/sound_layout.h"
#include "tools/artgen/fittings.h"
#include "tools/artgen/icons.h"

#include <string>

namespace altavex::art {
namespace {

constexpr Rgba kTitleTop{250, 226, 160};
constexpr Rgba kTitleBottom{190, 150, 80};

Rect Grown(const Rect& r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// The olive panel in a brass frame with the screen's title on a plate at the top.
void PaintPanel(Canvas& c, const ArtContext& context, const char* title, std::uint32_t noiseKey) {
    PaintMetal(c, {0, 0, kScreenWidth, kScreenHeight}, kPanelTop, kPanelBottom, noiseKey);
    PaintBrassFrame(c, {0, 0, kScreenWidth, kScreenHeight}, 6);
    const Rect plate{220, 12, 200, 30};
    PaintPlate(c, plate);
    c.Text(title, TextStyle{context.boldFont, 17, kTitleTop, kTitleBottom}, CentreOf(plate));
}

void PaintOptionsBackdrop(Canvas& c, const ArtContext& context) {
    PaintPanel(c, context, "OPTIONS", 51);
    // A round brass ring joining the three option buttons, as on an instrument panel.
    c.FillRing({320, 250}, 118, 124, kBrassLight, kBrassDark);
    PaintRivetRow(c, {120, 300}, {520, 300}, 40, 3, std::span<const Rect>());
}

// A speaker: a box with a cone, for the sound-effects digit.
void PaintSpeaker(Canvas& c, Point at) {
    c.FillRect(at.x - 26, at.y - 30, 52, 60, Rgba{70, 56, 40}, Rgba{44, 34, 24});
    c.FillCircle({at.x, at.y + 6}, 18, Rgba{30, 30, 30}, Rgba{90, 90, 90});
    c.FillCircle({at.x, at.y + 6}, 6, Rgba{140, 140, 140});
    c.FillCircle({at.x, at.y - 20}, 6, Rgba{30, 30, 30}, Rgba{90, 90, 90});
}

// A music note, for the music digit.
void PaintNote(Canvas& c, Point at) {
    const Rgba ink = kBrassLight;
    c.FillEllipse({at.x - 10, at.y + 18}, 9, 6, -20, ink);
    c.FillEllipse({at.x + 14, at.y + 12}, 9, 6, -20, ink);
    c.Line({at.x - 2, at.y + 17}, {at.x - 2, at.y - 20}, 3, ink);
    c.Line({at.x + 22, at.y + 11}, {at.x + 22, at.y - 26}, 3, ink);
    c.Line({at.x - 2, at.y - 20}, {at.x + 22, at.y - 26}, 6, ink);
}

void PaintSoundBackdrop(Canvas& c, const ArtContext& context) {
    using L = SoundLayout;
    PaintPanel(c, context, "SOUND AND MUSIC", 52);
    PaintSpeaker(c, {CentreOf(L::kSfxDigit).x + 62, CentreOf(L::kSfxDigit).y});
    c.FillCircle(CentreOf(L::kSfxDigit), 27, kBrassLight, kBrassDark);
    c.FillCircle(CentreOf(L::kSfxDigit), 22, kPlate);
    PaintNote(c, {CentreOf(L::kMusicDigit).x + 58, CentreOf(L::kMusicDigit).y});
    c.FillCircle(CentreOf(L::kMusicDigit), 27, kBrassLight, kBrassDark);
    c.FillCircle(CentreOf(L::kMusicDigit), 22, kPlate);
    // Plates under the option labels and the music device, with their lamps beside them.
    for (int i = 0; i < L::kLabels; ++i) {
        const Rect& r = L::kLabelRects[i];
        if (r.y < kScreenHeight) PaintPlate(c, Grown(r, 3));
    }
    for (int j = L::kFirstLamp; j < L::kLamps; ++j) {
        if (L::kLampRects[j].y < kScreenHeight) PaintLamp(c, L::kLampRects[j], false);
    }
    // Plates for the help lines of the digits, so their text stays readable; those of the
    // labels would cover the labels' own plates.
    for (int i : {L::kSfxHelp, L::kMusicHelp}) PaintPlate(c, L::kHelpRects[i]);
}

void PaintControlsBackdrop(Canvas& c, const ArtContext& context) {
    using L = ControlsLayout;
    PaintPanel(c, context, "CONTROLS", 53);
    const Rect list{L::kActionLeft - 8, L::kRowTop - 8, L::kInputLeft + L::kInputWidth - L::kActionLeft + 16,
                    L::kRowStep * (L::kRows - 1) + L::kRowHeight + 16};
    PaintPlate(c, list);
    // A thin groove between the action names and their inputs.
    c.Line({static_cast<float>(L::kInputLeft - 8), static_cast<float>(list.y + 6)},
           {static_cast<float>(L::kInputLeft - 8), static_cast<float>(list.y + list.h - 6)}, 1.5f, kBrassDark);
    // The rail the scroll buttons ride on.
    c.Line({70, 75}, {70, 345}, 4, kBrassDark);
}

// The panel shown while an input is awaited: a small brass frame around a black plate.
void PaintMessagePanel(const ArtContext& context) {
    const Rect area = ControlsLayout::kMessage;
    Canvas panel(area.w, area.h);
    PaintMetal(panel, panel.Bounds(), kPanelTop, kPanelBottom, 54);
    PaintBrassFrame(panel, panel.Bounds(), 7);
    const Rect text = ControlsLayout::kMessageLabel;
    PaintPlate(panel, {text.x - area.x - 14, text.y - area.y - 14, text.w + 28, text.h + 28});
    PaintLamp(panel, {area.w / 2 - 10, 12, 20, 20}, true);
    SaveJpeg(panel.Resolve(panel.Bounds()), context.resDir / "controls_message.jpg");
}

}  // namespace

void PaintOptionsScreens(const ArtContext& context) {
    PaintMenuScreen(kOptionsLayout, {[&context](Canvas& c) { PaintOptionsBackdrop(c, context); }}, context);
    PaintMenuScreen(kSoundLayout, {[&context](Canvas& c) { PaintSoundBackdrop(c, context); }}, context);
    PaintMenuScreen(kControlsLayout, {[&context](Canvas& c) { PaintControlsBackdrop(c, context); }}, context);

    // The lit lamps of the sound screen, each cut from the backdrop with that lamp lit.
    using L = SoundLayout;
    for (int j = L::kFirstLamp; j < L::kLamps; ++j) {
        const Rect& lamp = L::kLampRects[j];
        if (lamp.y >= kScreenHeight) continue;
        Canvas lit(kScreenWidth, kScreenHeight);
        PaintSoundBackdrop(lit, context);
        PaintLamp(lit, lamp, true);
        SaveJpeg(lit.Resolve(lamp), context.resDir / ("sound_lamp" + std::to_string(j) + ".jpg"));
    }
    PaintMessagePanel(context);
}

}  // namespace altavex::art
