/*
 * Encodes and decodes the discovery datagrams and session packets as little-endian byte vectors.
 * Encoders append each field in layout order behind a kind byte, or, for discovery, behind the
 * magic, version and kind. Decoders first check the kind and the exact length, or each allowed
 * length for packets with an optional seat token or a counted list, and read fixed offsets only
 * after that. A packet that fails any check decodes to an empty optional, never to a partial
 * value.
 */
#include "support/net/wire.h"

#include <algorithm>

namespace altavex::wire {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'A', 'V', 'X', 'S'};
constexpr std::size_t kDiscoveryHeader = 6;  // magic, version, kind
constexpr std::size_t kNonceEnd = kDiscoveryHeader + 8;
// The header and nonce take 6 + 8 = 14 bytes, then token 8, port 2, listed flag 1 and two 64-byte
// texts follow: 14 + 8 + 2 + 1 + 128 = 153 bytes.
constexpr std::size_t kAnswerSize = kNonceEnd + 8 + 2 + 1 + 2 * kSessionTextSize;
// A query is padded with zeros to the answer's size, so that no answer is larger than the query
// that asked for it: a host cannot be used to send more to a forged source than was sent to it.
constexpr std::size_t kQuerySize = kAnswerSize;
constexpr std::size_t kPlayerEntrySize = 4 + kNameSize;

// Appends the low `bytes` bytes of value, least significant first: 0x0102 with bytes 2 appends
// 0x02 then 0x01, and any higher bytes are dropped.
void PutUnsigned(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetUnsigned(std::span<const std::uint8_t> in, std::size_t offset, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[offset + i]) << (8 * i);
    return value;
}

// Going through uint32_t keeps the bit pattern, so bytes FF FF FF FF read back as -1 and negative
// identifiers survive the round trip with the uint32_t cast used when writing.
std::int32_t GetId(std::span<const std::uint8_t> in, std::size_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetUnsigned(in, offset, 4)));
}

Bytes DiscoveryHeader(Kind kind) {
    Bytes out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(kind));
    return out;
}

// The size test comes first so that, by short-circuit evaluation, the magic, version and kind
// bytes are read only from a datagram known to be long enough.
bool HasDiscoveryHeader(std::span<const std::uint8_t> datagram, Kind kind, std::size_t size) {
    return datagram.size() == size && std::equal(kMagic.begin(), kMagic.end(), datagram.begin()) &&
           datagram[4] == kVersion && datagram[5] == static_cast<std::uint8_t>(kind);
}

bool IsPacket(std::span<const std::uint8_t> packet, Kind kind, std::size_t size) {
    return packet.size() == size && packet[0] == static_cast<std::uint8_t>(kind);
}

template <std::size_t N>
void Append(Bytes& out, const std::array<std::uint8_t, N>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

template <std::size_t N>
std::array<std::uint8_t, N> Take(std::span<const std::uint8_t> in, std::size_t offset) {
    std::array<std::uint8_t, N> out{};
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(offset), N, out.begin());
    return out;
}

}  // namespace

// Header 6 + nonce 8 = 14 bytes, then resize pads with 139 zeros to 153, the answer's size.
Bytes EncodeQuery(std::uint64_t nonce) {
    Bytes out = DiscoveryHeader(Kind::Query);
    PutUnsigned(out, nonce, 8);
    out.resize(kQuerySize, 0);
    return out;
}

std::optional<std::uint64_t> DecodeQuery(std::span<const std::uint8_t> datagram) {
    // Besides the exact size, every padding byte after the nonce must be zero, so a datagram of
    // the right length with other data behind the nonce is not taken for a query.
    if (!HasDiscoveryHeader(datagram, Kind::Query, kQuerySize) ||
        !std::all_of(datagram.begin() + kNonceEnd, datagram.end(), [](std::uint8_t b) { return b == 0; }))
        return std::nullopt;
    return GetUnsigned(datagram, kDiscoveryHeader, 8);
}

Bytes EncodeAnswer(const Answer& answer) {
    Bytes out = DiscoveryHeader(Kind::Answer);
    PutUnsigned(out, answer.nonce, 8);
    PutUnsigned(out, answer.token, 8);
    PutUnsigned(out, answer.port, 2);
    out.push_back(answer.listed ? 1 : 0);
    Append(out, answer.name);
    Append(out, answer.mission);
    return out;
}

std::optional<Answer> DecodeAnswer(std::span<const std::uint8_t> datagram) {
    if (!HasDiscoveryHeader(datagram, Kind::Answer, kAnswerSize)) return std::nullopt;
    Answer answer;
    // `at` walks the layout: nonce at 6, token at 14, port at 22, listed flag at 24, name at 25
    // and mission at 89, ending at 153. Each += sits in its own statement, so the order of the
    // advances is defined.
    std::size_t at = kDiscoveryHeader;
    answer.nonce = GetUnsigned(datagram, at, 8);
    answer.token = GetUnsigned(datagram, at += 8, 8);
    answer.port = static_cast<std::uint16_t>(GetUnsigned(datagram, at += 8, 2));
    // Any nonzero flag byte counts as listed, not only the 1 the encoder writes.
    answer.listed = datagram[at += 2] != 0;
    answer.name = Take<kSessionTextSize>(datagram, at += 1);
    answer.mission = Take<kSessionTextSize>(datagram, at += kSessionTextSize);
    return answer;
}

std::optional<Kind> PacketKind(std::span<const std::uint8_t> packet) {
    if (packet.empty()) return std::nullopt;
    return static_cast<Kind>(packet[0]);
}

Bytes EncodeHello(std::uint64_t token) {
    Bytes out{static_cast<std::uint8_t>(Kind::Hello), kVersion};
    PutUnsigned(out, token, 8);
    return out;
}

std::optional<std::uint64_t> DecodeHello(std::span<const std::uint8_t> packet) {
    // A hello from a different version decodes to nothing, as does any length but 10.
    if (!IsPacket(packet, Kind::Hello, 10) || packet[1] != kVersion) return std::nullopt;
    return GetUnsigned(packet, 2, 8);
}

Bytes EncodeIdentifier(Kind kind, std::int32_t id) {
    Bytes out{static_cast<std::uint8_t>(kind)};
    PutUnsigned(out, static_cast<std::uint32_t>(id), 4);
    return out;
}

// The caller names the kind it expects, so one decoder serves welcome and player id; any other
// kind or length decodes to nothing.
std::optional<std::int32_t> DecodeIdentifier(Kind kind, std::span<const std::uint8_t> packet) {
    if (!IsPacket(packet, kind, 5)) return std::nullopt;
    return GetId(packet, 1);
}

Bytes EncodeRefused(RefusedReason reason) {
    return {static_cast<std::uint8_t>(Kind::Refused), static_cast<std::uint8_t>(reason)};
}

std::optional<RefusedReason> DecodeRefused(std::span<const std::uint8_t> packet) {
    if (!IsPacket(packet, Kind::Refused, 2)) return std::nullopt;
    return static_cast<RefusedReason>(packet[1]);
}

Bytes EncodeCreatePlayer(const PlayerRequest& request) {
    Bytes out{static_cast<std::uint8_t>(Kind::CreatePlayer)};
    Append(out, request.name);
    if (request.seat) Append(out, *request.seat);
    return out;
}

std::optional<PlayerRequest> DecodeCreatePlayer(std::span<const std::uint8_t> packet) {
    constexpr std::size_t kBare = 1 + kNameSize;
    // Only two lengths are taken: 37 (kind + 36-byte name), or 53 with the 16-byte seat token
    // after the name.
    if (!IsPacket(packet, Kind::CreatePlayer, kBare) && !IsPacket(packet, Kind::CreatePlayer, kBare + kSeatTokenSize))
        return std::nullopt;
    PlayerRequest request{Take<kNameSize>(packet, 1), std::nullopt};
    if (packet.size() > kBare) request.seat = Take<kSeatTokenSize>(packet, kBare);
    return request;
}

Bytes EncodePlayerId(const PlayerSeat& seat) {
    Bytes out = EncodeIdentifier(Kind::PlayerId, seat.id);
    if (seat.seat) Append(out, *seat.seat);
    return out;
}

std::optional<PlayerSeat> DecodePlayerId(std::span<const std::uint8_t> packet) {
    constexpr std::size_t kBare = 5;
    if (!IsPacket(packet, Kind::PlayerId, kBare) && !IsPacket(packet, Kind::PlayerId, kBare + kSeatTokenSize))
        return std::nullopt;
    PlayerSeat seat{GetId(packet, 1), std::nullopt};
    if (packet.size() > kBare) seat.seat = Take<kSeatTokenSize>(packet, kBare);
    return seat;
}

Bytes EncodePlayerList(std::int32_t host, std::span<const PlayerEntry> players) {
    // Players past the 128th are left out, and the count written matches the entries that follow,
    // so the packet still decodes.
    const std::size_t count = std::min(players.size(), kMaxListedPlayers);
    Bytes out{static_cast<std::uint8_t>(Kind::PlayerList)};
    PutUnsigned(out, static_cast<std::uint32_t>(host), 4);
    PutUnsigned(out, count, 2);
    for (std::size_t i = 0; i < count; ++i) {
        PutUnsigned(out, static_cast<std::uint32_t>(players[i].id), 4);
        Append(out, players[i].name);
    }
    return out;
}

std::optional<PlayerList> DecodePlayerList(std::span<const std::uint8_t> packet) {
    constexpr std::size_t kHeader = 7;
    if (packet.size() < kHeader || packet[0] != static_cast<std::uint8_t>(Kind::PlayerList)) return std::nullopt;
    const std::size_t count = GetUnsigned(packet, 5, 2);
    // The length must match the count exactly: 3 players make 7 + 3 × 40 = 127 bytes. The 2-byte
    // count is at most 65535, so the product cannot overflow.
    if (count > kMaxListedPlayers || packet.size() != kHeader + count * kPlayerEntrySize) return std::nullopt;
    PlayerList list{GetId(packet, 1), std::vector<PlayerEntry>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeader + i * kPlayerEntrySize;
        list.players[i].id = GetId(packet, at);
        list.players[i].name = Take<kNameSize>(packet, at + 4);
    }
    return list;
}

std::optional<Bytes> EncodeSend(std::span<const std::uint8_t> message) {
    // An empty message or one over 263 bytes yields nothing, so a send packet is always 2 to 264
    // bytes long.
    if (message.empty() || message.size() > kMaxMessage) return std::nullopt;
    Bytes out{static_cast<std::uint8_t>(Kind::Send)};
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

std::optional<Bytes> DecodeSend(std::span<const std::uint8_t> packet) {
    if (packet.size() < 2 || packet.size() > 1 + kMaxMessage || packet[0] != static_cast<std::uint8_t>(Kind::Send))
        return std::nullopt;
    return Bytes(packet.begin() + 1, packet.end());
}

std::optional<Bytes> EncodeDeliver(std::int32_t sender, std::span<const std::uint8_t> message) {
    if (message.empty() || message.size() > kMaxMessage) return std::nullopt;
    Bytes out{static_cast<std::uint8_t>(Kind::Deliver)};
    PutUnsigned(out, static_cast<std::uint32_t>(sender), 4);
    out.insert(out.end(), message.begin(), message.end());
    return out;
}

std::optional<Delivery> DecodeDeliver(std::span<const std::uint8_t> packet) {
    // Kind 1 + sender 4 make a 5-byte header, so a deliver packet is taken only at 6 to 268 bytes.
    if (packet.size() < 6 || packet.size() > 5 + kMaxMessage || packet[0] != static_cast<std::uint8_t>(Kind::Deliver))
        return std::nullopt;
    return Delivery{GetId(packet, 1), Bytes(packet.begin() + 5, packet.end())};
}

}  // namespace altavex::wire
