// The stand-in game without a window: started by StartGame as the front end starts it, it ends the
// flight at once with the values of its command line, hands them back, writes the recording and
// starts the front end again with "fromgame".
#include <gtest/gtest.h>

#include <array>

#include "hand_over_files.h"
#include "base/file_names.h"
#include "support/core/launch_files.h"
#include "support/korsupport.h"
#include "support/records/front_end_return_record.h"
#include "support/records/game_launch_record.h"
#include "support/records/launch_codes.h"

namespace altavex::testing {
namespace {

namespace fs = std::filesystem;

// Stands in for the front end: reports where it ran and with what.
constexpr const char* kReportingFrontEnd = R"(#!/bin/sh
{ pwd; echo "$@"; } > started.tmp
mv started.tmp started
)";

TEST(StandInGame, HeadlessFlightHandsBackItsValuesAndStartsTheFrontEnd) {
    // The default installation of the build, beside the test programs' folder.
    const char* named = std::getenv("ALTAVEX_INSTALL_DIR");
    const std::string built = named ? named : (ExecutableDirectory().parent_path() / "install").string();
    if (!fs::exists(fs::path(built) / "korvane")) GTEST_SKIP() << "korvane is not built in " << built;

    ScratchFolder installation;
    installation.Write("support.ini", "[install]\nfrontend=.\nsecond=.\ndata=.\nfourth=.\n");
    installation.Write("frontkor", kReportingFrontEnd, true);
    ScopedEnvironment home("ALTAVEX_HOME", installation.dir().string());
    ScopedEnvironment launchFile(kLaunchRecordVariable, (installation / "launch.rec").string());
    ScopedEnvironment returnFile(kReturnRecordVariable, (installation / "return.rec").string());

    GameLaunchRecord launch;
    launch.gameDirectory = {built, TextForm::WithTerminator};
    launch.gameCommand = {"korvane -pX --headless --sound 5 --music 3 --cloud 1 --mode 2", TextForm::WithTerminator};
    launch.missionFile = {"missions\\dover.msn", TextForm::WithTerminator};
    launch.recordingMode = 1;
    launch.recordingFile = {"mine.rec", TextForm::BlankPadded};
    launch.soundVolume = 7;
    launch.musicVolume = 7;
    launch.cloudDetail = 4;
    launch.screenMode = 1;
    launch.gameMode = 0;
    launch.checkCode = kLaunchCodes[1];
    const auto bytes = EncodeGameLaunchRecord(launch);

    ASSERT_EQ(StartGame(0, bytes.data()), 0);
    ASSERT_TRUE(WaitForFile(installation / "started"));
    EXPECT_EQ(FileBytes(installation / "started"), installation.dir().string() + "\nfromgame\n");
    EXPECT_FALSE(fs::exists(installation / "launch.rec")) << "the game reads its launch once";
    EXPECT_NE(FileBytes(installation / "mine.rec").find("mission=missions\\dover.msn"), std::string::npos);

    std::array<std::uint8_t, kFrontEndReturnRecordSize> back{};
    back[0] = kFrontEndReturnRecordSize & 0xFF;
    back[1] = kFrontEndReturnRecordSize >> 8;
    ASSERT_EQ(GetFrontEndParams(back.data()), 0);
    const auto returned = DecodeFrontEndReturnRecord(back);
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->soundVolume, 5);
    EXPECT_EQ(returned->musicVolume, 3);
    EXPECT_EQ(returned->cloudDetail, 1);
    EXPECT_EQ(returned->screenMode, 2);
    EXPECT_EQ(returned->gameMode, 0);
    EXPECT_EQ(returned->checkCode, kLaunchCodes[1]);
}

}  // namespace
}  // namespace altavex::testing
