// The briefing screen, from the main menu's campaign and instant-action buttons: what it shows,
// its toggles and the settings they write, scrolling, its pointer feedback on the manual clock,
// the launch records of both kinds byte by byte, and the failures of a broken installation.
#include "launch_test.h"

#include "dialogs/dialog_layout.h"
#include "dialogs/input_box.h"
#include "dialogs/message_box.h"
#include "base/text_encoding.h"
#include "screens/briefing_screen.h"
#include "screens/main_menu_layout.h"
#include "screens/mission_files.h"
#include "support/korsupport.h"

#include <fstream>

namespace altavex::testing {
namespace {

namespace fs = std::filesystem;
using L = BriefingLayout;

// Fixture for the briefing screen. Its helpers turn a BriefingLayout index such as L::kStart into
// a click or a hover at that button's centre in kBriefingButtons, and they do not check the index.
class BriefingTest : public LaunchTest {
protected:
    BriefingScreen& briefing() { return frontEnd->briefingScreen(); }
    // Clicks at the centre of the button's rectangle and then moves the input clock on, so the
    // next click counts as a single click.
    void ClickButton(int i) {
        const auto [x, y] = Centre(kBriefingButtons[i].button);
        ClickAt(x, y);
        input.Advance(600);  // the next click on the same button is not a double-click
    }
    // Moves the pointer there without clicking. As the hover test shows, this lights the button,
    // plays highlight.wav and starts the help delay.
    void Hover(int i) {
        const auto [x, y] = Centre(kBriefingButtons[i].button);
        MoveTo(x, y);
    }
    // Clicks the main menu's campaign (0) or instant-action (3) button.
    void OpenFromMenu(int menuButton) {
        const auto [x, y] = Centre(kMainMenuButtons[menuButton].button);
        ClickAt(x, y);
    }
    // A mission of the test's own, made the campaign (or instant-action) mission before start.
    void WriteMission(const std::string& name, const std::string& body) {
        // Opened in binary so the "\n" line ends reach the file unchanged. Every file starts with
        // a [mission] section holding name=Test, and the body adds keys such as map= or briefing=.
        // The tests then put the file name into settings.campaignmission or
        // settings.instantmission so that a menu button opens it.
        std::ofstream(installation.dir() / "missions" / name, std::ios::binary) << "[mission]\nname=Test\n" << body;
    }
};

TEST_F(BriefingTest, CampaignShowsItsMapTextAndTheStartUpChoices) {
    OpenFromMenu(0);
    // A Then step runs from the input's idle handler once the input queued before it is used up,
    // so the click above has opened the screen by the time this runs.
    Then([this] {
        ASSERT_TRUE(briefing().Visible());
        EXPECT_FALSE(menu().Visible());
        EXPECT_EQ(briefing().Kind(), BriefingScreen::kCampaign);
        EXPECT_TRUE(briefing().MovieEnabled());
        ASSERT_NE(briefing().MapPicture(), nullptr);
        EXPECT_EQ(briefing().MapPicture()->Width(), 255);
        // "DOVER PATROL" is 12 characters, and with its "\r\n" that makes the 14 compared here.
        EXPECT_EQ(briefing().BriefingText().substr(0, 14), "DOVER PATROL\r\n");
        // With TopLine at 0 nothing is scrolled off, so the shown text is the whole briefing.
        EXPECT_EQ(briefing().ShownText(), briefing().BriefingText());
        EXPECT_EQ(briefing().LineCount(), CountLines(briefing().BriefingText()));
        EXPECT_EQ(briefing().TopLine(), 0);
        // The default settings: AI level 1, realism 1, not recording.
        EXPECT_TRUE(briefing().AILevelShows(1));
        // The AI-level help is two texts joined: texts[186] and then one text for the level,
        // texts[242] at level 1 and texts[243] at level 2 in the cycling test.
        EXPECT_EQ(briefing().HelpText(L::kAILevel), frontEnd->run().texts[186] + frontEnd->run().texts[242]);
        EXPECT_TRUE(briefing().RealismShows(1));
        EXPECT_EQ(briefing().HelpText(L::kRealism), frontEnd->run().texts[184]);
        EXPECT_TRUE(briefing().RecordingShows(0));
        EXPECT_EQ(briefing().HelpText(L::kRecord), frontEnd->run().texts[181]);
        EXPECT_EQ(briefing().HelpText(L::kStart), frontEnd->run().texts[176]);
        // Opening the briefing plays newpage.wav exactly once.
        EXPECT_EQ(sound.Count("newpage.wav"), 1u);
        ClickButton(L::kLeaveToo);
    });
    // Run gives -1 when no ProgramEnd was thrown, so the program is still running after leaving.
    EXPECT_EQ(Run(), -1);
    EXPECT_FALSE(briefing().Visible());
    EXPECT_TRUE(menu().Visible());
    // Leaving plays newpage.wav synchronously, and it is the last sound played.
    EXPECT_EQ(sound.played.back(), (RecordingSoundPlayer::Played{"newpage.wav", PlayMode::Sync}));
}

TEST_F(BriefingTest, FrenchInstallationGetsTheFrenchBriefing) {
    // Language 2 in the [install] section of support.ini chooses the French texts, and it has to
    // be set before the menu button is clicked.
    installation.SetIni("support.ini", "install", "language", "2");
    OpenFromMenu(3);
    Then([this] {
        // "ATTAQUE DU CONVOI" is 17 characters, plus "\r\n" gives 19.
        EXPECT_EQ(briefing().BriefingText().substr(0, 19), "ATTAQUE DU CONVOI\r\n");
        EXPECT_NE(briefing().BriefingText().find("après-midi"), std::string::npos);  // UTF-8 on screen
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);
}

TEST_F(BriefingTest, ScrollingStopsAtTheFirstAndTheLastLine) {
    WriteMission("blank.msn", "briefing=900\n");
    // The doubled backslashes write a literal backslash-r backslash-n into the file. The shown
    // text later holds real CR LF, so the loader turns them into line breaks. Text 900 is appended
    // and the resources are reopened before the screen opens, so the new briefing is found.
    std::ofstream(installation.dir() / "korvane.mlt", std::ios::app) << "900\t1\ta\\r\\n\\r\\nb\n";
    frontEnd->run().settings.campaignmission = "blank.msn";
    MLT_OpenResources("korvane");
    OpenFromMenu(0);
    Then([this] {
        // "a\r\n\r\nb" holds two line breaks, so it counts 2 lines, and TopLine can go from 0 up
        // to 2.
        EXPECT_EQ(briefing().LineCount(), 2);
        // The scroll does not move at the top, but it still plays click1.wav, and that click is
        // counted below.
        ClickButton(L::kScrollUp);  // already at the top
    });
    Then([this] {
        EXPECT_EQ(briefing().TopLine(), 0);
        EXPECT_EQ(briefing().ShownText(), "a\r\n\r\nb");
        ClickButton(L::kScrollDown);
    });
    Then([this] {
        // TopLine is now 1. The empty line between the breaks is the first line shown.
        EXPECT_EQ(briefing().ShownText(), "\r\nb");  // the empty line is a line too
        ClickButton(L::kScrollDown);
        // The first of these two moves TopLine to 2, and the second stays at 2, the last line.
        ClickButton(L::kScrollDown);
    });
    Then([this] {
        EXPECT_EQ(briefing().TopLine(), 2);
        EXPECT_EQ(briefing().ShownText(), "b");
        ClickButton(L::kScrollUp);
    });
    Then([this] {
        EXPECT_EQ(briefing().TopLine(), 1);
        EXPECT_EQ(sound.Count("click1.wav"), 6u);  // the menu's button and five scrolls
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);
}

// Both toggles cycle 1, 2, 0 and write their setting on every click. The AI level is stored with a
// leading space (" 2") and the realism level without one ("2").
TEST_F(BriefingTest, AILevelAndRealismCycleAndTheirStartValuesFollowTheirOwnRules) {
    OpenFromMenu(0);
    Then([this] {
        ClickButton(L::kAILevel);
        ClickButton(L::kRealism);
    });
    Then([this] {
        EXPECT_TRUE(briefing().AILevelShows(2));
        EXPECT_EQ(briefing().HelpText(L::kAILevel), frontEnd->run().texts[186] + frontEnd->run().texts[243]);
        EXPECT_EQ(RawSetting("difficulty"), " 2");
        EXPECT_TRUE(briefing().RealismShows(2));
        EXPECT_EQ(briefing().HelpText(L::kRealism), frontEnd->run().texts[185]);
        EXPECT_EQ(RawSetting("relaxedrealism"), "2");
        ClickButton(L::kAILevel);
        ClickButton(L::kRealism);
    });
    Then([this] {
        EXPECT_EQ(briefing().AILevel(), 0);  // from 2 round to 0
        EXPECT_EQ(RawSetting("difficulty"), " 0");
        EXPECT_EQ(briefing().RealismLevel(), 0);
        EXPECT_EQ(RawSetting("relaxedrealism"), "0");
        // The click comes after the change: the last sound of each click is the click.
        EXPECT_EQ(sound.played.back().name, "click1.wav");
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);

    // Back in again: the AI level of start-up, the realism chosen last.
    OpenFromMenu(0);
    Then([this] {
        // The AI level is back at 1 even though " 0" was written, while realism keeps the 0 chosen
        // last.
        EXPECT_EQ(briefing().AILevel(), 1);
        EXPECT_TRUE(briefing().AILevelShows(1));
        EXPECT_EQ(briefing().RealismLevel(), 0);
        EXPECT_TRUE(briefing().RealismShows(0));
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);
}

// Hovering lights the AI-level button first. The click must keep it lit, and its picture must show
// level 2 straight away, without the pointer moving.
TEST_F(BriefingTest, ALitToggleShowsItsNewStateAtOnce) {
    OpenFromMenu(0);
    Then([this] {
        Hover(L::kAILevel);
        ClickButton(L::kAILevel);
    });
    Then([this] {
        EXPECT_TRUE(briefing().ButtonLit(L::kAILevel));
        EXPECT_TRUE(briefing().AILevelShows(2));
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);
}

TEST_F(BriefingTest, RecordingAsksForTheNameAndKeepsTheOldOneOnAnEmptyAnswer) {
    // Worked out before the box opens: a point 5 pixels inside the input box's cross button, with
    // the box centred on the 640 by 480 screen by At.
    const auto [crossX, crossY] =
        At(InputBoxLayout::kWidth, InputBoxLayout::kHeight, InputBoxLayout::kButtons[InputBoxDialog::kCross].x + 5,
           InputBoxLayout::kButtons[InputBoxDialog::kCross].y + 5);
    OpenFromMenu(0);
    Then([this] { ClickButton(L::kRecord); });
    Then([this] {
        ASSERT_TRUE(frontEnd->dialogs().inputBox().IsOpen());
        // The question offers record.rec as the default name.
        EXPECT_EQ(frontEnd->dialogs().inputBox().FieldText(), "record.rec");
        EXPECT_EQ(RawSetting("record"), "true");  // written before the question
        // "record.rec" is 10 characters, so ten backspaces leave the field empty before the new
        // name is typed one character at a time.
        for (int i = 0; i < 10; ++i) input.Push(InputEvent::Key(kKeyBackspace));
        for (char c : std::string("dover.rec")) input.Push(InputEvent::Text(std::string(1, c)));
        input.Push(InputEvent::Key(kKeyEnter));
    });
    Then([this] {
        EXPECT_TRUE(briefing().Recording());
        EXPECT_TRUE(briefing().RecordingShows(1));
        EXPECT_EQ(briefing().HelpText(L::kRecord), frontEnd->run().texts[178]);
        // The accepted name is stored as lastfile.
        EXPECT_EQ(RawSetting("lastfile"), "dover.rec");
        ClickButton(L::kRecord);  // off
    });
    Then([this] {
        EXPECT_FALSE(briefing().Recording());
        EXPECT_EQ(RawSetting("record"), "false");
        EXPECT_EQ(briefing().HelpText(L::kRecord), frontEnd->run().texts[181]);
        ClickButton(L::kRecord);  // on again, and the question cancelled
    });
    // Clicking the cross cancels the question. Recording stays on and lastfile keeps "dover.rec".
    Then([crossX, crossY, this] { ClickAt(crossX, crossY); });
    Then([this] {
        EXPECT_TRUE(briefing().Recording());
        EXPECT_EQ(frontEnd->run().settings.lastfile, "dover.rec");
        ClickButton(L::kStart);
    });
    // Start ends the program, and RunToEnd expects a status other than -1, here 0.
    EXPECT_EQ(RunToEnd(), 0);
    const LaunchBytes record = Launched();
    // When recording, the flag at 4060 is 1, and the 16 bytes at 4064 hold the name padded to the
    // full width rather than terminated.
    EXPECT_EQ(record.Int(4060), 1);
    EXPECT_EQ(record.Text(4064, 16), Padded("dover.rec", 16));
}

TEST_F(BriefingTest, CampaignLaunchCarriesTheMissionAndTheChoices) {
    OpenFromMenu(0);
    Then([this] {
        ClickButton(L::kAILevel);  // 2
        ClickButton(L::kRealism);  // 2
        ClickButton(L::kRealism);  // 0
        ClickButton(L::kStart);
    });
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_TRUE(systemMessages.empty());
    const LaunchBytes record = Launched();
    // A launch record is 5544 bytes. Each field below is read at its byte offset.
    ASSERT_EQ(record.bytes.size(), 5544u);
    // The pilot name sits in a 32-byte terminated field at offset 4, and the mission file name in
    // a 256-byte field at 548.
    EXPECT_EQ(record.Text(4, 32), Terminated("pilot", 32));
    EXPECT_EQ(record.Text(548, 256), Terminated("dover_patrol.msn", 256));
    EXPECT_EQ(record.Int(4048), 2);  // difficulty
    EXPECT_EQ(record.Int(4052), 0);  // realism
    EXPECT_EQ(record.Int(4056), 0);  // no quick start
    EXPECT_EQ(record.Int(4060), 0);  // not recording
    // When not recording, the 16-byte name field is all spaces.
    EXPECT_EQ(record.Text(4064, 16), std::string(16, ' '));
    EXPECT_EQ(record.Int(4084), -1);  // the campaign leaves the aircraft to the game
    EXPECT_EQ(record.Int(4088), 0);   // english
    EXPECT_EQ(record.Int(4108), 0);   // key1
    // The value at 4112 is compared with kLaunchCodes[1] for both kinds of launch.
    EXPECT_EQ(record.Int(4112), kLaunchCodes[1]);
    EXPECT_EQ(sound.Count("click1.wav"), 4u);  // the three toggles and the menu button, not Start
}

TEST_F(BriefingTest, InstantActionLaunchFliesAircraftZeroAndItsMovieButtonIsDead) {
    // Set before the screen opens, so the value 2 can be seen at 4088 in the record, where the
    // campaign test with default settings has 0.
    frontEnd->run().settings.pilotNation = 2;
    OpenFromMenu(3);
    Then([this] {
        EXPECT_EQ(briefing().Kind(), BriefingScreen::kInstantAction);
        EXPECT_FALSE(briefing().MovieEnabled());
        // The sounds are cleared so that any hover, help or click sound from the dead button would
        // show up.
        sound.played.clear();
        Hover(L::kMovie);
        // This waits 600 ms, longer than the 500 ms help delay, so help would have appeared on a
        // live button.
        input.Advance(600);
        ClickButton(L::kMovie);
    });
    Then([this] {
        EXPECT_FALSE(briefing().ButtonLit(L::kMovie));
        EXPECT_FALSE(briefing().HelpShown(L::kMovie));
        EXPECT_TRUE(sound.played.empty());
        EXPECT_TRUE(briefing().Visible());
        ClickButton(L::kStart);
    });
    EXPECT_EQ(RunToEnd(), 0);
    const LaunchBytes record = Launched();
    EXPECT_EQ(record.Text(548, 256), Terminated("convoy_strike.msn", 256));
    EXPECT_EQ(record.Int(4048), 1);
    EXPECT_EQ(record.Int(4052), 1);
    // Instant action writes aircraft 0 at 4084 where the campaign writes -1. The value at 4108 is
    // 1 here and 0 in the campaign.
    EXPECT_EQ(record.Int(4084), 0);
    EXPECT_EQ(record.Int(4088), 2);
    EXPECT_EQ(record.Int(4108), 1);
    EXPECT_EQ(record.Int(4112), kLaunchCodes[1]);
}

TEST_F(BriefingTest, MovingBetweenButtonsHidesTheFirstHelpAtOnceAndShowsTheNextAfterHalfASecond) {
    OpenFromMenu(0);
    Then([this] {
        sound.played.clear();
        Hover(L::kScrollUp);
        // At 499 ms the button is lit but its help is not shown yet. The next millisecond reaches
        // the 500 ms delay.
        input.Advance(499);
    });
    Then([this] {
        EXPECT_TRUE(briefing().ButtonLit(L::kScrollUp));
        EXPECT_FALSE(briefing().HelpShown(L::kScrollUp));
        input.Advance(1);
    });
    Then([this] {
        EXPECT_TRUE(briefing().HelpShown(L::kScrollUp));
        Hover(L::kScrollDown);
    });
    Then([this] {
        EXPECT_FALSE(briefing().HelpShown(L::kScrollUp));
        EXPECT_FALSE(briefing().ButtonLit(L::kScrollUp));
        EXPECT_TRUE(briefing().ButtonLit(L::kScrollDown));
        // One highlight.wav plays for each button lit, here the two scroll buttons.
        EXPECT_EQ(sound.Count("highlight.wav"), 2u);
        input.Advance(500);
    });
    Then([this] {
        EXPECT_TRUE(briefing().HelpShown(L::kScrollDown));
        Hover(L::kInactive);  // the inactive button darkens everything and shows nothing
    });
    Then([this] {
        EXPECT_FALSE(briefing().HelpShown(L::kScrollDown));
        EXPECT_FALSE(briefing().ButtonLit(L::kScrollDown));
        EXPECT_FALSE(briefing().ButtonLit(L::kInactive));
        EXPECT_FALSE(briefing().HelpTimerRunning());
        // Hovering the inactive button plays no highlight, so the count stays at 2.
        EXPECT_EQ(sound.Count("highlight.wav"), 2u);
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);
}

TEST_F(BriefingTest, AMapOfAnotherSizeIsScaledAMissingOneClearedAndNoMapKeepsThePrevious) {
    // A picture from the res directory stands in as a map of another size, and the screen scales
    // it to 255 by 255.
    fs::copy_file(installation.dir() / "res" / "brief_lit0.jpg", installation.dir() / "maps" / "small.jpg");
    WriteMission("small.msn", "map=small.jpg\n");
    WriteMission("nomap.msn", "");
    WriteMission("lost.msn", "map=lost.jpg\n");
    frontEnd->run().settings.campaignmission = "small.msn";
    frontEnd->run().settings.instantmission = "nomap.msn";
    // Keeps the campaign's picture so it can be compared after the instant-action visit. nomap.msn
    // has no map key, so the same picture must stay.
    Image shown;
    OpenFromMenu(0);
    Then([&shown, this] {
        shown = briefing().MapPicture();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Width(), 255);
        EXPECT_EQ(shown->Height(), 255);
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);
    OpenFromMenu(3);
    Then([this] { ClickButton(L::kLeave); });
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(briefing().MapPicture(), shown);
    frontEnd->run().settings.campaignmission = "lost.msn";
    OpenFromMenu(0);
    Then([this] { ClickButton(L::kLeave); });
    EXPECT_EQ(Run(), -1);
    // lost.msn names a map file that does not exist, and that clears the picture instead of
    // keeping the old one.
    EXPECT_EQ(briefing().MapPicture(), nullptr);
}

TEST_F(BriefingTest, AMissingOrBrokenMissionFileIsACorruptInstallation) {
    // "undefined" names no file at all, and broken.msn carries a map value of 40 characters. The
    // test expects both to give the same error.
    WriteMission("broken.msn", "map=" + std::string(40, 'm') + "\n");
    for (const std::string name : {"undefined", "broken.msn"}) {
        frontEnd->run().settings.campaignmission = name;
        menu().Show();  // the program ended the last time round with the menu hidden
        OpenFromMenu(0);
        Then([this] {
            ASSERT_TRUE(frontEnd->dialogs().messageBox().IsOpen());
            EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "Error! Corrupt installation, run setup again.");
            // Clicking the box's button 1 ends the program with status 1, and no launch record is
            // written.
            const auto [x, y] = MessageBoxButton(1);
            ClickAt(x, y);
        });
        EXPECT_EQ(RunToEnd(), 1) << name;
        EXPECT_TRUE(Launched().bytes.empty());
    }
}

TEST_F(BriefingTest, TheMovieSettingStartsTheBriefingMovieAndTheMovieButtonReplaysItAnyway) {
    // A movie file the player cannot open: it says so, and the briefing goes on.
    fs::create_directories(installation.dir() / "movies");
    // The fixture's installation copy has no movies directory, so one is made here holding text
    // files named like the two briefing movies.
    for (const char* movie : {"dover_patrol.mpg", "convoy_strike.mpg"})
        std::ofstream(installation.dir() / "movies" / movie) << "not a movie";
    // Counts the movie warnings whose text holds the backslash path "\movies\" followed by the
    // file name. Each unreadable movie the player tries gives one warning.
    const auto opened = [this](const std::string& movie) {
        return std::count_if(movieWarnings.begin(), movieWarnings.end(), [&](const std::string& warning) {
            return warning.find("\\movies\\" + movie) != std::string::npos;
        });
    };
    OpenFromMenu(3);  // instant action plays its movie too
    Then([this] { ClickButton(L::kLeave); });
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(opened("convoy_strike.mpg"), 1);

    // With movies turned off, opening the campaign briefing plays nothing, but the movie button
    // still plays the briefing movie.
    frontEnd->run().settings.movies = false;
    OpenFromMenu(0);
    Then([&opened, this] {
        EXPECT_EQ(opened("dover_patrol.mpg"), 0);
        ClickButton(L::kMovie);
    });
    Then([&opened, this] {
        EXPECT_EQ(opened("dover_patrol.mpg"), 1);
        EXPECT_TRUE(briefing().Visible());
        // After the movie, newpage.wav plays asynchronously, and the briefing stays visible.
        EXPECT_EQ(sound.played.back(), (RecordingSoundPlayer::Played{"newpage.wav", PlayMode::Async}));
        ClickButton(L::kLeave);
    });
    EXPECT_EQ(Run(), -1);
}

}  // namespace
}  // namespace altavex::testing
