/*
 * Converts a GameLaunchRecord to and from its fixed 5544-byte form at the offsets in the table
 * below, and checks whether a file name survives the 16-byte recording file field. Encoding and
 * decoding walk the fields in layout order through RecordWriter and RecordReader. Integers go
 * little-endian, and the network session data and the reserved values are copied through unread.
 * Each text member's own form decides how it is written. On decoding, the form is read back from
 * the bytes, so a decoded record that is encoded again keeps every text's form.
 */
#include "support/records/game_launch_record.h"

#include "support/records/record_fields.h"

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
// 3236 bytes from offset 812, so the next field starts at 812 + 3236 = 4048.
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
// 99 four-byte values: 5148 + 396 = 5544, the record size.
constexpr Field kReserved{5148, 99 * 4};

constexpr RecordField kLayout[] = {kSize,        kPlayerName,    kGameDirectory,      kGameCommand,     kMissionFile,
                                   kNetworkGame, kTraining,      kNetworkSessionData, kDifficulty,      kRealism,
                                   kQuickStart,  kRecordingMode, kRecordingFile,      kDedicatedServer, kAircraft,
                                   kNation,      kSoundVolume,   kSoundDevice,        kMusicVolume,     kMusicDevice,
                                   kGameMode,    kCheckCode,     kScreenMode,         kOptions,         kCloudDetail,
                                   kReserved};
// The build fails unless FieldsTile accepts the listed fields against 5544. A new field needs its
// entry in kLayout as well.
static_assert(FieldsTile(kLayout, kGameLaunchRecordSize));

}  // namespace

// Writes the name into a scratch buffer as wide as the recording file field and reads it back; the
// comparison covers both the text and the form. For example, "flight01 " decodes as "flight01",
// because the trailing blank is taken for padding, so it fails. A name longer than 16 bytes is cut
// on writing, comes back shorter and also fails.
bool FitsRecordingFileField(const std::string& name) {
    const TextField field{name, TextForm::BlankPadded};
    std::array<std::uint8_t, kRecordingFile.size> bytes{};
    EncodeTextField(bytes, field);
    return DecodeTextField(bytes) == field;
}

std::array<std::uint8_t, kGameLaunchRecordSize> EncodeGameLaunchRecord(const GameLaunchRecord& record) {
    std::array<std::uint8_t, kGameLaunchRecordSize> bytes{};
    const RecordWriter out(bytes);
    // The size field is always written from the constant, since the record has no member for it.
    out.Int32(kSize, static_cast<std::int32_t>(kGameLaunchRecordSize));
    out.Text(kPlayerName, record.playerName);
    out.Text(kGameDirectory, record.gameDirectory);
    out.Text(kGameCommand, record.gameCommand);
    out.Text(kMissionFile, record.missionFile);
    out.Int32(kNetworkGame, record.networkGame);
    out.Int32(kTraining, record.training);
    // Copies all 3236 bytes as given. Bytes asserts that the array and the field are the same
    // size.
    out.Bytes(kNetworkSessionData, record.networkSessionData);
    out.Int32(kDifficulty, record.difficulty);
    out.Int32(kRealism, record.realism);
    out.Int32(kQuickStart, record.quickStart);
    out.Int32(kRecordingMode, record.recordingMode);
    out.Text(kRecordingFile, record.recordingFile);
    out.Int32(kDedicatedServer, record.dedicatedServer);
    out.Int32(kAircraft, record.aircraft);
    out.Int32(kNation, record.nation);
    out.Int32(kSoundVolume, record.soundVolume);
    out.Int32(kSoundDevice, record.soundDevice);
    out.Int32(kMusicVolume, record.musicVolume);
    out.Int32(kMusicDevice, record.musicDevice);
    out.Int32(kGameMode, record.gameMode);
    out.Int32(kCheckCode, record.checkCode);
    out.Int32(kScreenMode, record.screenMode);
    out.Text(kOptions, record.options);
    out.Int32(kCloudDetail, record.cloudDetail);
    out.Int32s(kReserved, record.reserved);
    return bytes;
}

std::optional<GameLaunchRecord> DecodeGameLaunchRecord(std::span<const std::uint8_t> bytes) {
    const RecordReader in(bytes);
    // Any span that is not exactly 5544 bytes long with 5544 in its first four bytes is refused
    // before anything else is read.
    if (!in.HasSize(kGameLaunchRecordSize)) return std::nullopt;
    GameLaunchRecord record;
    record.playerName = in.Text(kPlayerName);
    record.gameDirectory = in.Text(kGameDirectory);
    record.gameCommand = in.Text(kGameCommand);
    record.missionFile = in.Text(kMissionFile);
    record.networkGame = in.Int32(kNetworkGame);
    record.training = in.Int32(kTraining);
    in.Bytes(kNetworkSessionData, record.networkSessionData);
    record.difficulty = in.Int32(kDifficulty);
    record.realism = in.Int32(kRealism);
    record.quickStart = in.Int32(kQuickStart);
    record.recordingMode = in.Int32(kRecordingMode);
    record.recordingFile = in.Text(kRecordingFile);
    record.dedicatedServer = in.Int32(kDedicatedServer);
    record.aircraft = in.Int32(kAircraft);
    record.nation = in.Int32(kNation);
    record.soundVolume = in.Int32(kSoundVolume);
    record.soundDevice = in.Int32(kSoundDevice);
    record.musicVolume = in.Int32(kMusicVolume);
    record.musicDevice = in.Int32(kMusicDevice);
    record.gameMode = in.Int32(kGameMode);
    record.checkCode = in.Int32(kCheckCode);
    record.screenMode = in.Int32(kScreenMode);
    // options keeps the form found in its bytes. A field of all zeros decodes as an empty text in
    // ZeroPadded form.
    record.options = in.Text(kOptions);
    record.cloudDetail = in.Int32(kCloudDetail);
    in.Int32s(kReserved, record.reserved);
    return record;
}

}  // namespace altavex
