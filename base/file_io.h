// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace altavex {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// The file's bytes; empty when the file cannot be opened or read (use ReadFileBytes to tell a
// missing file from an empty one).
std::string ReadTextFile(const std::filesystem::path& file);

// True when the file, named the Windows way ("res\\front.eng", relative ones from the working
// directory), is a regular file that can be opened for reading. It is opened and closed at once,
// without waiting: a FIFO or device never holds the caller up, and neither counts as a file.
bool FileExists(std::string_view name);

// Replaces the file with bytes so that a crash leaves either the old or the new file, never half
// of one: the bytes go to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the old one. A file whose write permission is removed counts as
// read-only and is left alone. Returns false, leaving the old file and no temporary file behind,
// when anything fails.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporary files that WriteFileAtomically left beside the file when the program was
// killed in the middle of a write (".<name>.XXXXXX"). Only for a file that nothing else may be
// writing at the time. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace altavex
