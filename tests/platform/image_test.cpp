// JPEGs are decoded by libjpeg straight into the pictures' format; every other picture goes
// through SDL_image. Either way a picture is the same as SDL_image's, converted.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"

namespace altavex {
namespace {

namespace fs = std::filesystem;

// SDL_image's reading of the file, converted as the pictures were before; null when it fails.
SDL_Surface* ThroughSdlImage(const fs::path& file) {
    // IMG_Load picks its decoder from the file's content. A null return ends here, so callers
    // compare a failure with a failure.
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    // Converting to ARGB8888 gives the four-bytes-per-pixel layout that ExpectSamePicture requires
    // of the loaded Image, so rows can be compared with memcmp. The loaded surface is freed either
    // way, and a failed conversion returns null just as a failed load does.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

// Loads the file both ways and requires the same outcome: both fail, or both give ARGB8888
// surfaces with equal size, blend mode and pixel bytes.
void ExpectSamePicture(const fs::path& file) {
    SCOPED_TRACE(file.string());
    SDL_Surface* expected = ThroughSdlImage(file);
    const Image image = ImageLibrary::LoadFile(file);
    // Comparing the two null tests, not the pointers, fails a picture that only one side can read.
    // When both fail, nothing more is checked.
    ASSERT_EQ(expected == nullptr, image == nullptr);
    if (!expected) return;
    const SDL_Surface* got = image->surface();
    ASSERT_EQ(SDL_PIXELFORMAT_ARGB8888, got->format->format);
    ASSERT_EQ(expected->w, got->w);
    ASSERT_EQ(expected->h, got->h);
    // The blend mode is compared as well as the pixels, so a picture that one side would blend by
    // its alpha and the other would copy is told apart.
    SDL_BlendMode expectedMode{}, gotMode{};
    SDL_GetSurfaceBlendMode(expected, &expectedMode);
    // SDL_GetSurfaceBlendMode takes a non-const surface, so the const from surface() is cast away
    // for this read.
    SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(got), &gotMode);
    EXPECT_EQ(expectedMode, gotMode);
    // Counting the rows that differ, rather than asserting on each row, reports one failure per
    // picture instead of one per row.
    int differentRows = 0;
    for (int y = 0; y < got->h; ++y) {
        // Each row is reached through its own surface's pitch, since the two pitches may differ.
        // Only the first width*4 bytes of a row are pixels, so any padding after them is not
        // compared.
        const auto* a = static_cast<const unsigned char*>(expected->pixels) + y * expected->pitch;
        const auto* b = static_cast<const unsigned char*>(got->pixels) + y * got->pitch;
        if (std::memcmp(a, b, static_cast<std::size_t>(got->w) * 4) != 0) ++differentRows;
    }
    EXPECT_EQ(0, differentRows);
    SDL_FreeSurface(expected);
}

// A BMP's header of 54 bytes: file header and BITMAPINFOHEADER.
std::string BmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bits = 32, std::uint32_t compression = 0,
                      std::uint32_t offset = 54, std::uint32_t infoSize = 40) {
    // Starts from 54 zero bytes, so every field not set below stays zero: file size, reserved
    // words, image size, resolutions and palette counts.
    std::string h(54, '\0');
    // Writes a value little-endian, lowest byte first. For example, width 640 (0x280) at offset 18
    // becomes 0x80, 0x02, 0, 0.
    auto put32 = [&h](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>(v >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(10, offset);
    put32(14, infoSize);
    // A negative height is stored as its two's-complement bits, which is how a top-down BMP is
    // marked. For example, -3 becomes FD FF FF FF.
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    // Sets one plane. Only the low byte of the bit count is written, and every count used here
    // fits in it.
    h[26] = 1;
    h[28] = static_cast<char>(bits);
    put32(30, compression);
    return h;
}

// Views the header string's bytes as unsigned without copying them, and passes them with the
// stated file size to ParseBmp32Header.
std::optional<Bmp32Layout> Parse(const std::string& header, std::uint64_t fileSize) {
    return ParseBmp32Header(std::span(reinterpret_cast<const unsigned char*>(header.data()), header.size()), fileSize);
}

TEST(ImageTest, ABmpHeaderGivesItsPixelsOnlyWhenTheyAreThirtyTwoBitsUncompressedAndAllInTheFile) {
    // The pixels take width*height*4 bytes after the 54-byte header. Here that is 54 + 640*480*4 =
    // 1,228,854 bytes, exactly enough.
    const auto plain = Parse(BmpHeader(640, 480), 54 + 640 * 480 * 4);
    ASSERT_TRUE(plain);
    EXPECT_EQ(640, plain->width);
    EXPECT_EQ(480, plain->height);
    EXPECT_FALSE(plain->topDown);
    EXPECT_EQ(54u, plain->offset);
    // Height -3 must give height 3 with topDown set, in a file of 54 + 2*3*4 = 78 bytes.
    const auto topDown = Parse(BmpHeader(2, -3), 54 + 2 * 3 * 4);
    ASSERT_TRUE(topDown);
    EXPECT_EQ(3, topDown->height);
    EXPECT_TRUE(topDown->topDown);

    // Each case changes one thing from an accepted header. The 1000-byte file holds a 2x2
    // picture's 70 bytes. The two cases given 2^40 bytes have room even for 2^31 rows, so the
    // header alone must refuse them.
    const struct {
        const char* what;
        std::string header;
        std::uint64_t fileSize;
    } refused[] = {
        {"one byte short of the pixels", BmpHeader(640, 480), 54 + 640 * 480 * 4 - 1},
        {"header cut short", BmpHeader(2, 2).substr(0, 53), 1000},
        {"not a BMP", "XM" + BmpHeader(2, 2).substr(2), 1000},
        {"24 bits", BmpHeader(2, 2, 24), 1000},
        {"bit fields", BmpHeader(2, 2, 32, 3), 1000},
        {"a later header version", BmpHeader(2, 2, 32, 0, 122, 108), 1000},
        {"no width", BmpHeader(0, 2), 1000},
        {"no height", BmpHeader(2, 0), 1000},
        {"too wide", BmpHeader(16385, 1), std::uint64_t{1} << 40},
        {"the largest negative height", BmpHeader(1, INT32_MIN), std::uint64_t{1} << 40},
        {"pixels before the header's end", BmpHeader(2, 2, 32, 0, 20), 1000},
        {"pixels past the file's end", BmpHeader(2, 2, 32, 0, 4000), 1000},
    };
    // The streamed text names the failing case.
    for (const auto& c : refused) EXPECT_FALSE(Parse(c.header, c.fileSize)) << c.what;
}

TEST(ImageTest, AThirtyTwoBitBmpIsReadAsSdlReadsIt) {
    // The process id in the name keeps concurrent runs apart. The directory is removed at the end.
    const fs::path dir = fs::temp_directory_path() / ("altavex-bmp-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Bottom-up without alpha (made opaque), top-down with some alpha (kept), and the stills.
    std::vector<fs::path> files;
    // Makes count pixels of four bytes each, in file order. Pixel 3, for example, is 21, 39, 3, 0.
    // The fourth byte is zero except in pixel 2, which gets alpha.
    auto pixels = [](int count, std::uint8_t alpha) {
        std::string p;
        for (int i = 0; i < count; ++i)
            p += {static_cast<char>(i * 7), static_cast<char>(i * 13), static_cast<char>(i),
                  static_cast<char>(i == 2 ? alpha : 0)};
        return p;
    };
    // A 3x2 picture needs six pixels: 54 + 24 bytes.
    std::ofstream(dir / "opaque.bmp", std::ios::binary) << BmpHeader(3, 2) << pixels(6, 0);
    std::ofstream(dir / "alpha.bmp", std::ios::binary) << BmpHeader(3, -2) << pixels(6, 0x80);
    files = {dir / "opaque.bmp", dir / "alpha.bmp"};
    // The installed stills join the two made here, hence the check that more than two files are
    // listed.
    for (const auto& entry : fs::directory_iterator(fs::path(ALTAVEX_TEST_INSTALL_DIR) / "res" / "stills"))
        files.push_back(entry.path());
    ASSERT_GT(files.size(), 2u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        SDL_Surface* expected = SDL_LoadBMP(file.c_str());
        // This surface is released with FreePictureSurface below, not SDL_FreeSurface.
        SDL_Surface* got = LoadBmp32(file);
        ASSERT_NE(nullptr, expected);
        ASSERT_NE(nullptr, got);
        // Unlike ExpectSamePicture, no conversion is made here: the format must be SDL's own,
        // exactly.
        ASSERT_EQ(expected->format->format, got->format->format);
        ASSERT_EQ(expected->w, got->w);
        ASSERT_EQ(expected->h, got->h);
        for (int y = 0; y < got->h; ++y) {
            ASSERT_EQ(0, std::memcmp(static_cast<const char*>(expected->pixels) + y * expected->pitch,
                                     static_cast<const char*>(got->pixels) + y * got->pitch,
                                     static_cast<std::size_t>(got->w) * 4))
                << "row " << y;
        }
        SDL_FreeSurface(expected);
        FreePictureSurface(got);
    }
    // A file cut inside its pixels is left to SDL_LoadBMP.
    std::ofstream(dir / "cut.bmp", std::ios::binary) << BmpHeader(3, 2) << pixels(5, 0);
    // Five of the six pixels the header promises leave the file 4 bytes short.
    EXPECT_EQ(nullptr, LoadBmp32(dir / "cut.bmp"));
    fs::remove_all(dir);
}

TEST(ImageTest, EveryPictureOfTheInstallationIsTheSameAsSdlImagesConverted) {
    int pictures = 0;
    // directory_iterator does not descend, so only files directly in res are checked. The
    // extension test is case-sensitive.
    for (const auto& entry : fs::directory_iterator(fs::path(ALTAVEX_TEST_INSTALL_DIR) / "res")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".jpg" && extension != ".bmp") continue;
        ExpectSamePicture(entry.path());
        ++pictures;
    }
    // Requiring more than ten pictures keeps an empty or wrong install directory from passing with
    // nothing compared.
    EXPECT_GT(pictures, 10);
}

TEST(ImageTest, ABrokenJpegIsReadAsSdlImageReadsItOrNotAtAll) {
    const fs::path menu = fs::path(ALTAVEX_TEST_INSTALL_DIR) / "res" / "mainmenu.jpg";
    std::ifstream in(menu, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The half and the 200-byte prefix must both be real cuts of the file.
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
