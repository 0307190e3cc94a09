// The faces the screens were designed with, mapped to the fonts this system has: Arial to
// Liberation Sans, Courier New to Liberation Mono, Small Fonts to Liberation Sans at its small
// size. Sizes are in points at 96 dots per inch, as the layouts give them.
#pragma once

#include <filesystem>
#include <map>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace altavex {

enum class FontFace { Arial, CourierNew, SmallFonts };

struct FontStyle {
    FontFace face = FontFace::Arial;
    double points = 9.75;
    bool bold = false;
    auto operator<=>(const FontStyle&) const = default;
};

class FontLibrary {
public:
    // Fonts are looked up in ALTAVEX_FONT_DIR when set, else in the system's Liberation folder.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    // Never null: a font that cannot be opened ends the program with a message (no text could
    // be shown at all).
    TTF_Font* Get(const FontStyle& style);
    static int PixelSize(double points) { return static_cast<int>(points * 96.0 / 72.0 + 0.5); }

private:
    std::filesystem::path directory_;
    std::map<FontStyle, TTF_Font*> open_;
};

}  // namespace altavex
