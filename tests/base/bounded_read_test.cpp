/*
 * Tests ReadRegularFile, which returns a BoundedRead holding either the file's bytes or a
 * BoundedReadError. The cases probe the size limit at its edge and one byte past it, tell Missing
 * from NotRegularFile, and check that FIFOs and device files are refused instead of being read.
 * Each test works in its own TempDir.
 */
#include "base/bounded_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_dir.h"

namespace altavex {
namespace {

using testing::TempDir;

TEST(ReadRegularFile, ReadsAFileOfUpToTheLimitWhole) {
    TempDir dir;
    const struct {
        std::string bytes;
        std::size_t maxBytes;
    } cases[] = {{"", 0}, {"", 4}, {"abcd", 4}, {std::string("ab\0d", 4), 8}};
    for (const auto& c : cases) {
        // The cases include a zero limit on an empty file, which must fit. They also include a
        // string built with an explicit length, which keeps its embedded NUL, so the equality
        // shows the read is not cut at a zero byte.
        const BoundedRead read = ReadRegularFile(dir.Write("file", c.bytes).string(), c.maxBytes);
        EXPECT_FALSE(read.error) << c.bytes.size() << " / " << c.maxBytes;
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

TEST(ReadRegularFile, RefusesAFileOneByteTooLarge) {
    TempDir dir;
    const BoundedRead read = ReadRegularFile(dir.Write("file", "abcde").string(), 4);
    EXPECT_EQ(read.error, BoundedReadError::TooLarge);
    // A refused file leaves no partial content behind.
    EXPECT_TRUE(read.bytes.empty());
}

TEST(ReadRegularFile, TellsAMissingFileFromAFolder) {
    TempDir dir;
    EXPECT_EQ(ReadRegularFile((dir / "missing").string(), 10).error, BoundedReadError::Missing);
    // A path that runs through a missing folder is also Missing, not another kind of error.
    EXPECT_EQ(ReadRegularFile((dir / "missing/deeper").string(), 10).error, BoundedReadError::Missing);
    EXPECT_EQ(ReadRegularFile(dir.path().string(), 10).error, BoundedReadError::NotRegularFile);
}

TEST(ReadRegularFile, NeitherWaitsForAFifoNorReadsADevice) {
    TempDir dir;
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With no writer, a blocking open would hang the test here.
    EXPECT_EQ(ReadRegularFile(fifo, 10).error, BoundedReadError::NotRegularFile);
    EXPECT_EQ(ReadRegularFile("/dev/zero", 10).error, BoundedReadError::NotRegularFile);
    // /dev/zero never ends and /dev/null is empty, yet both count as NotRegularFile rather than
    // being read.
    EXPECT_EQ(ReadRegularFile("/dev/null", 10).error, BoundedReadError::NotRegularFile);
}

}  // namespace
}  // namespace altavex
