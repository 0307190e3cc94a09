#include "platform/fonts.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace altavex {

FontLibrary::FontLibrary() {
    const char* dir = std::getenv("ALTAVEX_FONT_DIR");
    directory_ = dir && *dir ? dir : "/usr/share/fonts/truetype/liberation";
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [style, font] : open_) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(const FontStyle& style) {
    if (auto found = open_.find(style); found != open_.end()) return found->second;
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
    TTF_Font* font = TTF_OpenFont((directory_ / file).string().c_str(), PixelSize(style.points));
    if (!font) throw std::runtime_error("cannot open the font " + (directory_ / file).string() + ": " + TTF_GetError());
    open_.emplace(style, font);
    return font;
}

}  // namespace altavex
