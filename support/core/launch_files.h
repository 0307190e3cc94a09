// The hand-over between the front end and the game. The front end leaves the launch record in a
// file and starts the game as its own process; after the flight the game leaves the return record
// in another file, sealed with its CRC-32, and starts the front end again. Both files are named by
// environment variables, so that several installations (and tests) can run side by side, and
// otherwise lie in the user's runtime folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace altavex {

inline constexpr const char* kLaunchRecordVariable = "ALTAVEX_LAUNCH_RECORD";
inline constexpr const char* kReturnRecordVariable = "ALTAVEX_RETURN_RECORD";

// Why a record could not be handed over; 0 is success. The codes reach the player as numbers
// ("GetFrontEndParams failed with 5"), so each reason keeps its own.
enum HandOverResult : std::int32_t {
    kHandOverOk = 0,
    kNoRecord = 1,           // null record pointer
    kWrongPresetSize = 2,    // the caller's size field is not the record's size
    kRecordFileMissing = 3,  // no file, or it cannot be read
    kRecordFileWrongLength = 4,
    kRecordChecksumMismatch = 5,
    kRecordWrongSizeField = 6,  // the file's record does not carry its own size
    kRecordFileNotWritten = 7,
    kNoGameCommand = 8,   // the game command has no program in it
    kGameNotStarted = 9,  // the program is missing or cannot be run
};

// XDG_RUNTIME_DIR when set and not empty, else the temp folder.
std::filesystem::path RuntimeFolder();
// The variable's file when it is set and not empty (made absolute against the current working
// directory, since the game runs elsewhere), else `defaultName` in the runtime folder.
std::filesystem::path LaunchRecordFile();
std::filesystem::path ReturnRecordFile();

// The return file: the record's bytes, then their CRC-32 (zlib's) as 4 bytes little-endian.
inline constexpr std::size_t kReturnSealSize = 4;
std::string SealReturnRecord(std::span<const std::uint8_t> record);
// Checks a return file's bytes for a record of `recordSize` bytes whose first 4 bytes hold that
// size; kHandOverOk or the reason it fails.
std::int32_t CheckReturnFile(std::string_view fileBytes, std::size_t recordSize);

// The game command split at blanks: the program, then its arguments. Runs of blanks separate
// like one; an empty or blank command gives an empty list.
std::vector<std::string> SplitCommand(std::string_view command);

// The program of a game command started in `gameFolder`: as written, taken from that folder when
// relative; but a bare name ("korvane") that the folder does not hold is the one beside the
// running program when that is there. A shared installation starts the game in the player's own
// folder, which holds recordings, not programs.
std::filesystem::path GameProgram(const std::filesystem::path& gameFolder, const std::string& program,
                                  const std::filesystem::path& programsFolder);

struct ProcessLaunch {
    std::filesystem::path program;  // absolute, or relative to workingDirectory
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory;
    // Set in the new process's environment on top of this one's.
    std::vector<std::pair<std::string, std::string>> environment;
};

// Starts the program as a process of its own, without a shell. 0 once it runs (its id in
// *processId when that is not null); otherwise the errno of the failed start, so a missing or
// non-executable program is reported, never a started process that dies at once.
int StartProcess(const ProcessLaunch& launch, int* processId = nullptr);

}  // namespace altavex
