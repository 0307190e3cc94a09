#include "tools/artgen/menu_art.h"

#include "tools/artgen/fittings.h"
#include "tools/artgen/icons.h"

#include <string>

namespace altavex::art {

void PaintMenuScreen(const MenuScreenLayout& layout, const MenuScreenArt& art, const ArtContext& context) {
    const Rect screen{0, 0, kScreenWidth, kScreenHeight};
    const std::string stem = layout.artStem;
    Canvas backdrop(kScreenWidth, kScreenHeight);
    if (art.paintBackdrop) art.paintBackdrop(backdrop);

    for (const MenuButtonLayout& button : layout.buttons) {
        if (Overlaps(button.button, screen)) PaintRoundButton(backdrop, button.button, PainterFor(button.icon), false);
        if (button.bulb && Overlaps(*button.bulb, screen)) PaintLamp(backdrop, *button.bulb, false);
    }
    SaveJpeg(backdrop.Resolve(screen), context.resDir / (stem + ".jpg"));

    // Each lit picture is the backdrop with that one fitting lit, so the corners around a round
    // button or lamp match the backdrop exactly when the picture is laid over it.
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const MenuButtonLayout& button = layout.buttons[i];
        if (!button.litPicture) continue;
        if (Overlaps(button.button, screen)) {
            Canvas lit(backdrop);
            PaintRoundButton(lit, button.button, PainterFor(button.icon), true);
            SaveJpeg(lit.Resolve(Intersection(button.button, screen)),
                     context.resDir / (stem + "_lit" + std::to_string(i) + ".jpg"));
        }
        if (button.bulb && Overlaps(*button.bulb, screen)) {
            Canvas lit(backdrop);
            PaintLamp(lit, *button.bulb, true);
            SaveJpeg(lit.Resolve(Intersection(*button.bulb, screen)),
                     context.resDir / (stem + "_bulb" + std::to_string(i) + ".jpg"));
        }
    }
}

namespace {

// At a small size only a bold shape reads: a fighter on the face of a brass button.
SDL_Surface* PaintIcon(int size) {
    Canvas icon(size, size, 8);
    PaintRoundButton(icon, {0, 0, size, size}, nullptr, false);
    const float half = size / 2.0f;
    PaintFighter(icon, Pen{{half, half}, size * 11.0f / 32, -30}, Rgba{236, 222, 176});
    return icon.ResolveWithAlpha(icon.Bounds());
}

}  // namespace

void PaintWindowIcon(const ArtContext& context) {
    SaveBmp(PaintIcon(32), context.resDir / "icon.bmp");
}

void PaintDesktopIcons(const std::filesystem::path& iconsDir, const std::string& name) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = iconsDir / "hicolor" / square / "apps";
        std::filesystem::create_directories(folder);
        SavePng(PaintIcon(size), folder / (name + ".png"));
    }
}

}  // namespace altavex::art
