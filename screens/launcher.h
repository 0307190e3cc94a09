// The launcher: the front end's second way out. An invisible 6 x 6 screen whose three operations
// fill the launch record with the player's choices and the current settings, hand it to the
// support library to start the game, and end the front end. None of them returns: the game
// starts the front end again with "fromgame" after the flight.
#pragma once

#include "app/front_end.h"
#include "platform/widget.h"
#include "support/records/game_launch_record.h"

#include <cstdint>
#include <span>
#include <string>

namespace altavex {

class Launcher final : public Widget {
public:
    explicit Launcher(FrontEnd& frontEnd);

    // A single-player mission from the briefing screen; `plane` -1 when the caller has none.
    [[noreturn]] void LaunchGame(const std::string& msnfile, std::int32_t key1, std::int32_t key2,
                                 const std::string& pilotName, std::int16_t pilotNat, std::int16_t difficulty,
                                 bool quickstart, std::int16_t realism, bool record, const std::string& recordFile,
                                 std::int16_t plane = -1);
    // The replay of a recorded flight.
    [[noreturn]] void LaunchGameReplay(std::int32_t key1, std::int32_t key2, const std::string& recordFile);
    // A network game; `netGameInfo` is the lobby's shared session data as it crosses to the game.
    [[noreturn]] void LaunchNetworkGame(const std::string& msnfile, std::int32_t key1, std::int32_t key2,
                                        const std::string& pilotName, bool dedicated, std::int16_t nationality,
                                        std::int16_t plane, const std::string& optionstring,
                                        std::span<const std::uint8_t, kNetworkSessionDataSize> netGameInfo);

    // The exit status when the game could not be started.
    static constexpr int kGameNotStartedStatus = 2;

private:
    // What every launch does before filling its own fields: installation paths, the wave volume
    // of before the front end, the language resources closed.
    void PrepareLaunch();
    // The fields that every launch fills from the settings.
    GameLaunchRecord CommonRecord(std::int32_t key1, std::int32_t key2) const;
    [[noreturn]] void Start(const GameLaunchRecord& record);

    FrontEnd& frontEnd_;
};

}  // namespace altavex
