// The check codes that the front end and the game agree on. One entry travels with every launch
// (entry 1 for the briefing launches, entry 3 for replays and network games), and the game hands
// back the one it was started with.
#pragma once

#include <array>
#include <cstdint>

namespace altavex {

using LaunchCodeTable = std::array<std::int32_t, 8>;
inline constexpr LaunchCodeTable kLaunchCodes{0x1A2B3C4D, 0x0BADF00D, 0x2468ACE0, 0x13579BDF,
                                              0x7F3E2D1C, 0x55AA55AA, 0x0F1E2D3C, 0x600DCAFE};

}  // namespace altavex
