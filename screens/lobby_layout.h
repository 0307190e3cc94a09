// The multiplayer lobby: the own name, colour, flag and aircraft along the top, the player list on
// the left and the list of games (or, inside a game, its options) on the right, the row of
// session buttons under them, and the chat at the bottom.
//
// Pictures under "res\" (stem "lobby"): lobby.jpg, the backdrop; lobby_lit<i>.jpg, the lit
// pictures of the buttons; lobby_lock<k>.jpg, the padlock (0 closed dark, 1 closed lit, 2 open
// dark, 3 open lit); lobby_flag<n>.jpg, the large flags of nations 0 to 3 (UK, US, GE, IT);
// lobby_smallflag<n>.jpg and lobby_smallflag<n>_dark.jpg, the small flags lit and dark.
#pragma once

#include "ui/screen_layout.h"

#include <array>

namespace altavex {

// ActiveButton(0) to ActiveButton(16). Buttons 11 and 12 are painted but never light; the
// arrows have empty help lines; the lock (13) shows the padlock pictures instead of a lit one.
inline constexpr std::array<MenuButtonLayout, 17> kLobbyButtons{{
    {{2, 229, 28, 22}, std::nullopt, {8, 200, 153, 25}, Align::Left, 120, true, Icon::LeftArrow},
    {{23, 418, 44, 44}, std::nullopt, {16, 384, 153, 25}, Align::Left, 121, true, Icon::House},
    {{12, 47, 24, 24}, std::nullopt, {}, Align::Centre, 0, true, Icon::ScrollUp},
    {{12, 81, 24, 24}, std::nullopt, {}, Align::Centre, 0, true, Icon::ScrollDown},
    {{333, 47, 24, 24}, std::nullopt, {}, Align::Centre, 0, true, Icon::ScrollUp},
    {{333, 81, 24, 24}, std::nullopt, {}, Align::Centre, 0, true, Icon::ScrollDown},
    {{52, 253, 31, 31}, std::nullopt, {48, 224, 153, 25}, Align::Left, 126, true, Icon::Exit},
    {{386, 253, 31, 31}, std::nullopt, {274, 224, 257, 25}, Align::Centre, 127, true, Icon::Multiplayer},
    {{439, 253, 31, 31}, std::nullopt, {344, 224, 221, 25}, Align::Centre, 128, true, Icon::InstantAction},
    {{492, 253, 31, 31}, std::nullopt, {432, 224, 153, 25}, Align::Centre, 129, true, Icon::LeftArrow},
    {{545, 253, 31, 31}, std::nullopt, {490, 224, 137, 25}, Align::Centre, 130, true, Icon::Campaign},
    {{152, 251, 33, 33}, std::nullopt, {}, Align::Centre, 0, false, Icon::Medal},
    {{50, 301, 34, 34}, std::nullopt, {}, Align::Centre, 0, false, Icon::Database},
    {{100, 252, 33, 33}, std::nullopt, {6, 224, 227, 25}, Align::Centre, 133, false, Icon::None},
    {{602, 4, 30, 30}, std::nullopt, {406, 36, 227, 25}, Align::Right, 134, true, Icon::Options},
    {{203, 252, 32, 31}, std::nullopt, {106, 224, 227, 25}, Align::Centre, 137, true, Icon::Controls},
    {{254, 252, 31, 31}, std::nullopt, {158, 224, 227, 25}, Align::Centre, 136, true, Icon::Replay},
}};

// The lobby's help lines stand on its own dark band above the buttons: no plates.
inline constexpr MenuScreenLayout kLobbyLayout{"lobby", kLobbyButtons, false};

struct LobbyLayout {
    enum Button {
        kBack = 0,
        kExit = 1,
        kPlayersUp = 2,
        kPlayersDown = 3,
        kListUp = 4,
        kListDown = 5,
        kKick = 6,
        kHost = 7,
        kJoin = 8,
        kLeave = 9,
        kStart = 10,
        kNeverLit1 = 11,
        kNeverLit2 = 12,
        kLock = 13,
        kAircraft = 14,
        kProvider = 15,
        kRefresh = 16,
    };

    static constexpr int kRows = 11;     // of the player list and of the right list
    static constexpr int kRowStep = 16;  // pixels from one row to the next
    static constexpr int kChatLines = 7;
    static constexpr int kNations = 4;
    static constexpr int kLockPictures = 4;

    static constexpr Rect kPlayerName{70, 8, 185, 20};
    static constexpr Rect kColourSample{292, 4, 25, 30};
    static constexpr Rect kChangeColour{292, 4, 26, 27};
    static constexpr Rect kFlag{10, 8, 27, 20};
    static constexpr Rect kCurrentPlane{382, 8, 195, 21};
    static constexpr Rect kGameTitle{136, 296, 447, 17};
    static constexpr Rect kChatInput{136, 424, 449, 16};
    static constexpr Rect kLockBack{100, 252, 33, 33};
    static constexpr std::size_t kChatInputLength = 112;

    static constexpr Rect PlayerRow(int r) { return {68, 56 + kRowStep * r, 236, 17}; }
    static constexpr Rect SmallFlag(int r) { return {52, 60 + kRowStep * r, 12, 9}; }
    static constexpr Rect ConfigRow(int r) { return {376, 56 + kRowStep * r, 215, 17}; }
    static constexpr Rect ValueRow(int r) { return {512, 56 + kRowStep * r, 79, 17}; }
    // Picture 4r + c shows nation c of the option on right-list row r.
    static constexpr Rect FlagCombo(int k) { return {512 + 14 * (k % 4), 60 + kRowStep * (k / 4), 12, 9}; }
    static constexpr Rect ChatLine(int i) { return {136, 312 + kRowStep * i, 447, 17}; }

    // The list panels the backdrop paints, a little larger than their rows.
    static constexpr Rect kPlayerPanel{46, 52, 262, 182};
    static constexpr Rect kListPanel{370, 52, 226, 182};
    static constexpr Rect kChatPanel{130, 292, 461, 152};
};

}  // namespace altavex
