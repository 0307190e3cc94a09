// The inks, fonts and picture names the lobby's areas share.
#pragma once

#include "net/lobby.h"
#include "platform/fonts.h"
#include "platform/widget.h"

#include <string>

namespace altavex::lobby_style {

inline constexpr Colour kNameInk{192, 192, 0};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kSelected{64, 64, 64};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kGrey{192, 192, 192};
inline constexpr FontStyle kRowFont{FontFace::Arial, 8.25, true};
inline constexpr FontStyle kChatFont{FontFace::CourierNew, 8.25, false};
inline constexpr FontStyle kTitleFont{FontFace::CourierNew, 8.25, true};

inline Colour ToColour(Rgb c) {
    return {c.r, c.g, c.b};
}

// "r,g,b", for the log.
inline std::string ColourText(Colour c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

inline std::string Art(const std::string& name) {
    return "res\\lobby_" + name + ".jpg";
}

}  // namespace altavex::lobby_style
