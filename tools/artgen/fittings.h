// The fittings that every screen and dialog is built from: round brass buttons, lamps, rivets,
// brass frames, painted metal panels and the dark recessed plates that text is written on.
// New screens should be painted from these so that they match the rest.
#pragma once

#include "tools/artgen/canvas.h"
#include "tools/artgen/icons.h"
#include "ui/screen_layout.h"

namespace altavex::art {

// The palette of the front end.
inline constexpr Rgba kBrassLight{232, 200, 122};
inline constexpr Rgba kBrassDark{92, 66, 30};
inline constexpr Rgba kPanelTop{62, 68, 56};  // dark olive metal
inline constexpr Rgba kPanelBottom{36, 40, 34};
inline constexpr Rgba kPlate{21, 24, 20};  // the dark of a recessed plate

Point CentreOf(const Rect& area);
bool Overlaps(const Rect& a, const Rect& b);
Rect Intersection(const Rect& a, const Rect& b);

// A round button filling the middle of `area`: brass rim, dark face, the icon on it. Lit, the
// rim and face warm up and the icon glows.
void PaintRoundButton(Canvas& canvas, const Rect& area, IconPainter icon, bool lit);
// The tick and cross buttons of the dialogs, green and red marks on the same round buttons.
void PaintTickButton(Canvas& canvas, const Rect& area, bool lit);
void PaintCrossButton(Canvas& canvas, const Rect& area, bool lit);

// A small lamp in a brass socket: dark red glass, or bright red-orange with a glow when lit.
void PaintLamp(Canvas& canvas, const Rect& area, bool lit);

void PaintRivet(Canvas& canvas, Point centre, float radius);
// A row of rivets from `from` to `to`, about `spacing` apart, leaving out any inside `keepClear`.
void PaintRivetRow(Canvas& canvas, Point from, Point to, float spacing, float radius,
                   std::span<const Rect> keepClear = {});

// Painted metal: a shaded fill with grain.
void PaintMetal(Canvas& canvas, const Rect& area, Rgba top, Rgba bottom, std::uint32_t noiseKey);
// A polished brass frame `thickness` wide around the inside of `area`, bevelled on both edges.
void PaintBrassFrame(Canvas& canvas, const Rect& area, float thickness);
// A dark recessed plate, sunk into the panel with a thin bevel.
void PaintPlate(Canvas& canvas, const Rect& area, Rgba colour = kPlate);

}  // namespace altavex::art
