// The mission's files and its briefing text: paths, the subtitle name, the CR LF lines the
// briefing scrolls by, the briefing buffer, and the mission record read through the library.
#include "screens/mission_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>

namespace altavex {
namespace {

TEST(MissionFiles, PathsJoinFolderSubFolderAndNameAsTheyStand) {
    EXPECT_EQ("C:\\kor\\missions\\dover_patrol.msn", MissionPath("C:\\kor", "dover_patrol.msn"));
    EXPECT_EQ("/data\\maps\\dover_patrol.jpg", MapPath("/data", "dover_patrol.jpg"));
    EXPECT_EQ("/data\\movies\\m1", MoviePath("/data", "m1"));  // no extension added
}

TEST(MissionFiles, SubtitleNameKeepsTheNameUpToItsFirstDot) {
    EXPECT_EQ("m1.txt", SubtitleName("m1.mpg"));
    EXPECT_EQ("intro.txt", SubtitleName("intro.sub.mpg"));
    EXPECT_EQ("txt", SubtitleName("noextension"));
    EXPECT_EQ("txt", SubtitleName(""));
}

TEST(MissionFiles, LinesAreCountedAndSkippedByCrLf) {
    const struct {
        std::string_view text;
        std::int32_t lines;
        std::int32_t from;
        std::string_view rest;
    } cases[] = {
        {"a\r\n\r\nb", 2, 1, "\r\nb"},                              // an empty first line
        {"a\r\n\r\nb", 2, 2, "b"},      {"a\r\n\r\nb", 2, 3, "b"},  // past the last break: unchanged from there
        {"a\r\nb\r\n", 2, 2, ""},                                   // the final CR LF counts
        {"one line", 0, 5, "one line"}, {"lone\nfeeds\rand returns", 0, 1, "lone\nfeeds\rand returns"},
        {"a\r\r\nb", 1, 1, "b"},        {"", 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lines, CountLines(c.text)) << c.text;
        EXPECT_EQ(c.rest, TextFromLine(c.text, c.from)) << c.text << " from " << c.from;
    }
}

TEST(MissionFiles, BriefingBufferWithoutZeroByteGivesNoText) {
    std::array<char, kResourceStringSize> buffer;
    buffer.fill('x');
    EXPECT_EQ("", ResourceStringText(buffer));
    buffer[1023] = '\0';
    EXPECT_EQ(std::string(1023, 'x'), ResourceStringText(buffer));
    const char accented[] =
        "D\xE9"
        "collez";
    std::copy(std::begin(accented), std::end(accented), buffer.begin());
    EXPECT_EQ("Décollez", ResourceStringText(buffer));  // Windows-1252 in, UTF-8 out
}

TEST(MissionFiles, MissionRecordIsReadThroughTheSupportLibrary) {
    testing::TempDir dir;
    dir.Write("missions/dover.msn", "[mission]\nname=Dover Patrol\nmap=dover.jpg\nmovie=dover.mpg\nbriefing=7\n");
    dir.Write("missions/broken.msn", "name=no section\n");
    const std::string folder = dir.path().string();
    SupportLibrary support(nullptr);

    const auto mission = ReadMissionInfo(support, folder, "Dover.msn");
    ASSERT_TRUE(mission);
    EXPECT_EQ("Dover Patrol", mission->englishName);
    EXPECT_EQ("dover.jpg", mission->map);
    EXPECT_EQ("dover.mpg", mission->movie);
    EXPECT_EQ(7, mission->briefingText);

    EXPECT_FALSE(ReadMissionInfo(support, folder, "undefined"));
    EXPECT_FALSE(ReadMissionInfo(support, folder, "broken.msn"));
}

}  // namespace
}  // namespace altavex
