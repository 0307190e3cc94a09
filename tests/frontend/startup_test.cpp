// Start-up: the keys read from the working directory's settings file, the fatal ends with their
// messages, and the message box as every caller sees it.
#include "front_end_fixture.h"

#include "dialogs/message_box.h"
#include "base/file_io.h"
#include "screens/main_menu.h"
#include "ui/background_window.h"

#include <fstream>
#include <map>

#include "base/file_lock.h"
#include "temp_dir.h"

namespace altavex::testing {
namespace {

// Each test starts from the fixture's installation. Tests that start more than once reset frontEnd
// before each new Start.
class StartupTest : public FrontEndTest {};

TEST_F(StartupTest, FullscreenKeyChoosesTheBackgroundWindow) {
    struct Case {
        const char* value;
        bool windowed;
    };
    // Only the word false, in any letter case, gives the windowed background. Every other value,
    // the empty one and "0" included, gives the full-screen one. Each Start returns -1 with the
    // main menu up.
    for (const Case& c :
         {Case{"false", true}, Case{"FaLsE", true}, Case{"true", false}, Case{"", false}, Case{"0", false}}) {
        installation.SetIni("frontkor.ini", "misc", "fullscreen", c.value);
        // Resetting before each Start makes a new front end read the new value.
        frontEnd.reset();
        ASSERT_EQ(Start(), -1);
        EXPECT_EQ(frontEnd->background().variant() == BackgroundWindow::Variant::Windowed, c.windowed) << c.value;
        EXPECT_TRUE(frontEnd->background().Visible());
        EXPECT_TRUE(frontEnd->mainMenu().Visible());
    }
}

TEST_F(StartupTest, TheFullScreenBackgroundIgnoresTheCloseBox) {
    installation.SetIni("frontkor.ini", "misc", "fullscreen", "TRUE");
    ASSERT_EQ(Start(), -1);
    // The settings file's own rule wants exactly "true": TRUE leaves the field false.
    EXPECT_FALSE(frontEnd->run().settings.fullscreen);
    // The clicks already heard are counted first, so the comparison shows that the close request
    // added none and opened no box.
    const std::size_t clicksOfTheIntro = sound.Count("click1.wav");
    input.Push(InputEvent::Close());
    EXPECT_EQ(Run(), -1);
    EXPECT_FALSE(frontEnd->dialogs().messageBox().IsOpen());
    EXPECT_EQ(sound.Count("click1.wav"), clicksOfTheIntro);
}

TEST_F(StartupTest, LogIsOpenedOnlyForTrueInAnyCase) {
    // A value of "1" opens no log, so no frontend.log appears.
    installation.SetIni("frontkor.ini", "misc", "log", "1");
    ASSERT_EQ(Start(), -1);
    EXPECT_FALSE(std::filesystem::exists(installation.dir() / "frontend.log"));

    frontEnd.reset();
    installation.SetIni("frontkor.ini", "misc", "log", "True");
    ASSERT_EQ(Start(), -1);
    frontEnd.reset();  // closes the log
    // The header and the note about the absent command line are both in the log.
    const std::string log = installation.ReadFile("frontend.log");
    EXPECT_NE(log.find("Korvane Front End Log : "), std::string::npos);
    EXPECT_NE(log.find("No command line parameter found"), std::string::npos);
}

TEST_F(StartupTest, ABadLanguageFileEndsWithTheCorruptInstallationMessage) {
    // Appending an entry numbered 501 to the English text file makes start-up end with status 1
    // and the corrupt-installation message.
    std::ofstream(installation.dir() / "res" / "front.eng", std::ios::app) << "501,\"out of range\"\r\n";
    // The answer to the box is set up before Start, because the fatal message is shown during
    // start-up itself.
    AnswerMessageBox(1);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "Error! Corrupt installation, run setup again.");
}

TEST_F(StartupTest, AnUnknownLanguageGivesTwoMessages) {
    // Language 7 is not recognised. A system message comes first, and the corrupt-installation box
    // follows it.
    installation.SetIni("support.ini", "install", "language", "7");
    AnswerMessageBox(1);
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(systemMessages.size(), 1u);
    EXPECT_EQ(systemMessages[0], "Could not determine installation language. Reinstall Altavex.");
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "Error! Corrupt installation, run setup again.");
}

TEST_F(StartupTest, FrenchInstallationReadsFrenchTextsWithTheirAccents) {
    installation.SetIni("support.ini", "install", "language", "2");
    ASSERT_EQ(Start(), -1);
    std::string all;
    // All the texts are joined, so one search finds the two-byte UTF-8 sequence anywhere among
    // them.
    for (const std::string& text : frontEnd->run().texts.texts) all += text;
    EXPECT_NE(all.find("\xC3\xA9"), std::string::npos) << "no é in the French texts";  // UTF-8 é
}

TEST_F(StartupTest, MissingInstallationPathEndsBeforeAnyScreen) {
    // An empty data path ends start-up before the main menu is ever shown.
    installation.SetIni("support.ini", "install", "data", "");
    AnswerMessageBox(1);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "Error! Corrupt installation, run setup again.");
    EXPECT_FALSE(frontEnd->mainMenu().Visible());
}

TEST_F(StartupTest, NoThreeDDeviceEndsWithTextSixtySeven) {
    // A single display device with an empty mode list ends start-up with status 1. The one system
    // message is text 67 of the language file.
    installation.SetIni("support.ini", "devices", "count", "1");
    installation.SetIni("support.ini", "devices", "modes0", "");
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(systemMessages.size(), 1u);
    EXPECT_EQ(systemMessages[0], frontEnd->run().texts[67]);
}

TEST_F(StartupTest, PreferredModeIsChosenFromTheDevice) {
    // With a preferred size of 1000 by 700, the fixture's device ends up in its 800 by 600 mode.
    installation.SetIni("frontkor.ini", "resolution", "preferredX", " 1000");
    installation.SetIni("frontkor.ini", "resolution", "preferredY", " 700");
    ASSERT_EQ(Start(), -1);
    const DisplayDevice* device = frontEnd->run().displays.Current();
    ASSERT_NE(device, nullptr);
    const ScreenMode mode = device->modes[frontEnd->run().displays.currentMode];
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.height, 600);
}

// The files directly in the installation folder (where the front end writes), each name with a
// hash of its bytes.
std::map<std::string, std::size_t> TopLevelFiles(const std::filesystem::path& dir) {
    std::map<std::string, std::size_t> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Folders such as res are skipped, so only files directly in the folder count.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Each file is read whole and hashed. Any change of content changes a value, and any new
        // or removed file changes the keys.
        files[entry.path().filename().string()] =
            std::hash<std::string>()({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    return files;
}

// Until the settings and bindings are loaded, an ending request writes nothing (the log aside)
// and ends with 1: the system's request during the corrupt-installation message, and the exit
// routine however it is reached.
TEST_F(StartupTest, AnEndingRequestBeforeStartUpHasFinishedWritesNothing) {
    // An empty text 71 makes the installation corrupt, so start-up stops inside the message box.
    std::ofstream(installation.dir() / "res" / "front.eng", std::ios::app) << "71,\"\"\r\n";
    auto before = TopLevelFiles(installation.dir());
    // The terminate event is queued at time zero, so it arrives while the corrupt-installation box
    // is waiting.
    input.Advance(0);
    input.Push(InputEvent::Of(InputEvent::Kind::Terminate));
    EXPECT_EQ(Start(), 1);
    EXPECT_TRUE(frontEnd->dialogs().messageBox().IsOpen());  // ended from inside the message
    auto after = TopLevelFiles(installation.dir());
    // The log may be written before start-up finishes, so it is left out of the comparison.
    after.erase("frontend.log");
    EXPECT_EQ(after, before);

    // A second front end with only the first five services and an empty script is never started.
    // It checks the exit routine on its own.
    frontEnd = std::make_unique<FrontEnd>(
        FrontEndServices{clock, loop, gui, sound, images, nullptr, nullptr, nullptr, nullptr, nullptr}, "");
    // ExitFrontEnd ends by throwing ProgramEnd, so returning at all counts as a failure.
    try {
        frontEnd->ExitFrontEnd(true);  // no quit question: the empty script would throw
        ADD_FAILURE() << "the exit routine returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
    }
    after = TopLevelFiles(installation.dir());
    after.erase("frontend.log");
    EXPECT_EQ(after, before);
}

TEST_F(StartupTest, ACorruptInstallationNamesTheFileInTheLog) {
    installation.SetIni("frontkor.ini", "misc", "log", "true");
    // The same corruption as above, with the log on: the log line names the file and the text
    // number.
    std::ofstream(installation.dir() / "res" / "front.eng", std::ios::app) << "71,\"\"\r\n";
    AnswerMessageBox(1);
    EXPECT_EQ(Start(), 1);
    frontEnd.reset();  // closes the log
    EXPECT_NE(installation.ReadFile("frontend.log").find("Corrupt installation: res\\front.eng: text 71 is missing"),
              std::string::npos);
}

TEST_F(StartupTest, AFrontEndFolderThatDoesNotExistIsACorruptInstallation) {
    installation.SetIni("support.ini", "install", "frontend", "nowhere");
    AnswerMessageBox(1);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "Error! Corrupt installation, run setup again.");
    // Start-up does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(installation.dir() / "nowhere"));
}

TEST_F(StartupTest, ASecondFrontEndOnTheInstallationSaysSoAndWritesNothing) {
    installation.SetIni("frontkor.ini", "misc", "log", "true");
    // The test takes the installation's lock itself, so the front end's own attempt finds it
    // already held.
    FileLock first;
    ASSERT_EQ(first.TryAcquire(installation.dir()), FileLock::Outcome::Acquired);
    const auto before = TopLevelFiles(installation.dir());
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(systemMessages.size(), 1u);
    EXPECT_EQ(systemMessages[0], "Altavex is already running from this installation.");
    frontEnd.reset();
    EXPECT_EQ(TopLevelFiles(installation.dir()), before);  // not even the log's header

    // After the release a started front end holds the lock, so a further attempt reports
    // HeldElsewhere.
    first.Release();
    ASSERT_EQ(Start(), -1);
    FileLock second;
    EXPECT_EQ(second.TryAcquire(installation.dir()), FileLock::Outcome::HeldElsewhere);
}

TEST_F(StartupTest, StartUpRemovesWhatAKilledWriteLeftOfItsFiles) {
    // These leftovers are named like interrupted writes of controls.ini and frontkor.ini: a dot,
    // the file name and a suffix. Start-up removes them.
    for (const char* name : {".controls.ini.Ab12Cd", ".frontkor.ini.x9Y8z7", ".controls.ini.bak.QQ11qq"}) {
        std::ofstream(installation.dir() / name) << "half a file";
    }
    // A file of the same shape for another name is kept, so only the front end's own leftovers are
    // cleared.
    std::ofstream(installation.dir() / ".notes.txt.Ab12Cd") << "not ours";
    ASSERT_EQ(Start(), -1);
    for (const char* name : {".controls.ini.Ab12Cd", ".frontkor.ini.x9Y8z7", ".controls.ini.bak.QQ11qq"}) {
        EXPECT_FALSE(std::filesystem::exists(installation.dir() / name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(installation.dir() / ".notes.txt.Ab12Cd"));
}

// The bindings go back to the front-end folder's controls.ini, the one the next start reads,
// whatever the working directory is by then.
TEST_F(StartupTest, BindingsAreWrittenWhereTheNextStartReadsThem) {
    ASSERT_EQ(Start(), -1);
    ControlTable& controls = frontEnd->run().controls;
    ASSERT_FALSE(controls.entries.empty());
    // One action is changed and the change is flagged as the player's, so the ending has bindings
    // to write.
    controls.entries[0].userAction = "F12";
    controls.changedByPlayer = true;
    TempDir elsewhere;
    {
        // The working directory is moved to an empty temporary folder only for the ending.
        // RunToEnd returns 0 for the terminate request.
        WorkingDirectory moved(elsewhere.path());
        input.Push(InputEvent::Of(InputEvent::Kind::Terminate));
        EXPECT_EQ(RunToEnd(), 0);
    }
    // Nothing lands in the moved working directory, and the next Start reads F12 back from the
    // installation.
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "controls.ini"));
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(frontEnd->run().controls.entries[0].userAction, "F12");
}

// Start runs in SetUp, so every question is asked from the main menu. Ask opens a box with the
// given button set and returns the answer.
class MessageBoxTest : public FrontEndTest {
protected:
    void SetUp() override { ASSERT_EQ(Start(), -1); }
    std::int16_t Ask(std::int16_t comb) {
        return frontEnd->dialogs().MessageBox("Question?", comb, frontEnd->mainMenu());
    }
    // MessageBoxButton gives the screen point of button 0, 1 or 2 as an x, y pair.
    void Click(int button) { input.Click(MessageBoxButton(button).first, MessageBoxButton(button).second); }
};

TEST_F(MessageBoxTest, ButtonSetsAndResults) {
    // Each click is queued before Ask, which runs the input until the box closes.
    Click(1);
    // Button set 0 shows button 1 and not button 0, and button 1 answers 0.
    EXPECT_EQ(Ask(0), 0);
    EXPECT_TRUE(frontEnd->dialogs().messageBox().ButtonVisible(1));
    EXPECT_FALSE(frontEnd->dialogs().messageBox().ButtonVisible(0));
    // Button set 1 hides button 1. The tick (0) answers 0, and the cross (2) answers 1.
    Click(0);
    EXPECT_EQ(Ask(1), 0);
    EXPECT_FALSE(frontEnd->dialogs().messageBox().ButtonVisible(1));
    Click(2);
    EXPECT_EQ(Ask(1), 1);
    // The click is heard to its end before the box goes.
    EXPECT_EQ(sound.played.back(), (RecordingSoundPlayer::Played{"click1.wav", PlayMode::Sync}));
}

TEST_F(MessageBoxTest, MovingFromTickToCrossMovesTheHighlightWithOneSound) {
    const auto tick = MessageBoxButton(0), cross = MessageBoxButton(2);
    input.Push(InputEvent::Move(tick.first, tick.second));
    input.Push(InputEvent::Move(tick.first + 1, tick.second));  // within the tick: nothing new
    input.Push(InputEvent::Move(cross.first, cross.second));
    // These checks run inside the open box once the queued moves are used up. There are two
    // highlight sounds, one for each button entered.
    Then([&] {
        EXPECT_FALSE(frontEnd->dialogs().messageBox().ButtonHighlighted(0));
        EXPECT_TRUE(frontEnd->dialogs().messageBox().ButtonHighlighted(2));
        EXPECT_EQ(sound.Count("highlight.wav"), 2u);
        Click(2);
    });
    EXPECT_EQ(Ask(1), 1);
}

TEST_F(MessageBoxTest, ReopeningShowsEveryButtonNormal) {
    Click(2);  // closes with the cross still highlighted
    Ask(1);
    // The cross is still highlighted after the box has closed.
    EXPECT_TRUE(frontEnd->dialogs().messageBox().ButtonHighlighted(2));
    // When the box reopens, the highlight is already cleared before any input.
    Then([&] {
        EXPECT_FALSE(frontEnd->dialogs().messageBox().ButtonHighlighted(2));
        Click(0);
    });
    EXPECT_EQ(Ask(1), 0);
}

}  // namespace
}  // namespace altavex::testing
