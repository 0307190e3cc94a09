// The library's own lobby messages, from the host's identifier: a member reads CLOSE when its host
// closed the session or removed it, LOST when its connection to the host timed out; a host reads
// REFUSED and the player's name (or address) when it turned a banned player away, PLAYER LOST and
// the member's identifier when a member's connection timed out, and TOO SLOW and the identifier
// when it let go a member that could not take what was sent to it. The seat is kept in the last
// two cases.
#pragma once

#include <cstdint>

namespace altavex {

inline constexpr std::uint8_t kLobbyClose[] = {0, 3};
inline constexpr std::uint8_t kLobbyLost[] = {0, 17};
inline constexpr std::uint8_t kLobbyRefused[] = {0, 18};
inline constexpr std::uint8_t kLobbyPlayerLost[] = {0, 19};
inline constexpr std::uint8_t kLobbyTooSlow[] = {0, 20};

}  // namespace altavex
