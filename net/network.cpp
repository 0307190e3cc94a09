/*
 * Wraps the support library's calls and keeps the raw records they fill: the session list, the
 * player list, the game info record and a single message buffer. The refresh methods have the
 * library fill a list, then clamp its count and decode each record's name into a UTF-8 array;
 * Session and Player cut one fixed-size record out of those lists. Every send and receive first
 * clears the shared message buffer, so a received message is lost as soon as anything is sent.
 * FillPlayerSlots copies the player list as it was last refreshed, so it depends on
 * RefreshPlayerList having run before it.
 */
#include "net/network.h"

#include <algorithm>

#include "base/text_encoding.h"
#include "support/records/byte_codec.h"

namespace altavex {

std::string Network::BytesToString(std::span<const std::uint8_t> bytes) {
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<Provider> Network::ListProviders() {
    std::vector<Provider> providers;
    // Listing stops at the first index the library answers with 0, so any provider after that
    // index is never listed.
    for (std::size_t n = 0; n < kMaxProviders; ++n) {
        std::array<std::uint8_t, kProviderInfoSize> record{};
        if (calls_.GetProvider(static_cast<std::int32_t>(n), record) == 0) break;
        Provider provider;
        provider.name = Cp1252ToUtf8(GetText(FieldBytes(std::span(record), kProviderName)));
        const auto id = FieldBytes(std::span(record), kProviderId);
        std::copy(id.begin(), id.end(), provider.id.begin());
        providers.push_back(provider);
    }
    return providers;
}

std::int32_t Network::InitialiseProvider(std::span<const std::uint8_t, kProviderIdSize> provider) {
    return calls_.Initialise(provider);
}

void Network::RefreshSessionList() {
    const std::int32_t n = calls_.ListSessions(sessionList);
    if (n <= 0) {
        // The names of the previous listing stay; only the count says they are gone.
        sessionCount = 0;
        return;
    }
    // If the library reports more sessions than kSessionListCapacity, only the first
    // kSessionListCapacity are counted and named.
    sessionCount = static_cast<std::int16_t>(std::min<std::int32_t>(n, kSessionListCapacity));
    for (std::size_t i = 0; i < static_cast<std::size_t>(sessionCount); ++i)
        sessionNames[i] = BytesToString(FieldBytes(Session(i), kSessionName));
}

void Network::RefreshPlayerList() {
    // A negative result becomes zero players. Unlike the session list, the stale names are then
    // never rewritten, and the count alone hides them.
    const std::int32_t n = std::clamp<std::int32_t>(calls_.GetPlayers(playerList), 0, kPlayerListCapacity);
    playerCount = static_cast<std::int16_t>(n);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
        playerNames[i] = BytesToString(FieldBytes(Player(i), kPlayerName));
}

std::int32_t Network::SendTextMessage(LobbyMessage kind, std::string_view text) {
    // Clearing leaves byte 0 zero, which marks a lobby message, and zeroes everything after the
    // text.
    ClearMessageBuffer();
    std::string bytes = Utf8ToCp1252(text);
    // 2 header bytes plus 261 text bytes make 263, which is kReceiveCapacity, what a receiver
    // reads. No terminator is sent; the receiver relies on its own cleared buffer.
    if (bytes.size() > kMaxTextBody) bytes.resize(kMaxTextBody);
    std::copy(bytes.begin(), bytes.end(), messageBuffer.begin() + 2);
    messageBuffer[1] = static_cast<std::uint8_t>(kind);
    return SendBuffer(2 + bytes.size());
}

std::int32_t Network::SendByteMessage(LobbyMessage kind, std::span<const std::uint8_t> body) {
    ClearMessageBuffer();
    // The body is capped at 262 bytes, so the message is at most 264 bytes, the whole buffer.
    const std::size_t n = std::min(body.size(), kReceiveCapacity - 1);
    std::copy_n(body.begin(), n, messageBuffer.begin() + 2);
    messageBuffer[1] = static_cast<std::uint8_t>(kind);
    return SendBuffer(n + 2);
}

std::int32_t Network::SendGameState(const GameState& state) {
    ClearMessageBuffer();
    const auto bytes = EncodeGameState(state);
    // The encoded state already holds its own header, so it is copied from byte 0.
    std::copy(bytes.begin(), bytes.end(), messageBuffer.begin());
    return SendBuffer(bytes.size());
}

std::int32_t Network::SendBuffer(std::size_t count) {
    return calls_.Send(std::span<const std::uint8_t>(messageBuffer.data(), count));
}

std::int16_t Network::ReceiveMessage() {
    ClearMessageBuffer();
    // size goes in as the capacity and comes back as the number of bytes received.
    std::int32_t size = kReceiveCapacity;
    std::int32_t sender = 0;
    // Only the first 263 bytes are offered to the library, so byte 263 keeps the zero from the
    // clear and any text stops inside the buffer.
    const std::int32_t result = calls_.Receive(sender, std::span(messageBuffer.data(), kReceiveCapacity), size);
    // On failure or an empty message, -1 is returned and messageSender_ keeps the previous sender.
    if (result != 0 || size <= 0) return -1;
    messageSender_ = sender;
    // Returns 2 when byte 0 is zero (a lobby message), and 0 for anything else.
    return messageBuffer[0] == 0 ? 2 : 0;
}

Network::HostOutcome Network::HostSession(std::string_view mission, std::string_view sessionName,
                                          std::string_view playerName) {
    if (calls_.CreateSession(Utf8ToCp1252(mission), Utf8ToCp1252(sessionName), netGameInfo) == 0)
        return HostOutcome::SessionRefused;
    // Before the local player exists, the host identifier in the game info record is set to -1.
    SetHostId(-1);
    if (CreatePlayer(playerName) == 0) {
        // Not staying in a session nobody can play in.
        calls_.Close();
        return HostOutcome::PlayerRefused;
    }
    return HostOutcome::Hosted;
}

std::int32_t Network::JoinSession(std::size_t index) {
    // A negative sessionCount counts as zero; an index out of range returns 0 without calling the
    // library.
    if (index >= static_cast<std::size_t>(std::max<std::int16_t>(sessionCount, 0))) return 0;
    const auto session = Session(index);
    // The session name goes into a zeroed 64-byte array, so the bytes past the name field stay
    // zero.
    std::array<std::uint8_t, 64> name{};
    const auto nameBytes = FieldBytes(session, kSessionName);
    std::copy(nameBytes.begin(), nameBytes.end(), name.begin());
    return calls_.JoinSession(session, name);
}

std::int32_t Network::CreatePlayer(std::string_view playerName) {
    return calls_.CreatePlayer(Utf8ToCp1252(playerName), netGameInfo);
}

void Network::ShutdownNetwork() {
    calls_.Close();
    // The session is closed before the library is terminated.
    calls_.Terminate();
}

std::span<const std::uint8_t, kSessionInfoSize> Network::Session(std::size_t index) const {
    // Record i starts at byte i * kSessionInfoSize; index 2, for example, starts at 2 *
    // kSessionInfoSize.
    return std::span(sessionList).subspan(index * kSessionInfoSize).first<kSessionInfoSize>();
}

std::span<const std::uint8_t, kPlayerInfoSize> Network::Player(std::size_t index) const {
    return std::span(playerList).subspan(index * kPlayerInfoSize).first<kPlayerInfoSize>();
}

std::int32_t Network::PlayerId(std::size_t index) const {
    return GetInt32(Player(index), kPlayerId.offset);
}

std::int32_t Network::LocalId() const {
    return GetInt32(netGameInfo, kNetGameLocalId.offset);
}

std::int32_t Network::HostId() const {
    return GetInt32(netGameInfo, kNetGameHostId.offset);
}

void Network::SetHostId(std::int32_t id) {
    PutInt32(netGameInfo, kNetGameHostId.offset, id);
}

void Network::SetMission(std::string_view mission) {
    PutText(FieldBytes(std::span(netGameInfo), kNetGameMission), Utf8ToCp1252(mission), TextForm::WithTerminator);
}

void Network::FillPlayerSlots() {
    // The count is clamped between 0 and kNetGamePlayerSlotCount. It is written to the game info
    // record before the player records are copied, unchanged, into consecutive slots.
    const std::size_t count = std::min<std::size_t>(std::max<std::int16_t>(playerCount, 0), kNetGamePlayerSlotCount);
    PutInt32(netGameInfo, kNetGamePlayerCount.offset, static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto player = Player(i);
        std::copy(player.begin(), player.end(),
                  netGameInfo.begin() + static_cast<std::ptrdiff_t>(kNetGamePlayerSlots.offset + i * kPlayerInfoSize));
    }
}

}  // namespace altavex
