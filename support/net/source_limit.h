// How much of something one source address may have while the share refills with time: answers
// to discovery queries, notes of turned-away joins. A share of `burst` at once, then one more every
// `refillMs`. At most `addresses` sources are remembered: when the table is full, those whose share
// is whole again are forgotten, and failing that a new source gets nothing, so that a flood from
// many addresses costs a bounded table and a bounded number of answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace altavex {

class SourceLimit final {
public:
    SourceLimit(std::uint32_t burst, std::uint64_t refillMs, std::size_t addresses);

    // Takes one from the source's share; false when none is left at nowMs.
    bool Take(std::uint32_t address, std::uint64_t nowMs);
    void Clear() { due_.clear(); }

private:
    std::uint64_t window_;  // how far ahead of now a share may be spent
    std::uint64_t refillMs_;
    std::size_t addresses_;
    // For each source, the time at which its share is whole again.
    std::unordered_map<std::uint32_t, std::uint64_t> due_;
};

}  // namespace altavex
