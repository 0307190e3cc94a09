/*
 * Reads steady_clock, whose epoch is unspecified, so only differences between readings carry
 * meaning.
 */
#include "base/clock.h"

#include <chrono>

namespace altavex {

std::uint64_t SystemClock::NowMs() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

}  // namespace altavex
