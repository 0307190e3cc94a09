/*
 * Tests Cp1252ToUtf8 and Utf8ToCp1252. Every byte from 0 to 255 must come back unchanged after a
 * trip out and back. UTF-8 with no Windows-1252 form, or malformed UTF-8, becomes '?'.
 */
#include "base/text_encoding.h"

#include <gtest/gtest.h>

namespace altavex {
namespace {

TEST(TextEncoding, AccentedLettersRoundTrip) {
    // "exécutez à nouveau" and "Größe" as Windows-1252 bytes.
    const std::string cp1252 =
        "ex\xE9"
        "cutez \xE0 nouveau, Gr\xF6\xDF"
        "e";
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    EXPECT_EQ(utf8, "exécutez à nouveau, Größe");
    EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
}

TEST(TextEncoding, TheRow80To9FMapsToItsOwnCharacters) {
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Cp1252ToUtf8("\x93quoted\x94"), "“quoted”");
    EXPECT_EQ(Cp1252ToUtf8("\x9F"), "Ÿ");
    EXPECT_EQ(Utf8ToCp1252("€ – ™"), "\x80 \x96 \x99");
}

TEST(TextEncoding, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    // All 256 byte values in order, so control bytes and the 80–9F row are covered too.
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextEncoding, CharactersWithoutAFormBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("Ω"), "?");
    // A character outside the Basic Multilingual Plane gives a single '?', not one per byte.
    EXPECT_EQ(Utf8ToCp1252("a😀b"), "a?b");
    // Malformed UTF-8: a lone continuation byte, a cut sequence, an overlong '/'.
    EXPECT_EQ(Utf8ToCp1252("a\x80z"), "a?z");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
    // The overlong pair gives two '?', one for each byte, rather than one for the sequence.
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");
}

}  // namespace
}  // namespace altavex
