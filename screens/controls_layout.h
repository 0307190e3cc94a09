// The controls screen: twelve rows of actions and their bound inputs, scroll buttons, the
// defaults button, and the panel shown while an input is awaited.
//
// Besides the files of every menu screen (controls.jpg, controls_lit<i>.jpg), the panel is
// controls_message.jpg, 320 x 147.
#pragma once

#include "ui/screen_layout.h"

#include <array>

namespace altavex {

inline constexpr std::array<MenuButtonLayout, 5> kControlsButtons{{
    {{2, 229, 28, 22}, std::nullopt, {8, 200, 153, 25}, Align::Left, 110, true, Icon::LeftArrow},
    {{23, 418, 45, 45}, std::nullopt, {8, 384, 153, 25}, Align::Left, 111, true, Icon::House},
    // The scroll buttons have no help line; theirs lie out of sight.
    {{60, 43, 21, 27}, std::nullopt, {0, 700, 153, 25}, Align::Left, 110, true, Icon::ScrollUp},
    {{60, 345, 21, 27}, std::nullopt, {0, 730, 153, 25}, Align::Left, 110, true, Icon::ScrollDown},
    {{54, 191, 33, 33}, std::nullopt, {6, 136, 153, 25}, Align::Left, 112, true, Icon::Defaults},
}};

inline constexpr MenuScreenLayout kControlsLayout{"controls", kControlsButtons};

struct ControlsLayout {
    static constexpr int kRows = 12;
    static constexpr int kRowTop = 72, kRowStep = 24, kRowHeight = 17;
    static constexpr int kActionLeft = 104, kActionWidth = 264;
    static constexpr int kInputLeft = 384, kInputWidth = 200;
    static constexpr double kRowPoints = 9.75;
    static constexpr Rect ActionRect(int row) {
        return {kActionLeft, kRowTop + kRowStep * row, kActionWidth, kRowHeight};
    }
    static constexpr Rect InputRect(int row) { return {kInputLeft, kRowTop + kRowStep * row, kInputWidth, kRowHeight}; }
    static constexpr Colour kActionColour{192, 192, 0};
    static constexpr Colour kInputColour{255, 128, 0};
    static constexpr Colour kInputUnderMouse{255, 255, 0};

    // The panel shown while an input is awaited, and its text.
    static constexpr Rect kMessage{160, 148, 320, 147};
    static constexpr Rect kMessageLabel{212, 204, 209, 33};
    static constexpr Colour kMessageColour{192, 192, 0};
    static constexpr int kMessageText = 118;

    // Out of sight: takes the keys typed while the screen is up.
    static constexpr Rect kHiddenInput{0, 800, 10, 10};
};

}  // namespace altavex
