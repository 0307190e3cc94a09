// Start-up: the keys read from the working directory's settings file, the fatal ends with their
// messages, and the message box as every caller sees it.
#include "front_end_fixture.h"

#include "dialogs/message_box.h"
#include "platform/core/file_io.h"
#include "screens/main_menu.h"
#include "ui/background_window.h"

#include <fstream>

namespace altavex::testing {
namespace {

class StartupTest : public FrontEndTest {};

TEST_F(StartupTest, FullscreenKeyChoosesTheBackgroundWindow) {
    struct Case {
        const char* value;
        bool windowed;
    };
    for (const Case& c :
         {Case{"false", true}, Case{"FaLsE", true}, Case{"true", false}, Case{"", false}, Case{"0", false}}) {
        installation.SetIni("frontkor.ini", "misc", "fullscreen", c.value);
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
    const std::size_t clicksOfTheIntro = sound.Count("click1.wav");
    input.Push(InputEvent::Close());
    EXPECT_EQ(Run(), -1);
    EXPECT_FALSE(frontEnd->dialogs().messageBox().IsOpen());
    EXPECT_EQ(sound.Count("click1.wav"), clicksOfTheIntro);
}

TEST_F(StartupTest, LogIsOpenedOnlyForTrueInAnyCase) {
    installation.SetIni("frontkor.ini", "misc", "log", "1");
    ASSERT_EQ(Start(), -1);
    EXPECT_FALSE(std::filesystem::exists(installation.dir() / "frontend.log"));

    frontEnd.reset();
    installation.SetIni("frontkor.ini", "misc", "log", "True");
    ASSERT_EQ(Start(), -1);
    frontEnd.reset();  // closes the log
    const std::string log = installation.ReadFile("frontend.log");
    EXPECT_NE(log.find("Korvane Front End Log : "), std::string::npos);
    EXPECT_NE(log.find("No command line parameter found"), std::string::npos);
}

TEST_F(StartupTest, ABadLanguageFileEndsWithTheCorruptInstallationMessage) {
    std::ofstream(installation.dir() / "res" / "front.eng", std::ios::app) << "501,\"out of range\"\r\n";
    AnswerMessageBox(1);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "Error! Corrupt installation, run setup again.");
}

TEST_F(StartupTest, AnUnknownLanguageGivesTwoMessages) {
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
    for (const std::string& text : frontEnd->run().texts.texts) all += text;
    EXPECT_NE(all.find("\xC3\xA9"), std::string::npos) << "no é in the French texts";  // UTF-8 é
}

TEST_F(StartupTest, MissingInstallationPathEndsBeforeAnyScreen) {
    installation.SetIni("support.ini", "install", "data", "");
    AnswerMessageBox(1);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "Error! Corrupt installation, run setup again.");
    EXPECT_FALSE(frontEnd->mainMenu().Visible());
}

TEST_F(StartupTest, NoThreeDDeviceEndsWithTextSixtySeven) {
    installation.SetIni("support.ini", "devices", "count", "1");
    installation.SetIni("support.ini", "devices", "modes0", "");
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(systemMessages.size(), 1u);
    EXPECT_EQ(systemMessages[0], frontEnd->run().texts[67]);
}

TEST_F(StartupTest, PreferredModeIsChosenFromTheDevice) {
    installation.SetIni("frontkor.ini", "resolution", "preferredX", " 1000");
    installation.SetIni("frontkor.ini", "resolution", "preferredY", " 700");
    ASSERT_EQ(Start(), -1);
    const DisplayDevice* device = frontEnd->run().displays.Current();
    ASSERT_NE(device, nullptr);
    const ScreenMode mode = device->modes[frontEnd->run().displays.currentMode];
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.height, 600);
}

class MessageBoxTest : public FrontEndTest {
protected:
    void SetUp() override { ASSERT_EQ(Start(), -1); }
    std::int16_t Ask(std::int16_t comb) {
        return frontEnd->dialogs().MessageBox("Question?", comb, frontEnd->mainMenu());
    }
    void Click(int button) { input.Click(MessageBoxButton(button).first, MessageBoxButton(button).second); }
};

TEST_F(MessageBoxTest, ButtonSetsAndResults) {
    Click(1);
    EXPECT_EQ(Ask(0), 0);
    EXPECT_TRUE(frontEnd->dialogs().messageBox().ButtonVisible(1));
    EXPECT_FALSE(frontEnd->dialogs().messageBox().ButtonVisible(0));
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
    input.SetIdleHandler([&] {
        EXPECT_FALSE(frontEnd->dialogs().messageBox().ButtonHighlighted(0));
        EXPECT_TRUE(frontEnd->dialogs().messageBox().ButtonHighlighted(2));
        EXPECT_EQ(sound.Count("highlight.wav"), 2u);
        input.SetIdleHandler(nullptr);
        Click(2);
    });
    EXPECT_EQ(Ask(1), 1);
}

TEST_F(MessageBoxTest, ReopeningShowsEveryButtonNormal) {
    Click(2);  // closes with the cross still highlighted
    Ask(1);
    EXPECT_TRUE(frontEnd->dialogs().messageBox().ButtonHighlighted(2));
    input.SetIdleHandler([&] {
        EXPECT_FALSE(frontEnd->dialogs().messageBox().ButtonHighlighted(2));
        input.SetIdleHandler(nullptr);
        Click(0);
    });
    EXPECT_EQ(Ask(1), 0);
}

}  // namespace
}  // namespace altavex::testing
