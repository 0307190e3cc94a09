#include "screens/launcher.h"

#include "run/program_end.h"
#include "base/number_text.h"
#include "base/text_encoding.h"
#include "support/records/network_records.h"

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

// The mission text of a network launch: all 64 characters of the session's mission field, its
// zero byte and blanks included, so that the launch record holds the field and then a zero of
// its own at the 65th byte.
std::string WholeMissionField(const std::array<std::uint8_t, kNetworkSessionDataSize>& netGameInfo) {
    const auto field = FieldBytes(std::span(netGameInfo), kNetGameMission);
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
}

}  // namespace

void Launcher::PrepareLaunch() {
    context_.screens.LoadInstallPaths();
    context_.support.SetWaveVolume(context_.run.savedWaveVolume);
    context_.support.CloseResources();
}

GameLaunchRecord Launcher::CommonRecord(std::int32_t key1, std::int32_t key2) const {
    const FrontSettings& s = context_.run.settings;
    GameLaunchRecord record;
    record.gameDirectory = WithTerminator(s.exePath);
    record.gameCommand = WithTerminator(s.exeFile + " -pX");
    record.soundVolume = s.soundvolume;
    record.soundDevice = context_.run.soundDeviceOption;
    record.musicVolume = s.musicvolume;
    record.musicDevice = context_.run.musicDeviceIndex;
    record.gameMode = key1;
    record.checkCode = key2;
    record.screenMode = context_.run.displays.currentMode;
    record.cloudDetail = s.clouddetail;
    return record;
}

void Launcher::LaunchGame(const MissionLaunch& mission) {
    PrepareLaunch();
    GameLaunchRecord launch = CommonRecord(mission.gameMode, mission.checkCode);
    launch.playerName = WithTerminator(mission.pilotName);
    launch.missionFile = WithTerminator(mission.missionFile);
    launch.difficulty = mission.difficulty;
    launch.realism = mission.realism;
    launch.quickStart = mission.quickStart ? 1 : 0;
    launch.recordingMode = mission.record ? 1 : 0;
    launch.recordingFile = BlankPadded(mission.recordFile);
    launch.aircraft = mission.plane;
    launch.nation = mission.pilotNation;
    Start(launch);
}

void Launcher::LaunchGameReplay(const ReplayLaunch& replay) {
    PrepareLaunch();
    GameLaunchRecord launch = CommonRecord(replay.gameMode, replay.checkCode);
    launch.playerName = BlankPadded("");
    launch.missionFile = BlankPadded(kReplayMission);
    launch.recordingMode = 2;
    launch.recordingFile = BlankPadded(replay.recordFile);
    Start(launch);
}

void Launcher::LaunchNetworkGame(const NetworkLaunch& network) {
    PrepareLaunch();
    GameLaunchRecord launch = CommonRecord(network.gameMode, network.checkCode);
    launch.playerName = WithTerminator(network.pilotName);
    launch.missionFile = WithTerminator(WholeMissionField(network.netGameInfo));
    launch.networkGame = 1;
    launch.networkSessionData = network.netGameInfo;
    launch.recordingFile = BlankPadded("");
    launch.dedicatedServer = network.dedicated ? 1 : 0;
    launch.aircraft = network.plane;
    launch.nation = network.nationality;
    launch.options = BlankPadded(network.options);
    Start(launch);
}

void Launcher::Start(const GameLaunchRecord& record) {
    // The game starts the front end again when the flight ends, maybe before this one is gone:
    // the installation is free from here on, since a launch writes nothing on its way out.
    context_.run.installationLock.Release();
    const std::int32_t result = context_.support.StartGame(record);
    if (result != 0) {
        context_.systemMessage("StartGame returned " + NumberText(result));
        EndProgram(kGameNotStartedStatus);
    }
    // The settings are not saved and the display is not restored: the game takes over.
    EndProgram(0);
}

}  // namespace altavex
