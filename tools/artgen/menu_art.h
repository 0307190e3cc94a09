// Painting the pictures of a menu screen from its layout table.
//
// `PaintMenuScreen` writes, for a layout with the stem S:
//   S.jpg          the 640 x 480 backdrop with every button and bulb on screen painted unlit
//   S_lit<i>.jpg   button i lit, for buttons with a lit picture, cut to the part on screen
//   S_bulb<i>.jpg  the lit bulb of button i, for buttons with a lit picture and a bulb
// A new screen needs its layout table and a function that paints what lies behind its buttons.
#pragma once

#include "tools/artgen/canvas.h"
#include "ui/screen_layout.h"

#include <filesystem>
#include <functional>
#include <string>

namespace altavex::art {

struct ArtContext {
    std::filesystem::path resDir;  // where the pictures go
    std::string boldFont;          // Liberation Sans Bold, for any lettering
};

struct MenuScreenArt {
    // Paints the screen behind its buttons: panel, title, pictures.
    std::function<void(Canvas&)> paintBackdrop;
    // No plates for the help lines: the program draws one under a help line only while it shows
    // (ui/help_line.h), so the backdrop has no empty dark boxes.
};

inline constexpr int kScreenWidth = 640, kScreenHeight = 480;

void PaintMenuScreen(const MenuScreenLayout& layout, const MenuScreenArt& art, const ArtContext& context);

// The window icon, 32 x 32 with a transparent surround, as res/icon.bmp.
void PaintWindowIcon(const ArtContext& context);
// The same icon in the sizes of the desktop's icon theme, as
// <iconsDir>/hicolor/<N>x<N>/apps/<name>.png.
void PaintDesktopIcons(const std::filesystem::path& iconsDir, const std::string& name);

}  // namespace altavex::art
