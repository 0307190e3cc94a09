/*
 * Converts a MissionInfo to and from its fixed 1004-byte form at the offsets below. Unlike the
 * launch records, the texts here are plain strings. Encoding writes each one zero-padded through a
 * small helper, and decoding reads each one up to its first zero byte, so no form is kept.
 * Integers go little-endian, and the 296 reserved bytes pass through unread. Decoding refuses any
 * input whose length or size field is not 1004.
 */
#include "support/records/mission_info_record.h"

#include "support/records/record_fields.h"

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
// The three names sit 128 bytes apart: 4, then 132 = 4 + 128, then 260 = 132 + 128.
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
// Runs from 708 to 708 + 296 = 1004, the end of the record.
constexpr RecordField kReserved{708, kMissionReservedSize};

constexpr RecordField kLayout[] = {kSize,          kEnglishName, kFrenchName,   kGermanName, kTheatre,
                                   kObjective,     kAircraft,    kEnemyFlights, kMap,        kMovie,
                                   kBriefingText,  kStartHour,   kStartMinute,  kWeather,    kCloudBase,
                                   kStartAltitude, kTerrain,     kDatabase,     kReserved};
// Checks the table against 1004 at compile time. Each field must be listed in kLayout for the
// check to cover it.
static_assert(FieldsTile(kLayout, kMissionInfoSize));

}  // namespace

std::array<std::uint8_t, kMissionInfoSize> EncodeMissionInfo(const MissionInfo& record) {
    std::array<std::uint8_t, kMissionInfoSize> bytes{};
    const RecordWriter out(bytes);
    // Every text is written ZeroPadded, as the layout above gives. If the form changed here,
    // DecodeMissionInfo would still stop at the first zero or read the whole field with its
    // blanks, and so might not return the text that was written.
    const auto text = [&](RecordField field, const std::string& value) {
        out.Text(field, {value, TextForm::ZeroPadded});
    };
    // Written even though the caller presets it, so an encoded record always carries 1004.
    out.Int32(kSize, static_cast<std::int32_t>(kMissionInfoSize));
    text(kEnglishName, record.englishName);
    text(kFrenchName, record.frenchName);
    text(kGermanName, record.germanName);
    text(kTheatre, record.theatre);
    text(kObjective, record.objective);
    out.Int32(kAircraft, record.aircraft);
    out.Int32(kEnemyFlights, record.enemyFlights);
    text(kMap, record.map);
    text(kMovie, record.movie);
    out.Int32(kBriefingText, record.briefingText);
    out.Int32(kStartHour, record.startHour);
    out.Int32(kStartMinute, record.startMinute);
    out.Int32(kWeather, record.weather);
    out.Int32(kCloudBase, record.cloudBase);
    out.Int32(kStartAltitude, record.startAltitude);
    text(kTerrain, record.terrain);
    text(kDatabase, record.database);
    out.Bytes(kReserved, record.reserved);
    return bytes;
}

std::optional<MissionInfo> DecodeMissionInfo(std::span<const std::uint8_t> bytes) {
    const RecordReader in(bytes);
    if (!in.HasSize(kMissionInfoSize)) return std::nullopt;
    MissionInfo record;
    // TextUpToZero drops everything after the first zero byte. Bytes behind a terminator are
    // therefore lost, and re-encoding writes zeros in their place.
    record.englishName = in.TextUpToZero(kEnglishName);
    record.frenchName = in.TextUpToZero(kFrenchName);
    record.germanName = in.TextUpToZero(kGermanName);
    record.theatre = in.TextUpToZero(kTheatre);
    record.objective = in.TextUpToZero(kObjective);
    record.aircraft = in.Int32(kAircraft);
    record.enemyFlights = in.Int32(kEnemyFlights);
    record.map = in.TextUpToZero(kMap);
    record.movie = in.TextUpToZero(kMovie);
    record.briefingText = in.Int32(kBriefingText);
    record.startHour = in.Int32(kStartHour);
    record.startMinute = in.Int32(kStartMinute);
    record.weather = in.Int32(kWeather);
    record.cloudBase = in.Int32(kCloudBase);
    record.startAltitude = in.Int32(kStartAltitude);
    record.terrain = in.TextUpToZero(kTerrain);
    record.database = in.TextUpToZero(kDatabase);
    // The reserved bytes are copied whole, so re-encoding a decoded record returns them unchanged.
    in.Bytes(kReserved, record.reserved);
    return record;
}

}  // namespace altavex
