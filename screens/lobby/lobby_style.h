// The inks, fonts and picture names the lobby's areas share.
#pragma once

#include "net/lobby.h"
#include "platform/fonts.h"
#include "platform/widget.h"

#include <optional>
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

// The lobby's colours are the game's too, so they stay; an ink too dark to read on the black
// rows (the first colour, pure blue) gets a light ring around its letters.
inline std::optional<Colour> HaloFor(Colour ink) {
    const int brightness = (2126 * ink.r + 7152 * ink.g + 722 * ink.b) / 10000;
    if (brightness >= 40) return std::nullopt;
    return Colour{160, 160, 160};
}

// "r,g,b", for the log.
inline std::string ColourText(Colour c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

inline std::string Art(const std::string& name) {
    return "res\\lobby_" + name + ".jpg";
}

}  // namespace altavex::lobby_style
