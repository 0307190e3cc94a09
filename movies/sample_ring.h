// Decoded sound on its way from the reading thread to the sound device: a ring of bytes of a
// fixed capacity. The writer puts in what there is room for and waits for the rest; the device
// takes what there is and hears silence for the rest. Nothing moves in memory but the bytes
// written and read, and nothing grows. Not locked: its owner locks around every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace altavex {

class SampleRing {
public:
    explicit SampleRing(std::size_t capacity = 0) { Reset(capacity); }

    // Empties the ring and gives it a new capacity.
    void Reset(std::size_t capacity);

    std::size_t Capacity() const { return buffer_.size(); }
    std::size_t Size() const { return size_; }
    std::size_t Room() const { return buffer_.size() - size_; }
    bool Empty() const { return size_ == 0; }
    bool Full() const { return size_ == buffer_.size(); }

    // Appends as much of `data` as there is room for; returns how much that was.
    std::size_t Write(const std::uint8_t* data, std::size_t bytes);
    // Moves up to `bytes` of the oldest bytes to `out`; returns how many there were.
    std::size_t Read(std::uint8_t* out, std::size_t bytes);

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t head_ = 0;  // the oldest byte
    std::size_t size_ = 0;
};

}  // namespace altavex
