/*
 * Tests CheckLanguageFile, which turns UTF-8 language source text into numbered texts or reports
 * the first error with its line. Two conversions to the installed form are also checked:
 * InstalledLanguageFile for the character set and WithCrLf for line ends. The last test runs every
 * shipped language file through both the checker and the front end's own ParseTextTable and
 * requires them to agree.
 */
#include "tools/dataconv/language_file.h"

#include "run/text_table.h"
#include "repo_data.h"

#include <gtest/gtest.h>

#include <set>

namespace altavex::data {
namespace {

TEST(LanguageFile, AcceptsRecordsCommentsAndBlankLinesWithEitherLineEnd) {
    // Comment and blank lines yield no texts, so three records give three entries; 500 is the
    // highest number accepted, and the last record needs no line end.
    LanguageFile file = CheckLanguageFile(
        "; French texts\r\n"
        "\r\n"
        "1,\"Partie multijoueur\"\r\n"
        "500,\"Résolution : aucune, pour l'instant\"\n"
        "0,\"\"");
    ASSERT_FALSE(file.error) << file.error->reason;
    EXPECT_EQ(file.texts.size(), 3u);
    EXPECT_EQ(file.texts.at(500), "Résolution : aucune, pour l'instant");
    EXPECT_EQ(file.texts.at(0), "");
}

TEST(LanguageFile, RejectsWhatTheFrontEndWouldMisreadNamingTheLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"; a comment, with a comma\n", "comment holds a comma"},
        {"501,\"Too far\"\n", "above 500"},
        {"-1,\"Negative\"\n", "starts with its text number"},
        {"Options\n", "starts with its text number"},
        {"6,Options\n", "comma and a quoted text"},
        {"6,\"Options\n", "no closing quote"},
        {"6,\"Options\" and more\n", "follows the closing quote"},
        {"6,\"Options\"\n6,\"Again\"\n", "text 6 given twice"},
        {"6,\"Москва\"\n", "Windows-1252 cannot write"},
        {"6,\"\xC3(\"\n", "bad UTF-8"},
    };
    for (const Case& c : cases) {
        LanguageFile file = CheckLanguageFile(std::string("; header\n") + c.text);
        ASSERT_TRUE(file.error) << c.text;
        EXPECT_NE(file.error->reason.find(c.reason), std::string::npos) << c.text << ": " << file.error->reason;
        EXPECT_EQ(file.error->line, c.reason == std::string("text 6 given twice") ? 3 : 2) << c.text;
    }
    // The front end ends a line at a lone CR: what follows one in a comment is a record.
    const LanguageFile smuggled = CheckLanguageFile("6,\"Options\"\n; a comment\r6,\"Quit\"\n");
    ASSERT_TRUE(smuggled.error);
    EXPECT_EQ(smuggled.error->reason, "text 6 given twice");
    EXPECT_EQ(smuggled.error->line, 3);
}

TEST(LanguageFile, ConvertsToWindows1252AndLineEndsToCrLf) {
    EXPECT_EQ(InstalledLanguageFile("9,\"Fehler – zurück\"\n"),
              "9,\"Fehler \x96 zur\xFC"
              "ck\"\n");
    // A lone LF becomes CR LF, an existing CR LF is left as it is, and text after the last line
    // end gets none added.
    EXPECT_EQ(WithCrLf("a\nb\r\nc\n\nd"), "a\r\nb\r\nc\r\n\r\nd");
}

// Every text that a screen or dialog shows, by number.
std::set<int> TextsTheScreensUse() {
    std::set<int> numbers{67, 71, 76, 77, 118, 297};
    for (int n = 1; n <= 9; ++n) numbers.insert(n);
    for (int n = 60; n <= 66; ++n) numbers.insert(n);
    for (int n = 80; n <= 87; ++n) numbers.insert(n);
    for (int n = 90; n <= 101; ++n) numbers.insert(n);
    for (int n = 110; n <= 112; ++n) numbers.insert(n);
    return numbers;
}

TEST(LanguageFile, ShippedFilesHoldTheSameTextsAndReadInTheFrontEnd) {
    // Filled from the first file, English, so the French and German files must hold exactly its
    // numbers.
    std::set<int> english;
    for (const char* name : {"front.eng", "front.fre", "front.ger"}) {
        const std::string text = testing::ReadWholeFile(testing::RepoDataDir() / "res" / name);
        ASSERT_FALSE(text.empty()) << name;
        LanguageFile file = CheckLanguageFile(text);
        ASSERT_FALSE(file.error) << name << ":" << file.error->line << ": " << file.error->reason;
        std::set<int> numbers;
        for (const auto& [number, words] : file.texts) {
            numbers.insert(number);
            EXPECT_FALSE(words.empty()) << name << " text " << number;
        }
        // Each file must hold every text a screen shows; the comparison with English below also
        // catches extra texts.
        for (int n : TextsTheScreensUse()) EXPECT_TRUE(numbers.count(n)) << name << " lacks text " << n;
        if (english.empty()) english = numbers;
        EXPECT_EQ(numbers, english) << name;

        TextTable table;
        // The front end reads the installed form, so the converted text must give back every
        // checked text unchanged.
        auto error = ParseTextTable(InstalledLanguageFile(text), table);
        ASSERT_FALSE(error) << name << ": " << error->reason;
        for (const auto& [number, words] : file.texts) EXPECT_EQ(table[number], words) << name << " text " << number;
    }
}

}  // namespace
}  // namespace altavex::data
