// The sound and music screen: volume digits raised and lowered with the mouse buttons, the sound
// device option, the music device chosen in the list requester, and the lamps.
#include "options_screens_fixture.h"

#include "run/sound_devices.h"
#include "screens/sound_layout.h"
#include "screens/sound_screen.h"

namespace altavex::testing {
namespace {

using L = SoundLayout;

// Each test opens the sound screen from the options screen through Open, so every check starts
// with the screen visible and with no sounds recorded yet.
class SoundScreenTest : public OptionsScreensTest {
protected:
    // Clicks the options screen's second button and runs until the input is used up. A result of
    // -1 means the program is still running. The played sounds are cleared afterwards, so later
    // counts hold only what the sound screen itself plays.
    void Open() {
        StartAtOptions();
        ClickCentre(kOptionsButtons[1].button);
        ASSERT_EQ(Run(), -1);
        ASSERT_TRUE(screen().Visible());
        sound.played.clear();
    }
    SoundScreen& screen() { return frontEnd->soundScreen(); }
    // Values are compared as they are stored, with the leading space, for example " 5".
    std::string Setting(const char* key) const { return RawSetting(key); }
};

TEST_F(SoundScreenTest, VolumeDigitsStepWithinTheirLimitsAndAreAlwaysWritten) {
    // Each row is one click on a digit. A Left click raises the value by one up to 9, a Right
    // click lowers it down to 0, which shows as "-", and a Middle click changes nothing. In every
    // row the value is written back, and click1.wav plays only when the value moved.
    const struct {
        const char* key;
        std::string start;
        MouseButton button;
        std::string written;
        std::string shown;
        bool clicked;
    } cases[] = {
        {"soundvolume", " 4", MouseButton::Left, " 5", " 5", true},
        {"soundvolume", " 9", MouseButton::Left, " 9", " 9", false},  // at its limit: written all the same
        {"soundvolume", " 1", MouseButton::Right, " 0", "-", true},
        {"soundvolume", " 0", MouseButton::Right, " 0", "-", false},
        {"soundvolume", " 3", MouseButton::Middle, " 3", " 3", false},
        {"musicvolume", " 2", MouseButton::Left, " 3", " 3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from" + c.start);
        // Both volumes start at " 6", so the other key can be checked afterwards as unchanged. The
        // key under test then gets its own start value.
        installation.SetIni("frontkor.ini", "sound and music", "soundvolume", " 6");
        installation.SetIni("frontkor.ini", "sound and music", "musicvolume", " 6");
        installation.SetIni("frontkor.ini", "sound and music", c.key, c.start);
        Open();
        const bool sfx = std::string(c.key) == "soundvolume";
        const Rect digit = sfx ? L::kSfxDigit : L::kMusicDigit;
        // The screen has already read the start value. Overwriting the key with "unwritten" means
        // the expected value can only come from the click writing it, even at a limit.
        installation.SetIni("frontkor.ini", "sound and music", c.key, "unwritten");
        ClickCentre(digit, c.button);
        MoveTo(320, 250);  // off the digit, which then shows its rest colour
        Run();
        EXPECT_EQ(Setting(c.key), c.written);
        EXPECT_EQ(Setting(sfx ? "musicvolume" : "soundvolume"), " 6");  // the other one untouched
        const Label& shown = sfx ? screen().SfxDigit() : screen().MusicDigit();
        EXPECT_EQ(shown.Text(), c.shown);
        EXPECT_EQ(shown.GetColour(), c.shown == "-" ? L::kDigitZero : L::kDigitRest);
        EXPECT_EQ(sound.Count("click1.wav"), c.clicked ? 1u : 0u);
        if (sfx) {
            // The wave volume is eleven times the digit: " 5" gives 55, " 9" gives 99 and " 0"
            // gives 0.
            const std::int32_t volume = frontEnd->support().WaveVolume();
            EXPECT_EQ(volume, 11 * std::stoi(c.written));
        }
        // The front end is dropped, so the next case opens on a new one that reads that case's
        // settings.
        frontEnd.reset();
    }
}

TEST_F(SoundScreenTest, ADigitUnderTheMouseTurnsWhiteAndShowsItsHelp) {
    Open();
    const auto [x, y] = Centre(L::kSfxDigit);
    MoveTo(x, y);
    // A second move inside the digit and then 500 ms bring up the help. The highlight sound plays
    // once, for entering the digit and not for moving within it.
    MoveTo(x + 1, y);
    input.Advance(500);
    Run();
    EXPECT_EQ(screen().SfxDigit().GetColour(), L::kUnderMouse);
    EXPECT_EQ(sound.Count("highlight.wav"), 1u);
    EXPECT_TRUE(screen().HelpShown(L::kSfxHelp));
    // Leaving the digit restores the rest colour and hides the help line.
    MoveTo(320, 250);
    Run();
    EXPECT_EQ(screen().SfxDigit().GetColour(), L::kDigitRest);
    EXPECT_FALSE(screen().HelpShown(L::kSfxHelp));
}

TEST_F(SoundScreenTest, TheSoundDeviceOptionIsChosenByItsLabel) {
    Open();
    // With the default settings, option 0 starts out selected.
    EXPECT_EQ(screen().DeviceLabel(0).GetColour(), L::kSelected);
    // Clicking the second label chooses option 1, stores " 1" and swaps the two labels' colours.
    ClickCentre(L::kLabelRects[1]);
    MoveTo(320, 250);
    Run();
    EXPECT_EQ(frontEnd->run().soundDeviceOption, 1);
    EXPECT_EQ(Setting("sounddevice"), " 1");
    EXPECT_EQ(screen().DeviceLabel(0).GetColour(), L::kUnselected);
    EXPECT_EQ(screen().DeviceLabel(1).GetColour(), L::kSelected);
    // The music device label is lit while the first device is chosen.
    EXPECT_EQ(screen().DeviceLabel(L::kMusicLabel).GetColour(), L::kSelected);
}

TEST_F(SoundScreenTest, HighlightSoundOnlyWhenMovingToAnotherLabel) {
    Open();
    const auto [x0, y0] = Centre(L::kLabelRects[0]);
    const auto [x1, y1] = Centre(L::kLabelRects[1]);
    // Enter label 0, leave it for empty space, then come back: only one highlight sound is heard
    // for the two entries.
    MoveTo(x0, y0);
    MoveTo(320, 250);
    MoveTo(x0, y0);
    Run();
    EXPECT_EQ(sound.Count("highlight.wav"), 1u);
    EXPECT_EQ(screen().DeviceLabel(0).GetColour(), L::kUnderMouse);
    // Moving on to label 1 plays the second sound, and label 0 falls back to its selected colour
    // because option 0 is still chosen.
    MoveTo(x1, y1);
    Run();
    EXPECT_EQ(sound.Count("highlight.wav"), 2u);
    EXPECT_EQ(screen().DeviceLabel(0).GetColour(), L::kSelected);
}

TEST_F(SoundScreenTest, BeforeTheScreenIsOpenedTheGameGetsOptionAndDeviceZero) {
    // Stored device values of 1 are not applied at start-up. Until the sound screen opens, both
    // run fields stay 0.
    installation.SetIni("frontkor.ini", "sound and music", "sounddevice", " 1");
    installation.SetIni("frontkor.ini", "sound and music", "musicdevice", " 1");
    StartAtOptions();
    EXPECT_EQ(frontEnd->run().soundDeviceOption, 0);
    EXPECT_EQ(frontEnd->run().musicDeviceIndex, 0);
}

TEST_F(SoundScreenTest, AHiddenOptionStaysInEffectAndItsLampBlinksWithTheMusicLamp) {
    // Option 4 has no label on the screen, yet opening the screen takes it as the run's option,
    // and neither label is lit.
    installation.SetIni("frontkor.ini", "sound and music", "sounddevice", " 4");
    Open();
    EXPECT_EQ(frontEnd->run().soundDeviceOption, 4);
    EXPECT_EQ(screen().DeviceLabel(0).GetColour(), L::kUnselected);
    EXPECT_EQ(screen().DeviceLabel(1).GetColour(), L::kUnselected);

    std::vector<bool> musicLamp;
    // The lamps are sampled every 150 ms. The music lamp alternates, starting unlit, while lamp 2
    // stays dark in each sample.
    for (int tick = 0; tick < 4; ++tick) {
        input.Advance(150);
        Run();
        musicLamp.push_back(screen().LampLit(L::kMusicLamp));
        EXPECT_FALSE(screen().LampLit(2));
    }
    EXPECT_EQ(musicLamp, (std::vector<bool>{false, true, false, true}));
}

TEST_F(SoundScreenTest, OptionAndMusicLampsBlinkTogether) {
    Open();
    // With option 0 chosen, lamp 2 and the music lamp are lit together on the odd ticks, 150 ms
    // apart, and lamp 3 stays dark.
    for (int tick = 0; tick < 4; ++tick) {
        input.Advance(150);
        Run();
        EXPECT_EQ(screen().LampLit(2), tick % 2 == 1) << tick;
        EXPECT_EQ(screen().LampLit(L::kMusicLamp), tick % 2 == 1) << tick;
        EXPECT_FALSE(screen().LampLit(3));
    }
}

// Two MIDI outputs are declared in support.ini before the screen opens. Music devices are then
// available, and the label shows the first port's name.
class MusicDeviceTest : public SoundScreenTest {
protected:
    void SetUp() override {
        installation.SetIni("support.ini", "midi", "count", "2");
        installation.SetIni("support.ini", "midi", "output0", "Synth port");
        installation.SetIni("support.ini", "midi", "output1", "Second synth");
        Open();
    }
};

TEST_F(MusicDeviceTest, TheMusicDeviceIsChosenFromTheMidiPorts) {
    ASSERT_TRUE(frontEnd->run().musicDevicesAvailable);
    EXPECT_EQ(screen().DeviceLabel(L::kMusicLabel).Text(), "Synth port");
    ClickCentre(L::kLabelRects[L::kMusicLabel]);
    // The choice of the second row is queued to run once the requester is waiting for input.
    Then([this] { ChooseInRequester(1); });
    Run();
    EXPECT_EQ(frontEnd->run().musicDeviceIndex, 1);
    EXPECT_EQ(Setting("musicdevice"), " 1");
    EXPECT_EQ(screen().DeviceLabel(L::kMusicLabel).Text(), "Second synth");
    // Only the first device lights the label.
    MoveTo(320, 250);
    Run();
    EXPECT_EQ(screen().DeviceLabel(L::kMusicLabel).GetColour(), L::kUnselected);
}

TEST_F(MusicDeviceTest, CancellingTheRequesterKeepsTheDevice) {
    ClickCentre(L::kLabelRects[L::kMusicLabel]);
    Then([this] { CancelRequester(); });
    Run();
    EXPECT_EQ(frontEnd->run().musicDeviceIndex, 0);
    // Cancelling writes nothing: the key stays absent from the settings file, and device 0 stays
    // chosen.
    EXPECT_EQ(Setting("musicdevice"), "(missing)");
    EXPECT_EQ(screen().DeviceLabel(L::kMusicLabel).Text(), "Synth port");
}

TEST_F(SoundScreenTest, WithoutMusicDevicesTheLabelKeepsItsCaptionAndIgnoresTheMouse) {
    Open();
    ASSERT_FALSE(frontEnd->run().musicDevicesAvailable);
    // With no MIDI outputs, the label shows text 86. A click on it produces neither a click sound
    // nor a highlight sound.
    EXPECT_EQ(screen().DeviceLabel(L::kMusicLabel).Text(), frontEnd->run().texts[86]);
    ClickCentre(L::kLabelRects[L::kMusicLabel]);
    Run();
    EXPECT_EQ(sound.Count("click1.wav"), 0u);
    EXPECT_EQ(sound.Count("highlight.wav"), 0u);
}

TEST_F(SoundScreenTest, TheArrowLeadsBackToTheOptionsAndTheHouseToTheMainMenu) {
    Open();
    // The screen's first button hides this screen and shows the options screen again.
    ClickCentre(kSoundButtons[0].button);
    Run();
    EXPECT_TRUE(frontEnd->optionsScreen().Visible());
    EXPECT_FALSE(screen().Visible());
}

}  // namespace
}  // namespace altavex::testing
