#include "support/net/server_address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "support/net/ipv4_ranges.h"

namespace altavex {
namespace {

constexpr std::size_t kMaxHostName = 253;
constexpr std::size_t kMaxLabel = 63;
constexpr const char* kNotFourNumbers = "the IPv4 address is not four numbers from 0 to 255";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A dotted IPv4 address of four decimal numbers 0 to 255 without leading zeros (inet_aton would
// take "010" as octal and "1.2" as a short form: neither is what a player means).
bool IsDottedQuad(std::string_view text) {
    int parts = 0;
    while (true) {
        std::size_t digits = 0;
        int value = 0;
        while (digits < text.size() && IsDigit(text[digits])) {
            value = value * 10 + (text[digits] - '0');
            if (++digits > 3) return false;
        }
        if (digits == 0 || value > 255 || (digits > 1 && text[0] == '0')) return false;
        ++parts;
        text.remove_prefix(digits);
        if (text.empty()) return parts == 4;
        if (text[0] != '.' || parts == 4) return false;
        text.remove_prefix(1);
    }
}

bool AllDigitsAndDots(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A name whose last label is a number, decimal or "0x" hexadecimal, is a numeric address in
// another spelling ("0x7f000001", "0x7f.1", "127.0.0.0x1"): the resolver would read it as one
// instead of looking it up. Only the dotted form of four decimal numbers is taken as an address.
bool EndsInANumber(std::string_view name) {
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    const auto dot = name.rfind('.');
    std::string_view last = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X'))
        return std::all_of(last.begin() + 2, last.end(), IsHexDigit);
    return !last.empty() && std::all_of(last.begin(), last.end(), IsDigit);
}

std::uint32_t DottedQuadValue(std::string_view text) {
    std::uint32_t address = 0;
    std::uint32_t part = 0;
    for (const char c : text) {
        if (c == '.') {
            address = (address << 8) | part;
            part = 0;
        } else {
            part = part * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }
    return (address << 8) | part;
}

// Letters, digits and hyphens in labels of 1 to 63 parted by dots; a label neither starts nor
// ends with a hyphen. One trailing dot (a rooted name) is allowed.
std::string HostNameProblem(std::string_view name) {
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    if (name.empty()) return "the server name is empty";
    if (name.size() > kMaxHostName) return "the server name is longer than 253 characters";
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('.', start), name.size());
        const std::string_view label = name.substr(start, end - start);
        if (label.empty()) return "the server name has an empty part between dots";
        if (label.size() > kMaxLabel) return "a part of the server name is longer than 63 characters";
        for (const char c : label)
            if (!IsLetter(c) && !IsDigit(c) && c != '-')
                return "the server name holds a character that is not a letter, digit, '-' or '.'";
        if (label.front() == '-' || label.back() == '-') return "a part of the server name starts or ends with '-'";
        start = end + 1;
    }
    return {};
}

std::variant<std::uint16_t, AddressError> ParsePort(std::string_view text) {
    if (text.empty()) return AddressError{"the port after ':' is missing"};
    if (text.size() > 5 || !std::all_of(text.begin(), text.end(), IsDigit))
        return AddressError{"the port is not a number from 1 to 65535"};
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    if (value < 1 || value > 65535) return AddressError{"the port is not a number from 1 to 65535"};
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string ServerAddress::Text(std::uint16_t defaultPort) const {
    return port == defaultPort ? host : host + ":" + std::to_string(port);
}

std::variant<ServerAddress, AddressError> ParseServerAddress(std::string_view text, std::uint16_t defaultPort) {
    text = Trim(text);
    if (text.empty()) return AddressError{"the address is empty"};
    if (text.size() > kMaxServerAddress) return AddressError{"the address is longer than 259 characters"};
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return AddressError{"the address holds a blank, control or non-ASCII character"};
    if (text.front() == '[') {
        // ENet 1.3 speaks IPv4 only: the form is understood, and refused for that reason.
        if (text.find(']') == std::string_view::npos) return AddressError{"the '[' of an IPv6 address is not closed"};
        return AddressError{"IPv6 addresses are not supported: give the server's IPv4 address or name"};
    }
    std::string_view host = text;
    std::uint16_t port = defaultPort;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        if (text.find(':', colon + 1) != std::string_view::npos)
            return AddressError{"IPv6 addresses are not supported: give the server's IPv4 address or name"};
        const auto parsed = ParsePort(text.substr(colon + 1));
        if (const auto* error = std::get_if<AddressError>(&parsed)) return *error;
        port = std::get<std::uint16_t>(parsed);
        host = text.substr(0, colon);
    }
    if (host.empty()) return AddressError{"the server name is empty"};
    if (port == 0) return AddressError{"the port is not a number from 1 to 65535"};
    ServerAddress server;
    server.port = port;
    if (AllDigitsAndDots(host)) {
        if (!IsDottedQuad(host)) return AddressError{kNotFourNumbers};
        // A server is one machine: a broadcast or multicast address would send a listing's
        // query to many, and 0.0.0.0 to this one.
        if (!IsUnicastTarget(DottedQuadValue(host)))
            return AddressError{"the address is a broadcast, multicast or unspecified address, not a server's"};
        server.host = std::string(host);
        server.numeric = true;
        return server;
    }
    if (auto problem = HostNameProblem(host); !problem.empty()) return AddressError{std::move(problem)};
    if (EndsInANumber(host)) return AddressError{kNotFourNumbers};
    if (host.back() == '.') host.remove_suffix(1);
    server.host.reserve(host.size());
    for (const char c : host) server.host.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return server;
}

Resolved ResolveServerAddress(const ServerAddress& server, std::chrono::milliseconds deadline) {
    Resolved result;
    result.address.sin_family = AF_INET;
    result.address.sin_port = htons(server.port);
    // A name that stands for a broadcast, multicast or unspecified address names no server.
    auto unicast = [](in_addr address) { return IsUnicastTarget(ntohl(address.s_addr)); };
    if (server.numeric) {
        if (inet_pton(AF_INET, server.host.c_str(), &result.address.sin_addr) != 1 ||
            !unicast(result.address.sin_addr))
            result.problem = ResolveProblem::NotFound;
        return result;
    }
    // getaddrinfo has no deadline of its own: it runs on a thread of its own, which outlives
    // this call when the name server is slower than the deadline.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool found = false;
        in_addr address{};
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host = server.host] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        const bool ok = getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr;
        in_addr address{};
        if (ok) address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        if (found != nullptr) freeaddrinfo(found);
        std::lock_guard lock(lookup->mutex);
        lookup->finished = true;
        lookup->found = ok;
        lookup->address = address;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    if (!lookup->done.wait_for(lock, deadline, [&] { return lookup->finished; })) {
        result.problem = ResolveProblem::TimedOut;
    } else if (!lookup->found || !unicast(lookup->address)) {
        result.problem = ResolveProblem::NotFound;
    } else {
        result.address.sin_addr = lookup->address;
    }
    return result;
}

}  // namespace altavex
