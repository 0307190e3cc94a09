/*
 * Checks that language resource text is parsed into a table looked up by text number and language,
 * and that the MLT_ functions open such a file from the installation and copy one text into a
 * caller's buffer. Each entry line holds a number, a tab, a language, a tab and the text. A parse
 * error carries its line number and leaves the table empty. A lookup in a language that lacks the
 * text falls back to language 1, and language 0 in the file is stored as language 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/core/language_resources.h"
#include "support/korsupport.h"
#include "temp_installation.h"

namespace altavex {
namespace {

// The '#' line and the blank line are skipped, and CRLF endings are accepted. After C++
// unescaping, the file holds backslash escapes (\n, \t, \\) that the parser must turn into
// characters. There are four entries: 170 in languages 1 and 2, 171 in language 0, and 172 only in
// language 3.
constexpr std::string_view kResources =
    "# Briefing texts\r\n"
    "\r\n"
    "170\t1\tTake off at dawn.\\nEscort the bombers.\r\n"
    "170\t2\tD\xE9"
    "collez \xE0 l'aube.\r\n"
    "171\t0\tC:\\\\missions\\tdone\r\n"
    "172\t3\tNur\\r\\ndeutsch\r\n";

TEST(LanguageResourcesFile, ReadsTextsWithEscapesAndFallsBackToEnglish) {
    const LanguageResourcesParse parse = ParseLanguageResources(kResources);
    // The streamed message is built only when the assertion fails, which is exactly when error is
    // set, so the dereference never runs without an error.
    ASSERT_FALSE(parse.error) << parse.error->Message(kLanguageResourcesFormat);
    const LanguageResources& texts = parse.resources;
    EXPECT_EQ(4u, texts.size());
    EXPECT_EQ("Take off at dawn.\nEscort the bombers.", *texts.Find(170, 1));
    EXPECT_EQ("Take off at dawn.\nEscort the bombers.", *texts.Find(170, 0));  // 0 is English too
    EXPECT_EQ(
        "D\xE9"
        "collez \xE0 l'aube.",
        *texts.Find(170, 2));                                                  // stays Windows-1252
    EXPECT_EQ("Take off at dawn.\nEscort the bombers.", *texts.Find(170, 3));  // no German: English
    // The file spells this text as C:\\missions\tdone: the doubled backslash becomes one and \t
    // becomes a tab.
    EXPECT_EQ("C:\\missions\tdone", *texts.Find(171, 1));                      // given as language 0
    EXPECT_EQ("Nur\r\ndeutsch", *texts.Find(172, 3));                          // a briefing line break
    EXPECT_EQ(nullptr, texts.Find(172, 1));                                    // no English to fall back to
    EXPECT_EQ(nullptr, texts.Find(999, 1));
}

TEST(LanguageResourcesFile, BadLinesAreReportedWithTheirNumber) {
    // Each case pairs a file text with the whole expected message. The third-from-last case shows
    // that comment and blank lines still count toward the line number. The last case shows that
    // languages 0 and 1 share one slot, so a text in language 0 repeats text 1 in language 1.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"1\t1\tok\n2 1 no tabs\n",
         "Invalid language resource file: line 2: expected number, tab, language, tab, text"},
        {"x\t1\ttext\n", "Invalid language resource file: line 1: text number is not a number of 0 or more"},
        {"-1\t1\ttext\n", "Invalid language resource file: line 1: text number is not a number of 0 or more"},
        {"#\n\n1\t4\ttext\n", "Invalid language resource file: line 3: language is not 1, 2 or 3"},
        {"1\t1\tC:\\missions\n",
         "Invalid language resource file: line 1: a backslash in the text is not followed by n, r, t or a backslash"},
        {"1\t1\ta\n1\t0\tb\n", "Invalid language resource file: line 2: text 1 is given twice in language 1"},
    };
    for (const auto& c : cases) {
        const LanguageResourcesParse parse = ParseLanguageResources(c.text);
        ASSERT_TRUE(parse.error) << c.text;
        EXPECT_EQ(c.message, parse.error->Message(kLanguageResourcesFormat));
        EXPECT_EQ(0u, parse.resources.size());
    }
}

TEST(LanguageResources, OpenedFromTheFrontEndFolderAndFetchedByNumber) {
    TempInstallation install;
    // frontend=front makes relative resource names resolve under front/.
    install.WriteSupportIni("[install]\nfrontend=front\nsecond=.\ndata=.\nfourth=.\n");
    // Text 500 is 1500 bytes long, more than the 1024-byte buffer below can hold.
    install.Write("front/res/Korvane.mlt", std::string(kResources) + "500\t1\t" + std::string(1500, 'z') + "\n");

    char buffer[1024];
    int32_t length = -1;
    EXPECT_EQ(0, MLT_GetString(170, 1, buffer, &length)) << "nothing open yet";
    // Even when it fails, the call sets length to 0 instead of leaving the caller's -1.
    EXPECT_EQ(0, length);

    // The backslash separator and the missing .mlt extension still resolve to
    // front/res/Korvane.mlt.
    ASSERT_NE(0, MLT_OpenResources("res\\korvane"));  // case of the file name does not matter
    EXPECT_NE(0, MLT_GetString(170, 2, buffer, &length));
    EXPECT_STREQ(
        "D\xE9"
        "collez \xE0 l'aube.",
        buffer);
    // The length counts bytes: each accented letter is a single byte, giving 18.
    EXPECT_EQ(18, length);
    EXPECT_NE(0, MLT_GetString(170, 3, buffer, &length));  // English instead of the missing German
    EXPECT_STREQ("Take off at dawn.\nEscort the bombers.", buffer);

    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_NE(0, MLT_GetString(500, 1, buffer, &length));
    // The 1500 bytes are cut to 1023 so the terminating zero fits in byte 1023, and the call still
    // succeeds.
    EXPECT_EQ(1023, length);
    EXPECT_EQ('\0', buffer[1023]);

    EXPECT_EQ(0, MLT_GetString(999, 1, buffer, &length));
    // A missing text fails and leaves an empty string in the buffer.
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(0, MLT_GetString(170, 1, nullptr, &length));
    // The length pointer is optional; the buffer is not.
    EXPECT_NE(0, MLT_GetString(170, 1, buffer, nullptr));

    EXPECT_NE(0, MLT_OpenResources((install.folder() / "front/res/korvane.mlt").c_str()));  // absolute
    EXPECT_NE(0, MLT_CloseResources());
    // After closing, lookups fail as they did before anything was opened.
    EXPECT_EQ(0, MLT_GetString(170, 1, buffer, &length));

    EXPECT_EQ(0, MLT_OpenResources("missing"));
    EXPECT_EQ(0, MLT_OpenResources(nullptr));
    install.Write("front/bad.mlt", "1\t9\tbad\n");
    // bad.mlt resolves under front/ but uses language 9, so its parse fails and opening fails.
    EXPECT_EQ(0, MLT_OpenResources("bad"));
}

}  // namespace
}  // namespace altavex
