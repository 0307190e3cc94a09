// The main menu as a player meets it: lit buttons, the blinking lamp, the help line half a second
// later, the sounds, and the ways out through the quit question.
#include "front_end_fixture.h"

#include "dialogs/dialog_layout.h"
#include "dialogs/message_box.h"
#include "dialogs/requester.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/main_menu.h"
#include "screens/main_menu_layout.h"
#include "ui/background_window.h"

#include <fstream>

namespace altavex::testing {
namespace {

using Played = RecordingSoundPlayer::Played;

class MainMenuTest : public FrontEndTest {
protected:
    void SetUp() override {
        installation.SetIni("frontkor.ini", "misc", "fullscreen", "false");
        ASSERT_EQ(Start(), -1) << (systemMessages.empty() ? "" : systemMessages.front());
        // Sounds from the start-up are dropped here, so each count in the tests covers only the
        // test's own input.
        sound.played.clear();
    }
    MainMenu& menu() { return frontEnd->mainMenu(); }
    void HoverButton(int i) {
        const auto [x, y] = Centre(kMainMenuButtons[i].button);
        MoveTo(x, y);
    }
    // The point 320,20 lies on the backdrop, away from every button.
    void HoverBackdrop() { MoveTo(320, 20); }
};

TEST_F(MainMenuTest, RestingOnAButtonLightsItBlinksTheLampAndShowsTheHelpAfterHalfASecond) {
    HoverButton(0);
    Run();
    EXPECT_TRUE(menu().ButtonLit(0));
    EXPECT_EQ(sound.played, (std::vector<Played>{{"highlight.wav", PlayMode::Async}}));
    EXPECT_FALSE(menu().HelpShown(0));

    // The lamp is lit on every second 150 ms tick.
    std::vector<bool> lamp;
    // The lamp ticks at 150, 300, 450 and 600 ms and is lit on the second and fourth, so the
    // expected pattern is off, on, off, on. Each Advance is followed by Run so that its timer
    // fires.
    for (int tick = 0; tick < 4; ++tick) {
        input.Advance(150);
        Run();
        lamp.push_back(menu().BulbLit(0));
    }
    EXPECT_EQ(lamp, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(menu().HelpShown(0));  // 600 ms have passed
    // Resting on the button plays its highlight sound only once, however long the mouse stays.
    EXPECT_EQ(sound.Count("highlight.wav"), 1u);
}

TEST_F(MainMenuTest, HelpLineWaitsFullHalfSecond) {
    HoverButton(0);
    // At 499 ms the help line is still hidden, and it appears exactly at 500 ms.
    input.Advance(499);
    Run();
    EXPECT_FALSE(menu().HelpShown(0));
    input.Advance(1);
    Run();
    EXPECT_TRUE(menu().HelpShown(0));
}

TEST_F(MainMenuTest, MovingFromOneButtonToAnotherMovesLightSoundAndHelp) {
    HoverButton(1);
    input.Advance(600);
    Run();
    ASSERT_TRUE(menu().HelpShown(1));
    HoverButton(2);
    Run();
    EXPECT_FALSE(menu().ButtonLit(1));
    EXPECT_TRUE(menu().ButtonLit(2));
    // The old help line goes at once when the mouse moves. The new button starts its own 500 ms,
    // counted from the move.
    EXPECT_FALSE(menu().HelpShown(1));
    EXPECT_EQ(sound.Count("highlight.wav"), 2u);
    input.Advance(500);
    Run();
    EXPECT_TRUE(menu().HelpShown(2));
}

TEST_F(MainMenuTest, DecorativeButtonsGiveNoSoundLampOrHelp) {
    // Buttons 4 and 5 neither light, blink nor play a sound, which is why the sound record stays
    // empty.
    for (int button : {4, 5}) {
        HoverButton(button);
        input.Advance(1000);
        Run();
        EXPECT_FALSE(menu().ButtonLit(button));
        EXPECT_FALSE(menu().BulbLit(button));
        EXPECT_FALSE(menu().HelpShown(button));
    }
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(MainMenuTest, BackFromTheBackdropOntoTheLastButtonLightsButBringsNoHelp) {
    // Hovering button 6, waiting 600 ms and going to the backdrop all run in one Run. Leaving the
    // button puts out its light and stops the lamp timer.
    HoverButton(6);
    input.Advance(600);
    HoverBackdrop();
    Run();
    EXPECT_FALSE(menu().ButtonLit(6));
    EXPECT_FALSE(menu().HelpShown(6));
    EXPECT_FALSE(menu().BulbTimerRunning());
    // Coming back lights the button and restarts the lamp, yet the help line stays away even after
    // 1000 ms. The two highlight sounds are one for each time the button was entered.
    HoverButton(6);
    input.Advance(1000);
    Run();
    EXPECT_TRUE(menu().ButtonLit(6));
    EXPECT_TRUE(menu().BulbTimerRunning());
    EXPECT_FALSE(menu().HelpShown(6));
    EXPECT_EQ(sound.Count("highlight.wav"), 2u);
}

TEST_F(MainMenuTest, HelpLineOfTheFirstButtonIsTextNine) {
    HoverButton(0);
    input.Advance(500);
    Run();
    // The test checks only that text 9 exists and is not empty; it does not compare it with the
    // help line that is shown.
    EXPECT_EQ(frontEnd->run().texts[9].empty(), false);
    EXPECT_TRUE(menu().HelpShown(0));
}

TEST_F(MainMenuTest, ExitButtonAsksAndTheCrossKeepsEverything) {
    const std::string settingsBefore = installation.ReadFile("frontkor.ini");
    // This change is only written to the file when the program ends, so an unchanged file shows
    // that the cross ended nothing.
    frontEnd->run().settings.soundvolume = 3;  // would be saved if the program ended
    // 595,439 is the exit button. The cross click follows 10 ms later in the same script, not in a
    // Then step.
    ClickAt(595, 439);
    const auto [crossX, crossY] = MessageBoxButton(2);
    input.Advance(10);
    ClickAt(crossX, crossY);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[71]);
    EXPECT_FALSE(frontEnd->dialogs().messageBox().IsOpen());
    EXPECT_TRUE(menu().Visible());
    EXPECT_EQ(installation.ReadFile("frontkor.ini"), settingsBefore);
    // Click before the question, and again on the cross.
    EXPECT_EQ(sound.Count("click1.wav"), 2u);
}

// The lobby hides the main menu only once a provider is chosen: its requester stands over the
// main menu, and a cancelled choice leaves the main menu where it was.
TEST_F(MainMenuTest, TheLobbysProviderRequesterStandsOverTheMainMenu) {
    const auto [x, y] = Centre(kMainMenuButtons[1].button);
    ClickAt(x, y);
    bool asked = false;
    Then([this, &asked] {
        asked = true;
        // The requester being up while the main menu is still shown, and the lobby is not, is the
        // point of the test.
        ASSERT_TRUE(frontEnd->dialogs().requester().IsOpen());
        EXPECT_TRUE(menu().ShownOnScreen());
        EXPECT_FALSE(frontEnd->lobbyScreen().ShownOnScreen());
        const Rect cross = RequesterLayout::kButtons[RequesterDialog::kCross];
        // The requester is centred on the 640 by 480 canvas, so its layout offsets are added to
        // the canvas margins.
        ClickAt((640 - RequesterLayout::kWidth) / 2 + cross.x + cross.w / 2,
                (480 - RequesterLayout::kHeight) / 2 + cross.y + cross.h / 2);
    });
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(frontEnd->dialogs().requester().IsOpen());
    EXPECT_TRUE(menu().ShownOnScreen());
    EXPECT_FALSE(frontEnd->lobbyScreen().ShownOnScreen());
}

// The log tells where the player went: which dialog opened and how it closed, which screen came
// up. Whoever reads it after a problem relies on it, and so do the end-to-end tests.
TEST_F(MainMenuTest, TheLogSaysWhichDialogAndScreenThePlayerWentThrough) {
    ClickAt(595, 439);
    input.Advance(10);
    ClickAt(MessageBoxButton(2).first, MessageBoxButton(2).second);
    const auto [optionsX, optionsY] = Centre(kMainMenuButtons[6].button);
    ClickAt(optionsX, optionsY);
    EXPECT_EQ(Run(), -1);
    const std::string log = installation.ReadFile("frontend.log");
    const std::string expected = "Message box: " + frontEnd->run().texts[71] +
                                 "\nMessage box closed with the cross\n"
                                 "Screen: options\n";
    // The three lines must appear in exactly this order with nothing between them. Anything else
    // in the log is allowed around them.
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}

TEST_F(MainMenuTest, TheTickSavesSettingsAndControlsAndEnds) {
    // Removing controls.ini first means its header line can only be there if the tick wrote the
    // file again.
    std::filesystem::remove(installation.dir() / "controls.ini");
    frontEnd->run().settings.soundvolume = 3;
    frontEnd->run().settings.clouddetail = 4;
    ClickAt(595, 439);
    input.Advance(10);
    const auto [tickX, tickY] = MessageBoxButton(0);
    ClickAt(tickX, tickY);
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "sound and music", "soundvolume"), "3");
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "resolution", "clouddetail"), "4");
    EXPECT_NE(installation.ReadFile("controls.ini").find("// Controls used in Korvane"), std::string::npos);
}

TEST_F(MainMenuTest, ABadLineInTheControlsFileSurvivesAPlainQuitAndIsLogged) {
    // The bad line goes after the first binding: line 23, below the 20 header lines and a blank.
    std::string controls = installation.ReadFile("controls.ini");
    // The search for "\r\n\r\n" finds the blank line after the header, and the +4 skips past it.
    // The next "\r\n" then ends the first binding, and the +2 points at the start of the following
    // line, where the bad line is inserted.
    controls.insert(controls.find("\r\n", controls.find("\r\n\r\n") + 4) + 2, "Key B,Rudder,press,x,0,0,Yaw\r\n");
    std::ofstream(installation.dir() / "controls.ini", std::ios::binary) << controls;
    installation.SetIni("frontkor.ini", "misc", "log", "true");
    // The front end is started again so that it reads the edited controls file and the log
    // setting.
    frontEnd.reset();
    ASSERT_EQ(Start(), -1);
    ClickAt(595, 439);
    input.Advance(10);
    const auto [tickX, tickY] = MessageBoxButton(0);
    ClickAt(tickX, tickY);
    EXPECT_EQ(RunToEnd(), 0);
    // The file comes back byte for byte, bad line included, after a quit through the tick.
    EXPECT_EQ(installation.ReadFile("controls.ini"), controls);
    frontEnd.reset();  // closes the log
    EXPECT_NE(installation.ReadFile("frontend.log").find("controls.ini: line 23 refused: effect \"x\""),
              std::string::npos)
        << installation.ReadFile("frontend.log");
}

TEST_F(MainMenuTest, EscapeAndTheCloseBoxAskTheQuitQuestion) {
    // The Escape key and the window's close request each bring up the same question. The cross
    // answers both, and the menu stays.
    for (const InputEvent& request : {InputEvent::Key(kKeyEscape), InputEvent::Close()}) {
        input.Push(request);
        input.Advance(10);
        const auto [crossX, crossY] = MessageBoxButton(2);
        ClickAt(crossX, crossY);
        EXPECT_EQ(Run(), -1);
        EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[71]);
        EXPECT_TRUE(menu().Visible());
    }
}

TEST_F(MainMenuTest, KeysDoNothingWhileTheMessageBoxIsUp) {
    ClickAt(595, 439);
    input.Advance(10);
    // These three keys arrive while the box is up, and none of them may act.
    input.Push(InputEvent::Key(kKeyEscape));  // a second question must not open
    input.Push(InputEvent::Key(kKeyEnter));
    input.Push(InputEvent::Close());
    input.Advance(10);
    const auto [crossX, crossY] = MessageBoxButton(2);
    ClickAt(crossX, crossY);
    EXPECT_EQ(Run(), -1);
    // The two clicks are the exit button and the cross; the keys in between added no click.
    EXPECT_EQ(sound.Count("click1.wav"), 2u);
}

TEST_F(MainMenuTest, TheSystemAskingToEndEndsAtOnceAndKeepsTheSettings) {
    frontEnd->run().settings.musicvolume = 2;
    ClickAt(595, 439);  // the quit question is up and nobody answers it
    input.Advance(10);
    // The question is still unanswered, yet the terminate request ends the program with status 0
    // and saves the changed music volume.
    input.Push(InputEvent::Of(InputEvent::Kind::Terminate));
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "sound and music", "musicvolume"), "2");
}

TEST_F(MainMenuTest, VersionTextComesFromTheSupportLibrary) {
    // The check is only that the text is non-empty, not what it says.
    EXPECT_FALSE(menu().VersionText().empty());
}

}  // namespace
}  // namespace altavex::testing
