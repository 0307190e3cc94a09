/*
 * Tests FileLock, a lock on a folder that TryAcquire reports as Acquired, HeldElsewhere or Failed.
 * A second holder in the same process and one in a forked child are both refused. The lock moves
 * with the object and ends on Release. A folder that does not exist is Failed, not held.
 */
#include "base/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_dir.h"

namespace altavex {
namespace {

using testing::TempDir;

TEST(FileLock, TheSecondHolderOfAFolderIsToldAndGetsTheLockOnceTheFirstLetsGo) {
    TempDir dir;
    FileLock first;
    ASSERT_EQ(first.TryAcquire(dir.path()), FileLock::Outcome::Acquired);
    EXPECT_TRUE(first.Held());

    FileLock second;
    EXPECT_EQ(second.TryAcquire(dir.path()), FileLock::Outcome::HeldElsewhere);
    EXPECT_FALSE(second.Held());

    // Another process is refused too.
    const pid_t child = ::fork();
    if (child == 0) {
        FileLock other;
        ::_exit(other.TryAcquire(dir.path()) == FileLock::Outcome::HeldElsewhere ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    FileLock moved = std::move(first);
    // Still refused after the move, so moving did not let the lock go; only Release on the new
    // owner does.
    EXPECT_EQ(second.TryAcquire(dir.path()), FileLock::Outcome::HeldElsewhere);
    moved.Release();
    EXPECT_EQ(second.TryAcquire(dir.path()), FileLock::Outcome::Acquired);
}

TEST(FileLock, NothingThereIsAFailureNotAHolder) {
    TempDir dir;
    FileLock lock;
    EXPECT_EQ(lock.TryAcquire(dir / "missing"), FileLock::Outcome::Failed);
    EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace altavex
