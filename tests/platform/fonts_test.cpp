// SDL_ttf is loaded with the first font. Before that nothing of it is in use; when it cannot be
// loaded, asking for a font ends with a message that names the library, as an unreadable font
// file does, rather than a crash.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/fonts.h"

namespace altavex {
namespace {

TEST(FontLibraryTest, LoadsSdlTtfWithTheFirstFontAndMeasuresText) {
    FontLibrary fonts;
    EXPECT_FALSE(fonts.Loaded());
    TTF_Font* font = fonts.Get(FontStyle{});
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(fonts.Loaded());
    EXPECT_EQ(font, fonts.Get(FontStyle{}));
    int wide = 0, narrow = 0, height = 0;
    ASSERT_EQ(0, fonts.Text().SizeUTF8(font, "Wing", &wide, &height));
    ASSERT_EQ(0, fonts.Text().SizeUTF8(font, "i", &narrow, &height));
    EXPECT_GT(wide, narrow);
    EXPECT_GT(fonts.Text().FontLineSkip(font), 0);
}

TEST(FontLibraryTest, AFontWithoutSdlTtfEndsWithAMessageNamingTheLibrary) {
    FontLibrary fonts("libaltavex-absent-ttf.so.0");
    try {
        fonts.Get(FontStyle{FontFace::CourierNew, 12, true});
        FAIL() << "a font came without SDL_ttf";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("cannot load SDL_ttf (libaltavex-absent-ttf.so.0)"))
            << e.what();
    }
    EXPECT_FALSE(fonts.Loaded());
}

}  // namespace
}  // namespace altavex
