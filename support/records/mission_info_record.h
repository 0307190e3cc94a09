// The record that describes a mission: its names, its map, briefing movie and briefing text, its
// game database, and what the game needs to set the flight up. The support library fills it from
// a mission file; the front end reads the names, the map, the movie, the text number and the
// database file, and passes the rest on unread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace altavex {

inline constexpr std::size_t kMissionInfoSize = 1004;
// The widths of the text fields; each holds its text, a zero byte and zero bytes to the end, so a
// text may take one byte less than its field.
inline constexpr std::size_t kMissionNameFieldSize = 128;
inline constexpr std::size_t kMissionShortFieldSize = 32;
inline constexpr std::size_t kMissionReservedSize = 296;

struct MissionInfo {
    // The texts are UTF-8; they cross in Windows-1252.
    std::string englishName;  // 128
    std::string frenchName;   // 128
    std::string germanName;   // 128
    std::string theatre;      // 32: the stretch of front the mission is flown over
    std::string objective;    // 128: a line for the game's mission log
    std::int32_t aircraft = 0;
    std::int32_t enemyFlights = 0;
    std::string map;                // 32: picture under the data folder's maps\ .
    std::string movie;              // 32: briefing movie under the data folder's movies\ .
    std::int32_t briefingText = 0;  // number of the briefing text in the language resources
    std::int32_t startHour = 0;
    std::int32_t startMinute = 0;
    std::int32_t weather = 0;
    std::int32_t cloudBase = 0;      // feet
    std::int32_t startAltitude = 0;  // feet
    std::string terrain;             // 32
    std::string database;            // 32: game database file under the front-end folder's res\ .
    std::array<std::uint8_t, kMissionReservedSize> reserved{};

    bool operator==(const MissionInfo&) const = default;
};

std::array<std::uint8_t, kMissionInfoSize> EncodeMissionInfo(const MissionInfo& record);

// Empty when `bytes` is not exactly one record or its size field is not the record's size. A
// text field without a zero byte is read whole.
std::optional<MissionInfo> DecodeMissionInfo(std::span<const std::uint8_t> bytes);

}  // namespace altavex
