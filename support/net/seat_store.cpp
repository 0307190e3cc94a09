/*
 * Keeps each session's seat token in a short list in memory and in one file per session in a
 * private folder, and holds an open, flock-locked descriptor for the one seat this program sits
 * in. Find and Keep both end by handing their descriptor to Hold, which first closes the seat held
 * before, so taking a new seat gives the old one up. Forget removes a file only when it is still
 * the one held, and the destructor lets the held seat go.
 */
#include "support/net/seat_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace altavex {
namespace fs = std::filesystem;
namespace {

// Makes the folder 0700 when missing; takes it only when it is a folder of this user's own (not
// a link to one), closing it to others when it was open.
bool PrivateFolder(const fs::path& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) return false;
    // Only the group and other bits are checked; a folder open to others is closed with chmod
    // rather than refused.
    return (status.st_mode & 077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

bool ReadAll(int descriptor, std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(descriptor, bytes, size);
        // A call cut short by a signal is retried; an end of file before all bytes have arrived
        // counts as failure.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = write(descriptor, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        // A write of zero bytes is failure, so the loop cannot spin for ever.
        if (put <= 0) return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Every regular file but the kept one whose last write is older than kStaleAge is removed,
// leftover ".new" files included; an entry whose time cannot be read is skipped.
void RemoveStaleFiles(const fs::path& folder, const fs::path& kept) {
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path() == kept || !entry.is_regular_file(error)) continue;
        const auto written = entry.last_write_time(error);
        if (!error && now - written > SeatStore::kStaleAge) fs::remove(entry.path(), error);
    }
}

}  // namespace

std::optional<fs::path> SeatFolder() {
    fs::path base;
    // Only an absolute XDG_RUNTIME_DIR is taken; anything else falls back to the temp folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        base = fs::path(runtime) / "altavex";
    } else {
        std::error_code error;
        const fs::path temp = fs::temp_directory_path(error);
        base = (error ? fs::path("/tmp") : temp) / ("altavex-" + std::to_string(geteuid()));
    }
    if (!PrivateFolder(base) || !PrivateFolder(base / "seats")) return std::nullopt;
    return base / "seats";
}

std::string SeatFileName(std::uint64_t session) {
    char name[17];
    // Zero-padded to 16 lower-case hex digits, so session 0x2a gives "000000000000002a"; the 17th
    // byte holds the terminating NUL.
    std::snprintf(name, sizeof name, "%016" PRIx64, session);
    return name;
}

SeatStore::~SeatStore() {
    LetGo();
}

std::optional<wire::SeatToken> SeatStore::Find(std::uint64_t session) {
    // A token in memory is returned without checking any file lock.
    const auto known = std::find_if(memory_.begin(), memory_.end(), [&](const auto& e) { return e.first == session; });
    if (known != memory_.end()) return known->second;
    const auto folder = SeatFolder();
    if (!folder) return std::nullopt;
    const int descriptor = open((*folder / SeatFileName(session)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    wire::SeatToken seat{};
    // Held means another program of this user sits in that seat now.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
        status.st_size != static_cast<off_t>(seat.size()) || flock(descriptor, LOCK_EX | LOCK_NB) != 0 ||
        !ReadAll(descriptor, seat.data(), seat.size())) {
        close(descriptor);
        return std::nullopt;
    }
    // The descriptor stays open, because closing it would drop the lock that marks the seat as
    // taken.
    Hold(descriptor, session);
    return seat;
}

void SeatStore::Keep(std::uint64_t session, const wire::SeatToken& seat) {
    std::erase_if(memory_, [&](const auto& e) { return e.first == session; });
    // The session's old entry is dropped first, so it moves to the back; once 16 are kept, the
    // oldest at the front goes.
    if (memory_.size() >= kRemembered) memory_.erase(memory_.begin());
    memory_.emplace_back(session, seat);

    const auto folder = SeatFolder();
    if (!folder) return;
    const fs::path file = *folder / SeatFileName(session);
    // The pid suffix keeps two programs that write the same session from sharing one temporary
    // file.
    const fs::path written = *folder / (SeatFileName(session) + ".new" + std::to_string(getpid()));
    // Locked before it is renamed: the lock is the file's, whatever its name.
    const int descriptor = open(written.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return;
    // fchmod sets 0600 even where umask or an earlier file left other bits; fsync comes before
    // rename, so the real name never shows partly written bytes.
    const bool whole = fchmod(descriptor, 0600) == 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                       WriteAll(descriptor, seat.data(), seat.size()) && fsync(descriptor) == 0 &&
                       rename(written.c_str(), file.c_str()) == 0;
    if (!whole) {
        unlink(written.c_str());
        close(descriptor);
        return;
    }
    // Syncing the folder makes the rename itself last; a failure here is ignored.
    if (const int directory = open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
        fsync(directory);
        close(directory);
    }
    Hold(descriptor, session);
    RemoveStaleFiles(*folder, file);
}

void SeatStore::Forget(std::uint64_t session) {
    std::erase_if(memory_, [&](const auto& e) { return e.first == session; });
    if (held_ < 0 || heldSession_ != session) return;
    // Only the file this program holds is removed: one written over it is another program's seat.
    if (const auto folder = SeatFolder()) {
        const fs::path file = *folder / SeatFileName(session);
        struct stat named {}, held {};
        // Same inode and device means the name still points at the file this program has locked.
        if (lstat(file.c_str(), &named) == 0 && fstat(held_, &held) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            unlink(file.c_str());
    }
    LetGo();
}

void SeatStore::Hold(int descriptor, std::uint64_t session) {
    LetGo();
    held_ = descriptor;
    heldSession_ = session;
}

void SeatStore::LetGo() {
    // Closing the descriptor releases its flock, so another program can take the seat.
    if (held_ >= 0) close(held_);
    held_ = -1;
    heldSession_ = 0;
}

}  // namespace altavex
