/*
 * Places the two hand-over record files, seals and checks the return record with zlib's CRC-32,
 * and starts the game. A record file's path comes from its environment variable, made absolute, or
 * else is a fixed name in the runtime folder. A game command is split into words by SplitCommand
 * and its program is placed by GameProgram. StartProcess runs that program through posix_spawn,
 * with the working directory changed in the child and the launch's variables merged into this
 * process's environment. CheckReturnFile undoes SealReturnRecord: it expects the record's bytes
 * followed by the 4-byte checksum.
 */
#include "support/core/launch_files.h"

#include <spawn.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "support/records/byte_codec.h"

// The process's environment, which no header declares; StartProcess copies it for the child.
extern char** environ;

namespace altavex {
namespace {

namespace fs = std::filesystem;

fs::path RecordFile(const char* variable, const char* defaultName) {
    const char* named = std::getenv(variable);
    if (named != nullptr && *named != '\0') {
        std::error_code error;
        // When the path cannot be made absolute, for example with no current directory, the name
        // is used as given rather than dropped.
        const fs::path absolute = fs::absolute(named, error);
        return error ? fs::path(named) : absolute;
    }
    return RuntimeFolder() / defaultName;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // crc32 with a null buffer returns the starting value, and the outer call runs the bytes from
    // it.
    return static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

fs::path RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') return runtime;
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    // Falls back to /tmp when the temp folder cannot be found, so a path is always returned.
    return error ? fs::path("/tmp") : temp;
}

fs::path LaunchRecordFile() {
    return RecordFile(kLaunchRecordVariable, "altavex-launch.rec");
}

fs::path ReturnRecordFile() {
    return RecordFile(kReturnRecordVariable, "altavex-return.rec");
}

std::string SealReturnRecord(std::span<const std::uint8_t> record) {
    std::string sealed(record.begin(), record.end());
    std::uint8_t crc[kReturnSealSize];
    // The checksum goes through the signed 32-bit writer; the cast keeps its bits unchanged.
    PutInt32(crc, 0, static_cast<std::int32_t>(Crc32(record)));
    sealed.append(reinterpret_cast<const char*>(crc), sizeof crc);
    return sealed;
}

std::int32_t CheckReturnFile(std::string_view fileBytes, std::size_t recordSize) {
    // Checking the length first keeps first(recordSize) and the read at recordSize inside the
    // bytes. Example: a 100-byte record needs a 104-byte file, with bytes 100 to 103 holding the
    // CRC of bytes 0 to 99 and bytes 0 to 3 holding 100.
    if (fileBytes.size() != recordSize + kReturnSealSize) return kRecordFileWrongLength;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(fileBytes.data()),
                                              fileBytes.size());
    const std::span<const std::uint8_t> record = bytes.first(recordSize);
    if (static_cast<std::uint32_t>(GetInt32(bytes, recordSize)) != Crc32(record)) return kRecordChecksumMismatch;
    if (GetInt32(record, 0) != static_cast<std::int32_t>(recordSize)) return kRecordWrongSizeField;
    return kHandOverOk;
}

std::vector<std::string> SplitCommand(std::string_view command) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < command.size()) {
        // Only spaces separate words; a tab stays inside a word. "  korvane  -x " gives korvane
        // and -x.
        const std::size_t start = command.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(command.find(' ', start), command.size());
        words.emplace_back(command.substr(start, end - start));
        at = end;
    }
    return words;
}

fs::path GameProgram(const fs::path& gameFolder, const std::string& program, const fs::path& programsFolder) {
    const fs::path asWritten(program);
    if (asWritten.is_absolute()) return asWritten;
    std::error_code error;
    // A path with a folder part, a name the game folder holds, or a name that is not a regular
    // file among the programs stays in the game folder. The programs folder is used only for a
    // bare name found there and not in the game folder. A check that fails with an error counts as
    // false.
    if (asWritten.has_parent_path() || fs::exists(gameFolder / asWritten, error) ||
        !fs::is_regular_file(programsFolder / asWritten, error))
        return gameFolder / asWritten;
    return programsFolder / asWritten;
}

int StartProcess(const ProcessLaunch& launch, int* processId) {
    // argv[0] is this resolved path, not the name as written.
    const fs::path program = launch.program.is_absolute() ? launch.program : launch.workingDirectory / launch.program;
    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), launch.arguments.begin(), launch.arguments.end());

    // This process's environment, with the launch's variables replacing any of the same name.
    std::vector<std::string> environmentTexts;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        // Each inherited name is compared with every launch key, so an inherited variable of the
        // same name is dropped before the launch's one is appended below. An entry without '=' is
        // compared whole.
        for (const auto& [key, value] : launch.environment) replaced = replaced || name == key;
        if (!replaced) environmentTexts.emplace_back(text);
    }
    for (const auto& [key, value] : launch.environment) environmentTexts.push_back(key + "=" + value);

    // The pointers aim into the strings of the two vectors, which must stay alive and unchanged
    // until posix_spawn returns.
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts) list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    // Without file actions the change of directory cannot be arranged, so the start is refused
    // with ENOMEM as its errno-style result.
    if (posix_spawn_file_actions_init(&actions) != 0) return ENOMEM;
    int result = posix_spawn_file_actions_addchdir_np(&actions, launch.workingDirectory.c_str());
    pid_t child = 0;
    // glibc's posix_spawn waits until the child has exec'd and reports a failed exec (ENOENT,
    // EACCES, ENOEXEC...) or a failed chdir as its result.
    if (result == 0) result = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The actions are destroyed whether or not the spawn ran; the process id is written only on
    // success.
    posix_spawn_file_actions_destroy(&actions);
    if (result == 0 && processId != nullptr) *processId = static_cast<int>(child);
    return result;
}

}  // namespace altavex
