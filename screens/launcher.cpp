#include "screens/launcher.h"

#include "app/program_end.h"
#include "app/startup.h"
#include "platform/core/number_text.h"
#include "support/korsupport.h"
#include "ui/background_window.h"

#include <algorithm>

namespace altavex {

namespace {

// The mission text of a replay: the game takes the mission from the recording.
constexpr const char* kReplayMission = "get this from record file";

TextField WithTerminator(std::string text) {
    return {std::move(text), TextForm::WithTerminator};
}
TextField BlankPadded(std::string text) {
    return {std::move(text), TextForm::BlankPadded};
}

}  // namespace

Launcher::Launcher(FrontEnd& frontEnd) : Widget(nullptr, {0, 0, 6, 6}), frontEnd_(frontEnd) {
    SetVisible(false);
    SetParent(&frontEnd.background());
}

void Launcher::PrepareLaunch() {
    LoadInstallPaths(frontEnd_);
    SetWaveOutVolume(frontEnd_.savedWaveVolume);
    MLT_CloseResources();
}

GameLaunchRecord Launcher::CommonRecord(std::int32_t key1, std::int32_t key2) const {
    const FrontSettings& s = frontEnd_.settings;
    GameLaunchRecord record;
    record.gameDirectory = WithTerminator(s.exePath);
    record.gameCommand = WithTerminator(s.exeFile + " -pX");
    record.soundVolume = s.soundvolume;
    record.soundDevice = frontEnd_.soundDeviceOption;
    record.musicVolume = s.musicvolume;
    record.musicDevice = frontEnd_.musicDeviceIndex;
    record.gameMode = key1;
    record.checkCode = key2;
    record.screenMode = frontEnd_.displays.currentMode;
    record.cloudDetail = s.clouddetail;
    return record;
}

void Launcher::LaunchGame(const std::string& msnfile, std::int32_t key1, std::int32_t key2,
                          const std::string& pilotName, std::int16_t pilotNat, std::int16_t difficulty, bool quickstart,
                          std::int16_t realism, bool record, const std::string& recordFile, std::int16_t plane) {
    PrepareLaunch();
    GameLaunchRecord launch = CommonRecord(key1, key2);
    launch.playerName = WithTerminator(pilotName);
    launch.missionFile = WithTerminator(msnfile);
    launch.difficulty = difficulty;
    launch.realism = realism;
    launch.quickStart = quickstart ? 1 : 0;
    launch.recordingMode = record ? 1 : 0;
    launch.recordingFile = BlankPadded(recordFile);
    launch.aircraft = plane;
    launch.nation = pilotNat;
    Start(launch);
}

void Launcher::LaunchGameReplay(std::int32_t key1, std::int32_t key2, const std::string& recordFile) {
    PrepareLaunch();
    GameLaunchRecord launch = CommonRecord(key1, key2);
    launch.playerName = BlankPadded("");
    launch.missionFile = BlankPadded(kReplayMission);
    launch.recordingMode = 2;
    launch.recordingFile = BlankPadded(recordFile);
    Start(launch);
}

void Launcher::LaunchNetworkGame(const std::string& msnfile, std::int32_t key1, std::int32_t key2,
                                 const std::string& pilotName, bool dedicated, std::int16_t nationality,
                                 std::int16_t plane, const std::string& optionstring,
                                 std::span<const std::uint8_t, kNetworkSessionDataSize> netGameInfo) {
    PrepareLaunch();
    GameLaunchRecord launch = CommonRecord(key1, key2);
    launch.playerName = WithTerminator(pilotName);
    launch.missionFile = WithTerminator(msnfile);
    launch.networkGame = 1;
    std::copy(netGameInfo.begin(), netGameInfo.end(), launch.networkSessionData.begin());
    launch.recordingFile = BlankPadded("");
    launch.dedicatedServer = dedicated ? 1 : 0;
    launch.aircraft = plane;
    launch.nation = nationality;
    launch.options = BlankPadded(optionstring);
    Start(launch);
}

void Launcher::Start(const GameLaunchRecord& record) {
    const auto bytes = EncodeGameLaunchRecord(record);
    const std::int32_t result = StartGame(0, bytes.data());
    if (result != 0) {
        frontEnd_.SystemMessage("StartGame returned " + NumberText(result));
        EndProgram(kGameNotStartedStatus);
    }
    // The settings are not saved and the display is not restored: the game takes over.
    EndProgram(0);
}

Launcher& FrontEnd::launcher() {
    return Lazily(launcher_);
}

}  // namespace altavex
