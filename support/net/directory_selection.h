// What the "Internet" lister does with what the broker hands over and what the hosts answer,
// as pure bookkeeping: which listed endpoints are asked, and which answers become rows.
//
// The internet is hostile: one source must not fill the list. A retained message counts only
// on a topic of the listing shape and only when it is a well-formed listing, so junk never
// takes the place of a real host; a message on a topic of another shape is dropped before
// anything of it is kept. One address gets at most kMaxEndpointsPerAddress queries (loopback
// too: a listing must not make every lister flood its own machine) and at most
// kMaxRowsPerAddress rows, chosen once every answer is in, one per address in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "support/net/directory_listing.h"

namespace altavex {

inline constexpr std::size_t kMaxListingsConsidered = 10000;
inline constexpr std::size_t kMaxEndpointsPerAddress = 32;
inline constexpr std::size_t kMaxRowsPerAddress = 4;

class ListedEndpoints {
public:
    // One message of the subscription: the endpoint to ask, when it is a listing that counts and
    // its endpoint was not asked yet.
    std::optional<Endpoint> Take(std::string_view topic, std::string_view payload);
    std::size_t Considered() const { return topics_.size(); }
    // One line on standard error when anything was dropped.
    void LogDrops() const;

private:
    std::unordered_set<std::string> topics_;  // listings that count, by topic
    std::unordered_set<std::uint64_t> asked_;
    std::unordered_map<std::uint32_t, std::size_t> perAddress_;
    std::size_t otherShape_ = 0, tooMany_ = 0, tooLong_ = 0, malformed_ = 0, unknownVersion_ = 0, crowded_ = 0;
};

// The answers that become rows, as indices into `answerAddresses` (each answer's IPv4 address,
// in the order they came): addresses take turns, in the order of their first answer, each
// giving its next answer, until `capacity` rows or every address has given kMaxRowsPerAddress.
std::vector<std::size_t> ChooseRows(std::span<const std::uint32_t> answerAddresses, std::size_t capacity);

}  // namespace altavex
