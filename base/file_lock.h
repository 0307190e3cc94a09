// An advisory lock on an existing file or folder, held for as long as the object lives (or until
// Release): two programs working on the same files take the lock first, and the second learns
// that the first is there. Locking writes nothing, and the lock goes with the process: a program
// that is killed leaves no lock behind.
#pragma once

#include <filesystem>

namespace altavex {

class FileLock {
public:
    enum class Outcome {
        Acquired,
        HeldElsewhere,  // another open of the file holds it, in this process or another
        Failed,         // nothing there, or it cannot be opened or locked
    };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks without waiting. Programs this one starts do not inherit the lock.
    Outcome TryAcquire(const std::filesystem::path& file);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace altavex
