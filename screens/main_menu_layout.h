// The main menu: nine round buttons around a central picture.
#pragma once

#include "ui/screen_layout.h"

#include <array>

namespace altavex {

inline constexpr std::array<MenuButtonLayout, 9> kMainMenuButtons{{
    {{73, 116, 90, 90}, Rect{45, 150, 20, 20}, {48, 88, 153, 25}, Align::Centre, 9, true, Icon::Campaign},
    {{91, 230, 90, 90}, Rect{63, 265, 20, 20}, {64, 200, 153, 25}, Align::Centre, 1, true, Icon::Multiplayer},
    {{163, 321, 90, 90}, Rect{197, 294, 20, 20}, {128, 252, 153, 45}, Align::Centre, 2, true, Icon::Replay},
    {{275, 355, 90, 90}, Rect{310, 452, 20, 20}, {248, 320, 153, 25}, Align::Centre, 3, true, Icon::InstantAction},
    // Buttons 4 and 5 light nothing; their help lines lie outside the visible area.
    {{389, 322, 90, 90}, Rect{423, 295, 20, 20}, {162, 604, 153, 25}, Align::Left, 4, false, Icon::Medal},
    {{461, 230, 90, 90}, Rect{557, 265, 20, 20}, {162, 624, 153, 25}, Align::Left, 5, false, Icon::Database},
    {{478, 115, 90, 90}, Rect{575, 150, 20, 20}, {448, 80, 153, 25}, Align::Centre, 6, true, Icon::Options},
    // Button 7 lies below the visible area and is never available.
    {{100, 600, 45, 44}, std::nullopt, {12, 384, 153, 25}, Align::Left, 7, true, Icon::None},
    {{573, 417, 45, 45}, std::nullopt, {480, 384, 153, 25}, Align::Right, 8, true, Icon::Exit},
}};

inline constexpr MenuScreenLayout kMainMenuLayout{"mainmenu", kMainMenuButtons};

// The version text in the top right corner: Small Fonts 6 pt.
inline constexpr Rect kVersionLabel{617, 0, 21, 10};
inline constexpr Colour kVersionColour{188, 104, 41};

}  // namespace altavex
