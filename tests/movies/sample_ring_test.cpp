// The ring that carries a movie's decoded sound to the device: bytes come out in the order they
// went in across the end of the buffer, a full ring takes only what fits, and an empty one gives
// nothing.
#include "movies/sample_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace altavex {
namespace {

std::vector<std::uint8_t> Bytes(std::uint8_t first, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<std::uint8_t> ReadUpTo(SampleRing& ring, std::size_t count) {
    std::vector<std::uint8_t> out(count);
    out.resize(ring.Read(out.data(), count));
    return out;
}

TEST(SampleRing, AnEmptyRingGivesNothingAndAFullOneTakesOnlyWhatFits) {
    SampleRing ring(8);
    EXPECT_TRUE(ring.Empty());
    EXPECT_TRUE(ReadUpTo(ring, 4).empty());
    const auto ten = Bytes(1, 10);
    EXPECT_EQ(ring.Write(ten.data(), ten.size()), 8u);
    EXPECT_TRUE(ring.Full());
    EXPECT_EQ(ring.Room(), 0u);
    EXPECT_EQ(ring.Write(ten.data(), 1), 0u);
    EXPECT_EQ(ReadUpTo(ring, 100), Bytes(1, 8));  // a read asks for more than there is
    EXPECT_TRUE(ring.Empty());
}

TEST(SampleRing, BytesComeOutInOrderAcrossTheEndOfTheBuffer) {
    SampleRing ring(8);
    std::uint8_t next = 0, expected = 0;
    // Writes and reads of sizes that fall across the end of the buffer at every offset.
    for (int round = 0; round < 40; ++round) {
        const std::size_t put = 1 + round % 7, take = 1 + (round * 3) % 6;
        const auto bytes = Bytes(next, put);
        const std::size_t written = ring.Write(bytes.data(), bytes.size());
        next = static_cast<std::uint8_t>(next + written);
        for (std::uint8_t byte : ReadUpTo(ring, take)) EXPECT_EQ(byte, expected++);
        EXPECT_EQ(ring.Size() + ring.Room(), 8u);
    }
    for (std::uint8_t byte : ReadUpTo(ring, 8)) EXPECT_EQ(byte, expected++);
    EXPECT_EQ(expected, next);
}

TEST(SampleRing, PartialReadsLeaveTheRestAndAResetEmptiesIt) {
    SampleRing ring(6);
    const auto bytes = Bytes(10, 6);
    ring.Write(bytes.data(), 6);
    EXPECT_EQ(ReadUpTo(ring, 4), Bytes(10, 4));
    const auto more = Bytes(16, 4);
    EXPECT_EQ(ring.Write(more.data(), 4), 4u);  // wraps: two at the end, two at the beginning
    EXPECT_EQ(ReadUpTo(ring, 3), Bytes(14, 3));
    EXPECT_EQ(ReadUpTo(ring, 3), Bytes(17, 3));
    ring.Write(bytes.data(), 2);
    ring.Reset(4);
    EXPECT_TRUE(ring.Empty());
    EXPECT_EQ(ring.Capacity(), 4u);
}

TEST(SampleRing, ARingWithoutCapacityTakesAndGivesNothing) {
    SampleRing ring;
    const auto bytes = Bytes(0, 3);
    EXPECT_EQ(ring.Write(bytes.data(), 3), 0u);
    EXPECT_TRUE(ReadUpTo(ring, 3).empty());
    EXPECT_TRUE(ring.Empty() && ring.Full());
}

}  // namespace
}  // namespace altavex
