/*
 * Checks the parser that turns a comma-separated file of numbered texts into a table indexed 0 to
 * 500. It also checks the loader that finds such a file and insists on certain texts, and the
 * helpers that map a language code to a file name and a fallback message. Each parse test builds
 * the file in memory, calls ParseTextTable, then reads entries through the table's index operator,
 * which yields an empty string for numbers never listed or out of range. Failure tests seed one
 * entry first, so they can see that a rejected file changes nothing.
 */
#include "run/text_table.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace altavex {
namespace {

using testing::TempDir;
using testing::WorkingDirectory;

TEST(TextTable, ReadsRecordsQuotesCommentsAndRepeats) {
    // Each line exercises one rule: a ';' line is a comment, blanks around a quoted text are
    // trimmed, text after a closing quote is dropped, a later number replaces an earlier one,
    // unquoted trailing blanks stay, 6.6 rounds to 7, a key with no digits counts as 0, a quoted
    // text may hold a line end, and the last line needs no line end.
    const std::string file =
        "; English texts for the front end\r\n"
        "1,Campaign\r\n"
        "  2 ,  \"Options, sound and music\"  \r\n"
        "\r\n"
        "3,\"Quit Altavex?\" ignored after the quote\r\n"
        "4,Replaced\r\n"
        "4,Second wins\r\n"
        "5,Trailing blanks stay  \r\n"
        "6.6,Rounded\n"
        "x,Without digits\n"
        "8,\"Two\r\nlines\"\n"
        "9,D\xE9"
        "part\r\n"
        "10,\r\n"
        "11,last line without a line end";
    TextTable table;
    ASSERT_EQ(ParseTextTable(file, table), std::nullopt);
    EXPECT_EQ(table[1], "Campaign");
    EXPECT_EQ(table[2], "Options, sound and music");
    EXPECT_EQ(table[3], "Quit Altavex?");
    EXPECT_EQ(table[4], "Second wins");
    EXPECT_EQ(table[5], "Trailing blanks stay  ");
    // 6.6 lands on 7 by rounding, which is why entry 6 is checked as empty on the next line.
    EXPECT_EQ(table[7], "Rounded");
    EXPECT_EQ(table[6], "");
    // The key x has no digits and is read as 0.
    EXPECT_EQ(table[0], "Without digits");
    EXPECT_EQ(table[8], "Two\r\nlines");
    // The file holds the single byte 0xE9 while the expected text is written with é in this
    // source, so the parser converts that byte rather than copying it.
    EXPECT_EQ(table[9], "Départ");
    EXPECT_EQ(table[10], "");
    EXPECT_EQ(table[11], "last line without a line end");
    EXPECT_EQ(table[12], "");  // not listed: empty
    // Indexes below 0 or above 500 read as empty rather than failing.
    EXPECT_EQ(table[-1], "");
    EXPECT_EQ(table[501], "");
}

TEST(TextTable, ACommentWithACommaSpillsIntoRecords) {
    // Only the comment's first field is skipped; " 12" becomes the key of text 12.
    TextTable table;
    ASSERT_EQ(ParseTextTable("; note, 12,Surprise\r\n", table), std::nullopt);
    EXPECT_EQ(table[0], "");
    EXPECT_EQ(table[12], "Surprise");
}

TEST(TextTable, BadFilesFailWithTheLineAndLeaveTheTableAlone) {
    // The line an error names is where an unclosed quote opens, not where the file ends. For
    // 500.6, the rounded value 501 is what falls outside the range, though the reason quotes the
    // number as written.
    const struct {
        const char* file;
        int line;
        const char* reason;
    } cases[] = {
        {"1,One\r\n501,Too far\r\n", 2, "text number 501 is outside 0 to 500"},
        {"1,One\r\n\r\n-1,Negative\r\n", 3, "text number -1 is outside 0 to 500"},
        {"1,One\r\n500.6,Rounds past the end\r\n", 2, "text number 500.6 is outside 0 to 500"},
        {"99999999999999999999999999,Huge\r\n", 1, "text number 99999999999999999999999999 is outside 0 to 500"},
        {"1,One\r\n2,\"Never closed\r\n3,Three\r\n", 2, "a quoted text has no closing quote"},
        {"1,One\r\n2", 2, "text number 2 has no text"},
    };
    for (const auto& c : cases) {
        TextTable table;
        // Seeded so the last check shows that a failed parse leaves earlier entries as they were.
        table.texts[1] = "before";
        const std::optional<ParseError> error = ParseTextTable(c.file, table);
        ASSERT_TRUE(error.has_value()) << c.file;
        EXPECT_EQ(error->line, c.line) << c.file;
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_EQ(table[1], "before");
    }
}

TEST(TextTable, LoadsTheFileOfTheWorkingDirectoryWhenItHoldsTheTextsEveryScreenNeeds) {
    TempDir dir;
    WorkingDirectory inDir(dir.path());
    TextTable table;
    // The name uses backslashes and lower case, yet the file written later as Res/FRONT.ENG is
    // found, so the loader treats the backslash as a directory separator and matches names
    // regardless of case.
    const std::optional<ParseError> missing = LoadTextTableFile("res\\front.eng", table);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->reason, "no such file");

    std::string file;
    // A minimal valid file: every required text set to Text, to which 71 is added with a comma
    // inside its quotes.
    for (const int number : kTextsEveryLanguageFileHolds) file += std::to_string(number) + ",\"Text\"\r\n";
    dir.Write("Res/FRONT.ENG", file + "71,\"Quit Altavex, really?\"\r\n");
    ASSERT_EQ(LoadTextTableFile("res\\front.eng", table), std::nullopt);
    EXPECT_EQ(table[71], "Quit Altavex, really?");

    // Bytes that happen to parse, or a file without the quit question, are no language file.
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"\x8F\x03z,\xE1\x10q\xC0\xFF\x7F", "text 1 is missing"},
        {file + "71,\"\"\r\n", "text 71 is missing"},
    };
    for (const auto& c : cases) {
        dir.Write("Res/FRONT.ENG", c.bytes);
        const std::optional<ParseError> error = LoadTextTableFile("res\\front.eng", table);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_EQ(table[71], "Quit Altavex, really?");  // the table is left alone
    }
}

TEST(TextTable, LanguageCodesChooseFilesAndMessages) {
    // Codes 0 and 1 both pick the English file, 2 and 3 pick French and German, and any other code
    // has no file.
    EXPECT_STREQ(LanguageFileName(0), "res\\front.eng");
    EXPECT_STREQ(LanguageFileName(1), "res\\front.eng");
    EXPECT_STREQ(LanguageFileName(2), "res\\front.fre");
    EXPECT_STREQ(LanguageFileName(3), "res\\front.ger");
    EXPECT_EQ(LanguageFileName(4), nullptr);
    EXPECT_EQ(LanguageFileName(-1), nullptr);

    EXPECT_EQ(CorruptInstallationText(2),
              "Erreur ! Installation corrompue ; exécutez à nouveau le programme d'installation.");
    EXPECT_EQ(CorruptInstallationText(3), "Fehler! Fehlerhafte Installation - starten Sie Setup erneut.");
    // A code without its own message, such as 1 or 7, falls back to the English text.
    EXPECT_EQ(CorruptInstallationText(1), "Error! Corrupt installation, run setup again.");
    EXPECT_EQ(CorruptInstallationText(7), "Error! Corrupt installation, run setup again.");
}

}  // namespace
}  // namespace altavex
