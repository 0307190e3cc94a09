// The "Internet" provider's listing. The lister subscribes to altavex/v1/sessions/+ and takes the
// retained listings the broker hands over (at most kMaxListingsConsidered); the end of that
// hand-over is known by a marker it publishes on its own topic right after the subscription is
// acknowledged, which the broker delivers after the retained ones. Each listing's address gets
// the direct discovery query, with a nonce of its own from the system's random source, as soon
// as the listing arrives (directory_selection.h says which count), so the queries are all under
// way together, and a session is shown only when its host answers from that very address with
// that nonce: no host learns what another was asked. The answer fills the row; the listing never
// does. Rows are chosen once the answers are in, a few per address at most.
//
// Everything runs on the calling thread, in one wait over the broker connection and the query
// socket, bounded by [directory] wait for the broker and [network] listwait for the answers
// after it; it ends early when every asked host has answered.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "support/net/network_settings.h"

namespace altavex {

struct InternetListing {
    std::int32_t count = 0;
    std::string problem;  // empty when the broker handed the list over
};

// Fills up to min(records / SessionInfo, 33) records.
InternetListing ListInternetSessions(const NetworkSettings& settings, std::span<std::uint8_t> records,
                                     const std::string& clientId);

}  // namespace altavex
