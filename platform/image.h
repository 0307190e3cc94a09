// Pictures. A picture has an identity: two widgets show "the same picture" exactly when they hold
// the same Image, which is how the screens ask "does this button show its lit picture".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct SDL_Surface;

namespace altavex {

class ImageData {
public:
    explicit ImageData(SDL_Surface* surface) : surface_(surface) {}
    ~ImageData();
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;
    SDL_Surface* surface() const { return surface_; }
    int Width() const;
    int Height() const;

private:
    SDL_Surface* surface_;  // ARGB8888
};

using Image = std::shared_ptr<const ImageData>;

// An ARGB8888 surface of zeros for a picture. One as large as the screen gets pixels of its own
// in a huge page where the system grants one: it is faulted in at once at its first use, where
// the hundreds of small pages of a fresh buffer each cost a fault of their own, which on a
// virtual machine adds up to milliseconds for every such picture. Freed by FreePictureSurface;
// null when there is no memory.
SDL_Surface* CreatePictureSurface(int width, int height);
// Frees a surface of CreatePictureSurface, or any other surface.
void FreePictureSurface(SDL_Surface* surface);
// Whether `surface` holds its pixels as the pictures do: 32 bits, red, green and blue where
// ARGB8888 has them, the fourth byte opaque or unused. Such pixels are copied into it as they
// are, with no conversion.
bool HasPictureLayout(const SDL_Surface* surface);

// Where the pixels of a BMP of 32 bits a pixel, uncompressed, lie in its file.
struct Bmp32Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;      // rows from the top (else from the bottom)
    std::uint32_t offset = 0;  // of the first row in the file
};
// The layout a BMP's first 54 bytes give, when they are of such a BMP whose pixels all lie in a
// file of `fileSize` bytes; nullopt for any other file (header of another version, other depth,
// compression, a size out of bounds).
std::optional<Bmp32Layout> ParseBmp32Header(std::span<const unsigned char> header, std::uint64_t fileSize);

// A BMP of 32 bits a pixel read as SDL_LoadBMP reads it (ARGB8888, alpha made opaque where the
// file has none), but into a surface of CreatePictureSurface (a still is as large as the
// screen). Null when the file is not such a BMP or cannot be read: SDL_LoadBMP reads the others.
SDL_Surface* LoadBmp32(const std::filesystem::path& file);

// Loads the program's pictures once each, by the names the screens use ("res\mainmenu.jpg"),
// from the installation folder. A picture that cannot be read is reported on standard error once
// and shown as a plain dark-red square, so a damaged installation still shows every screen.
class ImageLibrary {
public:
    explicit ImageLibrary(std::filesystem::path root) : root_(std::move(root)) {}
    Image Get(const std::string& name);
    // Loads a picture from any file (map pictures, title pictures); nullptr when it cannot.
    static Image LoadFile(const std::filesystem::path& file);
    // A picture named by data from outside the program (a mission's map): read only from a
    // regular file of at most `maxBytes`, and scaled to width x height when its size differs.
    // nullptr when it cannot be read.
    static Image LoadFileFitted(const std::filesystem::path& file, std::size_t maxBytes, int width, int height);

private:
    std::filesystem::path root_;
    std::map<std::string, Image> cache_;
};

}  // namespace altavex
