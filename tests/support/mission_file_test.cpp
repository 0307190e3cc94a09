/*
 * Checks that a mission file, an INI-style [mission] section of key = value lines, parses into a
 * MissionInfo. EncodeMissionInfo lays that out as a 1004-byte record at fixed offsets, and
 * DecodeMissionInfo reads it back. GetMSNFileInfo does both from a path on disk. Section and key
 * names match regardless of case, each text must leave room for a zero byte in its field, and each
 * refusal names its line where one applies. GetMSNFileInfo writes into the caller's record only
 * when the record's size field is preset and the file parses.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/core/mission_file.h"
#include "support/korsupport.h"
#include "support/records/byte_codec.h"
#include "support/records/mission_info_record.h"
#include "temp_installation.h"

namespace altavex {
namespace {

// The ';' comment, the blank line, blanks around '=', upper-case keys, mixed CRLF and LF endings
// and the single Windows-1252 byte in the German name all test lenient reading.
constexpr std::string_view kMission =
    "; The campaign's first mission\r\n"
    "\r\n"
    "[Mission]\r\n"
    "name = Dover Patrol\r\n"
    "name.french = Patrouille de Douvres\r\n"
    "NAME.German=Patrouille \xFC"
    "ber Dover\r\n"
    "theatre=Channel\r\n"
    "objective=Keep the convoy lanes clear\r\n"
    "aircraft=2\r\n"
    "enemyflights=3\r\n"
    "map=dover_patrol.jpg\r\n"
    "movie=dover_patrol.mpg\r\n"
    "briefing=1000\r\n"
    "hour=6\r\n"
    "minute=30\r\n"
    "weather=1\r\n"
    "cloudbase=4000\r\n"
    "altitude=-1\r\n"
    "terrain=kent\r\n"
    "database=dover_patrol.gdb\n";

// Copies exactly size bytes, zeros included, so a field's padding is compared along with its text.
std::string Field(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + size);
}

// resize pads with zero bytes, matching how the record fills its text fields.
std::string ZeroPadded(std::string text, std::size_t width) {
    text.resize(width, '\0');
    return text;
}

// All zero except the size field at offset 0, which holds kMissionInfoSize (1004); this is the
// form GetMSNFileInfo requires.
std::array<std::uint8_t, kMissionInfoSize> PresetRecord() {
    std::array<std::uint8_t, kMissionInfoSize> record{};
    PutInt32(record, 0, static_cast<std::int32_t>(kMissionInfoSize));
    return record;
}

TEST(MissionFile, FillsTheRecordFieldByField) {
    const MissionFileParse parse = ParseMissionFile(kMission);
    ASSERT_TRUE(parse.mission) << parse.error->Message(kMissionFileFormat);
    const auto bytes = EncodeMissionInfo(*parse.mission);

    // The record begins with its own size.
    EXPECT_EQ(1004, GetInt32(bytes, 0));
    EXPECT_EQ(ZeroPadded("Dover Patrol", 128), Field(bytes, 4, 128));
    EXPECT_EQ(ZeroPadded("Patrouille de Douvres", 128), Field(bytes, 132, 128));
    EXPECT_EQ(ZeroPadded("Patrouille \xFC"
                         "ber Dover",
                         128),
              Field(bytes, 260, 128));  // Windows-1252 in the file and in the record
    EXPECT_EQ(ZeroPadded("Channel", 32), Field(bytes, 388, 32));
    EXPECT_EQ(ZeroPadded("Keep the convoy lanes clear", 128), Field(bytes, 420, 128));
    EXPECT_EQ(2, GetInt32(bytes, 548));
    EXPECT_EQ(3, GetInt32(bytes, 552));
    EXPECT_EQ(ZeroPadded("dover_patrol.jpg", 32), Field(bytes, 556, 32));
    EXPECT_EQ(ZeroPadded("dover_patrol.mpg", 32), Field(bytes, 588, 32));
    EXPECT_EQ(1000, GetInt32(bytes, 620));
    EXPECT_EQ(6, GetInt32(bytes, 624));
    EXPECT_EQ(30, GetInt32(bytes, 628));
    EXPECT_EQ(1, GetInt32(bytes, 632));
    EXPECT_EQ(4000, GetInt32(bytes, 636));
    EXPECT_EQ(-1, GetInt32(bytes, 640));
    EXPECT_EQ(ZeroPadded("kent", 32), Field(bytes, 644, 32));
    EXPECT_EQ(ZeroPadded("dover_patrol.gdb", 32), Field(bytes, 676, 32));
    // Bytes 708 to 1003 follow the last field and stay zero.
    EXPECT_EQ(std::string(296, '\0'), Field(bytes, 708, 296));

    // The round trip compares equal because parse and decode hold texts in the same form, so the
    // file's single byte comes back as UTF-8.
    EXPECT_EQ(parse.mission, DecodeMissionInfo(bytes));
    EXPECT_EQ("Patrouille über Dover", DecodeMissionInfo(bytes)->germanName);
}

TEST(MissionFile, NamesInOtherLanguagesDefaultToTheEnglishOne) {
    const MissionFileParse parse = ParseMissionFile("[mission]\nname=Convoy Strike\n");
    ASSERT_TRUE(parse.mission) << parse.error->Message(kMissionFileFormat);
    EXPECT_EQ("Convoy Strike", parse.mission->frenchName);
    EXPECT_EQ("Convoy Strike", parse.mission->germanName);
    EXPECT_EQ("", parse.mission->map);  // no map: the briefing keeps the one it showed
    // Without a briefing key, the briefing text number is 0.
    EXPECT_EQ(0, parse.mission->briefingText);
}

TEST(MissionFile, LongestTextsFitAndLongerOnesAreRefused) {
    // 31 bytes plus a zero fill the 32-byte map field exactly, just as 127 bytes do for the
    // 128-byte name.
    const std::string map31(31, 'm');
    const MissionFileParse fits =
        ParseMissionFile("[mission]\nname=" + std::string(127, 'n') + "\nmap=" + map31 + "\n");
    ASSERT_TRUE(fits.mission) << fits.error->Message(kMissionFileFormat);
    const auto bytes = EncodeMissionInfo(*fits.mission);
    EXPECT_EQ(map31 + '\0', Field(bytes, 556, 32));

    // The zero-byte case is refused because the record would end the text at that byte. "[other]"
    // is read as a bad line, not as a new section. Duplicates are found regardless of case ("Name"
    // after "name"). Only the missing name has no line, because it is found after the whole file
    // is read.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"[mission]\nname=a\nmap=" + std::string(32, 'm') + "\n",
         "Invalid mission file: line 3: map is longer than 31 bytes"},
        {"[mission]\nname=" + std::string(128, 'n') + "\n",
         "Invalid mission file: line 2: name is longer than 127 bytes"},
        // Found by fuzzing: the record would have named "a.jpg".
        {std::string("[mission]\nname=a\nmap=a.jpg") + '\0' + "x.jpg\n",
         "Invalid mission file: line 3: map holds a zero byte"},
        {"name=a\n", "Invalid mission file: line 1: expected [mission] before anything else"},
        {"[mission]\nname=a\nmovie\n", "Invalid mission file: line 3: expected key = value"},
        {"[mission]\nname=a\nmapp=x.jpg\n", "Invalid mission file: line 3: unknown key \"mapp\""},
        {"[mission]\nname=a\nName=b\n", "Invalid mission file: line 3: name is given twice"},
        {"[mission]\nname=a\nbriefing=ten\n", "Invalid mission file: line 3: briefing is not a whole number"},
        {"[mission]\nname=a\n[other]\n", "Invalid mission file: line 3: expected key = value"},
        {"[mission]\nmap=x.jpg\n", "Invalid mission file: the mission has no name"},
        {"; nothing but a comment\n", "Invalid mission file: no [mission] section"},
        {"", "Invalid mission file: no [mission] section"},
    };
    for (const auto& c : cases) {
        const MissionFileParse parse = ParseMissionFile(c.text);
        // A refusal never carries a partly filled mission.
        EXPECT_FALSE(parse.mission) << c.text;
        ASSERT_TRUE(parse.error) << c.text;
        EXPECT_EQ(c.message, parse.error->Message(kMissionFileFormat));
    }
}

TEST(MissionRecord, DecodingRefusesAWrongSizeAndReadsAFullFieldWhole) {
    auto bytes = EncodeMissionInfo(MissionInfo{});
    // All 32 bytes of the map field are non-zero, so no terminator is left.
    std::fill_n(bytes.begin() + 556, 32, std::uint8_t{'m'});  // a map name without a zero byte
    EXPECT_EQ(std::string(32, 'm'), DecodeMissionInfo(bytes)->map);
    // A 1000-byte span is refused for its length.
    EXPECT_FALSE(DecodeMissionInfo(std::span(bytes).first(1000)));
    PutInt32(bytes, 0, 1000);
    // A span of the right length is still refused when its size field says otherwise.
    EXPECT_FALSE(DecodeMissionInfo(bytes));
}

TEST(GetMSNFileInfo, FillsTheRecordOnlyFromAValidFile) {
    TempInstallation install;
    install.Write("missions/dover.msn", kMission);
    install.Write("missions/long.msn", "[mission]\nname=a\nmovie=" + std::string(40, 'v') + ".mpg\n");
    const std::string folder = install.folder().string();

    auto record = PresetRecord();
    // Windows separators and a different case still find missions/dover.msn, and 0 means success.
    EXPECT_EQ(0, GetMSNFileInfo((folder + "\\Missions\\DOVER.msn").c_str(), record.data()));  // Windows name
    const auto mission = DecodeMissionInfo(record);
    ASSERT_TRUE(mission);
    EXPECT_EQ("dover_patrol.jpg", mission->map);
    EXPECT_EQ(1000, mission->briefingText);

    const auto untouched = PresetRecord();
    const struct {
        std::string path;
        std::int32_t result;
    } failures[] = {
        {folder + "/missions/missing.msn", 3},
        {folder + "/missions", 3},  // a folder
        {folder + "/missions/long.msn", 4},
    };
    for (const auto& f : failures) {
        record = PresetRecord();
        EXPECT_EQ(f.result, GetMSNFileInfo(f.path.c_str(), record.data())) << f.path;
        // A failure leaves the preset record byte for byte as it was.
        EXPECT_EQ(untouched, record) << "nothing filled from " << f.path;
    }

    record = {};  // size not preset
    // A valid file still gives 2 when the record's size field is not preset.
    EXPECT_EQ(2, GetMSNFileInfo((folder + "/missions/dover.msn").c_str(), record.data()));
    // A null path or null record gives 1.
    EXPECT_EQ(1, GetMSNFileInfo(nullptr, record.data()));
    EXPECT_EQ(1, GetMSNFileInfo((folder + "/missions/dover.msn").c_str(), nullptr));
}

}  // namespace
}  // namespace altavex
