/*
 * Tests EqualsIgnoringCase and ToLowerAscii. Case is folded only for ASCII letters, and every
 * other byte, Windows-1252 letters above 127 included, is compared or kept as it is.
 */
#include "base/letter_case.h"

#include <gtest/gtest.h>

namespace altavex {
namespace {

TEST(LetterCase, ComparesAsciiLettersWithoutRegardToCase) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"TRUE", "true", true},
        {"True", "tRUE", true},
        {"", "", true},
        {"ESC", "esc", true},
        {"Misc", "misc ", false},
        {"abc", "abd", false},
        {"a", "", false},
        {"[mission]", "[MISSION]", true},
        {"\xC9t\xE9", "\xE9T\xE9", false},  // Windows-1252 capitals above 127 stay as they are
    };
    for (const auto& c : cases) {
        // Length matters too: a trailing blank or an empty side makes the texts unequal.
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << '"' << c.a << "\" \"" << c.b << '"';
    }
}

TEST(LetterCase, LowersOnlyAsciiLetters) {
    EXPECT_EQ(ToLowerAscii("Dover_RAID.Rec"), "dover_raid.rec");
    // The byte above 127 stays unchanged while the ASCII capitals after it are lowered.
    EXPECT_EQ(ToLowerAscii("\xC9QUIPE 1@Z"), "\xC9quipe 1@z");
}

}  // namespace
}  // namespace altavex
