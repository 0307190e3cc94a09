// The faces the screens were designed with, mapped to the fonts this system has: Arial to
// Liberation Sans, Courier New to Liberation Mono, Small Fonts to Liberation Sans at its small
// size. Sizes are in points at 96 dots per inch, as the layouts give them.
//
// SDL_ttf is loaded with the first font rather than with the program: it brings FreeType,
// HarfBuzz and GLib along, and the logo's first picture draws no text. <SDL_ttf.h> gives the
// types and constants only; every call goes through the table of functions below.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace altavex {

enum class FontFace { Arial, CourierNew, SmallFonts };

struct FontStyle {
    FontFace face = FontFace::Arial;
    double points = 9.75;
    bool bold = false;
    auto operator<=>(const FontStyle&) const = default;
};

// The functions of SDL_ttf the front end draws text with, by their names without the prefix.
struct TextFunctions {
    decltype(&::TTF_WasInit) WasInit = nullptr;
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_OpenFont) OpenFont = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;
    decltype(&::TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
    decltype(&::TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&::TTF_FontHeight) FontHeight = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
};

class FontLibrary {
public:
    static constexpr const char* kTextLibraryName = "libSDL2_ttf-2.0.so.0";

    // Fonts are looked up in ALTAVEX_FONT_DIR when set, else in the system's Liberation folder.
    // `textLibrary` is the file SDL_ttf is loaded from (tests name one that is not there).
    explicit FontLibrary(std::string textLibrary = kTextLibraryName);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    // Never null: a font that cannot be opened, or SDL_ttf that cannot be loaded, ends the
    // program with a message (no text could be shown at all).
    TTF_Font* Get(const FontStyle& style);
    // SDL_ttf's functions, for the fonts Get returned (it has loaded them by then).
    const TextFunctions& Text() const { return text_; }
    // Whether SDL_ttf has been loaded; never loads.
    bool Loaded() const { return loaded_; }
    static int PixelSize(double points) { return static_cast<int>(points * 96.0 / 72.0 + 0.5); }

private:
    void LoadText();

    std::filesystem::path directory_;
    std::string textLibrary_;
    TextFunctions text_;
    bool loaded_ = false;
    std::map<FontStyle, TTF_Font*> open_;
};

}  // namespace altavex
