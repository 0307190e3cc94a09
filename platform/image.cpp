#include "platform/image.h"

#include "base/bounded_read.h"
#include "base/file_names.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace altavex {

ImageData::~ImageData() {
    SDL_FreeSurface(surface_);
}
int ImageData::Width() const {
    return surface_->w;
}
int ImageData::Height() const {
    return surface_->h;
}

Image ImageLibrary::LoadFile(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return nullptr;
    return std::make_shared<ImageData>(converted);
}

Image ImageLibrary::LoadFileFitted(const std::filesystem::path& file, std::size_t maxBytes, int width, int height) {
    const BoundedRead read = ReadRegularFile(file.string(), maxBytes);
    if (read.error) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1);
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return nullptr;
    if (converted->w == width && converted->h == height) return std::make_shared<ImageData>(converted);
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fitted && SDL_SoftStretchLinear(converted, nullptr, fitted, nullptr) != 0) {
        SDL_FreeSurface(fitted);
        fitted = nullptr;
    }
    SDL_FreeSurface(converted);
    return fitted ? std::make_shared<ImageData>(fitted) : nullptr;
}

Image ImageLibrary::Get(const std::string& name) {
    if (auto found = cache_.find(name); found != cache_.end()) return found->second;
    Image image = LoadFile(NativePath((root_ / "").string() + name));
    if (!image) {
        std::fprintf(stderr, "Altavex: cannot read the picture %s: %s\n", name.c_str(), IMG_GetError());
        SDL_Surface* stand_in = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        if (stand_in) SDL_FillRect(stand_in, nullptr, SDL_MapRGB(stand_in->format, 96, 0, 0));
        image = std::make_shared<ImageData>(stand_in);
    }
    cache_.emplace(name, image);
    return image;
}

}  // namespace altavex
