#include "support/records/mission_info_record.h"

#include <algorithm>

#include "platform/core/text_encoding.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

// Layout, little-endian, texts Windows-1252, each zero-terminated and padded with zero bytes:
//    0    4  record size, 1004 (the caller presets it)
//    4  128  mission name in English
//  132  128  mission name in French
//  260  128  mission name in German
//  388   32  theatre
//  420  128  objective
//  548    4  aircraft
//  552    4  enemy flights
//  556   32  map picture file
//  588   32  briefing movie file
//  620    4  briefing text number
//  624    4  start hour
//  628    4  start minute
//  632    4  weather
//  636    4  cloud base
//  640    4  start altitude
//  644   32  terrain
//  676   32  game database file
//  708  296  reserved
constexpr RecordField kSize{0, 4};
constexpr RecordField kEnglishName{4, kMissionNameFieldSize};
constexpr RecordField kFrenchName{132, kMissionNameFieldSize};
constexpr RecordField kGermanName{260, kMissionNameFieldSize};
constexpr RecordField kTheatre{388, kMissionShortFieldSize};
constexpr RecordField kObjective{420, kMissionNameFieldSize};
constexpr RecordField kAircraft{548, 4};
constexpr RecordField kEnemyFlights{552, 4};
constexpr RecordField kMap{556, kMissionShortFieldSize};
constexpr RecordField kMovie{588, kMissionShortFieldSize};
constexpr RecordField kBriefingText{620, 4};
constexpr RecordField kStartHour{624, 4};
constexpr RecordField kStartMinute{628, 4};
constexpr RecordField kWeather{632, 4};
constexpr RecordField kCloudBase{636, 4};
constexpr RecordField kStartAltitude{640, 4};
constexpr RecordField kTerrain{644, kMissionShortFieldSize};
constexpr RecordField kDatabase{676, kMissionShortFieldSize};
constexpr RecordField kReserved{708, kMissionReservedSize};

constexpr RecordField kLayout[] = {kSize,          kEnglishName, kFrenchName,   kGermanName, kTheatre,
                                   kObjective,     kAircraft,    kEnemyFlights, kMap,        kMovie,
                                   kBriefingText,  kStartHour,   kStartMinute,  kWeather,    kCloudBase,
                                   kStartAltitude, kTerrain,     kDatabase,     kReserved};
static_assert(FieldsTile(kLayout, kMissionInfoSize));

}  // namespace

std::array<std::uint8_t, kMissionInfoSize> EncodeMissionInfo(const MissionInfo& record) {
    std::array<std::uint8_t, kMissionInfoSize> bytes{};
    const std::span<std::uint8_t> out(bytes);
    const auto text = [&](RecordField field, const std::string& value) {
        PutText(out.subspan(field.offset, field.size), Utf8ToCp1252(value), TextForm::ZeroPadded);
    };
    const auto integer = [&](RecordField field, std::int32_t value) { PutInt32(out, field.offset, value); };

    integer(kSize, static_cast<std::int32_t>(kMissionInfoSize));
    text(kEnglishName, record.englishName);
    text(kFrenchName, record.frenchName);
    text(kGermanName, record.germanName);
    text(kTheatre, record.theatre);
    text(kObjective, record.objective);
    integer(kAircraft, record.aircraft);
    integer(kEnemyFlights, record.enemyFlights);
    text(kMap, record.map);
    text(kMovie, record.movie);
    integer(kBriefingText, record.briefingText);
    integer(kStartHour, record.startHour);
    integer(kStartMinute, record.startMinute);
    integer(kWeather, record.weather);
    integer(kCloudBase, record.cloudBase);
    integer(kStartAltitude, record.startAltitude);
    text(kTerrain, record.terrain);
    text(kDatabase, record.database);
    std::copy(record.reserved.begin(), record.reserved.end(), out.begin() + kReserved.offset);
    return bytes;
}

std::optional<MissionInfo> DecodeMissionInfo(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kMissionInfoSize ||
        GetInt32(bytes, kSize.offset) != static_cast<std::int32_t>(kMissionInfoSize))
        return std::nullopt;
    const auto text = [&](RecordField field) { return Cp1252ToUtf8(GetText(bytes.subspan(field.offset, field.size))); };
    const auto integer = [&](RecordField field) { return GetInt32(bytes, field.offset); };

    MissionInfo record;
    record.englishName = text(kEnglishName);
    record.frenchName = text(kFrenchName);
    record.germanName = text(kGermanName);
    record.theatre = text(kTheatre);
    record.objective = text(kObjective);
    record.aircraft = integer(kAircraft);
    record.enemyFlights = integer(kEnemyFlights);
    record.map = text(kMap);
    record.movie = text(kMovie);
    record.briefingText = integer(kBriefingText);
    record.startHour = integer(kStartHour);
    record.startMinute = integer(kStartMinute);
    record.weather = integer(kWeather);
    record.cloudBase = integer(kCloudBase);
    record.startAltitude = integer(kStartAltitude);
    record.terrain = text(kTerrain);
    record.database = text(kDatabase);
    std::copy_n(bytes.begin() + kReserved.offset, kReserved.size, record.reserved.begin());
    return record;
}

}  // namespace altavex
