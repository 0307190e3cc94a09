// An advisory lock on a file, held for as long as the object lives (or until Release): two
// programs working on the same files take the lock first, and the second learns that the first
// is there. The lock goes with the process: a program that is killed leaves no lock behind.
#pragma once

#include <filesystem>

namespace altavex {

class FileLock {
public:
    enum class Outcome {
        Acquired,
        HeldElsewhere,  // another open of the file holds it, in this process or another
        Failed,         // the lock file cannot be created or locked (a read-only folder, say)
    };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file when absent and locks it without waiting. The file is not inherited by
    // programs this one starts, so they never hold the lock.
    Outcome TryAcquire(const std::filesystem::path& file);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace altavex
