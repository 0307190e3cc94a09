/*
 * Reads a whole file into memory only when it is a regular file no larger than a given limit;
 * otherwise it reports which of four failures occurred. It also gives each failure a short text.
 */
#include "base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace altavex {

namespace {

// Closes the descriptor however the read ends.
class FileDescriptor {
public:
    // A negative descriptor from a failed open is held too, and the destructor then closes
    // nothing.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

BoundedRead Failed(BoundedReadError error) {
    return BoundedRead{{}, error};
}

}  // namespace

BoundedRead ReadRegularFile(const std::string& nativePath, std::size_t maxBytes) {
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; fstat then refuses it.
    const FileDescriptor file(::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        // errno is read straight after open. A missing file, or a missing directory on the path,
        // counts as Missing; every other failure counts as Unreadable.
        return Failed(errno == ENOENT || errno == ENOTDIR ? BoundedReadError::Missing : BoundedReadError::Unreadable);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return Failed(BoundedReadError::Unreadable);
    }
    if (!S_ISREG(status.st_mode)) {
        return Failed(BoundedReadError::NotRegularFile);
    }
    // A negative st_size skips this check and leaves the limit to the read loop.
    if (status.st_size >= 0 && static_cast<unsigned long long>(status.st_size) > maxBytes) {
        return Failed(BoundedReadError::TooLarge);
    }

    // The size may change under us: read up to one byte more than allowed to see a file that grew.
    std::string bytes;
    // For example, maxBytes 10 gives limit 11: a file that grew to 12 bytes stops after 11, and
    // the check below reports TooLarge.
    const std::size_t limit = maxBytes + 1;
    char buffer[16384];
    while (bytes.size() < limit) {
        const std::size_t wanted = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t got = ::read(file.get(), buffer, wanted);
        if (got < 0) {
            // A read interrupted by a signal is retried.
            if (errno == EINTR) {
                continue;
            }
            return Failed(BoundedReadError::Unreadable);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (bytes.size() > maxBytes) {
        return Failed(BoundedReadError::TooLarge);
    }
    return BoundedRead{std::move(bytes), std::nullopt};
}

const char* BoundedReadErrorText(BoundedReadError error) {
    switch (error) {
        case BoundedReadError::Missing:
            return "no such file";
        case BoundedReadError::NotRegularFile:
            return "not a regular file";
        case BoundedReadError::TooLarge:
            return "file too large";
        case BoundedReadError::Unreadable:
            return "cannot be read";
    }
    // Reached only for a value outside the named enumerators.
    return "cannot be read";
}

}  // namespace altavex
