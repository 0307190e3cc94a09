// The pictures drawn on the faces of buttons, so that a player sees what a button does.
//
// Every icon is drawn in its own square of unit size: x and y run from -1 to 1 around the
// middle, y downwards. A `Pen` places that square on the canvas.
#pragma once

#include "tools/artgen/canvas.h"
#include "ui/screen_layout.h"

#include <initializer_list>
#include <vector>

namespace altavex::art {

struct Pen {
    Point centre;
    float size = 1;     // half the width of the icon's square, in pixels
    float degrees = 0;  // turns the icon clockwise

    Point operator()(float x, float y) const;
    std::vector<Point> operator()(std::initializer_list<Point> unitPoints) const;
    float Length(float unit) const { return unit * size; }
};

// The colours an icon is drawn with: lit buttons get brighter inks.
struct Inks {
    Rgba ink;     // the body of the icon
    Rgba accent;  // a touch of colour: the flag, the ribbon, the gun sight
    Rgba hole;    // holes and outlines: the colour of the button face behind the icon
};

using IconPainter = void (*)(Canvas&, const Pen&, const Inks&);

IconPainter PainterFor(Icon icon);  // nullptr for Icon::None

// Marks of the dialogs' buttons.
void PaintTick(Canvas& canvas, const Pen& pen, const Inks& inks);
void PaintCross(Canvas& canvas, const Pen& pen, const Inks& inks);

// A fighter seen from below, nose up; also the silhouette of the main menu's picture.
void PaintFighter(Canvas& canvas, const Pen& pen, Rgba colour);

}  // namespace altavex::art
