// A help line of a menu screen: the text on a dark plate that shows only while the line does.
// The plate hugs the text, and is cut back wherever it would reach over another control of the
// screen (a button, a lamp, a list), so that no control is ever hidden behind it; where the text
// itself crosses a control it is drawn there without a plate.
#pragma once

#include "platform/widget.h"

#include <optional>
#include <span>

namespace altavex {

class HelpLine final : public Label {
public:
    // Help lines are Arial 12 pt bold in the help colour; `plate` false draws the text alone.
    HelpLine(Widget* parent, Rect rect, Align align, bool plate);

    // The plate behind the text, relative to the parent; empty without text or without a plate.
    std::optional<Rect> PlateArea() const;

    // The plate's colour and its bevel: sunk into the panel.
    static constexpr Colour kPlate{21, 24, 20};
    static constexpr Colour kPlateShadow{8, 9, 8};
    static constexpr Colour kPlateLight{58, 62, 52};

protected:
    void Draw(SDL_Surface* canvas, const Rect& onCanvas, const Rect& clip) const override;

private:
    bool plate_;
};

// `plate` cut back until it overlaps none of `controls`: for each control it overlaps, of the
// parts of the plate left, right, above and below that control the largest stays. Empty (zero
// width or height) when nothing is left.
Rect KeepClearOf(Rect plate, std::span<const Rect> controls);

}  // namespace altavex
