/*
 * Tests the INI profile code. FindProfileValue and SetProfileValue work on text in memory,
 * ReadProfileString and WriteProfileString apply them to a file stored in Windows-1252, and
 * WriteFileAtomically, RemoveStaleTemporaries and ReadFileBytes do the file work beneath them.
 * Sections and keys match without regard to case, and values are trimmed and lose one pair of
 * matching quotes. CRLF, LF and lone CR all end a line, while written text always uses CRLF. A
 * failed write leaves the earlier file untouched.
 */
#include "base/ini_profile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "temp_dir.h"

namespace altavex {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// The sample mixes LF and CRLF, repeats a key and a section (in other case), and holds a comment,
// an empty value and a line with no '='. Each of these is needed by a case below.
const char* const kSettings =
    "; written by hand\n"
    "[Sound And Music]\r\n"
    "  SoundVolume =  7  \r\n"
    "musicvolume=\r\n"
    "soundvolume=3\r\n"
    "this line has no equals sign\r\n"
    "\r\n"
    "[resolution]\n"
    "clouddetail=2\n"
    "[sound and music]\n"
    "sounddevice=1\n";

TEST(FindProfileValue, MatchesSectionsAndKeysWithoutRegardToCase) {
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"sound and music", "soundvolume", "7"},  // trimmed; the first of two wins
        {"SOUND AND MUSIC", "SOUNDVOLUME", "7"},
        {"sound and music", "musicvolume", ""},   // present but empty
        {"sound and music", "sounddevice", "1"},  // from the repeated section
        {"resolution", "clouddetail", "2"},
        {"resolution", "soundvolume", std::nullopt},
        {"missing", "soundvolume", std::nullopt},
        {"sound and music", "; written by hand", std::nullopt},
        {"sound and music", "this line has no equals sign", std::nullopt},
    };
    // The first matching key wins over a later one. A repeated section is searched as well, so
    // sounddevice is found under the second "[sound and music]". The comment and the line without
    // '=' never yield a value.
    for (const auto& c : cases) {
        EXPECT_EQ(FindProfileValue(kSettings, c.section, c.key), c.expected) << c.section << '/' << c.key;
    }
}

TEST(FindProfileValue, RemovesOnePairOfMatchingQuotesAsTheProfileCallsDo) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"v=\"7\"", "7"},
        {"v = 'true' ", "true"},
        {"v=\"C:\\Program Files\\Altavex\"", "C:\\Program Files\\Altavex"},
        {"v=\"\"", ""},
        {"v=\"\"x\"\"", "\"x\""},  // only one pair
        {"v=\"", "\""},            // a lone quote is no pair
        {"v=\"7'", "\"7'"},        // nor are two different quotes
        {"v=\"a\" b", "\"a\" b"},  // the quotes must surround the whole value
    };
    for (const auto& c : cases) {
        // Quotes go only when the same quote character opens and closes the whole trimmed value,
        // and only one pair goes, so "\"\"x\"\"" keeps its inner pair. Trimming comes first, which
        // is why "v = 'true' " still ends in a quote.
        EXPECT_EQ(FindProfileValue(std::string("[s]\r\n") + c.line + "\r\n", "s", "v"), c.expected) << c.line;
    }
}

TEST(FindProfileValue, TakesCrLfAndLoneCrAsLineEnds) {
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        const std::string text = std::string("[misc]") + lineEnd + "log=true" + lineEnd + lineEnd + "[network]" +
                                 lineEnd + "name=Ace" + lineEnd;
        EXPECT_EQ(FindProfileValue(text, "misc", "log"), "true");
        // With every line-end style, the blank line before [network] is passed over and the second
        // section is still found.
        EXPECT_EQ(FindProfileValue(text, "network", "name"), "Ace");
        // Writing into a file of lone CRs finds the section instead of appending a second one.
        EXPECT_EQ(SetProfileValue(text, "misc", "log", "false"),
                  "[misc]\r\nlog=false\r\n\r\n[network]\r\nname=Ace\r\n");
    }
}

TEST(SetProfileValue, ReplacesTheFirstKeyAndKeepsEverythingElse) {
    // The key keeps the file's spelling "SoundVolume" while the value " 9" is written as given,
    // leading blank included. Only the first soundvolume changes, and every line, the hand-written
    // comment too, comes back ending in CRLF.
    EXPECT_EQ(SetProfileValue(kSettings, "SOUND and music", "soundvolume", " 9"),
              "; written by hand\r\n"
              "[Sound And Music]\r\n"
              "SoundVolume= 9\r\n"
              "musicvolume=\r\n"
              "soundvolume=3\r\n"
              "this line has no equals sign\r\n"
              "\r\n"
              "[resolution]\r\n"
              "clouddetail=2\r\n"
              "[sound and music]\r\n"
              "sounddevice=1\r\n");
}

TEST(SetProfileValue, PutsANewKeyAtTheEndOfItsSection) {
    // The new key follows the section's last key and comes before the blank line that separates
    // sections. In an empty section it goes straight after the header.
    EXPECT_EQ(SetProfileValue("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "A", "z", "3"),
              "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n");
    EXPECT_EQ(SetProfileValue("[a]\r\n[b]\r\n", "a", "z", "3"), "[a]\r\nz=3\r\n[b]\r\n");
}

TEST(SetProfileValue, AppendsANewSectionAtTheEnd) {
    EXPECT_EQ(SetProfileValue("", "misc", "log", "true"), "[misc]\r\nlog=true\r\n");
    // Text lacking a final line end gets one before the new section, and its LF becomes CRLF.
    EXPECT_EQ(SetProfileValue("[a]\nx=1", "b", "y", "2"), "[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
}

TEST(SetProfileValue, ALineBreakInAValueCannotOpenASection) {
    // Each CR and LF inside the value is stored as a blank, which is why the read-back shows two
    // blanks per line break. The value stays on one line, so "[misc]" never becomes a header.
    const std::string text = SetProfileValue("", "network", "name", "Ace\r\n[misc]\r\nlog=true");
    EXPECT_EQ(FindProfileValue(text, "misc", "log"), std::nullopt);
    EXPECT_EQ(FindProfileValue(text, "network", "name"), "Ace  [misc]  log=true");
}

TEST(ProfileFile, WritesAndReadsBackThroughWindows1252) {
    TempDir dir;
    const auto file = dir / "frontkor.ini";
    // A file that does not exist yet gives the default.
    EXPECT_EQ(ReadProfileString(file, "network", "name", "Player"), "Player");

    ASSERT_TRUE(WriteProfileString(file, "network", "name", "Jérôme"));
    ASSERT_TRUE(WriteProfileString(file, "network", "colour", " 2"));
    // On disk the accented letters take one byte each, while the calls take and return UTF-8.
    EXPECT_EQ(ReadBytes(file), "[network]\r\nname=J\xE9r\xF4me\r\ncolour= 2\r\n");
    EXPECT_EQ(ReadProfileString(file, "Network", "Name", "Player"), "Jérôme");
    // The blank written before 2 is trimmed on reading.
    EXPECT_EQ(ReadProfileString(file, "network", "colour", ""), "2");
    EXPECT_EQ(ReadProfileString(file, "network", "aircraft", "unfound"), "unfound");
}

TEST(ProfileFile, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string old = "[misc]\r\nlog=true\r\n";
    const auto readOnly = dir.Write("readonly.ini", old);
    // The file is made read-only so the write must fail and leave the old bytes.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_FALSE(WriteProfileString(readOnly, "misc", "log", "false"));
    EXPECT_EQ(ReadBytes(readOnly), old);

    EXPECT_FALSE(WriteProfileString(dir / "missing/folder.ini", "misc", "log", "false"));
    // The missing folder is not created for the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // A name that cannot be looked at is not an absent file to be made afresh.
    const auto loop = dir / "loop.ini";
    std::filesystem::create_symlink(loop, loop);
    EXPECT_FALSE(WriteProfileString(loop, "misc", "log", "false"));
    // The symlink itself remains, not replaced by a newly made file.
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

TEST(WriteFileAtomically, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto file = dir.Write("controls.ini", "a much longer old text than the new one");
    // Owner read and write only, so the check below shows the replacement keeps the old file's
    // permissions.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Exactly one entry remains, so no temporary file from the write is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(WriteFileAtomically, AFailedRenameLeavesTheOldContentsAndNoTemporaryFile) {
    TempDir dir;
    // A folder where the file should be cannot be replaced by a file.
    dir.Write("controls.ini/keep.txt", "old");
    EXPECT_FALSE(WriteFileAtomically(dir / "controls.ini", "new"));
    EXPECT_EQ(ReadBytes(dir / "controls.ini/keep.txt"), "old");
    // Even when the rename fails, the temporary file is removed and the folder's contents stay.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(RemoveStaleTemporaries, RemovesWhatAKilledWriteLeftOfThatFileOnly) {
    TempDir dir;
    dir.Write("controls.ini", "bindings");
    for (const char* name : {".controls.ini.a1B2c3", ".controls.ini.Zz9Yy8", ".controls.ini.bak", ".controls.ini.a1B2c",
                             ".frontkor.ini.a1B2c3", "controls.ini.a1B2c3", ".controls.ini.a1-2c3"}) {
        dir.Write(name, "half");
    }
    std::filesystem::create_directories(dir / ".controls.ini.FOLDER");
    // Only the two regular files named dot, the exact file name, dot and six letters or digits are
    // removed. A five-character or hyphenated suffix, "bak", another file's name, a name without
    // the leading dot, and a folder all stay.
    EXPECT_EQ(RemoveStaleTemporaries(dir / "controls.ini"), 2);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".controls.ini.FOLDER", ".controls.ini.a1-2c3", ".controls.ini.a1B2c",
                                              ".controls.ini.bak", ".frontkor.ini.a1B2c3", "controls.ini",
                                              "controls.ini.a1B2c3"}));
}

TEST(ReadFileBytes, TellsAMissingFileFromAnEmptyOne) {
    TempDir dir;
    // An empty file is present with no bytes, while a missing file or a folder has no value.
    EXPECT_EQ(ReadFileBytes(dir.Write("empty.txt", "")), std::string());
    EXPECT_EQ(ReadFileBytes(dir / "missing.txt"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(dir.path()), std::nullopt);
    EXPECT_EQ(ReadTextFile(dir / "missing.txt"), "");
    // ReadTextFile turns a missing file into "" and keeps NUL bytes and CRLF as they are.
    EXPECT_EQ(ReadTextFile(dir.Write("bytes.bin", std::string("a\0b\r\n", 5))), std::string("a\0b\r\n", 5));
}

}  // namespace
}  // namespace altavex
