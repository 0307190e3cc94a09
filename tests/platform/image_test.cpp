// JPEGs are decoded by libjpeg straight into the pictures' format; every other picture goes
// through SDL_image. Either way a picture is the same as SDL_image's, converted.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image.h"

namespace altavex {
namespace {

namespace fs = std::filesystem;

// SDL_image's reading of the file, converted as the pictures were before; null when it fails.
SDL_Surface* ThroughSdlImage(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

void ExpectSamePicture(const fs::path& file) {
    SCOPED_TRACE(file.string());
    SDL_Surface* expected = ThroughSdlImage(file);
    const Image image = ImageLibrary::LoadFile(file);
    ASSERT_EQ(expected == nullptr, image == nullptr);
    if (!expected) return;
    const SDL_Surface* got = image->surface();
    ASSERT_EQ(SDL_PIXELFORMAT_ARGB8888, got->format->format);
    ASSERT_EQ(expected->w, got->w);
    ASSERT_EQ(expected->h, got->h);
    SDL_BlendMode expectedMode{}, gotMode{};
    SDL_GetSurfaceBlendMode(expected, &expectedMode);
    SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(got), &gotMode);
    EXPECT_EQ(expectedMode, gotMode);
    int differentRows = 0;
    for (int y = 0; y < got->h; ++y) {
        const auto* a = static_cast<const unsigned char*>(expected->pixels) + y * expected->pitch;
        const auto* b = static_cast<const unsigned char*>(got->pixels) + y * got->pitch;
        if (std::memcmp(a, b, static_cast<std::size_t>(got->w) * 4) != 0) ++differentRows;
    }
    EXPECT_EQ(0, differentRows);
    SDL_FreeSurface(expected);
}

TEST(ImageTest, EveryPictureOfTheInstallationIsTheSameAsSdlImagesConverted) {
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ALTAVEX_TEST_INSTALL_DIR) / "res")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".jpg" && extension != ".bmp") continue;
        ExpectSamePicture(entry.path());
        ++pictures;
    }
    EXPECT_GT(pictures, 10);
}

TEST(ImageTest, ABrokenJpegIsReadAsSdlImageReadsItOrNotAtAll) {
    const fs::path menu = fs::path(ALTAVEX_TEST_INSTALL_DIR) / "res" / "mainmenu.jpg";
    std::ifstream in(menu, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    const fs::path dir = fs::temp_directory_path() / ("altavex-image-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"half.jpg", bytes.substr(0, bytes.size() / 2)},
        {"header-only.jpg", bytes.substr(0, 200)},
        {"start-only.jpg", std::string("\xFF\xD8\xFF", 3)},
        {"garbage-after-start.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(600, '\x7F')},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        ExpectSamePicture(dir / c.name);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace altavex
