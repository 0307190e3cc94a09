// Layouts of the three dialogs. Each dialog is a framed window centred on the 640 x 480 screen;
// positions here are inside the dialog.
//
// Picture files, all JPEG under "res\":
//   msgbox.jpg      320 x 184 backdrop: brass frame, black text panel, button strip, lamp fitting
//   requester.jpg   321 x 217 backdrop: brass frame, black list panel, arrow fittings, button strip
//   inputbox.jpg    320 x 74 backdrop: brass strip, black text slot, tick left, cross right
//   dlg_tick.jpg, dlg_tick_lit.jpg           41 x 41 tick (message box set 1, requester)
//   dlg_bigtick.jpg, dlg_bigtick_lit.jpg     49 x 42 the single tick of message box set 0
//   dlg_cross.jpg, dlg_cross_lit.jpg         41 x 41 cross
//   dlg_up.jpg, dlg_up_lit.jpg               17 x 18 requester up arrow
//   dlg_down.jpg, dlg_down_lit.jpg           17 x 18 requester down arrow
//   dlg_bulb.jpg                             31 x 24 red lamp of the message box and requester
//   inp_tick_lit.jpg, inp_cross_lit.jpg      34 x 33 lit tick and cross of the input box
//   inp_bulb.jpg                             23 x 22 lamp of the input box
#pragma once

#include "ui/screen_layout.h"

#include <array>

namespace altavex {

struct MessageBoxLayout {
    static constexpr int kWidth = 320, kHeight = 184;
    static constexpr Rect kMessage{56, 40, 212, 52};
    static constexpr Colour kMessageColour{192, 192, 0};
    static constexpr double kMessagePoints = 9.75;
    static constexpr std::array<Rect, 3> kButtons{{{41, 129, 41, 41}, {136, 129, 49, 42}, {240, 129, 41, 41}}};
    static constexpr Rect kBulb{144, 0, 31, 24};
};

struct RequesterLayout {
    static constexpr int kWidth = 321, kHeight = 217;
    static constexpr int kRows = 6;
    static constexpr std::array<int, kRows> kRowTops{32, 51, 69, 87, 106, 124};
    static constexpr int kRowLeft = 52, kRowWidth = 217, kRowHeight = 19;
    static constexpr Colour kRowText{255, 255, 0};
    static constexpr Colour kSelectedBack{64, 64, 64};
    static constexpr double kRowPoints = 9.75;
    // tick, cross, up arrow, down arrow
    static constexpr std::array<Rect, 4> kButtons{
        {{41, 162, 41, 41}, {239, 162, 41, 41}, {25, 99, 17, 18}, {278, 99, 17, 18}}};
    static constexpr Rect kBulb{144, 0, 31, 24};
};

struct InputBoxLayout {
    static constexpr int kWidth = 320, kHeight = 74;
    static constexpr Rect kText{52, 28, 219, 21};
    static constexpr Colour kTextColour{192, 192, 0};
    static constexpr double kTextPoints = 8.25;
    // tick, cross: drawn into the backdrop, lit by their store pictures
    static constexpr std::array<Rect, 2> kButtons{{{6, 21, 34, 33}, {280, 21, 34, 33}}};
    static constexpr Rect kBulb{149, 2, 23, 22};
};

}  // namespace altavex
