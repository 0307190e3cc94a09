// The record with which the front end starts the game: who flies what, and the settings the
// game starts with. Every text member carries its own form, because the launches differ in how
// they write the same field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "support/records/record_text.h"

namespace altavex {

inline constexpr std::size_t kGameLaunchRecordSize = 5544;
inline constexpr std::size_t kNetworkSessionDataSize = 3236;

struct GameLaunchRecord {
    TextField playerName;     // 32
    TextField gameDirectory;  // 256
    TextField gameCommand;    // 256
    TextField missionFile;    // 256
    std::int32_t networkGame = 0;
    std::int32_t training = 0;
    std::array<std::uint8_t, kNetworkSessionDataSize> networkSessionData{};
    std::int32_t difficulty = 0;
    std::int32_t realism = 0;
    std::int32_t quickStart = 0;
    std::int32_t recordingMode = 0;                      // 0 off, 1 record, 2 play back
    TextField recordingFile{"", TextForm::BlankPadded};  // 16
    std::int32_t dedicatedServer = 0;
    std::int32_t aircraft = 0;
    std::int32_t nation = 0;
    std::int32_t soundVolume = 0;
    std::int32_t soundDevice = 0;
    std::int32_t musicVolume = 0;
    std::int32_t musicDevice = 0;
    std::int32_t gameMode = 0;   // key1
    std::int32_t checkCode = 0;  // key2
    std::int32_t screenMode = 0;
    TextField options{"", TextForm::ZeroPadded};  // 1024; zero unless a network game
    std::int32_t cloudDetail = 0;
    std::array<std::int32_t, 99> reserved{};

    bool operator==(const GameLaunchRecord&) const = default;
};

std::array<std::uint8_t, kGameLaunchRecordSize> EncodeGameLaunchRecord(const GameLaunchRecord& record);

// True when the name travels in the recording file field unchanged: at most 16 bytes in
// Windows-1252, every character writable there, no trailing blank lost to the padding. A name
// cut short would send the game after a file that does not exist.
bool FitsRecordingFileField(const std::string& name);

// Empty when `bytes` is not exactly one record or its size field is not the record's size.
std::optional<GameLaunchRecord> DecodeGameLaunchRecord(std::span<const std::uint8_t> bytes);

}  // namespace altavex
