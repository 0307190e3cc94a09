// The sound and music screen: two buttons, the two volume digits in their fittings, the sound
// device options with their lamps, and the music device with its lamp.
//
// Besides the files of every menu screen (sound.jpg, sound_lit<i>.jpg), the lamps of the
// options and of the music device have their lit pictures in sound_lamp<j>.jpg, j = 2 to 8.
#pragma once

#include "ui/screen_layout.h"

#include <array>

namespace altavex {

inline constexpr std::array<MenuButtonLayout, 2> kSoundButtons{{
    {{2, 230, 28, 22}, std::nullopt, {4, 202, 153, 25}, Align::Left, 90, true, Icon::LeftArrow},
    {{23, 418, 45, 44}, std::nullopt, {3, 383, 153, 25}, Align::Left, 91, true, Icon::House},
}};

inline constexpr MenuScreenLayout kSoundLayout{"sound", kSoundButtons};

struct SoundLayout {
    // The volume digits, in the speaker and the music-note fittings.
    static constexpr Rect kSfxDigit{83, 152, 31, 27};
    static constexpr Rect kMusicDigit{519, 391, 31, 27};
    static constexpr double kDigitPoints = 15.75;

    // Label(0) to Label(7): the sound device options 0 to 5, the music device, and one more
    // caption. Only options 0 and 1 and the music device lie on screen.
    static constexpr int kLabels = 8;
    static constexpr int kMusicLabel = 6;
    static constexpr std::array<Rect, kLabels> kLabelRects{{{240, 93, 161, 17},
                                                            {239, 130, 161, 17},
                                                            {240, 520, 161, 17},
                                                            {240, 550, 161, 17},
                                                            {240, 580, 161, 17},
                                                            {240, 610, 161, 17},
                                                            {238, 352, 161, 17},
                                                            {240, 640, 161, 17}}};
    static constexpr double kLabelPoints = 9.75;

    // ActiveBulb(2) to ActiveBulb(8): the lamps of options 0 to 5 and of the music device.
    static constexpr int kFirstLamp = 2, kLamps = 9;
    static constexpr int kMusicLamp = 8;
    static constexpr std::array<Rect, kLamps> kLampRects{{{},
                                                          {},
                                                          {217, 93, 19, 19},
                                                          {217, 130, 19, 19},
                                                          {217, 520, 19, 19},
                                                          {217, 550, 19, 19},
                                                          {217, 580, 19, 19},
                                                          {217, 610, 19, 19},
                                                          {404, 350, 19, 19}}};

    // HelpLabel(0) to HelpLabel(11), texts 90 to 101; 0 and 1 are those of the two buttons.
    static constexpr int kHelpLabels = 12;
    static constexpr int kFirstHelpText = 90;
    static constexpr std::array<Rect, kHelpLabels> kHelpRects{{{4, 202, 153, 25},
                                                               {3, 383, 153, 25},
                                                               {7, 112, 153, 25},
                                                               {428, 348, 153, 25},
                                                               {185, 64, 270, 25},
                                                               {186, 105, 270, 25},
                                                               {186, 520, 270, 25},
                                                               {186, 550, 270, 25},
                                                               {186, 580, 270, 25},
                                                               {186, 610, 270, 25},
                                                               {184, 324, 270, 25},
                                                               {186, 640, 270, 25}}};
    static constexpr int kSfxHelp = 2, kMusicHelp = 3;

    static constexpr Colour kDigitRest{192, 192, 192};
    static constexpr Colour kDigitZero{128, 128, 128};
    static constexpr Colour kUnderMouse{255, 255, 255};
    static constexpr Colour kSelected{0, 160, 208};
    static constexpr Colour kUnselected{128, 128, 128};
};

}  // namespace altavex
