// A server's address as a player types it: "name", "name:port", "a.b.c.d", "a.b.c.d:port" or
// "[v6]:port", the port being the server's discovery port. Parsing is pure; looking a name up is
// a separate step with a deadline, so that a slow name server costs a listing its wait and never
// more.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace altavex {

// Longest address text taken: a host name (253) and ":65535".
inline constexpr std::size_t kMaxServerAddress = 259;

struct ServerAddress {
    std::string host;  // a name (lower case) or a dotted IPv4 address
    std::uint16_t port = 0;
    bool numeric = false;  // host is a dotted IPv4 address: no lookup needed

    // "host", or "host:port" when the port is not defaultPort: the form kept in support.ini.
    std::string Text(std::uint16_t defaultPort) const;
    bool operator==(const ServerAddress&) const = default;
};

struct AddressError {
    std::string text;  // why the address was refused, in English, for standard error and tests
};

// Blanks around the text are dropped; anything else outside the forms above is refused with
// its reason. A missing port is defaultPort. The one numeric form is four decimal numbers: other
// spellings of an address ("0x7f000001", "127.1", "0177.0.0.1") are refused, not taken as names,
// and so are broadcast, multicast and unspecified addresses.
std::variant<ServerAddress, AddressError> ParseServerAddress(std::string_view text, std::uint16_t defaultPort);

enum class ResolveProblem { None, NotFound, TimedOut };

struct Resolved {
    ResolveProblem problem = ResolveProblem::None;
    sockaddr_in address{};  // valid when problem is None
};

// Looks the address up (IPv4) within `deadline`; a numeric one needs no lookup. A lookup that
// runs past the deadline is left to finish on its own thread and its answer is dropped. A name
// that stands for a broadcast, multicast or unspecified address is NotFound.
Resolved ResolveServerAddress(const ServerAddress& server, std::chrono::milliseconds deadline);

}  // namespace altavex
