// The return from the game: "fromgame" fetches the record the game handed back, takes over the
// volumes and cloud detail, notes a changed screen mode and comes up in the main menu; a record
// that fails its check ends the front end with a message; any other command line is a normal
// start that leaves the record alone.
#include "front_end_fixture.h"

#include "screens/main_menu.h"
#include "support/core/launch_files.h"
#include "support/hand_over_files.h"
#include "support/records/front_end_return_record.h"

#include <SDL.h>

#include <fstream>
#include <optional>

namespace altavex::testing {
namespace {

namespace fs = std::filesystem;

// The defaults differ from what a normal start reads from the settings file, sound volume 7 and
// cloud detail 2, so a test can tell whether the record was taken; mode 1 is the front end's
// current mode.
struct Returned {
    std::int32_t sound = 2, music = 8, cloud = 4, mode = 1;
};

// The record is sealed last; the WrongCrc case shows that any byte changed after sealing makes the
// check fail.
std::string ReturnFile(const Returned& values) {
    FrontEndReturnRecord record;
    record.gameMode = 4;
    record.checkCode = kLaunchCodes[3];
    record.soundVolume = values.sound;
    record.musicVolume = values.music;
    record.cloudDetail = values.cloud;
    record.screenMode = values.mode;
    return SealReturnRecord(EncodeFrontEndReturnRecord(record));
}

// Every test starts windowed and points the return-record variable at return.rec in a fresh
// scratch folder for the test's whole lifetime.
class ReturnFromGameTest : public FrontEndTest {
protected:
    ReturnFromGameTest() { installation.SetIni("frontkor.ini", "misc", "fullscreen", "false"); }
    void HandBack(const std::string& bytes) { std::ofstream(returnFile, std::ios::binary) << bytes; }
    MainMenu& menu() { return frontEnd->mainMenu(); }

    // Members are initialised in declaration order, and each one uses the one above it, so this
    // order must be kept.
    ScratchFolder scratch;
    fs::path returnFile = scratch / "return.rec";
    ScopedEnvironment returnVariable{kReturnRecordVariable, returnFile.string()};
};

TEST_F(ReturnFromGameTest, FromGameTakesOverTheGamesValuesAndComesUpInTheMainMenu) {
    HandBack(ReturnFile({.sound = 2, .music = 8, .cloud = 4, .mode = 1}));  // mode 1: the front end's own
    const std::string settingsBefore = installation.ReadFile("frontkor.ini");

    ASSERT_EQ(Start("fromgame"), -1) << (systemMessages.empty() ? "" : systemMessages.front());
    EXPECT_TRUE(menu().Visible());
    EXPECT_EQ(frontEnd->run().settings.soundvolume, 2);
    EXPECT_EQ(frontEnd->run().settings.musicvolume, 8);
    EXPECT_EQ(frontEnd->run().settings.clouddetail, 4);
    // A record is deleted once it has been taken, so a later start cannot take it again.
    EXPECT_FALSE(fs::exists(returnFile)) << "a return record is used once";
    // The game's mode matches the front end's, so nothing is written to the settings file at
    // start.
    EXPECT_EQ(installation.ReadFile("frontkor.ini"), settingsBefore) << "same screen mode: nothing written";

    const std::string log = installation.ReadFile("frontend.log");
    const std::string expected =
        "Command line parameter is fromgame\n"
        "'fromgame' found in startup parameter\n"
        "Return KEY is  4\n"
        "going to... MAIN MENU\n";
    EXPECT_NE(log.find(expected), std::string::npos) << log;

    // The values reach the settings file on the way out.
    ClickAt(595, 439);
    input.Advance(10);
    // Confirming with the message box's first button ends the run with 0; only then are the
    // taken-over volumes and cloud detail written to the settings file.
    const auto [tickX, tickY] = MessageBoxButton(0);
    ClickAt(tickX, tickY);
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "sound and music", "soundvolume"), "2");
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "sound and music", "musicvolume"), "8");
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "resolution", "clouddetail"), "4");
}

// The first picture a start from the game draws is the main menu: the window the screens are set
// up in is never drawn, empty, before it.
TEST_F(ReturnFromGameTest, TheFirstPictureDrawnIsTheMainMenu) {
    HandBack(ReturnFile({}));
    std::optional<double> lit;  // the share of the first picture's pixels that are not black
    // The hook wraps the normal redraw and measures only the very first picture: whether it is the
    // first is noted before RedrawIfDirty, and a pass that drew nothing is skipped.
    loop.SetRedrawer([&] {
        const bool first = gui.RedrawCount() == 0;
        gui.RedrawIfDirty();
        if (!first || gui.RedrawCount() == 0) return;
        const SDL_Surface* canvas = gui.Canvas();
        int shown = 0;
        for (int y = 0; y < canvas->h; ++y) {
            // Rows are stepped by pitch, which can be wider than the width times four bytes; each
            // 32-bit pixel is masked to its low 24 bits, so the fourth byte does not count towards
            // whether it is lit.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch);
            for (int x = 0; x < canvas->w; ++x) shown += (row[x] & 0xFFFFFF) != 0;
        }
        lit = static_cast<double>(shown) / (canvas->w * canvas->h);
    });
    ASSERT_EQ(Start("fromgame"), -1);
    Run();
    ASSERT_TRUE(lit) << "nothing was drawn";
    // More than half lit means the main menu was drawn, not an empty black window.
    EXPECT_GT(*lit, 0.5);
}

// Clearing the preferred size shows that a start from a game run in mode 3 writes the front end's
// own 640 x 480 as the new preference.
TEST_F(ReturnFromGameTest, AModeChangedInTheGameMakesTheFrontEndsModeThePreference) {
    installation.SetIni("frontkor.ini", "resolution", "preferredX", "");
    installation.SetIni("frontkor.ini", "resolution", "preferredY", "");
    installation.SetIni("frontkor.ini", "misc", "success", "true");
    HandBack(ReturnFile({.mode = 3}));  // 1024 x 768 in the game; 640 x 480 here
    ASSERT_EQ(Start("fromgame"), -1);
    ASSERT_EQ(frontEnd->run().displays.currentMode, 1);
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "resolution", "preferredX"), "640");
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "resolution", "preferredY"), "480");
    EXPECT_NE(installation.ReadFile("frontend.log").find("Ini set CHEAT = TRUE\n"), std::string::npos);
}

// 12 and -1 are taken unchanged, while 70000 is held at 32767, the largest 16-bit signed value,
// instead of wrapping round to 4464.
TEST_F(ReturnFromGameTest, ValuesAreTakenUncheckedAndKeptWithinSixteenBits) {
    HandBack(ReturnFile({.sound = 12, .music = -1, .cloud = 70000}));
    ASSERT_EQ(Start("fromgame"), -1);
    EXPECT_EQ(frontEnd->run().settings.soundvolume, 12);
    EXPECT_EQ(frontEnd->run().settings.musicvolume, -1);
    EXPECT_EQ(frontEnd->run().settings.clouddetail, 32767);
}

// The command line is compared case for case, so FROMGAME is a normal start: the volume comes from
// the settings file and the record is left where it was.
TEST_F(ReturnFromGameTest, AnyOtherCommandLineIsANormalStartThatLeavesTheRecord) {
    HandBack(ReturnFile({}));
    ASSERT_EQ(Start("FROMGAME"), -1);
    EXPECT_TRUE(menu().Visible());
    EXPECT_EQ(frontEnd->run().settings.soundvolume, 7);  // from the settings file
    EXPECT_TRUE(fs::exists(returnFile)) << "GetFrontEndParams was not called";
    EXPECT_EQ(installation.ReadFile("frontend.log").find("'fromgame' found"), std::string::npos);
}

// The whole command line must match exactly; a trailing blank is enough to make it a normal start.
TEST_F(ReturnFromGameTest, FromGameWithATrailingBlankIsANormalStartToo) {
    HandBack(ReturnFile({}));
    ASSERT_EQ(Start("fromgame "), -1);
    EXPECT_EQ(frontEnd->run().settings.clouddetail, 2);
    EXPECT_TRUE(fs::exists(returnFile));
}

// what names the case in the test names and in failure output, and message is the only system
// message expected.
struct BadReturn {
    const char* what;
    std::function<std::string()> file;  // nullptr: no file at all
    const char* message;
};

// Without this, gtest would print the parameter as raw bytes, since the std::function member has
// no printer of its own.
void PrintTo(const BadReturn& bad, std::ostream* out) {
    *out << bad.what;
}

class BadReturnTest : public ReturnFromGameTest, public ::testing::WithParamInterface<BadReturn> {};

// Start returns 1, and the reason is the only system message; the main menu is never shown.
TEST_P(BadReturnTest, EndsTheFrontEndWithTheReasonBeforeAnyScreen) {
    if (GetParam().file) HandBack(GetParam().file());
    EXPECT_EQ(Start("fromgame"), 1);
    EXPECT_EQ(systemMessages, std::vector<std::string>{GetParam().message});
    EXPECT_FALSE(frontEnd->mainMenu().Visible());
}

// Each fault has its own code: 3 for no file, 4 for a file cut short at 1000 bytes, 5 for a failed
// check and 6 for a record of the wrong size.
INSTANTIATE_TEST_SUITE_P(Cases, BadReturnTest,
                         ::testing::Values(BadReturn{"Missing", nullptr, "GetFrontEndParams failed with  3"},
                                           BadReturn{"Short", [] { return ReturnFile({}).substr(0, 1000); },
                                                     "GetFrontEndParams failed with  4"},
                                           BadReturn{"WrongCrc",
                                                     [] {
                                                         std::string bytes = ReturnFile({});
                                                         // The byte is changed after sealing, so the seal's
                                                         // check catches it.
                                                         bytes[1000] = 9;  // the sound volume, changed after sealing
                                                         return bytes;
                                                     },
                                                     "GetFrontEndParams failed with  5"},
                                           BadReturn{"WrongSize",
                                                     [] {
                                                         auto record = EncodeFrontEndReturnRecord({});
                                                         // The record is changed before sealing, so it passes
                                                         // the check and is refused only for its size.
                                                         record[0] = 0x80;  // 1664: sealed, but not a return record
                                                         return SealReturnRecord(record);
                                                     },
                                                     "GetFrontEndParams failed with  6"}),
                         [](const ::testing::TestParamInfo<BadReturn>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace altavex::testing
