// Layout tables of the front end's screens and dialogs.
//
// Every screen describes its controls once, in a small constant table in its own *_layout.h. The
// screen builds its widgets from that table and the art generator (tools/artgen) paints the
// screen's pictures from the same table, so a button's picture always sits where the button is.
//
// Picture files of a menu screen with the stem S, all JPEG under "res\":
//   S.jpg        the backdrop, 640 x 480, with every button and bulb painted unlit
//   S_lit<i>.jpg the lit picture of button i, the size of the button
//   S_bulb<i>.jpg the lit picture of bulb i, the size of the bulb
#pragma once

#include "platform/geometry.h"

#include <optional>
#include <span>

namespace altavex {

// What the art generator paints on a button so that a player sees what it does.
enum class Icon {
    None,
    Campaign,       // a map with a flag
    Multiplayer,    // two aircraft side by side
    Replay,         // a film reel
    InstantAction,  // an aircraft in a gun sight
    Medal,          // a medal (decorative)
    Database,       // a card index (decorative)
    Options,        // a cog wheel
    Exit,           // an open door
    Controls,       // a joystick and a headset
    Sound,          // a radio set
    Monitor,        // a monitor
    House,          // a house: back to the main menu
    LeftArrow,      // back one screen
    ScrollUp,
    ScrollDown,
    Defaults,  // restore the default bindings
};

struct MenuButtonLayout {
    Rect button;               // ActiveButton(i)
    std::optional<Rect> bulb;  // ActiveBulb(i), when the button has one
    Rect help;                 // HelpLabel(i)
    Align helpAlign = Align::Centre;
    int helpText = 0;        // text number of the help line
    bool litPicture = true;  // false: lighting the button changes nothing on screen
    Icon icon = Icon::None;
};

struct MenuScreenLayout {
    const char* artStem;  // picture file stem under "res\"
    std::span<const MenuButtonLayout> buttons;
    // Whether a help line is drawn on a dark plate while it shows (ui/help_line.h); the backdrop
    // itself never has one, so no empty plate stands where no help line shows.
    bool helpPlates = true;
};

// Help lines of the menu screens: Arial 12 pt bold.
inline constexpr Colour kHelpColour{221, 218, 153};
inline constexpr int kHelpPointSize = 12;

}  // namespace altavex
