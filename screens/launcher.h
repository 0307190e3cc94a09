// The launcher: the front end's second way out. Each launch fills the launch record with what the
// caller describes and the current settings, hands it to the support library to start the game,
// and ends the front end. None of them returns: the game starts the front end again with
// "fromgame" after the flight.
#pragma once

#include "screens/screen_context.h"
#include "support/records/game_launch_record.h"

#include <array>
#include <cstdint>
#include <string>

namespace altavex {

// A single-player mission, as the briefing screen starts it.
struct MissionLaunch {
    std::string missionFile{};
    std::int32_t gameMode = 0;   // key1
    std::int32_t checkCode = 0;  // key2, an entry of LaunchCodeTable
    std::string pilotName{};
    std::int16_t pilotNation = 0;
    std::int16_t difficulty = 0;
    bool quickStart = false;
    std::int16_t realism = 0;
    bool record = false;
    std::string recordFile{};
    std::int16_t plane = -1;  // -1: the caller has none
};

// The replay of a recorded flight.
struct ReplayLaunch {
    std::int32_t gameMode = 0;
    std::int32_t checkCode = 0;
    std::string recordFile{};
};

// A network game; `netGameInfo` is the lobby's shared session data as it crosses to the game.
// The mission goes to the game as the whole 64-character mission field of `netGameInfo` (the
// name, its zero byte and the blanks after it), which the launcher reads there itself.
struct NetworkLaunch {
    std::int32_t gameMode = 0;
    std::int32_t checkCode = 0;
    std::string pilotName{};
    bool dedicated = false;
    std::int16_t nationality = 0;
    std::int16_t plane = 0;
    std::string options{};
    std::array<std::uint8_t, kNetworkSessionDataSize> netGameInfo{};
};

class Launcher {
public:
    explicit Launcher(ScreenContext& context) : context_(context) {}

    [[noreturn]] void LaunchGame(const MissionLaunch& launch);
    [[noreturn]] void LaunchGameReplay(const ReplayLaunch& launch);
    [[noreturn]] void LaunchNetworkGame(const NetworkLaunch& launch);

    // The exit status when the game could not be started.
    static constexpr int kGameNotStartedStatus = 2;

private:
    // What every launch does before filling its own fields: installation paths, the wave volume
    // of before the front end, the language resources closed.
    void PrepareLaunch();
    // The fields that every launch fills from the settings.
    GameLaunchRecord CommonRecord(std::int32_t key1, std::int32_t key2) const;
    [[noreturn]] void Start(const GameLaunchRecord& record);

    ScreenContext& context_;
};

}  // namespace altavex
