/*
 * Builds and reads the bodies of lobby messages. Readers take a whole received MessageBuffer, so
 * they count from byte 2, after the zero byte and the kind. Body builders such as ChoiceBody,
 * PlaneExcludeBody and ChatHistoryBody return only the body, so their offsets start at 0, and the
 * sender adds the two header bytes. EncodeGameState is the exception: it builds the whole 40-byte
 * message, header included. Texts are CP1252 on the wire and UTF-8 in the program, and they are
 * converted here.
 */
#include "net/lobby_messages.h"

#include <algorithm>

#include "base/number_text.h"
#include "base/text_encoding.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

// The first body byte, after the zero byte and the kind byte.
constexpr std::size_t kBody = 2;
// Message offsets inside UPDATESTATE: identifier at 2-5, the 16 option bytes at 6-21, and the name
// at 22-37.
constexpr std::size_t kStateId = 2;
constexpr std::size_t kStateOptions = 6;
constexpr std::size_t kStateName = 22;

}  // namespace

std::vector<std::uint8_t> ChoiceBody(std::uint8_t index, std::int32_t id, std::size_t size) {
    // The body is never shorter than 6 bytes, so the index, the 4-byte identifier and one zero
    // byte always fit; a size of 12 leaves bytes 5-11 zero.
    std::vector<std::uint8_t> body(std::max<std::size_t>(size, 6), 0);
    body[0] = index;
    // The identifier fills body bytes 1-4, which are message bytes 3-6 once the header is added.
    PutInt32(body, 1, id);
    return body;
}

PlayerChoice ReadChoice(const MessageBuffer& buffer) {
    // Reads with message offsets: the index at byte 2 and the identifier at bytes 3-6.
    return {buffer[kBody], GetInt32(buffer, kBody + 1)};
}

std::array<std::uint8_t, kAircraftCount> PlaneExcludeBody(const AircraftFlags& allowed) {
    std::array<std::uint8_t, kAircraftCount> body{};
    for (std::size_t i = 0; i < kAircraftCount; ++i) body[i] = allowed[i] ? 1 : 0;
    return body;
}

AircraftFlags ReadPlaneExclude(const MessageBuffer& buffer) {
    AircraftFlags allowed{};
    // Any nonzero byte counts as allowed, not only 1.
    for (std::size_t i = 0; i < kAircraftCount; ++i) allowed[i] = buffer[kBody + i] != 0;
    return allowed;
}

std::array<std::uint8_t, kGameStateMessageSize> EncodeGameState(const GameState& state) {
    std::array<std::uint8_t, kGameStateMessageSize> bytes{};
    // Byte 0 stays zero from the value-initialised array, which marks a lobby message.
    bytes[1] = static_cast<std::uint8_t>(LobbyMessage::UpdateState);
    PutInt32(bytes, kStateId, state.id);
    std::copy(state.options.begin(), state.options.end(), bytes.begin() + kStateOptions);
    // With an empty name, bytes 22-37 stay zero, as the layout requires.
    if (!state.name.empty())
        PutText(std::span(bytes).subspan(kStateName, kStateNameSize), Utf8ToCp1252(state.name), TextForm::BlankPadded);
    return bytes;
}

GameState DecodeGameState(const MessageBuffer& buffer) {
    GameState state;
    state.id = GetInt32(buffer, kStateId);
    // Colour and nation are not read, so they keep their default of 0.
    std::copy_n(buffer.begin() + kStateOptions, kStateOptionCount, state.options.begin());
    state.name = Cp1252ToUtf8(GetText(std::span(buffer).subspan(kStateName, kStateNameSize)));
    return state;
}

std::string ReadTextBody(const MessageBuffer& buffer) {
    // Byte 263 is always zero after a receive, so the text ends inside the buffer.
    return Cp1252ToUtf8(GetText(std::span(buffer).subspan(kBody, kMaxTextBody)));
}

std::string ChatMessageText(int colour, std::string_view name, std::string_view line) {
    return NumberText(colour) + std::string(name) + " : " + std::string(line);
}

std::vector<std::uint8_t> ChatHistoryBody(std::int32_t addressee, int colour, std::string_view line) {
    std::string text = NumberText(colour) + Utf8ToCp1252(line);
    // Caps the text at 257 bytes, so the 4-byte addressee plus the text fill at most the 261 bytes
    // that ReadChatHistory reads.
    text.resize(std::min(text.size(), kMaxTextBody - 4));
    std::vector<std::uint8_t> body(4 + text.size());
    PutInt32(body, 0, addressee);
    std::copy(text.begin(), text.end(), body.begin() + 4);
    return body;
}

ChatHistoryLine ReadChatHistory(const MessageBuffer& buffer) {
    // The text starts after the addressee, at message byte 6.
    const std::string text = GetText(std::span(buffer).subspan(kBody + 4, kMaxTextBody - 4));
    const std::string_view view(text);
    // The text is split before conversion: in CP1252 one byte is one character, so the first two
    // bytes are exactly the colour prefix. The min stops substr from throwing when the text is
    // shorter than two bytes.
    return {GetInt32(std::span(buffer), kBody),
            {LeadingNumber(view.substr(0, 2)), Cp1252ToUtf8(view.substr(std::min<std::size_t>(2, view.size())))}};
}

ChatMessage ReadChatMessage(const MessageBuffer& buffer) {
    const std::string text = GetText(std::span(buffer).subspan(kBody, kMaxTextBody));
    const std::string_view view(text);
    return {LeadingNumber(view.substr(0, 2)), Cp1252ToUtf8(view.substr(std::min<std::size_t>(2, view.size())))};
}

}  // namespace altavex
