// The bytes the lobby tests hand the lobby: its messages, and the records a session list and a
// player list hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "net/lobby_messages.h"
#include "support/records/byte_codec.h"
#include "support/records/network_records.h"

namespace altavex::testing {

using Bytes = std::vector<std::uint8_t>;

// A lobby message: the zero byte, the kind, then the body.
inline Bytes Message(LobbyMessage kind, const Bytes& body = {}) {
    Bytes bytes(2 + body.size(), 0);
    bytes[1] = static_cast<std::uint8_t>(kind);
    std::copy(body.begin(), body.end(), bytes.begin() + 2);
    return bytes;
}

inline Bytes Text(LobbyMessage kind, std::string_view text) {
    return Message(kind, Bytes(text.begin(), text.end()));
}

// A listed session of the game `name` on `mission`.
inline Bytes SessionRecord(std::string_view name, std::string_view mission) {
    Bytes record(kSessionInfoSize, 0);
    std::copy(name.begin(), name.end(), record.begin() + kSessionName.offset);
    std::copy(mission.begin(), mission.end(), record.begin() + kSessionMission.offset);
    PutInt32(record, kSessionListed.offset, 1);
    return record;
}

inline Bytes PlayerRecord(std::int32_t id, std::string_view name = {}) {
    Bytes record(kPlayerInfoSize, 0);
    PutInt32(record, kPlayerId.offset, id);
    std::copy(name.begin(), name.end(), record.begin() + kPlayerName.offset);
    return record;
}

}  // namespace altavex::testing
