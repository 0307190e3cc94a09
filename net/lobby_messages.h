// The lobby's messages: one kind byte after a zero byte, then a body laid out per kind.
//
//   byte 0      0 (a lobby message)
//   byte 1      kind, 1 to 19
//   byte 2..    body: a text (kinds 1, 8, 9, 12, 13; no terminator on the wire, read up to the
//               first zero byte) or bytes as below
//
//   COLOURCHANGE, NATIONCHANGE, PLANECHANGE   2: index   3-6: identifier   7 (to 13): 0
//   PLANEEXCLUDESTATE                         2-13: one byte per aircraft, 1 allowed, 0 not
//   CONFIGCHANGE                              2: option index   3: option value
//   UPDATESTATE (40 bytes)                    2-5: state identifier   6-21: option values 0-15
//                                             22-37: name, blank-padded (all zero when none)
//                                             38-39: 0
// Identifiers are 32-bit little-endian. Numbers inside texts are in the number form (a blank
// before a number that is not negative).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace altavex {

enum class LobbyMessage : std::uint8_t {
    Kick = 1,                // host: text, the identifier of the player to remove
    Start = 2,               // host: empty; the game starts
    Close = 3,               // host: empty; the session is over
    PingHost = 4,            // a player who has just joined: empty
    ConfigChange = 5,        // reserved: option index and value
    UpdateState = 6,         // host: the option values (GameState)
    ColourChange = 7,        // a player's colour
    TextMessage = 8,         // a chat line behind a two-character colour prefix
    HostId = 9,              // host: text, its identifier
    RequestHostId = 10,      // a player who has just joined: empty
    NationChange = 11,       // a player's nation
    LeftSession = 12,        // a player (not the host) who leaves: text, the name
    JoinedSession = 13,      // a player who has just joined: text, the name
    PlaneChange = 14,        // a player's aircraft
    PlaneExcludeState = 15,  // host: which aircraft may be flown
    // Beyond the kinds the game's lobbies have always spoken:
    ChatHistory = 16,  // host: a chat line said before a player joined, for that player only
    // Said by the support library itself, never by a player (a player's message carries its
    // own identifier as sender, so none can pass for these):
    ConnectionLost = 17,  // to a member, from the host's identifier: the connection to the host was lost
    JoinRefused = 18,     // to the host, from itself: a kicked player's join was refused; text, its name
    PlayerLost = 19,      // to the host, from itself: a member's connection was lost; 2-5 its identifier
    MemberTooSlow = 20,   // to the host, from itself: a member could not keep up and was let go; 2-5 its identifier
};
inline constexpr std::uint8_t kLastLobbyMessage = 20;

inline constexpr std::size_t kMessageBufferSize = 264;
inline constexpr std::size_t kReceiveCapacity = 263;
inline constexpr std::size_t kMaxTextBody = 261;
inline constexpr std::size_t kAircraftCount = 12;
inline constexpr std::size_t kStateOptionCount = 16;
inline constexpr std::size_t kGameStateMessageSize = 40;
inline constexpr std::size_t kStateNameSize = 16;

using MessageBuffer = std::array<std::uint8_t, kMessageBufferSize>;
using AircraftFlags = std::array<bool, kAircraftCount>;

// The option state the host sends. Colour and nation are not sent; a receiver sets them to 0.
struct GameState {
    std::int32_t id = 0;
    std::array<std::uint8_t, kStateOptionCount> options{};
    std::string name;  // UTF-8, at most 16 characters; empty sends zero bytes
    std::uint8_t colour = 0;
    std::uint8_t nation = 0;

    bool operator==(const GameState&) const = default;
};

// A colour, nation or aircraft choice and the identifier of the player it belongs to.
struct PlayerChoice {
    std::uint8_t index = 0;
    std::int32_t id = 0;
};

// The 6-byte body of a choice: index, identifier, 0. PLANECHANGE after a PLANEEXCLUDESTATE
// sends 12 bytes, the last seven zero.
std::vector<std::uint8_t> ChoiceBody(std::uint8_t index, std::int32_t id, std::size_t size = 6);
PlayerChoice ReadChoice(const MessageBuffer& buffer);

std::array<std::uint8_t, kAircraftCount> PlaneExcludeBody(const AircraftFlags& allowed);
AircraftFlags ReadPlaneExclude(const MessageBuffer& buffer);

// The whole 40-byte UPDATESTATE message.
std::array<std::uint8_t, kGameStateMessageSize> EncodeGameState(const GameState& state);
GameState DecodeGameState(const MessageBuffer& buffer);

// A text body (bytes 2 onward) up to its first zero byte, as UTF-8.
std::string ReadTextBody(const MessageBuffer& buffer);

// The TEXTMESSAGE text: the colour in the number form, the name, " : ", the line.
std::string ChatMessageText(int colour, std::string_view name, std::string_view line);
struct ChatMessage {
    long long colour = 0;  // the number its first two characters hold
    std::string line;      // what follows them, UTF-8
};
ChatMessage ReadChatMessage(const MessageBuffer& buffer);

// The CHATHISTORY body: the identifier of the player it is for (4 bytes, little-endian), the
// colour in the number form, then the line as the chat showed it; cut to what a message holds.
std::vector<std::uint8_t> ChatHistoryBody(std::int32_t addressee, int colour, std::string_view line);
struct ChatHistoryLine {
    std::int32_t addressee = 0;
    ChatMessage chat;
};
ChatHistoryLine ReadChatHistory(const MessageBuffer& buffer);

}  // namespace altavex
