/*
 * Decides, message by message, which listed endpoints get asked, and counts each kind of drop for
 * one log line; then it picks which answers become rows. Across all Take calls on one object,
 * ListedEndpoints keeps three things: the topics counted, the endpoints already asked and a query
 * count per address. ChooseRows works only from the addresses of the answers.
 */
#include "support/net/directory_selection.h"

#include <cstdio>

#include "support/net/listing_identity.h"

namespace altavex {
namespace {

std::uint64_t Key(Endpoint endpoint) {
    // A 32-bit address placed above a 16-bit port gives each endpoint its own 48-bit key.
    return (static_cast<std::uint64_t>(endpoint.address) << 16) | endpoint.port;
}

}  // namespace

std::optional<Endpoint> ListedEndpoints::Take(std::string_view topic, std::string_view payload) {
    if (!IsListingTopic(topic)) {
        ++otherShape_;
        return std::nullopt;
    }
    // An empty payload is neither decoded nor counted as a drop.
    if (payload.empty()) return std::nullopt;  // a clearing passing by
    const DecodedListing decoded = DecodeListing(payload);
    switch (decoded.problem) {
        case ListingProblem::TooLong: ++tooLong_; return std::nullopt;
        case ListingProblem::Malformed: ++malformed_; return std::nullopt;
        case ListingProblem::UnknownVersion: ++unknownVersion_; return std::nullopt;
        case ListingProblem::None: break;
    }
    // A repeated topic is ignored without being counted; only a new topic counts toward the cap.
    if (topics_.contains(std::string(topic))) return std::nullopt;
    if (topics_.size() >= kMaxListingsConsidered) {
        ++tooMany_;
        return std::nullopt;
    }
    topics_.emplace(topic);
    // This cannot be empty: DecodeListing only accepts an address that ParseEndpoint parses.
    const Endpoint endpoint = *ParseEndpoint(decoded.listing->address);
    if (asked_.contains(Key(endpoint))) return std::nullopt;
    // The count rises before the check, so the 33rd distinct port on one address is the first
    // refused. An endpoint asked before has already returned above and does not add to the count.
    if (++perAddress_[endpoint.address] > kMaxEndpointsPerAddress) {
        ++crowded_;
        return std::nullopt;
    }
    asked_.insert(Key(endpoint));
    return endpoint;
}

void ListedEndpoints::LogDrops() const {
    if (otherShape_ + tooMany_ + tooLong_ + malformed_ + unknownVersion_ + crowded_ == 0) return;
    std::fprintf(stderr,
                 "korsupport: internet game list: listings dropped: %zu on topics of another shape, %zu past the "
                 "first %zu, %zu over %zu bytes, %zu malformed, %zu of an unknown version, %zu past %zu on one "
                 "address\n",
                 otherShape_, tooMany_, kMaxListingsConsidered, tooLong_, kMaxListingBytes, malformed_, unknownVersion_,
                 crowded_, kMaxEndpointsPerAddress);
}

std::vector<std::size_t> ChooseRows(std::span<const std::uint32_t> answerAddresses, std::size_t capacity) {
    // Each address's answers, in order; the addresses in the order of their first answer.
    std::vector<std::uint32_t> order;
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> byAddress;
    for (std::size_t i = 0; i < answerAddresses.size(); ++i) {
        auto& answers = byAddress[answerAddresses[i]];
        if (answers.empty()) order.push_back(answerAddresses[i]);
        if (answers.size() < kMaxRowsPerAddress) answers.push_back(i);
    }
    std::vector<std::size_t> rows;
    // Example with capacity 5 and answers from A, A, B, A, C: A holds [0,1,3], B [2] and C [4].
    // Turn 0 yields 0, 2, 4, turn 1 yields 1 and turn 2 yields 3, so the rows are [0,2,4,1,3].
    for (std::size_t turn = 0; turn < kMaxRowsPerAddress; ++turn)
        for (const std::uint32_t address : order) {
            if (rows.size() >= capacity) return rows;
            const auto& answers = byAddress[address];
            if (turn < answers.size()) rows.push_back(answers[turn]);
        }
    return rows;
}

}  // namespace altavex
