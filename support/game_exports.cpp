// The hand-over between the front end and the game: starting the game with its launch record,
// and the return record that the game leaves for the front end it starts again.
#include <cstring>
#include <filesystem>

#include "base/bounded_read.h"
#include "base/file_io.h"
#include "base/file_names.h"
#include "support/core/launch_files.h"
#include "support/korsupport.h"
#include "support/records/front_end_return_record.h"
#include "support/records/game_launch_record.h"

namespace {

namespace fs = std::filesystem;
using namespace altavex;

std::string_view AsBytes(const unsigned char* record, std::size_t size) {
    return {reinterpret_cast<const char*>(record), size};
}

// A record file's bytes, read whole when it is a regular file of at most maxBytes. The paths come
// from the environment: a FIFO, a device or a huge file must neither hang nor exhaust the
// program, and counts as a file of the wrong length.
std::int32_t ReadRecordFile(const fs::path& file, std::size_t maxBytes, std::string& bytes) {
    BoundedRead read = ReadRegularFile(file.string(), maxBytes);
    if (!read.error) {
        bytes = std::move(read.bytes);
        return kHandOverOk;
    }
    switch (*read.error) {
        case BoundedReadError::Missing:
        case BoundedReadError::Unreadable:
            return kRecordFileMissing;
        case BoundedReadError::NotRegularFile:
        case BoundedReadError::TooLarge:
            break;
    }
    return kRecordFileWrongLength;
}

// The game directory of the record as a native folder; a relative one (or none) is taken from
// the current working directory.
fs::path GameFolder(const std::string& gameDirectory) {
    const fs::path folder = gameDirectory.empty() ? fs::path(".") : NativePath(gameDirectory);
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    return (error ? folder : absolute).lexically_normal();
}

}  // namespace

extern "C" {

int32_t StartGame(int32_t /*flags*/, const unsigned char* record) {
    if (record == nullptr) return kNoRecord;
    const auto launch = DecodeGameLaunchRecord({record, kGameLaunchRecordSize});
    if (!launch) return kRecordWrongSizeField;
    std::vector<std::string> command = SplitCommand(launch->gameCommand.text);
    if (command.empty()) return kNoGameCommand;

    const fs::path recordFile = LaunchRecordFile();
    if (!WriteFileAtomically(recordFile, AsBytes(record, kGameLaunchRecordSize))) return kRecordFileNotWritten;

    ProcessLaunch process;
    process.workingDirectory = GameFolder(launch->gameDirectory.text);
    process.program = GameProgram(process.workingDirectory, command.front(), ExecutableDirectory());
    process.arguments.assign(command.begin() + 1, command.end());
    process.environment = {{kLaunchRecordVariable, recordFile.string()}};
    if (StartProcess(process) != 0) {
        // Nobody will read it: a game started later must not fly this launch.
        std::error_code ignored;
        fs::remove(recordFile, ignored);
        return kGameNotStarted;
    }
    return kHandOverOk;
}

int32_t GetFrontEndParams(unsigned char* record) {
    if (record == nullptr) return kNoRecord;
    int32_t presetSize = 0;
    std::memcpy(&presetSize, record, sizeof presetSize);
    if (presetSize != static_cast<int32_t>(kFrontEndReturnRecordSize)) return kWrongPresetSize;

    const fs::path file = ReturnRecordFile();
    std::string bytes;
    if (const int32_t read = ReadRecordFile(file, kFrontEndReturnRecordSize + kReturnSealSize, bytes);
        read != kHandOverOk)
        return read;
    const int32_t check = CheckReturnFile(bytes, kFrontEndReturnRecordSize);
    if (check != kHandOverOk) return check;
    std::memcpy(record, bytes.data(), kFrontEndReturnRecordSize);
    // A return record is used once: a later plain "fromgame" must not bring back old values.
    std::error_code ignored;
    fs::remove(file, ignored);
    return kHandOverOk;
}

int32_t GetGameParams(unsigned char* record) {
    if (record == nullptr) return kNoRecord;
    const fs::path file = LaunchRecordFile();
    std::string bytes;
    if (const int32_t read = ReadRecordFile(file, kGameLaunchRecordSize, bytes); read != kHandOverOk) return read;
    if (bytes.size() != kGameLaunchRecordSize) return kRecordFileWrongLength;
    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!DecodeGameLaunchRecord({raw, kGameLaunchRecordSize})) return kRecordWrongSizeField;
    std::memcpy(record, bytes.data(), kGameLaunchRecordSize);
    // Each launch is flown once; a game started by hand later finds no stale record.
    std::error_code ignored;
    fs::remove(file, ignored);
    return kHandOverOk;
}

int32_t SetFrontEndParams(const unsigned char* record) {
    if (record == nullptr) return kNoRecord;
    const std::span<const std::uint8_t> bytes(record, kFrontEndReturnRecordSize);
    if (!DecodeFrontEndReturnRecord(bytes)) return kWrongPresetSize;
    return WriteFileAtomically(ReturnRecordFile(), SealReturnRecord(bytes)) ? kHandOverOk : kRecordFileNotWritten;
}

}  // extern "C"
