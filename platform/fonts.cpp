/*
 * Opens TrueType fonts by style, loading SDL_ttf at run time on the first request and calling it
 * only through the TextFunctions table. Get returns a cached font when that style was opened
 * before. Otherwise it loads the library if needed, picks a Liberation file by face and boldness,
 * opens it at the pixel size for the points, and caches it. The destructor closes every cached
 * font but leaves the library loaded.
 */
#include "platform/fonts.h"

#include "platform/function_lookup.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace altavex {

FontLibrary::FontLibrary(std::string textLibrary) : textLibrary_(std::move(textLibrary)) {
    const char* dir = std::getenv("ALTAVEX_FONT_DIR");
    // An unset variable and an empty one both fall back to the system folder.
    directory_ = dir && *dir ? dir : "/usr/share/fonts/truetype/liberation";
}

FontLibrary::~FontLibrary() {
    // Only Get fills open_, and only after LoadText succeeded, so text_ is filled whenever this
    // loop has fonts to close.
    for (auto& [style, font] : open_) text_.CloseFont(font);
    // SDL_ttf stays loaded (and initialised) to the end of the process: surfaces it rendered
    // may still be held by widgets going after this.
}

void FontLibrary::LoadText() {
    void* library = SDL_LoadObject(textLibrary_.c_str());
    if (!library) throw std::runtime_error("cannot load SDL_ttf (" + textLibrary_ + "): " + SDL_GetError());
    FunctionLookup resolve(library);
    TextFunctions f;
    resolve(f.WasInit, "TTF_WasInit");
    resolve(f.Init, "TTF_Init");
    resolve(f.OpenFont, "TTF_OpenFont");
    resolve(f.CloseFont, "TTF_CloseFont");
    resolve(f.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
    resolve(f.RenderUTF8_Blended_Wrapped, "TTF_RenderUTF8_Blended_Wrapped");
    resolve(f.SetFontWrappedAlign, "TTF_SetFontWrappedAlign");
    resolve(f.SizeUTF8, "TTF_SizeUTF8");
    resolve(f.FontHeight, "TTF_FontHeight");
    resolve(f.FontLineSkip, "TTF_FontLineSkip");
    // When a function is missing, the library is unloaded before throwing, and loaded_ stays
    // false, so the next Get tries to load it again.
    if (const char* missing = resolve.Missing()) {
        SDL_UnloadObject(library);
        throw std::runtime_error("SDL_ttf (" + textLibrary_ + ") lacks " + missing);
    }
    // TTF_GetError is SDL's own error text.
    if (!f.WasInit() && f.Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + SDL_GetError());
    text_ = f;
    loaded_ = true;
}

TTF_Font* FontLibrary::Get(const FontStyle& style) {
    if (auto found = open_.find(style); found != open_.end()) return found->second;
    if (!loaded_) LoadText();
    std::string file;
    switch (style.face) {
        case FontFace::CourierNew:
            file = style.bold ? "LiberationMono-Bold.ttf" : "LiberationMono-Regular.ttf";
            break;
        case FontFace::Arial:
        case FontFace::SmallFonts:
            file = style.bold ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
            break;
    }
    // For example, the default 9.75 points gives 9.75 × 96 / 72 = 13.0, and adding 0.5 before
    // truncating gives 13 pixels.
    TTF_Font* font = text_.OpenFont((directory_ / file).string().c_str(), PixelSize(style.points));
    if (!font) throw std::runtime_error("cannot open the font " + (directory_ / file).string() + ": " + SDL_GetError());
    open_.emplace(style, font);
    return font;
}

}  // namespace altavex
