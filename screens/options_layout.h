// The options screen: the hub of controls, sound and music, and the screen resolution.
#pragma once

#include "ui/screen_layout.h"

#include <array>

namespace altavex {

inline constexpr std::array<MenuButtonLayout, 5> kOptionsButtons{{
    {{70, 150, 90, 90}, Rect{43, 186, 18, 18}, {40, 120, 153, 25}, Align::Centre, 60, true, Icon::Controls},
    {{481, 150, 90, 90}, Rect{579, 186, 18, 18}, {456, 120, 153, 25}, Align::Centre, 61, true, Icon::Sound},
    {{276, 357, 90, 90}, Rect{370, 392, 25, 20}, {152, 324, 339, 25}, Align::Centre, 62, true, Icon::Monitor},
    {{23, 418, 45, 44}, std::nullopt, {8, 384, 121, 25}, Align::Centre, 63, true, Icon::House},
    {{2, 229, 28, 22}, std::nullopt, {8, 200, 153, 25}, Align::Left, 64, true, Icon::LeftArrow},
}};

inline constexpr MenuScreenLayout kOptionsLayout{"options", kOptionsButtons};

}  // namespace altavex
