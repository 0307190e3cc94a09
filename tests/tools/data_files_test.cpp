/*
 * Reads the data files shipped in the repository and checks them with the readers the front end
 * and support library use. These cover the default controls, the front end's settings, the support
 * file's folders and renderer modes, and the missions with their briefings in the language
 * resources. Each test reads from RepoDataDir, so a change to those files or to their readers
 * shows up here.
 */
#include "run/controls_file.h"
#include "run/settings.h"
#include "base/ini_profile.h"
#include "repo_data.h"
#include "screens/mission_files.h"
#include "support/core/display_devices.h"
#include "support/core/installation.h"
#include "support/core/language_resources.h"
#include "support/core/mission_file.h"
#include "tools/dataconv/language_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace altavex {
namespace {

using testing::ReadWholeFile;
using testing::RepoDataDir;

TEST(DefaultControls, ReadWithoutErrorAndWriteBackByteForByte) {
    // Installed with CR LF line ends, as the front end writes the file itself.
    const std::string installed = data::WithCrLf(ReadWholeFile(RepoDataDir() / "res" / "defcont.ini"));
    ControlTable table;
    ControlsParseResult result = ParseControlsFile(installed, table);
    // result.error is dereferenced only in the failure message, which gtest builds only when the
    // assertion fails.
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->reason;
    EXPECT_GE(result.count, 30);
    // Same header, same number forms, second bindings right after their first: the front end
    // writing the defaults back gives the very same file.
    EXPECT_EQ(FormatControlsText(table), installed);

    // FindControl gives a negative index for an unknown name, hence the check before indexing
    // entries.
    int fire = table.FindControl("Fire guns");
    ASSERT_GE(fire, 0);
    EXPECT_EQ(table.entries[fire].userAction, "SPACE");
    EXPECT_EQ(table.entries[fire].secondUserAction, "JOY1 BUTTON 1");
}

TEST(DefaultSettings, GiveTheIntendedStartingValues) {
    const std::string file = ReadWholeFile(RepoDataDir() / "frontkor.ini");
    // The lambda answers each section and key from the shipped file's text alone, so no installed
    // profile takes part.
    FrontSettings s = ReadFrontSettings([&](std::string_view section, std::string_view key) {
        // A key absent from the file is answered with kUnfound instead of an empty value.
        return FindProfileValue(file, section, key).value_or(std::string(kUnfound));
    });
    EXPECT_EQ(s.soundvolume, 7);
    EXPECT_EQ(s.musicvolume, 5);
    EXPECT_EQ(s.clouddetail, 2);
    EXPECT_EQ(s.exePath, ".");
    EXPECT_EQ(s.exeFile, "korvane");
    EXPECT_EQ(s.resourcePath, "");
    EXPECT_EQ(s.resourceFile, "korvane");
    EXPECT_FALSE(s.fullscreen);
    EXPECT_TRUE(s.log);
    EXPECT_EQ(s.difficulty, 1);
    EXPECT_EQ(s.relaxedrealism, 1);
    EXPECT_EQ(s.campaignmission, "dover_patrol.msn");
    EXPECT_EQ(s.instantmission, "convoy_strike.msn");
    EXPECT_EQ(s.multimission, "channel_duel.msn");
    EXPECT_TRUE(s.movies);
    EXPECT_EQ(s.preferredX, 640);
    EXPECT_EQ(s.preferredY, 480);
    // Numbers are written as the front end writes them, with their leading blank.
    EXPECT_NE(file.find("soundvolume= 7\n"), std::string::npos);
}

TEST(DefaultSupportFile, NamesTheFoldersEnglishAndOneRendererWithAscendingModes) {
    auto paths = ReadInstallPaths(RepoDataDir());
    ASSERT_TRUE(paths);
    // Both entries of the support file name the same folder.
    EXPECT_EQ(paths->frontEnd, paths->data);
    // The test's name ties language code 0 to English.
    EXPECT_EQ(ReadLanguageCode(RepoDataDir()), 0);

    auto devices = ReadConfiguredDevices(RepoDataDir() / "support.ini");
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->size(), 1u);
    ASSERT_TRUE((*devices)[0]);
    const DisplayDeviceRecord& device = *(*devices)[0];
    EXPECT_EQ(device.name, "Altavex 3D Renderer");
    // lastMode is the highest index into modes, so 7 means eight modes; the first two and the last
    // are checked.
    ASSERT_EQ(device.lastMode, 7);
    EXPECT_EQ(device.modes[0], (DisplayMode{512, 384}));
    EXPECT_EQ(device.modes[1], (DisplayMode{640, 480}));
    EXPECT_EQ(device.modes[7], (DisplayMode{1600, 1200}));
    EXPECT_EQ(ReadGameDevice(RepoDataDir() / "support.ini"), 0);
}

TEST(DefaultMissions, NameTheirFilesAndHaveBriefingsInEveryLanguage) {
    const auto resources = data::InWindows1252(ReadWholeFile(RepoDataDir() / "korvane.mlt"));
    ASSERT_TRUE(resources);
    const LanguageResourcesParse texts = ParseLanguageResources(*resources);
    ASSERT_FALSE(texts.error) << texts.error->Message(kLanguageResourcesFormat);

    const struct {
        std::string_view stem;
        std::string_view database;
    } missions[] = {{"dover_patrol", ""}, {"convoy_strike", ""}, {"channel_duel", "channel_duel.gdb"}};
    for (const auto& m : missions) {
        const std::string stem(m.stem);
        const auto file = data::InWindows1252(ReadWholeFile(RepoDataDir() / "missions" / (stem + ".msn")));
        ASSERT_TRUE(file) << stem;
        const MissionFileParse parse = ParseMissionFile(*file);
        // parse.error is read only in the failure message, which is built only when parse.mission
        // is empty.
        ASSERT_TRUE(parse.mission) << stem << ": " << parse.error->Message(kMissionFileFormat);
        EXPECT_EQ(stem + ".jpg", parse.mission->map);
        EXPECT_EQ(stem + ".mpg", parse.mission->movie);
        EXPECT_EQ(m.database, parse.mission->database);
        EXPECT_NE(parse.mission->englishName, parse.mission->frenchName) << stem << " has a French name";
        EXPECT_NE(parse.mission->englishName, parse.mission->germanName) << stem << " has a German name";
        // Languages 1 to 3 are looked up for each briefing; a missing one ends the whole test
        // through ASSERT.
        for (int language : {1, 2, 3}) {
            const std::string* text = texts.resources.Find(parse.mission->briefingText, language);
            ASSERT_NE(nullptr, text) << stem << " language " << language;
            // A briefing may hold at most 1023 characters and must have more than two lines.
            EXPECT_LE(text->size(), 1023u) << stem << " language " << language;
            EXPECT_GT(CountLines(*text), 2) << stem << " language " << language;
            EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), CountLines(*text)) << "every line ends in CR LF";
        }
    }
    // The campaign's briefing is longer than the paper it is written on, so that it scrolls.
    EXPECT_GE(CountLines(*texts.resources.Find(1000, 1)), 25);
}

}  // namespace
}  // namespace altavex
