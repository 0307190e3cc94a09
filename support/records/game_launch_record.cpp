#include "support/records/game_launch_record.h"

#include <algorithm>

#include "support/records/byte_codec.h"

namespace altavex {
namespace {

// Layout, little-endian, texts Windows-1252:
//    0     4  record size, 5544
//    4    32  player name
//   36   256  game directory
//  292   256  game command
//  548   256  mission file
//  804     4  network game
//  808     4  training
//  812  3236  network session data
// 4048     4  difficulty
// 4052     4  realism
// 4056     4  quick start
// 4060     4  recording mode
// 4064    16  recording file
// 4080     4  dedicated server
// 4084     4  aircraft
// 4088     4  nation
// 4092     4  sound volume
// 4096     4  sound device
// 4100     4  music volume
// 4104     4  music device
// 4108     4  game mode (key1)
// 4112     4  check code (key2)
// 4116     4  screen mode
// 4120  1024  options
// 5144     4  cloud detail
// 5148   396  reserved, 99 values
using Field = RecordField;
constexpr Field kSize{0, 4};
constexpr Field kPlayerName{4, 32};
constexpr Field kGameDirectory{36, 256};
constexpr Field kGameCommand{292, 256};
constexpr Field kMissionFile{548, 256};
constexpr Field kNetworkGame{804, 4};
constexpr Field kTraining{808, 4};
constexpr Field kNetworkSessionData{812, kNetworkSessionDataSize};
constexpr Field kDifficulty{4048, 4};
constexpr Field kRealism{4052, 4};
constexpr Field kQuickStart{4056, 4};
constexpr Field kRecordingMode{4060, 4};
constexpr Field kRecordingFile{4064, 16};
constexpr Field kDedicatedServer{4080, 4};
constexpr Field kAircraft{4084, 4};
constexpr Field kNation{4088, 4};
constexpr Field kSoundVolume{4092, 4};
constexpr Field kSoundDevice{4096, 4};
constexpr Field kMusicVolume{4100, 4};
constexpr Field kMusicDevice{4104, 4};
constexpr Field kGameMode{4108, 4};
constexpr Field kCheckCode{4112, 4};
constexpr Field kScreenMode{4116, 4};
constexpr Field kOptions{4120, 1024};
constexpr Field kCloudDetail{5144, 4};
constexpr Field kReserved{5148, 99 * 4};

constexpr RecordField kLayout[] = {kSize,        kPlayerName,    kGameDirectory,      kGameCommand,     kMissionFile,
                                   kNetworkGame, kTraining,      kNetworkSessionData, kDifficulty,      kRealism,
                                   kQuickStart,  kRecordingMode, kRecordingFile,      kDedicatedServer, kAircraft,
                                   kNation,      kSoundVolume,   kSoundDevice,        kMusicVolume,     kMusicDevice,
                                   kGameMode,    kCheckCode,     kScreenMode,         kOptions,         kCloudDetail,
                                   kReserved};
static_assert(FieldsTile(kLayout, kGameLaunchRecordSize));

}  // namespace

bool FitsRecordingFileField(const std::string& name) {
    const TextField field{name, TextForm::BlankPadded};
    std::array<std::uint8_t, kRecordingFile.size> bytes{};
    EncodeTextField(bytes, field);
    return DecodeTextField(bytes) == field;
}

std::array<std::uint8_t, kGameLaunchRecordSize> EncodeGameLaunchRecord(const GameLaunchRecord& record) {
    std::array<std::uint8_t, kGameLaunchRecordSize> bytes{};
    const std::span<std::uint8_t> out(bytes);
    const auto text = [&](Field field, const TextField& value) {
        EncodeTextField(out.subspan(field.offset, field.size), value);
    };
    const auto integer = [&](Field field, std::int32_t value) { PutInt32(out, field.offset, value); };

    integer(kSize, static_cast<std::int32_t>(kGameLaunchRecordSize));
    text(kPlayerName, record.playerName);
    text(kGameDirectory, record.gameDirectory);
    text(kGameCommand, record.gameCommand);
    text(kMissionFile, record.missionFile);
    integer(kNetworkGame, record.networkGame);
    integer(kTraining, record.training);
    std::copy(record.networkSessionData.begin(), record.networkSessionData.end(),
              out.begin() + kNetworkSessionData.offset);
    integer(kDifficulty, record.difficulty);
    integer(kRealism, record.realism);
    integer(kQuickStart, record.quickStart);
    integer(kRecordingMode, record.recordingMode);
    text(kRecordingFile, record.recordingFile);
    integer(kDedicatedServer, record.dedicatedServer);
    integer(kAircraft, record.aircraft);
    integer(kNation, record.nation);
    integer(kSoundVolume, record.soundVolume);
    integer(kSoundDevice, record.soundDevice);
    integer(kMusicVolume, record.musicVolume);
    integer(kMusicDevice, record.musicDevice);
    integer(kGameMode, record.gameMode);
    integer(kCheckCode, record.checkCode);
    integer(kScreenMode, record.screenMode);
    text(kOptions, record.options);
    integer(kCloudDetail, record.cloudDetail);
    for (std::size_t i = 0; i < record.reserved.size(); ++i)
        PutInt32(out, kReserved.offset + 4 * i, record.reserved[i]);
    return bytes;
}

std::optional<GameLaunchRecord> DecodeGameLaunchRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kGameLaunchRecordSize ||
        GetInt32(bytes, kSize.offset) != static_cast<std::int32_t>(kGameLaunchRecordSize))
        return std::nullopt;
    const auto text = [&](Field field) { return DecodeTextField(bytes.subspan(field.offset, field.size)); };
    const auto integer = [&](Field field) { return GetInt32(bytes, field.offset); };

    GameLaunchRecord record;
    record.playerName = text(kPlayerName);
    record.gameDirectory = text(kGameDirectory);
    record.gameCommand = text(kGameCommand);
    record.missionFile = text(kMissionFile);
    record.networkGame = integer(kNetworkGame);
    record.training = integer(kTraining);
    std::copy_n(bytes.begin() + kNetworkSessionData.offset, kNetworkSessionData.size,
                record.networkSessionData.begin());
    record.difficulty = integer(kDifficulty);
    record.realism = integer(kRealism);
    record.quickStart = integer(kQuickStart);
    record.recordingMode = integer(kRecordingMode);
    record.recordingFile = text(kRecordingFile);
    record.dedicatedServer = integer(kDedicatedServer);
    record.aircraft = integer(kAircraft);
    record.nation = integer(kNation);
    record.soundVolume = integer(kSoundVolume);
    record.soundDevice = integer(kSoundDevice);
    record.musicVolume = integer(kMusicVolume);
    record.musicDevice = integer(kMusicDevice);
    record.gameMode = integer(kGameMode);
    record.checkCode = integer(kCheckCode);
    record.screenMode = integer(kScreenMode);
    record.options = text(kOptions);
    record.cloudDetail = integer(kCloudDetail);
    for (std::size_t i = 0; i < record.reserved.size(); ++i)
        record.reserved[i] = GetInt32(bytes, kReserved.offset + 4 * i);
    return record;
}

}  // namespace altavex
