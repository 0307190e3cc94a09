/*
 * Turns the launch record the front end leaves into what the flight side uses: starting values, a
 * readable description, a recording text, replay lines and the return record. StartingValues takes
 * volumes, cloud detail and screen mode from the launch; ParseGameOptions reads the command line,
 * and ApplyOptions lays whatever it found over those values. MakeReturnRecord then copies the
 * final values back, together with the launch's game mode and check code. DescribeLaunch looks the
 * check code up in kLaunchCodes to report whether it is a known one.
 */
#include "game/flight.h"

#include "support/records/byte_codec.h"
#include "support/records/launch_codes.h"

#include <charconv>
#include <cstdio>

namespace altavex {

namespace {

// The cast to unsigned makes a negative value show its two's complement bits, so -1 gives
// "0xFFFFFFFF". That is 10 characters plus the terminator, which fits the 16-byte buffer.
std::string Hex(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Any non-zero flag reads as yes, so 2 gives "yes".
std::string YesNo(std::int32_t flag) {
    return flag != 0 ? "yes" : "no";
}

const char* NationName(std::int32_t nation) {
    switch (nation) {
        case 0:
            return "UK";
        case 1:
            return "US";
        case 2:
            return "Germany";
        case 3:
            return "Italy";
        default:
            return "unknown";
    }
}

// Mode 2 has no case and, like any other unlisted value, shows as "unknown".
const char* GameModeName(std::int32_t mode) {
    switch (mode) {
        case 0:
            return "campaign";
        case 1:
            return "instant action";
        case 3:
            return "network";
        case 4:
            return "replay";
        default:
            return "unknown";
    }
}

const char* RecordingModeName(std::int32_t mode) {
    switch (mode) {
        case 0:
            return "off";
        case 1:
            return "record";
        case 2:
            return "play back";
        default:
            return "unknown";
    }
}

// The number of players at game start, as the lobby leaves it in the network session data.
std::int32_t NetworkPlayers(const GameLaunchRecord& launch) {
    // GetInt32 reads a 32-bit integer at byte offset 8 of the session data.
    return GetInt32(launch.networkSessionData, 8);
}

}  // namespace

FlightValues StartingValues(const GameLaunchRecord& launch) {
    return {launch.soundVolume, launch.musicVolume, launch.cloudDetail, launch.screenMode};
}

// Reads the words in order, and each value option takes the next word as its number. A repeated
// option keeps its last value, so "--sound 3 --sound 7" gives 7. The first unknown word or bad
// number returns an error, and the options read so far are dropped.
std::variant<GameOptions, GameOptionsError> ParseGameOptions(const std::vector<std::string_view>& arguments) {
    GameOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (word == "--headless") {
            options.headless = true;
            continue;
        }
        // Words such as "-p1" are passed over, but "--p" is not, and it falls through to the
        // unknown-option error.
        if (word.starts_with("-p") && !word.starts_with("--")) continue;
        std::optional<std::int32_t>* slot = nullptr;
        if (word == "--sound")
            slot = &options.soundVolume;
        else if (word == "--music")
            slot = &options.musicVolume;
        else if (word == "--cloud")
            slot = &options.cloudDetail;
        else if (word == "--mode")
            slot = &options.screenMode;
        else
            return GameOptionsError{"unknown option \"" + std::string(word) + "\""};
        // An option given as the last word has no number to take.
        if (i + 1 >= arguments.size()) return GameOptionsError{std::string(word) + " needs a number"};
        const std::string_view number = arguments[++i];
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole word must be consumed, so "12x" fails because parsing stops at 'x'. An empty
        // word, a leading "+" and an out-of-range number also fail.
        if (error != std::errc() || end != number.data() + number.size()) {
            return GameOptionsError{std::string(word) + ": \"" + std::string(number) + "\" is not a whole number"};
        }
        *slot = value;
    }
    return options;
}

// Only options that were given replace a value; "--music 3" alone changes just the music volume.
FlightValues ApplyOptions(FlightValues values, const GameOptions& options) {
    values.soundVolume = options.soundVolume.value_or(values.soundVolume);
    values.musicVolume = options.musicVolume.value_or(values.musicVolume);
    values.cloudDetail = options.cloudDetail.value_or(values.cloudDetail);
    values.screenMode = options.screenMode.value_or(values.screenMode);
    return values;
}

// Returns the index of the first matching code, or -1 when none matches; DescribeLaunch shows this
// index as the entry.
int LaunchCodeEntry(std::int32_t code) {
    for (std::size_t i = 0; i < kLaunchCodes.size(); ++i) {
        if (kLaunchCodes[i] == code) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> DescribeLaunch(const GameLaunchRecord& launch) {
    const auto n = [](std::int32_t value) { return std::to_string(value); };
    const int entry = LaunchCodeEntry(launch.checkCode);
    std::vector<std::string> lines{
        "Mission: " + launch.missionFile.text,
        "Pilot: " + launch.playerName.text + "   Nation: " + NationName(launch.nation) + " (" + n(launch.nation) +
            ")   Aircraft: " + n(launch.aircraft),
        "Difficulty: " + n(launch.difficulty) + "   Realism: " + n(launch.realism) +
            "   Quick start: " + YesNo(launch.quickStart),
        "Recording: " + std::string(RecordingModeName(launch.recordingMode)) + " (" + n(launch.recordingMode) +
            ")   File: " + launch.recordingFile.text,
        "Game mode: " + std::string(GameModeName(launch.gameMode)) + " (" + n(launch.gameMode) + ")   Check code: " +
            Hex(launch.checkCode) + (entry >= 0 ? " (entry " + n(entry) + ", valid)" : " (NOT a known code)"),
        "Sound device: " + n(launch.soundDevice) + "   Music device: " + n(launch.musicDevice),
    };
    // Network games add two lines to the six fixed ones: the player count and the options text.
    if (launch.networkGame != 0) {
        lines.push_back("Network game: " + n(NetworkPlayers(launch)) +
                        " players   Dedicated server: " + YesNo(launch.dedicatedServer));
        lines.push_back("Options: " + launch.options.text);
    }
    return lines;
}

// The cloud detail comes from the values, so an option override shows up here, while the other
// fields come straight from the launch.
std::string RecordingText(const GameLaunchRecord& launch, const FlightValues& values) {
    return "Altavex flight recording\n"
           "mission=" +
           launch.missionFile.text +
           "\n"
           "pilot=" +
           launch.playerName.text +
           "\n"
           "aircraft=" +
           std::to_string(launch.aircraft) +
           "\n"
           "clouddetail=" +
           std::to_string(values.cloudDetail) + "\n";
}

std::vector<std::string> ReplayLines(const std::optional<std::string>& recording, const std::string& fileName) {
    if (!recording) return {"Replaying " + fileName + ": the recording cannot be read."};
    std::vector<std::string> lines{"Replaying " + fileName + ":"};
    std::size_t at = 0;
    // Stops at 8 lines, the header plus up to seven recording lines. A trailing newline adds no
    // empty line: for "a\nb\n", at reaches 4, which equals the size, and the loop ends.
    while (at < recording->size() && lines.size() < 8) {
        std::size_t end = recording->find('\n', at);
        if (end == std::string::npos) end = recording->size();
        lines.push_back("  " + recording->substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Fields not set here keep whatever a default-constructed FrontEndReturnRecord holds.
FrontEndReturnRecord MakeReturnRecord(const GameLaunchRecord& launch, const FlightValues& values) {
    FrontEndReturnRecord record;
    record.gameMode = launch.gameMode;
    record.checkCode = launch.checkCode;
    record.soundVolume = values.soundVolume;
    record.musicVolume = values.musicVolume;
    record.screenMode = values.screenMode;
    record.cloudDetail = values.cloudDetail;
    return record;
}

}  // namespace altavex
