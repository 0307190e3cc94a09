/*
 * Reset sizes and empties the ring; Write appends after the newest byte and Read takes from the
 * oldest. Each splits its copy in two where it passes the end of the buffer, and the second copy
 * is empty when it does not.
 */
#include "movies/sample_ring.h"

#include <algorithm>
#include <cstring>

namespace altavex {

void SampleRing::Reset(std::size_t capacity) {
    buffer_.assign(capacity, 0);
    head_ = 0;
    size_ = 0;
}

std::size_t SampleRing::Write(const std::uint8_t* data, std::size_t bytes) {
    const std::size_t n = std::min(bytes, Room());
    // Returning here also keeps a ring of capacity 0 out of the modulo below.
    if (n == 0) return 0;
    const std::size_t tail = (head_ + size_) % buffer_.size();
    // Capacity 8, head 6, size 1: the tail is 7, so 3 bytes go 1 at the end and 2 at the start.
    const std::size_t first = std::min(n, buffer_.size() - tail);  // up to the end of the buffer
    std::memcpy(buffer_.data() + tail, data, first);
    std::memcpy(buffer_.data(), data + first, n - first);  // the rest from the beginning
    size_ += n;
    return n;
}

std::size_t SampleRing::Read(std::uint8_t* out, std::size_t bytes) {
    const std::size_t n = std::min(bytes, size_);
    if (n == 0) return 0;
    const std::size_t first = std::min(n, buffer_.size() - head_);
    std::memcpy(out, buffer_.data() + head_, first);
    std::memcpy(out + first, buffer_.data(), n - first);
    head_ = (head_ + n) % buffer_.size();
    size_ -= n;
    return n;
}

}  // namespace altavex
