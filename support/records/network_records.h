// The records of the network session calls: the fixed layouts in which providers, sessions,
// players and the shared network game description cross the support library. The front end
// reads and writes some fields; the rest belong to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "support/records/byte_codec.h"

namespace altavex {

// One connection provider: its name (Windows-1252, zero-padded) and a 16-byte identifier that
// the caller passes back unchanged to DPInitialise.
inline constexpr std::size_t kProviderInfoSize = 144;
inline constexpr RecordField kProviderName{0, 128};
inline constexpr RecordField kProviderId{128, 16};
inline constexpr std::size_t kProviderIdSize = 16;

// One session on offer. Bytes 128 to 159 and 164 to 171 are the library's: where the session is
// reached and which session it is.
inline constexpr std::size_t kSessionInfoSize = 172;
inline constexpr RecordField kSessionName{0, 64};
inline constexpr RecordField kSessionMission{64, 64};
inline constexpr RecordField kSessionAddress{128, 4};  // IPv4, network order
inline constexpr RecordField kSessionPort{132, 4};     // game port, little-endian
inline constexpr RecordField kSessionToken{136, 8};    // the session's random token
inline constexpr RecordField kSessionSpare{144, 16};
inline constexpr RecordField kSessionListed{160, 4};  // non-zero while the session is offered
inline constexpr RecordField kSessionTail{164, 8};
inline constexpr std::size_t kSessionListCapacity = 33;

// One player of the current session.
inline constexpr std::size_t kPlayerInfoSize = 40;
inline constexpr RecordField kPlayerId{0, 4};
inline constexpr RecordField kPlayerName{4, 36};
inline constexpr std::size_t kPlayerListCapacity = 128;

// The network game description shared by the lobby, the library and the game.
inline constexpr std::size_t kNetGameInfoSize = 3236;
inline constexpr RecordField kNetGameText{0, 8};
inline constexpr RecordField kNetGamePlayerCount{8, 4};
inline constexpr RecordField kNetGameHostId{12, 4};  // -1 until known
inline constexpr RecordField kNetGameSessionText{16, 64};
inline constexpr RecordField kNetGameMission{80, 64};  // name, one zero byte, then blanks
inline constexpr RecordField kNetGamePlayerSlots{144, 64 * kPlayerInfoSize};
inline constexpr RecordField kNetGameLocalId{2704, 4};
inline constexpr RecordField kNetGameSessionId{2708, 16};
inline constexpr RecordField kNetGameLibraryA{2724, 256};
inline constexpr RecordField kNetGameLibraryB{2980, 256};
inline constexpr std::size_t kNetGamePlayerSlotCount = 64;

namespace network_layouts {
constexpr RecordField kProvider[] = {kProviderName, kProviderId};
constexpr RecordField kSession[] = {kSessionName,  kSessionMission, kSessionAddress, kSessionPort,
                                    kSessionToken, kSessionSpare,   kSessionListed,  kSessionTail};
constexpr RecordField kPlayer[] = {kPlayerId, kPlayerName};
constexpr RecordField kNetGame[] = {kNetGameText,     kNetGamePlayerCount, kNetGameHostId,  kNetGameSessionText,
                                    kNetGameMission,  kNetGamePlayerSlots, kNetGameLocalId, kNetGameSessionId,
                                    kNetGameLibraryA, kNetGameLibraryB};
static_assert(FieldsTile(kProvider, kProviderInfoSize));
static_assert(FieldsTile(kSession, kSessionInfoSize));
static_assert(FieldsTile(kPlayer, kPlayerInfoSize));
static_assert(FieldsTile(kNetGame, kNetGameInfoSize));
}  // namespace network_layouts

// The bytes of one field of a record (mutable or not, fixed-size or not).
template <class Byte, std::size_t Extent>
std::span<Byte> FieldBytes(std::span<Byte, Extent> record, RecordField field) {
    return std::span<Byte>(record).subspan(field.offset, field.size);
}

}  // namespace altavex
