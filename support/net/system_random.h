// Secrets, tokens, client ids and nonces: anything a stranger must not guess comes from the
// system's random source (getrandom), never from a generator seeded once.
#pragma once

#include <cstdint>
#include <span>

namespace altavex {

// Fills `bytes` from getrandom; waits for the pool at boot, never fails otherwise.
void FillSystemRandom(std::span<std::uint8_t> bytes);
std::uint64_t SystemRandom64();

}  // namespace altavex
