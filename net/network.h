// The session layer the lobby works through: one message buffer through which every lobby
// message is built and received, the session and player arrays that the support library fills,
// and the network game description it shares with the library and the game. Everything runs on
// the caller's thread; the library keeps the connections alive in between.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/lobby_messages.h"
#include "net/session_calls.h"
#include "support/records/network_records.h"

namespace altavex {

using NetGameInfoBytes = std::array<std::uint8_t, kNetGameInfoSize>;

struct Provider {
    std::string name;  // UTF-8, cut at the first zero
    std::array<std::uint8_t, kProviderIdSize> id{};
};

class Network {
public:
    static constexpr std::size_t kMaxProviders = 8;

    explicit Network(SessionCalls& calls) : calls_(calls) {}

    // Every byte decoded to one character, zeros included (UTF-8 inside the program).
    static std::string BytesToString(std::span<const std::uint8_t> bytes);

    void ClearMessageBuffer() { messageBuffer.fill(0); }

    // Providers 0 to 7 until the first the library does not have.
    std::vector<Provider> ListProviders();
    std::int32_t InitialiseProvider(std::span<const std::uint8_t, kProviderIdSize> provider);
    void RefreshSessionList();
    void RefreshPlayerList();

    // A text of at most 261 characters behind the kind; longer texts are cut there.
    std::int32_t SendTextMessage(LobbyMessage kind, std::string_view text);
    // At most 262 bytes behind the kind; the whole array is sent, zeros included.
    std::int32_t SendByteMessage(LobbyMessage kind, std::span<const std::uint8_t> body);
    std::int32_t SendGameState(const GameState& state);
    GameState ReadGameState() const { return DecodeGameState(messageBuffer); }

    // Polls for one message: 2 for a lobby message (now in messageBuffer), 0 for any other
    // message, -1 when none was waiting.
    std::int16_t ReceiveMessage();
    // Who sent the message in the buffer, as the session's host saw it.
    std::int32_t MessageSender() const { return messageSender_; }
    // The session's host player as the library knows it; 0 when unknown.
    std::int32_t SessionHost() { return calls_.SessionHost(); }

    enum class HostOutcome { Hosted, SessionRefused, PlayerRefused };
    // Creates a session and this player in it.
    HostOutcome HostSession(std::string_view mission, std::string_view sessionName, std::string_view playerName);
    std::int32_t JoinSession(std::size_t index);
    std::int32_t CreatePlayer(std::string_view playerName);
    std::int32_t SetSessionLong(std::int32_t index, std::int32_t value) { return calls_.SetSessionLong(index, value); }
    void LeaveSession() { calls_.Close(); }
    std::int32_t AddFavourite(std::string_view address) { return calls_.AddFavourite(address); }
    std::int32_t LastProblem() { return calls_.LastProblem(); }
    std::string PublicAddress() { return calls_.PublicAddress(); }
    std::int32_t RouterNotice() { return calls_.RouterNotice(); }
    std::int32_t BanPlayer(std::int32_t id) { return calls_.BanPlayer(id); }
    // On the host, before shutting down: waits at most `waitMs` until every member has taken what
    // was sent; the identifiers of the members that did not.
    std::vector<std::int32_t> AwaitDelivery(std::int32_t waitMs) { return calls_.AwaitDelivery(waitMs); }
    void ShutdownNetwork();

    // Session records and player records as the library filled them.
    std::span<const std::uint8_t, kSessionInfoSize> Session(std::size_t index) const;
    std::span<const std::uint8_t, kPlayerInfoSize> Player(std::size_t index) const;
    std::int32_t PlayerId(std::size_t index) const;

    // The fields of NetGameInfo the lobby reads and writes.
    std::int32_t LocalId() const;
    std::int32_t HostId() const;
    void SetHostId(std::int32_t id);
    // The mission name, one zero byte, then blanks.
    void SetMission(std::string_view mission);
    // The player count and slots 0 to count - 1 from the player list (at most 64 slots).
    void FillPlayerSlots();

    MessageBuffer messageBuffer{};
    std::array<std::uint8_t, kSessionListCapacity * kSessionInfoSize> sessionList{};
    std::array<std::string, kSessionListCapacity> sessionNames;
    std::int16_t sessionCount = 0;
    std::array<std::uint8_t, kPlayerListCapacity * kPlayerInfoSize> playerList{};
    std::array<std::string, kPlayerListCapacity> playerNames;
    std::int16_t playerCount = 0;
    NetGameInfoBytes netGameInfo{};

private:
    std::int32_t SendBuffer(std::size_t count);

    SessionCalls& calls_;
    std::int32_t messageSender_ = 0;
};

}  // namespace altavex
