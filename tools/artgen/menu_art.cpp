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

void PaintWindowIcon(const ArtContext& context) {
    Canvas icon(32, 32, 8);
    // At this size only a bold shape reads: a fighter on the face of a brass button.
    PaintRoundButton(icon, {0, 0, 32, 32}, nullptr, false);
    PaintFighter(icon, Pen{{16, 16}, 11, -30}, Rgba{236, 222, 176});
    SaveBmp(icon.ResolveWithAlpha(icon.Bounds()), context.resDir / "icon.bmp");
}

}  // namespace altavex::art
