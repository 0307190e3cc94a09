/*
 * Reads whole files through iostreams and writes them with POSIX calls: WriteFileAtomically takes
 * over the old file's mode bits, writes into a mkstemp temporary beside the target, flushes it and
 * renames it over the target. TemporaryPattern is shared by the writer and RemoveStaleTemporaries,
 * so cleanup recognises exactly the names made from that pattern. FileExists resolves the
 * Windows-style name through NativePath and checks the type on the opened descriptor.
 */
#include "base/file_io.h"

#include "base/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

namespace altavex {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    std::error_code error;
    // A folder is refused up front; if the check itself fails it returns false and the open below
    // decides.
    if (std::filesystem::is_directory(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only badbit counts as a failed read.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool FileExists(std::string_view name) {
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; checking the type with
    // fstat on the descriptor tests exactly what was opened.
    const int fd = ::open(NativePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular;
}

std::string ReadTextFile(const std::filesystem::path& file) {
    return ReadFileBytes(file).value_or(std::string());
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked; the loop moves past what was taken and retries
        // when interrupted by a signal (EINTR).
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The temporary of a file: "." + its name + "." + six letters or digits, as mkstemp makes them.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

std::string TemporaryPattern(const std::filesystem::path& file) {
    return "." + file.filename().string() + std::string(kTemporarySuffix);
}

bool IsTemporaryOf(const std::string& name, const std::string& pattern) {
    // stem is the pattern without its six X's: for file "a.ini" the pattern ".a.ini.XXXXXX" has
    // stem ".a.ini." (7), and a name matches when it is as long, starts with that stem and ends in
    // six letters or digits.
    const std::size_t stem = pattern.size() - (kTemporarySuffix.size() - 1);
    if (name.size() != pattern.size() || name.compare(0, stem, pattern, 0, stem) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    // A path such as "dir/" has no file name to write.
    if (file.empty() || !file.has_filename()) {
        return false;
    }
    mode_t mode = 0644;
    struct stat existing {};
    // mkstemp creates the temporary readable by its owner only, so the mode is set with fchmod: an
    // existing file's bits carry over, a new file gets exactly 0644, as fchmod ignores the umask.
    if (::stat(file.c_str(), &existing) == 0) {
        // A folder, FIFO or other non-regular entry at the path is not replaced.
        if (!S_ISREG(existing.st_mode)) {
            return false;
        }
        // Honour a read-only file even when running with rights that could replace it.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return false;
        }
        // Masking with 07777 keeps setuid, setgid and sticky bits along with the permissions.
        mode = existing.st_mode & 07777;
    }

    // The same folder keeps the rename on one file system, where it replaces the target in one
    // step.
    std::string temporary = (file.parent_path() / TemporaryPattern(file)).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    // Data and mode must reach the disk before the rename makes them visible; && stops at the
    // first failure.
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close runs even after a failure, and a failing close also cancels the rename.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), file.c_str()) == 0) {
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

int RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string pattern = TemporaryPattern(file);
    // A bare file name means the working directory.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    int removed = 0;
    // Stepping with an error code ends the loop on a listing error instead of throwing.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        const std::string name = entries->path().filename().string();
        // Only regular files of the exact temporary shape are removed; a removal that fails is not
        // counted.
        if (entries->is_regular_file(typeError) && IsTemporaryOf(name, pattern) &&
            std::filesystem::remove(entries->path(), typeError)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace altavex
