/*
 * Paints the briefing screen and the default mission maps into JPEG files. PaintBriefingScreen
 * draws one backdrop canvas (desk, framed map area, paper and the buttons in their unlit first
 * states) and saves it whole. It then copies that canvas once per lit or state picture, paints the
 * one button again and saves only that button's rectangle. PaintMissionMaps describes three maps
 * as MissionMap data, and PaintMap draws them in layers from sea up to the north arrow. Both
 * functions need context.boldFont, with SDL_ttf already started, because they draw text.
 */
#include "tools/artgen/briefing_art.h"

#include "screens/briefing_layout.h"
#include "tools/artgen/fittings.h"
#include "tools/artgen/icons.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace altavex::art {
namespace {

using L = BriefingLayout;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kWoodLight{122, 78, 44};
constexpr Rgba kWoodDark{66, 38, 20};
constexpr Rgba kPaperLight{240, 232, 208};
constexpr Rgba kPaperDark{218, 204, 172};
constexpr Rgba kInkRed{150, 36, 28};

const Rect& ButtonRect(int i) {
    return kBriefingButtons[i].button;
}

// Widens a rectangle by `by` on every side; for example, Grown({10, 10, 20, 20}, 10) is {0, 0, 40,
// 40}.
Rect Grown(const Rect& r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// A desk of dark oak: a shaded fill with long, slightly wavy streaks of grain.
void PaintDesk(Canvas& c) {
    // The gradient runs from the lighter wood at the top to the darker wood at the bottom.
    c.FillRect(0, 0, kScreenWidth, kScreenHeight, kWoodLight, kWoodDark);
    // There are 60 streaks, 8.3 pixels apart, starting at y 3. The last one lands near y 493, so
    // the grain covers the full 480 height.
    for (int row = 0; row < 60; ++row) {
        const float y = row * 8.3f + 3;
        const float wave = 1.5f + (row % 5) * 0.6f;
        std::vector<Point> streak;
        // Points run from x -10 to 650, so each streak starts and ends off the screen. The
        // wavelength changes with row % 7 and the phase with the row, so neighbouring streaks do
        // not move in step.
        for (float x = -10; x <= kScreenWidth + 10; x += 20)
            streak.push_back({x, y + wave * std::sin(x / (37.0f + row % 7 * 9) + row)});
        // Every third streak is drawn thicker, and the alpha steps through 60, 80, 100 and 120
        // with row % 4.
        c.Polyline(streak, row % 3 == 0 ? 1.4f : 0.7f, Rgba{40, 22, 10, static_cast<std::uint8_t>(60 + row % 4 * 20)});
    }
    // Each surface gets its own grain key (61 here, 62 for the paper, 63 for the maps), so their
    // noise patterns differ.
    c.Grain({0, 0, kScreenWidth, kScreenHeight}, 10, 61);
}

// The map's brass frame, dark inside where the map picture lies.
void PaintMapFrame(Canvas& c) {
    // The frame reaches 10 pixels outside the map area. The shadow is drawn first, offset 4 right
    // and 6 down, so the frame covers all of it except that offset.
    const Rect outer = Grown(L::kMap, 10);
    c.FillRect(outer.x + 4, outer.y + 6, outer.w, outer.h, Rgba{0, 0, 0, 90});
    PaintBrassFrame(c, outer, 10);
    // The dark fill comes after the frame, so the frame's inner edge cannot paint over the area
    // where the map picture lies.
    c.FillRect(L::kMap.x, L::kMap.y, L::kMap.w, L::kMap.h, Rgba{28, 34, 40});
    // These rivet points are fixed numbers, not derived from L::kMap, so they do not follow the
    // frame if the map area moves.
    for (Point p : {Point{40.5f, 22.5f}, Point{306.5f, 22.5f}, Point{40.5f, 288.5f}, Point{306.5f, 288.5f}})
        PaintRivet(c, p, 2.2f);
}

// A sheet of paper with a shadow, a paper clip and the heading stamped in red.
void PaintPaper(Canvas& c, const ArtContext& context) {
    const Rect& p = L::kPaper;
    c.FillRect(p.x + 5, p.y + 6, p.w, p.h, Rgba{0, 0, 0, 100});
    c.FillRect(p.x, p.y, p.w, p.h, kPaperLight, kPaperDark);
    c.Grain(p, 5, 62);
    // Faint ruled lines, as on a briefing form.
    for (float y = L::kText.y + 12.5f; y < L::kText.y + L::kText.h; y += 13)
        c.Line({p.x + 6.0f, y}, {p.x + p.w - 6.0f, y}, 0.5f, Rgba{120, 140, 170, 50});
    // Text centres the string on the given point, so the heading sits centred 12 pixels below the
    // paper's top edge.
    c.Text("BRIEFING - SECRET", TextStyle{context.boldFont, 11, kInkRed, Scale(kInkRed, 0.8f)},
           {p.x + p.w / 2.0f, p.y + 12.0f});
    c.Line({p.x + 20.0f, p.y + 22.0f}, {p.x + p.w - 20.0f, p.y + 22.0f}, 1, WithAlpha(kInkRed, 200));
    // The clip over the top edge.
    const Point clip{p.x + p.w - 46.0f, p.y - 6.0f};
    const Rgba steel{190, 194, 200};
    c.Polyline(std::vector<Point>{{clip.x, clip.y + 26},
                                  {clip.x, clip.y + 2},
                                  {clip.x + 10, clip.y + 2},
                                  {clip.x + 10, clip.y + 30},
                                  {clip.x + 4, clip.y + 30},
                                  {clip.x + 4, clip.y + 8}},
               1.6f, steel);
}

// A small brass plate with an arrow stamped into it, for the scroll buttons and the leave tab.
void PaintArrowPlate(Canvas& c, const Rect& r, float degrees, bool lit) {
    const Rgba top = lit ? Rgba{255, 228, 150} : kBrassLight;
    const Rgba bottom = lit ? Rgba{200, 130, 50} : kBrassDark;
    // The shadow offset is 1 right and 1.5 down. The plate is drawn over it at full size, then an
    // inner face inset by 1.5.
    c.FillRect(r.x + 1.0f, r.y + 1.5f, r.w, r.h, Rgba{0, 0, 0, 110});
    c.FillRect(r.x, r.y, r.w, r.h, top, bottom);
    // The inner face darkens the top and lightens the bottom, running against the outer gradient
    // to give a bevelled edge.
    c.FillRect(r.x + 1.5f, r.y + 1.5f, r.w - 3.0f, r.h - 3.0f, Scale(top, 0.9f), Scale(bottom, 1.1f));
    const Point centre = CentreOf(r);
    const float size = std::min(r.w, r.h) * 0.34f;
    const float a = degrees * kPi / 180;
    // Rotates a point given along and across the arrow's direction about the centre. With y
    // pointing down, 0 degrees points right, 90 down, -90 up and 180 left.
    const auto at = [&](float along, float across) {
        return Point{centre.x + along * std::cos(a) - across * std::sin(a),
                     centre.y + along * std::sin(a) + across * std::cos(a)};
    };
    const Rgba ink = lit ? Rgba{120, 40, 10} : Rgba{60, 40, 18};
    // The tip lies `size` ahead of the centre, and the two back corners lie `size` behind it and
    // `size` to either side. `size` is 0.34 of the plate's shorter side.
    const Point arrow[] = {at(size, 0), at(-size, size), at(-size, -size)};
    c.FillPolygon(arrow, ink);
    // Only the lit plate gets a glow, reaching 0.6 of its longer side from the centre.
    if (lit) c.Glow(centre, std::max(r.w, r.h) * 0.6f, Rgba{255, 190, 90, 70});
}

// The recording toggle: a round button with the red recording dot, and under it a lamp that burns
// while the flight will be recorded.
void RecordDot(Canvas& c, const Pen& p, const Inks& k) {
    // The dark hole disc is drawn first, and the smaller accent dot over it leaves a rim of the
    // hole showing.
    c.FillCircle(p(0, 0), p.Length(0.55f), k.hole);
    c.FillCircle(p(0, 0), p.Length(0.42f), k.accent);
}

void PaintRecordToggle(Canvas& c, bool recording, bool lit) {
    const Rect& r = ButtonRect(L::kRecord);
    // The button is a square as wide as the rectangle. The 18-pixel lamp starts 1 pixel below the
    // button, so the saved rectangle holds the whole lamp only if its height is at least its width
    // plus 19.
    const Rect button{r.x, r.y, r.w, r.w};
    PaintRoundButton(c, button, RecordDot, lit);
    const Rect lamp{r.x + r.w / 2 - 9, r.y + r.w + 1, 18, 18};
    PaintLamp(c, lamp, recording);
}

// The AI level: one to three rank chevrons on the face.
template <int Level>
void AIChevrons(Canvas& c, const Pen& p, const Inks& k) {
    // Draws Level + 1 chevrons, 0.42 apart, with the topmost one (i == Level) in the accent
    // colour. The `+ Level * 0.21` shifts the stack down by half a spacing per extra chevron to
    // keep it centred. For Level 1, the y values are 0.66 and 0.24.
    for (int i = 0; i <= Level; ++i) {
        const float y = 0.45f - i * 0.42f + Level * 0.21f;
        c.Polyline(p({{-0.6f, y}, {0, y - 0.38f}, {0.6f, y}}), p.Length(0.17f), i == Level ? k.accent : k.ink);
    }
}

// Indexed by level with three entries, so L::kAILevels must not exceed three.
constexpr IconPainter kAIPainters[] = {AIChevrons<0>, AIChevrons<1>, AIChevrons<2>};

// The realism level: a dial whose needle stands left, up or right.
template <int Level>
void RealismDial(Canvas& c, const Pen& p, const Inks& k) {
    for (int mark = 0; mark < 3; ++mark) {
        // The marks stand at -150, -90 and -30 degrees. With y pointing down, that is upper left,
        // straight up and upper right, and the needle uses the same angle for its level.
        const float a = (-150 + 60 * mark) * kPi / 180;
        c.Line(p(0.62f * std::cos(a), 0.62f * std::sin(a)), p(0.9f * std::cos(a), 0.9f * std::sin(a)), p.Length(0.12f),
               mark == Level ? k.accent : k.ink);
    }
    const float a = (-150 + 60 * Level) * kPi / 180;
    c.Line(p(0, 0), p(0.7f * std::cos(a), 0.7f * std::sin(a)), p.Length(0.14f), k.ink);
    c.FillCircle(p(0, 0), p.Length(0.16f), k.accent);
}

// Also three entries, so L::kRealismLevels must not exceed three.
constexpr IconPainter kRealismPainters[] = {RealismDial<0>, RealismDial<1>, RealismDial<2>};

void PaintBackdrop(Canvas& c, const ArtContext& context) {
    PaintDesk(c);
    PaintMapFrame(c);
    PaintPaper(c, context);
    // The scroll buttons sit in a dark slot beside the paper.
    const Rect slot{ButtonRect(L::kScrollUp).x - 3, ButtonRect(L::kScrollUp).y - 3, ButtonRect(L::kScrollUp).w + 6,
                    ButtonRect(L::kScrollDown).y + ButtonRect(L::kScrollDown).h - ButtonRect(L::kScrollUp).y + 6};
    PaintPlate(c, slot);
    PaintArrowPlate(c, ButtonRect(L::kLeave), 180, false);
    PaintArrowPlate(c, ButtonRect(L::kScrollUp), -90, false);
    PaintArrowPlate(c, ButtonRect(L::kScrollDown), 90, false);
    // kInactive is painted only here; PaintBriefingScreen never gives it a lit picture.
    for (int i : {L::kLeaveToo, L::kMovie, L::kInactive, L::kStart})
        PaintRoundButton(c, ButtonRect(i), PainterFor(kBriefingButtons[i].icon), false);
    // The toggles in their first state; their own pictures lie over these.
    PaintRecordToggle(c, false, false);
    PaintRoundButton(c, ButtonRect(L::kAILevel), kAIPainters[0], false);
    PaintRoundButton(c, ButtonRect(L::kRealism), kRealismPainters[0], false);
}

void Save(const Canvas& canvas, const Rect& area, const ArtContext& context, const std::string& name) {
    // Resolve returns a new surface, and SaveJpeg frees it whether or not the write succeeds.
    SaveJpeg(canvas.Resolve(area), context.resDir / (name + ".jpg"));
}

}  // namespace

void PaintBriefingScreen(const ArtContext& context) {
    const Rect screen{0, 0, kScreenWidth, kScreenHeight};
    Canvas backdrop(kScreenWidth, kScreenHeight);
    PaintBackdrop(backdrop, context);
    Save(backdrop, screen, context, "brief");

    // Every lit or state picture is the backdrop with that one fitting painted again over it, so
    // its corners match the desk around it.
    const auto picture = [&](int button, const std::string& name, auto paint) {
        // The copy duplicates the backdrop's pixels, so each picture starts from the clean
        // backdrop rather than from the previous picture's repaint.
        Canvas lit(backdrop);
        paint(lit);
        // Only the button's rectangle is written. The area around the fitting inside that
        // rectangle is the backdrop itself.
        Save(lit, ButtonRect(button), context, name);
    };
    picture(L::kLeave, "brief_lit0", [](Canvas& c) { PaintArrowPlate(c, ButtonRect(L::kLeave), 180, true); });
    picture(L::kScrollUp, "brief_lit2", [](Canvas& c) { PaintArrowPlate(c, ButtonRect(L::kScrollUp), -90, true); });
    picture(L::kScrollDown, "brief_lit3", [](Canvas& c) { PaintArrowPlate(c, ButtonRect(L::kScrollDown), 90, true); });
    for (int i : {L::kLeaveToo, L::kMovie, L::kStart}) {
        // Here the file number is the button's index, unlike the fixed numbers 0, 2 and 3 above.
        picture(i, "brief_lit" + std::to_string(i),
                [i](Canvas& c) { PaintRoundButton(c, ButtonRect(i), PainterFor(kBriefingButtons[i].icon), true); });
    }
    for (int r = 0; r < L::kRecordStates; ++r) {
        for (bool lit : {false, true}) {
            // Only state 1 lights the lamp. The files are named brief_record<state> and
            // brief_record<state>_lit.
            picture(L::kRecord, "brief_record" + std::to_string(r) + (lit ? "_lit" : ""),
                    [r, lit](Canvas& c) { PaintRecordToggle(c, r == 1, lit); });
        }
    }
    for (int level = 0; level < L::kAILevels; ++level) {
        for (bool lit : {false, true}) {
            picture(L::kAILevel, "brief_ai" + std::to_string(level) + (lit ? "_lit" : ""),
                    [level, lit](Canvas& c) { PaintRoundButton(c, ButtonRect(L::kAILevel), kAIPainters[level], lit); });
        }
    }
    for (int level = 0; level < L::kRealismLevels; ++level) {
        for (bool lit : {false, true}) {
            // The number packs level and lit state: level 1 lit gives 2 * 1 + 1 = 3, and level 2
            // unlit gives 4.
            picture(L::kRealism, "brief_realism" + std::to_string(2 * level + (lit ? 1 : 0)), [level, lit](Canvas& c) {
                PaintRoundButton(c, ButtonRect(L::kRealism), kRealismPainters[level], lit);
            });
        }
    }
}

}  // namespace altavex::art

namespace altavex::art {
namespace {

constexpr int kMapSize = 255;
constexpr Rgba kSeaTop{92, 126, 150};
constexpr Rgba kSeaBottom{70, 104, 132};
constexpr Rgba kLand{196, 190, 142};
constexpr Rgba kCoast{90, 74, 44};
constexpr Rgba kGrid{40, 50, 60, 90};
constexpr Rgba kFriendly{30, 60, 150};
constexpr Rgba kEnemy{180, 30, 24};
constexpr Rgba kMapInk{44, 36, 24};

// Canvas::Text centres the name on `label`, so `label` is the middle of the written name rather
// than its corner.
struct MapPlace {
    const char* name;
    Point at;
    Point label;  // where the name is written
};

// The land outlines may run along the map's edges. Each must not cross itself, because
// FillPolygon's triangulation drops what it cannot cut.
struct MissionMap {
    const char* stem;
    std::vector<std::vector<Point>> land;     // each a simple polygon, in order around it
    std::vector<MapPlace> airfields;          // our airfields: roundels
    std::vector<MapPlace> places;             // towns: dots
    std::vector<Point> targets;               // crosses in circles
    std::vector<std::vector<Point>> routes;   // dashed tracks
    std::vector<std::vector<Point>> threats;  // enemy arrows, the head at the last point
};

// Draws 4.5-pixel dashes every 8 pixels. The end of each dash is clamped to the segment's end, and
// dashing starts fresh at every corner. A zero-length segment draws nothing.
void Dashed(Canvas& c, const std::vector<Point>& route, Rgba colour) {
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Point a = route[i], b = route[i + 1];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        for (float d = 0; d < length; d += 8) {
            const float e = std::min(length, d + 4.5f);
            c.Line({a.x + (b.x - a.x) * d / length, a.y + (b.y - a.y) * d / length},
                   {a.x + (b.x - a.x) * e / length, a.y + (b.y - a.y) * e / length}, 1.4f, colour);
        }
    }
}

// `path` needs at least two points, since the head's direction comes from the last two.
void Arrow(Canvas& c, const std::vector<Point>& path, Rgba colour) {
    c.Polyline(path, 2.2f, colour);
    const Point tip = path.back(), from = path[path.size() - 2];
    const float a = std::atan2(tip.y - from.y, tip.x - from.x);
    // The tip reaches 3 pixels past the line's end. The two back corners lie 8 pixels behind it,
    // 0.5 radians either side of the line.
    const Point head[] = {{tip.x + 3 * std::cos(a), tip.y + 3 * std::sin(a)},
                          {tip.x - 8 * std::cos(a - 0.5f), tip.y - 8 * std::sin(a - 0.5f)},
                          {tip.x - 8 * std::cos(a + 0.5f), tip.y - 8 * std::sin(a + 0.5f)}};
    c.FillPolygon(head, colour);
}

void PaintMap(const MissionMap& map, const ArtContext& context, const std::filesystem::path& folder) {
    Canvas c(kMapSize, kMapSize);
    c.FillRect(0, 0, kMapSize, kMapSize, kSeaTop, kSeaBottom);
    // Shallow water along the shore, then the land and its coastline.
    for (const auto& land : map.land) c.Polyline(land, 9, Rgba{130, 160, 176});
    for (const auto& land : map.land) c.FillPolygon(land, kLand);
    for (const auto& land : map.land) c.Polyline(land, 1.3f, kCoast);
    c.Grain(c.Bounds(), 6, 63);

    // The reference grid: squares A to H across, 1 to 8 down.
    const TextStyle gridText{context.boldFont, 6.5f, kMapInk, kMapInk};
    for (int i = 1; i < 8; ++i) {
        // There are seven interior lines, at multiples of 255 / 8 = 31.875, which divide the map
        // into 8 x 8 squares.
        const float at = i * kMapSize / 8.0f;
        c.Line({at, 0}, {at, float(kMapSize)}, 0.6f, kGrid);
        c.Line({0, at}, {float(kMapSize), at}, 0.6f, kGrid);
    }
    for (int i = 0; i < 8; ++i) {
        const float middle = (i + 0.5f) * kMapSize / 8.0f;
        // Letters sit along the top at y 5 and numbers down the left at x 4, each centred on its
        // square.
        c.Text(std::string(1, char('A' + i)), gridText, {middle, 5});
        c.Text(std::to_string(i + 1), gridText, {4, middle});
    }

    const TextStyle placeText{context.boldFont, 7, kMapInk, kMapInk};
    for (const MapPlace& town : map.places) {
        c.FillCircle(town.at, 2.4f, kMapInk);
        c.Text(town.name, placeText, town.label);
    }
    for (const MapPlace& field : map.airfields) {
        // The airfield roundel is three stacked discs: the friendly colour outside, white between
        // and the enemy red in the middle.
        c.FillCircle(field.at, 5, kFriendly);
        c.FillCircle(field.at, 3.4f, Rgba{236, 236, 236});
        c.FillCircle(field.at, 1.8f, kEnemy);
        c.Text(field.name, placeText, field.label);
    }
    for (const auto& route : map.routes) Dashed(c, route, kFriendly);
    for (const auto& threat : map.threats) Arrow(c, threat, kEnemy);
    for (Point target : map.targets) {
        // Passing the same colour as lit and shaded makes the ring one flat colour.
        c.FillRing(target, 5.5f, 7, kEnemy, kEnemy);
        c.Line({target.x - 5, target.y - 5}, {target.x + 5, target.y + 5}, 1.6f, kEnemy);
        c.Line({target.x - 5, target.y + 5}, {target.x + 5, target.y - 5}, 1.6f, kEnemy);
    }
    // North.
    c.FillPolygon(std::vector<Point>{{240, 222}, {245, 238}, {240, 234}, {235, 238}}, kMapInk);
    c.Text("N", placeText, {240, 215});

    SaveJpeg(c.Resolve(c.Bounds()), folder / (std::string(map.stem) + ".jpg"));
}

}  // namespace

void PaintMissionMaps(const ArtContext& context, const std::filesystem::path& folder) {
    // create_directories also succeeds when the folder already exists.
    std::filesystem::create_directories(folder);

    // Land polygons that use the map's corners, such as (0, 0) and (255, 0) here, run off the
    // map's edges. The points are listed in order around each shape.
    const std::vector<Point> kent{{0, 0},     {255, 0},   {255, 40},  {228, 52}, {205, 58}, {186, 78}, {170, 96},
                                  {150, 104}, {126, 110}, {100, 122}, {74, 136}, {48, 142}, {22, 150}, {0, 156}};
    const std::vector<Point> franceEast{{255, 150}, {255, 255}, {120, 255}, {128, 236}, {150, 222},
                                        {176, 206}, {198, 196}, {214, 176}, {232, 164}};
    PaintMap(
        {"dover_patrol",
         {kent, franceEast},
         {{"HAWKINGE", {112, 86}, {100, 76}}},
         {{"DOVER", {168, 92}, {180, 84}}, {"FOLKESTONE", {126, 108}, {108, 100}}, {"CALAIS", {200, 196}, {204, 212}}},
         {{178, 126}},
         {{{60, 160}, {126, 128}, {168, 112}, {240, 92}}, {{120, 120}, {176, 104}}},
         {{{238, 236}, {212, 170}, {186, 132}}, {{252, 200}, {226, 150}, {196, 126}}}},
        context, folder);

    const std::vector<Point> picardy{{150, 0},   {255, 0},   {255, 255}, {104, 255}, {112, 222}, {124, 190},
                                     {130, 160}, {126, 128}, {134, 96},  {140, 60},  {146, 28}};
    const std::vector<Point> kentTip{{0, 0}, {90, 0}, {74, 18}, {46, 30}, {0, 40}};
    PaintMap({"convoy_strike",
              {picardy, kentTip},
              {{"LYMPNE", {40, 16}, {40, 30}}},
              {{"BOULOGNE", {134, 120}, {168, 120}}, {"ETAPLES", {128, 176}, {160, 176}}},
              {{104, 128}, {98, 146}, {92, 164}, {110, 110}, {88, 182}, {96, 200}},
              {{{46, 30}, {70, 90}, {96, 140}}},
              {{{200, 40}, {150, 70}, {112, 96}}, {{200, 230}, {150, 210}, {106, 200}}}},
             context, folder);

    const std::vector<Point> england{{0, 0}, {255, 0}, {255, 46}, {200, 58}, {150, 64}, {100, 60}, {50, 70}, {0, 66}};
    const std::vector<Point> france{{0, 200}, {60, 192}, {120, 198}, {180, 190}, {255, 196}, {255, 255}, {0, 255}};
    PaintMap({"channel_duel",
              {england, france},
              {{"MANSTON", {70, 30}, {70, 20}}},
              {{"DOVER", {180, 54}, {190, 44}}, {"CALAIS", {150, 196}, {150, 212}}},
              {{200, 224}},
              {{{70, 30}, {110, 128}}},
              {{{200, 224}, {160, 160}, {130, 132}}}},
             context, folder);
}

}  // namespace altavex::art
