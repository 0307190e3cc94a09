// What the support libraries of two machines say to each other. Two channels:
//
// Discovery, plain UDP datagrams on the discovery port:
//   query   magic "AVXS" (4), version (1), kind 1 (1), nonce (8), zeros (139)          153 bytes
//   answer  magic, version, kind 2, the query's nonce (8), session token (8), game port
//           (2), listed flag (1), session name (64), mission file name (64)              153 bytes
// Sessions, ENet packets on channel 0, reliable and ordered; byte 0 is the kind:
//   hello          10: version (1), session token (8)            member -> host
//   welcome        11: host's player identifier (4)              host -> member
//   refused        12: reason (1)                                host -> member
//   create player  13: player name (36), [seat token (16)]       member -> host
//   player id      14: the player's identifier (4), [seat token (16)]
//                                                                host -> member
//   player list    15: host's identifier (4), count (2), count x (identifier (4), name (36))
//                                                                host -> member
//   send           16: a message of 1 to 263 bytes                member -> host
//   deliver        17: sender's identifier (4), the message       host -> member
// A seat token is the member's claim to its seat when it comes back after a drop: a member sends
// the one it was given for the session, if any; the host always gives one with the identifier.
// A query is as long as its answer, so that an answer never outweighs what asked for it.
// A host's deliberate disconnect carries a Goodbye value other than 0, the value of a timeout (and
// of a member let go for being too slow, which may come back to its seat).
// Numbers are little-endian. Every decoder checks the exact length before it reads; anything
// that does not fit its layout decodes to nothing and is dropped by the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace altavex::wire {

inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::size_t kMaxMessage = 263;  // the largest lobby message carried
inline constexpr std::size_t kNameSize = 36;
inline constexpr std::size_t kSessionTextSize = 64;
inline constexpr std::size_t kMaxListedPlayers = 128;

enum class Kind : std::uint8_t {
    Query = 1,
    Answer = 2,
    Hello = 10,
    Welcome = 11,
    Refused = 12,
    CreatePlayer = 13,
    PlayerId = 14,
    PlayerList = 15,
    Send = 16,
    Deliver = 17,
};

// Why a host turned a member away.
enum class RefusedReason : std::uint8_t { WrongSession = 1, Closed = 2, Full = 3, Banned = 4 };

// The data of the host's disconnect: why it let a member go. A timeout gives 0 on its own.
// Banned: the connection came from a banned address and was turned away at once.
enum class Goodbye : std::uint32_t { Lost = 0, Closed = 1, Removed = 2, Replaced = 3, Banned = 4 };

using Bytes = std::vector<std::uint8_t>;
using FixedName = std::array<std::uint8_t, kNameSize>;
using SessionText = std::array<std::uint8_t, kSessionTextSize>;
inline constexpr std::size_t kSeatTokenSize = 16;
using SeatToken = std::array<std::uint8_t, kSeatTokenSize>;

struct Answer {
    std::uint64_t nonce = 0;
    std::uint64_t token = 0;
    std::uint16_t port = 0;
    bool listed = false;
    SessionText name{};
    SessionText mission{};
};

struct PlayerEntry {
    std::int32_t id = 0;
    FixedName name{};
};

struct Delivery {
    std::int32_t sender = 0;
    Bytes message;
};

Bytes EncodeQuery(std::uint64_t nonce);
std::optional<std::uint64_t> DecodeQuery(std::span<const std::uint8_t> datagram);
Bytes EncodeAnswer(const Answer& answer);
std::optional<Answer> DecodeAnswer(std::span<const std::uint8_t> datagram);

// The kind of an ENet packet, or nothing for an empty one.
std::optional<Kind> PacketKind(std::span<const std::uint8_t> packet);

Bytes EncodeHello(std::uint64_t token);
std::optional<std::uint64_t> DecodeHello(std::span<const std::uint8_t> packet);
// Welcome, player id: one identifier.
Bytes EncodeIdentifier(Kind kind, std::int32_t id);
std::optional<std::int32_t> DecodeIdentifier(Kind kind, std::span<const std::uint8_t> packet);
Bytes EncodeRefused(RefusedReason reason);
std::optional<RefusedReason> DecodeRefused(std::span<const std::uint8_t> packet);
struct PlayerRequest {
    FixedName name{};
    std::optional<SeatToken> seat;
};
Bytes EncodeCreatePlayer(const PlayerRequest& request);
std::optional<PlayerRequest> DecodeCreatePlayer(std::span<const std::uint8_t> packet);
struct PlayerSeat {
    std::int32_t id = 0;
    std::optional<SeatToken> seat;
};
Bytes EncodePlayerId(const PlayerSeat& seat);
std::optional<PlayerSeat> DecodePlayerId(std::span<const std::uint8_t> packet);
// At most kMaxListedPlayers entries are written or read.
struct PlayerList {
    std::int32_t host = 0;
    std::vector<PlayerEntry> players;
};
Bytes EncodePlayerList(std::int32_t host, std::span<const PlayerEntry> players);
std::optional<PlayerList> DecodePlayerList(std::span<const std::uint8_t> packet);
// A message of 1 to kMaxMessage bytes; anything else is refused.
std::optional<Bytes> EncodeSend(std::span<const std::uint8_t> message);
std::optional<Bytes> DecodeSend(std::span<const std::uint8_t> packet);
std::optional<Bytes> EncodeDeliver(std::int32_t sender, std::span<const std::uint8_t> message);
std::optional<Delivery> DecodeDeliver(std::span<const std::uint8_t> packet);

}  // namespace altavex::wire
