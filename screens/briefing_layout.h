// The briefing screen: a desk with the mission map in a frame on the left, the briefing text on a
// sheet of paper on the right, and the buttons painted into the desk around them.
//
// Pictures under "res\" (stem "brief"): brief.jpg, the backdrop; brief_lit<i>.jpg, the lit
// pictures of the plain buttons 0 to 4 and 6. The three toggles show their state in pictures of
// their own, each the size of its button, normal and lit:
//   brief_record<r>.jpg, brief_record<r>_lit.jpg   r = 1 while the flight will be recorded
//   brief_ai<l>.jpg, brief_ai<l>_lit.jpg           l = the AI level, 0 to 2
//   brief_realism<k>.jpg                           k = 2v normal and 2v + 1 lit, v the realism level
#pragma once

#include "ui/screen_layout.h"

#include <array>

namespace altavex {

// ActiveButton(0) to ActiveButton(11). Indices 7 and 9 have no button; 5 is painted but never
// lights. Help texts are those the screen's load sets (170 + i); the toggles replace theirs.
inline constexpr std::array<MenuButtonLayout, 12> kBriefingButtons{{
    {{4, 230, 27, 20}, std::nullopt, {8, 184, 153, 25}, Align::Centre, 170, true, Icon::LeftArrow},
    {{22, 417, 46, 45}, std::nullopt, {16, 376, 153, 25}, Align::Centre, 171, true, Icon::House},
    {{588, 296, 15, 73}, std::nullopt, {496, 264, 137, 25}, Align::Centre, 172, true, Icon::ScrollUp},
    {{588, 370, 15, 73}, std::nullopt, {496, 336, 137, 25}, Align::Centre, 173, true, Icon::ScrollDown},
    {{255, 378, 86, 82}, std::nullopt, {232, 360, 145, 25}, Align::Centre, 174, true, Icon::Replay},
    {{119, 309, 59, 59}, std::nullopt, {}, Align::Centre, 175, false, Icon::Medal},
    {{345, 395, 85, 68}, std::nullopt, {328, 368, 145, 25}, Align::Centre, 176, true, Icon::InstantAction},
    {{}, std::nullopt, {}, Align::Centre, 177, false, Icon::None},
    {{178, 376, 74, 95}, std::nullopt, {16, 352, 383, 25}, Align::Centre, 178, false, Icon::None},
    {{}, std::nullopt, {}, Align::Centre, 179, false, Icon::None},
    {{185, 295, 60, 60}, std::nullopt, {158, 288, 151, 25}, Align::Centre, 186, false, Icon::None},
    {{253, 313, 53, 53}, std::nullopt, {186, 292, 201, 25}, Align::Centre, 183, false, Icon::None},
}};

// The briefing's help lines cross the briefing text and the buttons wherever they stand, so a
// plate would have little left after keeping clear of them: they are drawn as they are.
inline constexpr MenuScreenLayout kBriefingLayout{"brief", kBriefingButtons, false};

struct BriefingLayout {
    enum Button {
        kLeave = 0,
        kLeaveToo = 1,
        kScrollUp = 2,
        kScrollDown = 3,
        kMovie = 4,
        kInactive = 5,
        kStart = 6,
        kRecord = 8,
        kAILevel = 10,
        kRealism = 11,
    };
    static constexpr int kRecordStates = 2, kAILevels = 3, kRealismLevels = 3;

    static constexpr Rect kMap{46, 28, 255, 255};
    // The briefing text: Courier New 8.25 pt, black on the paper.
    static constexpr Rect kText{314, 80, 263, 293};
    static constexpr double kTextPoints = 8.25;
    // The sheet of paper the text is written on, a little larger than the text.
    static constexpr Rect kPaper{304, 56, 280, 330};
};

}  // namespace altavex
