/*
 * Checks how the front end's settings file is read and written. ReadFrontSettings and
 * ReadWindowSettings build their structures from a lookup of section and key, ReadSetting and
 * ReadStartupSetting read a real file, and WriteSetting, SaveSettings and SaveWindowPlace change
 * one. Load and the lookup inside the window test answer from a map, so each rule can be checked
 * without a file. A write that cannot take effect must return false and leave the old file whole,
 * and RunState::SaveSetting logs such a failure.
 */
#include "run/settings.h"

#include "run/run_state.h"

#include <gtest/gtest.h>

#include <map>

#include "temp_dir.h"

namespace altavex {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WorkingDirectory;

using Keys = std::map<std::pair<std::string, std::string>, std::string>;

// Reads like ReadSetting over a file holding exactly these keys.
FrontSettings Load(const Keys& keys) {
    return ReadFrontSettings([&](std::string_view section, std::string_view key) {
        const auto found = keys.find({std::string(section), std::string(key)});
        // A missing key gives kUnfound, the same answer ReadSetting gives for a key not in the
        // file.
        return found == keys.end() ? std::string(kUnfound) : found->second;
    });
}

TEST(FrontSettings, AnEmptyFileGivesEveryDefault) {
    const FrontSettings s = Load({});
    EXPECT_EQ(s.soundvolume, 0);
    EXPECT_EQ(s.clouddetail, 0);
    EXPECT_EQ(s.exePath, "");
    EXPECT_EQ(s.exeFile, "korvane.exe");
    EXPECT_EQ(s.resourceFile, "korvane");
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.name, "Player");
    EXPECT_FALSE(s.record);
    EXPECT_EQ(s.lastfile, "record.rec");
    EXPECT_EQ(s.difficulty, 1);
    EXPECT_EQ(s.pilotname, "pilot");
    EXPECT_EQ(s.relaxedrealism, 1);
    EXPECT_FALSE(s.log);
    EXPECT_EQ(s.campaignmission, "undefined");
    EXPECT_EQ(s.multimission, "undefined");
    EXPECT_FALSE(s.database);
    EXPECT_EQ(s.pilotNation, 0);
    EXPECT_EQ(s.preferredX, 640);
    EXPECT_EQ(s.preferredY, 480);
}

// One key set alone, a test on the result, and a label printed when the test fails.
struct Rule {
    const char* section;
    const char* key;
    const char* value;
    std::function<bool(const FrontSettings&)> holds;
    const char* what;
};

TEST(FrontSettings, EveryKeyFollowsItsRule) {
    // The rules show that numbers allow a leading blank, but text without digits gives 0, not the
    // default. Volumes are held to 0-9, cloud detail to 0-4 and difficulty to 0-2, and relaxed
    // realism takes only 0 or 2. Record is false only for false or empty, while fullscreen and
    // database need exactly true. Missions stay undefined for false or empty, nationality ignores
    // case, and colour is held to 16 bits. Empty names and negative sizes keep their defaults.
    const Rule rules[] = {
        {"sound and music", "soundvolume", "abc", [](auto& s) { return s.soundvolume == 0; }, "no digits"},
        {"sound and music", "soundvolume", " 7", [](auto& s) { return s.soundvolume == 7; }, "number form"},
        {"sound and music", "soundvolume", "40", [](auto& s) { return s.soundvolume == 9; }, "above 9"},
        {"sound and music", "musicvolume", "-2", [](auto& s) { return s.musicvolume == 0; }, "below 0"},
        {"resolution", "clouddetail", "9", [](auto& s) { return s.clouddetail == 4; }, "above 4"},
        {"resolution", "clouddetail", "-3", [](auto& s) { return s.clouddetail == 0; }, "below 0"},
        {"resolution", "clouddetail", "3", [](auto& s) { return s.clouddetail == 3; }, "in range"},
        {"instant", "difficulty", "5", [](auto& s) { return s.difficulty == 2; }, "above 2"},
        {"instant", "difficulty", "-1", [](auto& s) { return s.difficulty == 0; }, "below 0"},
        {"instant", "difficulty", "", [](auto& s) { return s.difficulty == 1; }, "empty"},
        {"instant", "difficulty", "x", [](auto& s) { return s.difficulty == 0; }, "no digits"},
        {"instant", "relaxedrealism", "2", [](auto& s) { return s.relaxedrealism == 2; }, "two"},
        {"instant", "relaxedrealism", "0", [](auto& s) { return s.relaxedrealism == 0; }, "zero"},
        {"instant", "relaxedrealism", "x", [](auto& s) { return s.relaxedrealism == 1; }, "other"},
        {"instant", "relaxedrealism", "3", [](auto& s) { return s.relaxedrealism == 1; }, "three"},
        {"recording", "record", "false", [](auto& s) { return !s.record; }, "false"},
        {"recording", "record", "FALSE", [](auto& s) { return s.record; }, "FALSE is not false"},
        {"recording", "record", "0", [](auto& s) { return s.record; }, "0 is not false"},
        {"recording", "record", "", [](auto& s) { return !s.record; }, "empty"},
        {"misc", "log", "yes", [](auto& s) { return s.log; }, "yes"},
        {"misc", "success", "1", [](auto& s) { return s.success; }, "one"},
        {"misc", "maxscore", "unfound", [](auto& s) { return !s.maxscore; }, "unfound"},
        {"misc", "fullscreen", "true", [](auto& s) { return s.fullscreen; }, "true"},
        {"misc", "fullscreen", "TRUE", [](auto& s) { return !s.fullscreen; }, "only exactly true"},
        {"demo", "database", "True", [](auto& s) { return !s.database; }, "only exactly true"},
        {"demo", "movies", "true", [](auto& s) { return s.movies; }, "true"},
        {"demo", "campaignmission", "false", [](auto& s) { return s.campaignmission == "undefined"; }, "false"},
        {"demo", "instantmission", "", [](auto& s) { return s.instantmission == "undefined"; }, "empty"},
        {"demo", "multimission", "dogfight.msn", [](auto& s) { return s.multimission == "dogfight.msn"; }, "named"},
        {"demo", "nationality", "German", [](auto& s) { return s.pilotNation == 2; }, "German"},
        {"demo", "nationality", "AMERICAN", [](auto& s) { return s.pilotNation == 1; }, "AMERICAN"},
        {"demo", "nationality", "french", [](auto& s) { return s.pilotNation == 0; }, "unknown"},
        {"network", "colour", " 3", [](auto& s) { return s.colour == 3; }, "number"},
        {"network", "colour", "99999", [](auto& s) { return s.colour == 32767; }, "too big for 16 bits"},
        {"network", "name", "", [](auto& s) { return s.name == "Player"; }, "empty"},
        {"resolution", "preferredX", "-1", [](auto& s) { return s.preferredX == 640; }, "negative"},
        {"resolution", "preferredX", "false", [](auto& s) { return s.preferredX == 640; }, "false"},
        {"resolution", "preferredX", " 1024", [](auto& s) { return s.preferredX == 1024; }, "number"},
        {"resolution", "preferredY", "-5", [](auto& s) { return s.preferredY == 480; }, "negative"},
        {"resolution", "preferredY", " 768", [](auto& s) { return s.preferredY == 768; }, "number"},
        {"mlt", "file", "", [](auto& s) { return s.resourceFile == "korvane"; }, "empty"},
    };
    // Each rule is loaded alone, so every other key reads as unfound.
    for (const Rule& rule : rules) {
        const FrontSettings s = Load({{{rule.section, rule.key}, rule.value}});
        EXPECT_TRUE(rule.holds(s)) << rule.section << '/' << rule.key << " = \"" << rule.value << "\": " << rule.what;
    }
}

TEST(FrontSettings, DatabaseDoesNotDependOnThePilotNation) {
    // Lower-case german is still nation 2, and database stays on beside it.
    const FrontSettings s = Load({{{"demo", "database"}, "true"}, {{"demo", "nationality"}, "german"}});
    EXPECT_TRUE(s.database);
    EXPECT_EQ(s.pilotNation, 2);
}

TEST(FrontSettings, TheResourcePathComesOnlyFromItsOwnKey) {
    // [exe] path alone leaves resourcePath empty; only [mlt] path sets it.
    EXPECT_EQ(Load({{{"exe", "path"}, "C:\\game"}}).resourcePath, "");
    const FrontSettings s = Load({{{"exe", "path"}, "C:\\game"}, {{"mlt", "path"}, "C:\\mlt"}});
    EXPECT_EQ(s.exePath, "C:\\game");
    EXPECT_EQ(s.resourcePath, "C:\\mlt");
}

TEST(ReadSetting, ReadsTheFileAsTheFrontEndNamesIt) {
    TempDir dir;
    dir.Write("FrontKor.INI", "[Network]\r\nname = Hans \r\nlong=" + std::string(200, 'x') + "\r\n");
    const std::string file = dir.path().string() + "\\frontkor.ini";
    // The lower-case name finds the mixed-case file, the section matches despite its capital, and
    // the blanks around the value are trimmed.
    EXPECT_EQ(ReadSetting(file, "network", "name"), "Hans");
    // Values are cut to 126 characters; a missing key or a missing file gives unfound.
    EXPECT_EQ(ReadSetting(file, "network", "long"), std::string(126, 'x'));
    EXPECT_EQ(ReadSetting(file, "network", "colour"), "unfound");
    EXPECT_EQ(ReadSetting(dir.path().string() + "\\missing.ini", "network", "name"), "unfound");
}

TEST(ReadSetting, CutsLongValuesAtWholeCharacters) {
    TempDir dir;
    dir.Write("frontkor.ini", "[network]\r\nname=" + std::string(130, '\xE9') + "\r\n");
    std::string expected;
    for (int i = 0; i < 126; ++i) {
        expected += "é";
    }
    // The cut counts characters, so each byte read becomes one é and the result holds 126 whole
    // ones, not a split last one.
    EXPECT_EQ(ReadSetting((dir / "frontkor.ini").string(), "network", "name"), expected);
}

TEST(SaveSettings, WritesVolumesAndCloudDetailInTheNumberForm) {
    TempDir dir;
    // The file already holds a [misc] section that must survive the save.
    dir.Write("frontkor.ini", "[misc]\r\nlog=true\r\n");
    FrontSettings settings;
    settings.soundvolume = 7;
    settings.musicvolume = 0;
    settings.clouddetail = 4;
    SaveSettings(dir.path().string() + "\\frontkor.ini", settings);
    // Existing sections stay; new ones are added after them, and numbers are written with one
    // leading blank.
    EXPECT_EQ(ReadBytes(dir / "frontkor.ini"),
              "[misc]\r\nlog=true\r\n"
              "[sound and music]\r\nsoundvolume= 7\r\nmusicvolume= 0\r\n"
              "[resolution]\r\nclouddetail= 4\r\n");
}

TEST(WindowSettings, ScalingAndARememberedPlaceOnlyWhenAllFourKeysHoldNumbers) {
    const auto read = [](const Keys& keys) {
        return ReadWindowSettings([&](std::string_view section, std::string_view key) {
            const auto found = keys.find({std::string(section), std::string(key)});
            return found == keys.end() ? std::string(kUnfound) : found->second;
        });
    };
    // Builds the four window keys of the misc section from the given values.
    const auto place = [](std::string x, std::string y, std::string w, std::string h) {
        return Keys{{{"misc", "windowx"}, x}, {{"misc", "windowy"}, y}, {{"misc", "windowwidth"}, w},
                    {{"misc", "windowheight"}, h}};
    };
    // With no keys, scaling is Integer and no place is kept; Smooth gives smooth scaling and an
    // unknown word gives Integer.
    EXPECT_EQ(read({}).scaling, Scaling::Integer);
    EXPECT_FALSE(read({}).place);
    EXPECT_EQ(read({{{"misc", "scaling"}, "Smooth"}}).scaling, Scaling::Smooth);
    EXPECT_EQ(read({{{"misc", "scaling"}, "blurred"}}).scaling, Scaling::Integer);
    // A negative x is accepted as part of a place.
    EXPECT_EQ(read(place(" 100", "-20", " 1920", " 1440")).place, (WindowArea{100, -20, 1920, 1440}));
    const struct {
        Keys keys;
        const char* what;
    } refused[] = {
        {place(" 100", " 20", " 1920", "unfound"), "a key missing"},
        {place(" 100", " 20", " 0", " 1440"), "no width"},
        {place(" 100", " 20", " 1920x", " 1440"), "not a number"},
        {place(" 100", " 9999999", " 1920", " 1440"), "far beyond any desktop"},
    };
    // A missing key, a zero width, trailing text or a coordinate far outside any desktop each drop
    // the whole place.
    for (const auto& c : refused) EXPECT_FALSE(read(c.keys).place) << c.what;
}

TEST(WindowSettings, APlaceSavedReadsBack) {
    TempDir dir;
    const std::string file = dir.path().string() + "\\frontkor.ini";
    // The negative x survives the write and the read back through ReadSetting.
    ASSERT_TRUE(SaveWindowPlace(file, {-8, 30, 1000, 700}));
    const WindowSettings read = ReadWindowSettings(
        [&file](std::string_view section, std::string_view key) { return ReadSetting(file, section, key); });
    EXPECT_EQ(read.place, (WindowArea{-8, 30, 1000, 700}));
}

TEST(WriteSetting, CreatesTheFileAndReplacesValues) {
    TempDir dir;
    const std::string file = dir.path().string() + "\\frontkor.ini";
    EXPECT_TRUE(WriteSetting(file, "recording", "record", "true"));
    // The section is matched without case, so this replaces the first value rather than adding a
    // section.
    EXPECT_TRUE(WriteSetting(file, "RECORDING", "record", "false"));
    EXPECT_EQ(ReadSetting(file, "recording", "record"), "false");
}

TEST(WriteSetting, AWriteThatDoesNotTakeEffectIsFalseAndKeepsTheOldFile) {
    TempDir dir;
    const std::string old = "[misc]\r\nlog=true\r\n";
    const std::string folder = dir.path().string() + "\\";
    // The folder does not exist, so nothing is written.
    EXPECT_FALSE(WriteSetting(folder + "no\\folder.ini", "recording", "record", "true"));

    // A regular file where the folder should be: nothing can be made under it, and it stays as it was.
    dir.Write("frontkor", old);
    EXPECT_FALSE(WriteSetting(folder + "frontkor\\frontkor.ini", "misc", "log", "false"));
    FrontSettings settings;
    EXPECT_FALSE(SaveSettings(folder + "frontkor\\frontkor.ini", settings));
    EXPECT_EQ(ReadBytes(dir / "frontkor"), old);

    // The file is there and may be written, but the temporary file beside it cannot be made: its
    // name would be longer than a folder entry may be. The rename never happens.
    const std::string longName = std::string(250, 'f') + ".ini";
    dir.Write(longName, old);
    EXPECT_FALSE(WriteSetting(folder + longName, "misc", "log", "false"));
    EXPECT_EQ(ReadBytes(dir / longName), old);

    const auto readOnly = dir.Write("readonly.ini", old);
    // The file is readable by its owner only, so the write must fail without changing it.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    EXPECT_FALSE(WriteSetting(folder + "readonly.ini", "misc", "log", "false"));
    EXPECT_EQ(ReadBytes(readOnly), old);

    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 3);  // no temporary file left behind
}

TEST(WriteSetting, TheRunLogsASettingItCouldNotKeep) {
    TempDir dir;
    RunState run;
    run.settings.log = true;
    ASSERT_TRUE(run.log.OpenLog(dir / "frontend.log"));
    dir.Write("blocker", "");
    run.paths.frontEndDir = dir.path().string() + "\\blocker";
    // frontkor.ini is written under paths.frontEndDir, and a regular file in that folder's place
    // makes the save fail.
    EXPECT_FALSE(run.SaveSetting("network", "name", "Ace"));
    run.paths.frontEndDir = dir.path().string();
    EXPECT_TRUE(run.SaveSetting("network", "name", "Ace"));
    // With log on, only the failure leaves a line, naming the file, section and key.
    EXPECT_EQ(ReadBytes(dir / "frontend.log"),
              run.paths.frontEndDir + "\\blocker\\frontkor.ini: [network] name not written\n");
}

TEST(ReadStartupSetting, ReadsTheWorkingDirectoryCopy) {
    TempDir dir;
    WorkingDirectory inDir(dir.path());
    // This reader looks in the working directory and answers empty, not unfound, for a missing
    // file or key.
    EXPECT_EQ(ReadStartupSetting("misc", "fullscreen"), "");
    dir.Write("frontkor.ini", "[misc]\r\nfullscreen=False\r\nlong=" + std::string(300, 'y') + "\r\n");
    // The value keeps its case.
    EXPECT_EQ(ReadStartupSetting("misc", "fullscreen"), "False");
    EXPECT_EQ(ReadStartupSetting("misc", "log"), "");
    // Long values are cut at 255 characters here, not 126.
    EXPECT_EQ(ReadStartupSetting("misc", "long"), std::string(255, 'y'));
}

}  // namespace
}  // namespace altavex
