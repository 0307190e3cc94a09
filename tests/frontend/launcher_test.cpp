// The launcher and the replay button: the launch record, byte by byte as the game reads it, for
// each of the three launches; the choice of a recording in the requester; and the end of the
// front end whether the game started or not. The game here is /bin/true, started for real.
#include "launch_test.h"

#include "dialogs/dialog_layout.h"
#include "dialogs/message_box.h"
#include "dialogs/requester.h"
#include "screens/launcher.h"
#include "support/core/launch_files.h"
#include "support/hand_over_files.h"

#include <fstream>

namespace altavex::testing {
namespace {

namespace fs = std::filesystem;

class LauncherTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        if (HasFatalFailure()) return;
        frontEnd->run().settings.soundvolume = 6;
        frontEnd->run().settings.musicvolume = 3;
        frontEnd->run().settings.clouddetail = 1;
        frontEnd->run().soundDeviceOption = 2;
        frontEnd->run().musicDeviceIndex = 1;
    }
    // Runs one launch operation to the end of the program; returns the exit status.
    template <class Launch>
    int Ending(Launch launch) {
        try {
            launch(frontEnd->launcher());
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        ADD_FAILURE() << "the launch returned";
        return -1;
    }
    void CommonFieldsAreTheSettings(const LaunchBytes& record, std::int32_t key1, std::int32_t key2) {
        EXPECT_EQ(record.bytes.size(), 5544u);
        EXPECT_EQ(record.Int(0), 5544);
        EXPECT_EQ(record.Text(36, 256), Terminated("/bin", 256));
        EXPECT_EQ(record.Text(292, 256), Terminated("true -pX", 256));
        EXPECT_EQ(record.Int(808), 0);   // training
        EXPECT_EQ(record.Int(4092), 6);  // sound volume
        EXPECT_EQ(record.Int(4096), 2);  // sound device
        EXPECT_EQ(record.Int(4100), 3);  // music volume
        EXPECT_EQ(record.Int(4104), 1);  // music device
        EXPECT_EQ(record.Int(4108), key1);
        EXPECT_EQ(record.Int(4112), key2);
        EXPECT_EQ(record.Int(4116), frontEnd->run().displays.currentMode);
        EXPECT_EQ(record.Int(5144), 1);  // cloud detail
        EXPECT_EQ(record.Text(5148, 396), std::string(396, '\0'));
    }
};

// Where the requester's tick is on the canvas.
std::pair<int, int> RequesterTick() {
    return {(640 - RequesterLayout::kWidth) / 2 + 61, (480 - RequesterLayout::kHeight) / 2 + 182};
}

TEST_F(LauncherTest, TheReplayButtonListsTheRecordingsAndLaunchesTheChosenOne) {
    std::ofstream(installation.dir() / "dover_raid.rec") << "recording";
    std::ofstream(installation.dir() / "Echo.rec") << "recording";
    std::ofstream(installation.dir() / "a_very_long_recording.rec") << "more than the record's 16 bytes";
    std::ofstream(installation.dir() / "notes.txt") << "not a recording";
    ASSERT_EQ(frontEnd->run().displays.currentMode, 1);  // 640 x 480 of the default device
    ClickAt(208, 366);
    Then([this] {
        ASSERT_TRUE(frontEnd->dialogs().requester().IsOpen());
        EXPECT_EQ(frontEnd->dialogs().requester().RowText(0), "dover_raid.rec");
        EXPECT_EQ(frontEnd->dialogs().requester().RowText(1), "Echo.rec");
        EXPECT_EQ(frontEnd->dialogs().requester().RowText(2), "");
        const auto [x, y] = RequesterTick();
        ClickAt(x, y);
    });
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_TRUE(systemMessages.empty());

    const LaunchBytes record = Launched();
    CommonFieldsAreTheSettings(record, 4, kLaunchCodes[3]);
    EXPECT_EQ(record.Text(4, 32), std::string(32, ' '));                         // no player name
    EXPECT_EQ(record.Text(548, 256), Padded("get this from record file", 256));  // no zero byte
    EXPECT_EQ(record.Int(804), 0);
    EXPECT_EQ(record.Text(812, 3236), std::string(3236, '\0'));
    for (std::size_t offset : {4048, 4052, 4056, 4080, 4084, 4088}) EXPECT_EQ(record.Int(offset), 0) << offset;
    EXPECT_EQ(record.Int(4060), 2);  // play back
    EXPECT_EQ(record.Text(4064, 16), Padded("dover_raid.rec", 16));
    EXPECT_EQ(record.Text(4120, 1024), std::string(1024, '\0'));

    // The wave volume is what it was before the front end started; the settings were not saved.
    const std::int32_t volume = frontEnd->support().WaveVolume();
    EXPECT_EQ(volume, frontEnd->run().savedWaveVolume);
    EXPECT_EQ(installation.ReadIni("frontkor.ini", "sound and music", "soundvolume"), "7");
}

TEST_F(LauncherTest, ALongRecordingNameIsCutToSixteen) {
    const int status = Ending([](Launcher& l) {
        l.LaunchGameReplay({4, kLaunchCodes[3], "a_very_long_recording.rec"});
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Launched().Text(4064, 16), "a_very_long_reco");
}

TEST_F(LauncherTest, WithoutRecordingsTheMenuSaysSoAndStays) {
    ClickAt(208, 366);
    Then([this] {
        ASSERT_TRUE(frontEnd->dialogs().messageBox().IsOpen());
        EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[297]);
        const auto [x, y] = MessageBoxButton(1);
        ClickAt(x, y);
    });
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(menu().Visible());
    EXPECT_TRUE(Launched().bytes.empty());
}

TEST_F(LauncherTest, CancellingTheRequesterLaunchesNothing) {
    std::ofstream(installation.dir() / "one.rec") << "recording";
    ClickAt(208, 366);
    Then([this] {
        const Rect cross = RequesterLayout::kButtons[RequesterDialog::kCross];
        ClickAt((640 - RequesterLayout::kWidth) / 2 + cross.x + 5, (480 - RequesterLayout::kHeight) / 2 + cross.y + 5);
    });
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(menu().Visible());
    EXPECT_FALSE(frontEnd->dialogs().requester().IsOpen());
    EXPECT_TRUE(Launched().bytes.empty());
}

TEST_F(LauncherTest, AMissionLaunchCarriesTheBriefingChoices) {
    const std::string longName(35, 'N');
    const int status = Ending([&](Launcher& l) {
        l.LaunchGame({.missionFile = "missions\\channel.msn",
                      .gameMode = 0,
                      .checkCode = kLaunchCodes[1],
                      .pilotName = longName,
                      .pilotNation = 2,
                      .difficulty = 1,
                      .quickStart = true,
                      .realism = 0,
                      .record = true,
                      .recordFile = "mine.rec"});
    });
    EXPECT_EQ(status, 0);
    const LaunchBytes record = Launched();
    CommonFieldsAreTheSettings(record, 0, kLaunchCodes[1]);
    EXPECT_EQ(record.Text(4, 32), std::string(32, 'N'));  // the whole field, no zero byte
    EXPECT_EQ(record.Text(548, 256), Terminated("missions\\channel.msn", 256));
    EXPECT_EQ(record.Int(804), 0);
    EXPECT_EQ(record.Int(4048), 1);  // difficulty
    EXPECT_EQ(record.Int(4052), 0);  // realism
    EXPECT_EQ(record.Int(4056), 1);  // quick start
    EXPECT_EQ(record.Int(4060), 1);  // record
    EXPECT_EQ(record.Text(4064, 16), Padded("mine.rec", 16));
    EXPECT_EQ(record.Int(4084), -1);  // no aircraft given
    EXPECT_EQ(record.Int(4088), 2);   // nation
}

TEST_F(LauncherTest, AShortPilotNameIsTerminatedAndAGivenAircraftKept) {
    const int status = Ending([](Launcher& l) {
        l.LaunchGame({.missionFile = "missions\\instant.msn",
                      .gameMode = 1,
                      .checkCode = kLaunchCodes[1],
                      .pilotName = "Ames",
                      .difficulty = 2,
                      .realism = 1,
                      .plane = 0});
    });
    EXPECT_EQ(status, 0);
    const LaunchBytes record = Launched();
    EXPECT_EQ(record.Text(4, 32), Terminated("Ames", 32));
    EXPECT_EQ(record.Int(4056), 0);
    EXPECT_EQ(record.Int(4060), 0);
    EXPECT_EQ(record.Text(4064, 16), std::string(16, ' '));
    EXPECT_EQ(record.Int(4084), 0);
}

TEST_F(LauncherTest, ANetworkLaunchCarriesTheSessionAndTheOptions) {
    std::array<std::uint8_t, kNetworkSessionDataSize> session{};
    for (std::size_t i = 0; i < session.size(); ++i) session[i] = static_cast<std::uint8_t>(i * 7);
    // The mission field as a join leaves it: the name, one zero byte, then blanks.
    const std::string missionField = Terminated("coast.msn", 64);
    std::copy(missionField.begin(), missionField.end(), session.begin() + 80);
    const int status = Ending([&](Launcher& l) {
        l.LaunchNetworkGame({.gameMode = 3,
                             .checkCode = kLaunchCodes[3],
                             .pilotName = "Host",
                             .dedicated = true,
                             .nationality = 1,
                             .plane = 5,
                             .options = "PLAYERS=4 WEATHER=1",
                             .netGameInfo = session});
    });
    EXPECT_EQ(status, 0);
    const LaunchBytes record = Launched();
    CommonFieldsAreTheSettings(record, 3, kLaunchCodes[3]);
    EXPECT_EQ(record.Text(4, 32), Terminated("Host", 32));
    // The launcher writes the whole 64-character field with a terminator of its own: the zero
    // after the name, blanks to byte 611, the zero at 612, blanks to the end of the field.
    EXPECT_EQ(record.Text(548, 256), Terminated(missionField, 256));
    EXPECT_EQ(record.bytes[548 + 9], '\0');
    EXPECT_EQ(record.bytes[611], ' ');
    EXPECT_EQ(record.bytes[612], '\0');
    EXPECT_EQ(record.bytes[613], ' ');
    EXPECT_EQ(record.Int(804), 1);
    EXPECT_EQ(record.Text(812, 3236), std::string(session.begin(), session.end()));
    for (std::size_t offset : {4048, 4052, 4056, 4060}) EXPECT_EQ(record.Int(offset), 0) << offset;
    EXPECT_EQ(record.Text(4064, 16), std::string(16, ' '));
    EXPECT_EQ(record.Int(4080), 1);  // dedicated
    EXPECT_EQ(record.Int(4084), 5);
    EXPECT_EQ(record.Int(4088), 1);
    EXPECT_EQ(record.Text(4120, 1024), Padded("PLAYERS=4 WEATHER=1", 1024));
}

TEST_F(LauncherTest, AGameThatCannotStartIsReportedAndTheFrontEndStillEnds) {
    frontEnd->run().settings.exeFile = "no-such-game";
    const int status = Ending([](Launcher& l) { l.LaunchGameReplay({4, kLaunchCodes[3], "one.rec"}); });
    EXPECT_EQ(status, Launcher::kGameNotStartedStatus);
    EXPECT_EQ(systemMessages, (std::vector<std::string>{"StartGame returned  9"}));
    EXPECT_TRUE(Launched().bytes.empty());
}

}  // namespace
}  // namespace altavex::testing
