// What a host publishes, retained, on altavex/v1/sessions/<its client id>: one JSON object,
//   {"version":1,"name":"Ann's duel","mission":"duel.msn","address":"192.0.2.7:27641",
//    "players":2,"max":65,"open":true}
// Texts are UTF-8. `address` is where members reach the host's game port, which also answers the
// direct discovery query (support/net/wire.h). A listing only tells a lister where to ask: what a
// list row shows comes from the host's answer, never from here.
//
// Read and written with nlohmann's JSON library. The decoder is strict and bounded: a payload
// over kMaxListingBytes is not parsed; anything but one flat object of strings, whole numbers,
// booleans and nulls, a key given twice, text that is not UTF-8, a missing, mistyped or
// out-of-range field, a text over kMaxListingText bytes, or a version other than kListingVersion
// gives no listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace altavex {

inline constexpr int kListingVersion = 1;
inline constexpr std::size_t kMaxListingBytes = 1024;
inline constexpr std::size_t kMaxListingText = 256;  // bytes of a decoded text
inline constexpr int kMaxListingPlayers = 1000;

struct DirectoryListing {
    int version = kListingVersion;
    std::string name;
    std::string mission;
    std::string address;
    int players = 0;
    int max = 0;
    bool open = true;

    bool operator==(const DirectoryListing&) const = default;
};

enum class ListingProblem { None, TooLong, Malformed, UnknownVersion };

struct DecodedListing {
    std::optional<DirectoryListing> listing;
    ListingProblem problem = ListingProblem::None;
};

std::string EncodeListing(const DirectoryListing& listing);
DecodedListing DecodeListing(std::string_view payload);

// An IPv4 unicast endpoint, address and port in host order.
struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    bool operator==(const Endpoint&) const = default;
};

// "a.b.c.d:port", numbers only (a listing never makes a lister look a name up), port 1 to 65535.
// Loopback and private addresses are taken; 0.0.0.0/8, multicast and 255.255.255.255 are not.
std::optional<Endpoint> ParseEndpoint(std::string_view text);
std::string EndpointText(Endpoint endpoint);

}  // namespace altavex
