// Reading a whole file from a path that came from outside (a setting, an environment variable, a
// folder listing) without letting the path hang or exhaust the program: only a regular file is
// read, it is opened without blocking (a FIFO or a device gives an error at once), and at most a
// given number of bytes is taken.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace altavex {

enum class BoundedReadError {
    Missing,         // nothing at that path
    NotRegularFile,  // a folder, FIFO, device or socket
    TooLarge,        // more than the allowed number of bytes
    Unreadable,      // no permission, or the read failed
};

// The file's bytes when error is empty; bytes is empty otherwise.
struct BoundedRead {
    std::string bytes;
    std::optional<BoundedReadError> error;
};

// Reads the regular file at nativePath whole when it holds at most maxBytes bytes.
BoundedRead ReadRegularFile(const std::string& nativePath, std::size_t maxBytes);

// A short English description of the error, for logs.
const char* BoundedReadErrorText(BoundedReadError error);

}  // namespace altavex
