// The stand-in game's own logic, apart from its window: what it was asked to fly, the values the
// tester may change during the flight, the command line, the recording it writes, and the record
// it hands back to the front end.
#pragma once

#include "support/records/front_end_return_record.h"
#include "support/records/game_launch_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace altavex {

// What the player may change while flying; handed back to the front end.
struct FlightValues {
    std::int32_t soundVolume = 0;
    std::int32_t musicVolume = 0;
    std::int32_t cloudDetail = 0;
    std::int32_t screenMode = 0;
};

FlightValues StartingValues(const GameLaunchRecord& launch);

// The command line: the front end passes "-pX"; testers add the values to end the flight with.
struct GameOptions {
    bool headless = false;  // no window: end the flight at once
    std::optional<std::int32_t> soundVolume, musicVolume, cloudDetail, screenMode;
};

struct GameOptionsError {
    std::string reason;
};

// "--headless", "--sound N", "--music N", "--cloud N", "--mode N"; "-pX" and other words that
// start with "-p" are the front end's and are ignored. Anything else is an error with a reason.
std::variant<GameOptions, GameOptionsError> ParseGameOptions(const std::vector<std::string_view>& arguments);

// The options' values over the launch's.
FlightValues ApplyOptions(FlightValues values, const GameOptions& options);

// Readable lines: mission, pilot, nation, aircraft, difficulty, realism, quick start, recording,
// game mode and check code (and whether the code is one of the shared table), screen mode,
// volumes, devices, cloud detail, and for network games the players and the option string.
std::vector<std::string> DescribeLaunch(const GameLaunchRecord& launch);

// The shared table's entry that holds `code`, or -1.
int LaunchCodeEntry(std::int32_t code);

// What a recording of this flight holds (recording mode 1), and the lines shown when it is
// replayed (mode 2).
std::string RecordingText(const GameLaunchRecord& launch, const FlightValues& values);
std::vector<std::string> ReplayLines(const std::optional<std::string>& recording, const std::string& fileName);

// The record for the front end: key1 and key2 as the game was started with, the flight's values.
FrontEndReturnRecord MakeReturnRecord(const GameLaunchRecord& launch, const FlightValues& values);

}  // namespace altavex
