// The intro after a normal start, and the movie screen's subtitles, on the tests' installation,
// which has no movies: the player reports the missing logo and the sequence goes on.
#include "front_end_fixture.h"

#include "dialogs/message_box.h"
#include "run/text_table.h"
#include "screens/intro_layout.h"
#include "screens/intro_screen.h"
#include "screens/main_menu.h"
#include "screens/movie_screen.h"

#include <fstream>

namespace altavex::testing {
namespace {

class IntroTest : public FrontEndTest {
protected:
    // Starts the front end in `language` (the intro runs out on its own), then plays the
    // sequence again from the title picture, driven by the test.
    void StartIn(int language) {
        installation.SetIni("support.ini", "install", "language", std::to_string(language));
        ASSERT_EQ(Start(), -1);
        intro = &frontEnd->introScreen();
    }
    // Notes the picture on show at `ms` after now, while the intro waits.
    void LookAt(std::uint64_t ms) {
        probes.push_back(std::make_unique<Timer>(loop, [this] { seen.push_back(intro->SplashPicture()); }));
        probes.back()->StartOnceAt(clock.NowMs() + ms);
    }
    void ClickSplash() { input.Click(320, 240); }
    Image Title(int store) { return images.Get(kTitlePictures[store]); }

    IntroScreen* intro = nullptr;
    std::vector<std::unique_ptr<Timer>> probes;
    std::vector<Image> seen;
};

TEST_F(IntroTest, ANormalStartReportsTheMissingLogoOnceAndEndsInTheMainMenu) {
    StartIn(0);
    ASSERT_EQ(movieWarnings.size(), 1u);
    EXPECT_EQ(movieWarnings[0], "Could not open " + frontEnd->run().paths.dataDir +
                                    "\\movies\\logo.mpg\r\rDirectX6 & ActiveMovie must be installed");
    EXPECT_FALSE(intro->Visible());
    EXPECT_TRUE(frontEnd->mainMenu().Visible());
    EXPECT_FALSE(intro->TimerRunning());
}

TEST_F(IntroTest, FromTheGameThereIsNoIntro) {
    ASSERT_EQ(Start("fromgame"), 1);  // no return record here: the program ends, but not in the intro
    EXPECT_TRUE(movieWarnings.empty());
}

TEST_F(IntroTest, EachClickAdvancesOneStageAndTheLanguageChoosesThePictures) {
    struct Case {
        int language;
        int titleStore;
        int clicksToEnd;
    };
    for (const Case c : {Case{0, 0, 2}, Case{1, 2, 2}, Case{2, 0, 3}, Case{3, 1, 2}}) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        frontEnd.reset();
        StartIn(c.language);
        seen.clear();
        LookAt(50);
        for (int i = 0; i < c.clicksToEnd; ++i) {
            input.Advance(100);
            ClickSplash();
        }
        const std::uint64_t start = clock.NowMs();
        const std::size_t clicks = sound.Count("click1.wav");
        intro->PlayLogo(false, true);
        EXPECT_EQ(clock.NowMs() - start, 100u * c.clicksToEnd) << "every stage ended by its click";
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], Title(c.titleStore));
        // A click for each demo picture shown, and one at the end.
        EXPECT_EQ(sound.Count("click1.wav") - clicks, static_cast<std::size_t>(c.clicksToEnd));
        EXPECT_NE(intro->SplashPicture(), Title(c.titleStore));
    }
}

TEST_F(IntroTest, WithoutClicksTheTitleStaysSevenSecondsAndADemoPictureThirty) {
    StartIn(2);
    input.SetIdleHandler([this] { input.Advance(1000); });
    const std::uint64_t start = clock.NowMs();
    intro->PlayLogo(false, true);
    EXPECT_EQ(clock.NowMs() - start, 7000u + 30000u + 30000u);
}

TEST_F(IntroTest, AClickRestartsTheTimerOfTheNextPicture) {
    StartIn(0);
    input.Advance(5000);
    ClickSplash();  // the demo picture at 5 s; it stays 30 s from the click
    input.SetIdleHandler([this] { input.Advance(1000); });
    const std::uint64_t start = clock.NowMs();
    intro->PlayLogo(false, true);
    EXPECT_EQ(clock.NowMs() - start, 5000u + 30000u);
}

TEST_F(IntroTest, PreventSkipIgnoresClicks) {
    StartIn(0);
    ClickSplash();
    input.SetIdleHandler([this] { input.Advance(1000); });
    const std::uint64_t start = clock.NowMs();
    intro->PlayLogo(true, true);
    EXPECT_EQ(clock.NowMs() - start, 7000u + 30000u);
}

TEST_F(IntroTest, AMissingDemoPictureIsPassedOver) {
    std::filesystem::remove(installation.dir() / "res" / "demofre1.jpg");
    StartIn(2);
    // The title's click goes straight on to the second French picture.
    input.Advance(100);
    ClickSplash();
    input.Advance(100);
    ClickSplash();
    const std::uint64_t start = clock.NowMs();
    intro->PlayLogo(false, true);
    EXPECT_EQ(clock.NowMs() - start, 200u);
    EXPECT_EQ(intro->IntroStage(), 2);
}

TEST_F(IntroTest, EscapeOnTheTitleOrADemoPictureDoesNotAskToQuit) {
    StartIn(0);
    input.Advance(100);
    input.Push(InputEvent::Key(kKeyEscape));  // on the title
    input.Advance(100);
    ClickSplash();
    input.Advance(100);
    input.Push(InputEvent::Key(kKeyEscape));  // on the demo picture
    input.Advance(100);
    ClickSplash();
    // Were the question asked, it would wait: answer it, and let the pictures run out.
    Then([this] {
        if (frontEnd->dialogs().messageBox().IsOpen()) ClickAt(MessageBoxButton(2).first, MessageBoxButton(2).second);
    });
    input.SetIdleHandler([this] {
        if (!RunNextStep()) input.Advance(1000);
    });
    const std::uint64_t start = clock.NowMs();
    intro->PlayLogo(false, true);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "");
    EXPECT_EQ(clock.NowMs() - start, 400u);
}

TEST_F(IntroTest, AnUnknownLanguageIsToldInThePlainSystemBox) {
    StartIn(0);
    installation.SetIni("support.ini", "install", "language", "7");
    input.Advance(100);
    ClickSplash();
    input.Advance(100);
    ClickSplash();
    intro->PlayLogo(false, true);
    // Once for the title, once for the demo picture; never the front end's own message box.
    EXPECT_EQ(systemMessages, (std::vector<std::string>{kUnknownLanguageText, kUnknownLanguageText}));
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "");
}

class MovieScreenTest : public FrontEndTest {
protected:
    void WriteSubtitles(const std::string& name, const std::string& text) {
        std::ofstream(installation.dir() / "subtitles" / name, std::ios::binary) << text;
    }
};

TEST_F(MovieScreenTest, CaptionsFadeInCentredOnThePanelInTheInstallationsLanguage) {
    installation.SetIni("support.ini", "install", "language", "3");
    ASSERT_EQ(Start(), -1);
    WriteSubtitles("brief.ger",
                   "Guten Morgen.\r\nDie Luftwaffe \xFC"
                   "ber dem Kanal.\r\n\r\nViel Gl\xFC"
                   "ck.\r\n");
    MovieScreen& screen = frontEnd->movieScreen();
    screen.LoadSubtitles("brief.txt");
    EXPECT_EQ(screen.Timing().measure.subtitleLines, 3);
    screen.OnTimer1();
    // The first caption is set at once, at the base colour, and fades in a second later.
    EXPECT_EQ(screen.Subtitles().Text(),
              "Guten Morgen.\nDie Luftwaffe \xC3\xBC"
              "ber dem Kanal.");
    EXPECT_EQ(screen.Subtitles().GetColour(), (Colour{64, 64, 64}));
    const Rect label = screen.Subtitles().Bounds();
    EXPECT_EQ(label.x, 87);
    EXPECT_NEAR(label.y + label.h / 2.0, 388 + 61 / 2.0, 1.0);
    clock.Advance(1300);
    screen.OnTimer1();
    EXPECT_EQ(screen.Subtitles().GetColour(), (Colour{154, 154, 154}));  // three steps up
    clock.Advance(500);
    screen.OnTimer1();
    EXPECT_EQ(screen.Subtitles().GetColour(), (Colour{244, 240, 244}));
}

TEST_F(MovieScreenTest, AMissingMovieAndMissingSubtitlesStillCloseTheScreen) {
    ASSERT_EQ(Start(), -1);
    movieWarnings.clear();
    MovieScreen& screen = frontEnd->movieScreen();
    screen.PlaySubtitledMovie(frontEnd->run().paths.dataDir + "\\movies\\nothing.mpg", "nothing.txt");
    EXPECT_EQ(movieWarnings.size(), 1u);
    EXPECT_FALSE(screen.Visible());
    EXPECT_FALSE(screen.Timer1Running());
    EXPECT_EQ(screen.Timing().measure.subtitleLines, 0);
}

TEST_F(MovieScreenTest, AnUnknownLanguageIsToldInThePlainSystemBox) {
    ASSERT_EQ(Start(), -1);
    installation.SetIni("support.ini", "install", "language", "7");
    frontEnd->movieScreen().LoadSubtitles("brief.txt");
    EXPECT_EQ(systemMessages, (std::vector<std::string>{kUnknownLanguageText}));
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), "");
}

TEST_F(MovieScreenTest, MoreThanTwentyBlocksNeverRunPastTheTable) {
    ASSERT_EQ(Start(), -1);
    std::string many;
    for (int i = 0; i < 30; ++i) many += "Block " + std::to_string(i) + "\r\n\r\n";
    WriteSubtitles("many.eng", many);
    MovieScreen& screen = frontEnd->movieScreen();
    screen.LoadSubtitles("many.x");
    for (int tick = 0; tick < 400; ++tick) {
        screen.OnTimer1();
        clock.Advance(100);
    }
    EXPECT_EQ(screen.Timing().blockIndex, 20);
    EXPECT_EQ(screen.Subtitles().Text(), "");
}

}  // namespace
}  // namespace altavex::testing
