/*
 * Checks ParseServerAddress, ServerAddress::Text and ResolveServerAddress against fixed tables of
 * inputs. Parsing returns a variant that holds either a ServerAddress or an AddressError. A
 * ServerAddress has a lower-cased host without a final dot, a port, and a flag saying whether the
 * host is a dotted-decimal IPv4 address. An AddressError's text is the reason given for refusing
 * the input. Text prints the port only when it differs from the default passed in, and a numeric
 * address resolves without a name lookup, so these tests run with a zero time limit.
 */
#include "support/net/server_address.h"

#include <gtest/gtest.h>

#include <string>

namespace altavex {
namespace {

// Port passed to every parse as the default; an address without ':' takes it, and an explicit port
// equal to it parses to the same value.
constexpr std::uint16_t kDiscovery = 27640;

TEST(ServerAddress, TakesEveryFormWithTheDiscoveryPortAsDefault) {
    // One accepted input: `numeric` is expected true only for four decimal numbers, so hex-looking
    // labels or names that begin with an address stay names.
    struct Case {
        std::string text;
        std::string host;
        std::uint16_t port;
        bool numeric;
    };
    const Case cases[] = {
        {"192.0.2.10", "192.0.2.10", kDiscovery, true},
        {"192.0.2.10:4000", "192.0.2.10", 4000, true},
        {"  203.0.113.1:27640\t", "203.0.113.1", kDiscovery, true},
        {"Games.Example.ORG", "games.example.org", kDiscovery, false},
        {"games.example.org.:65535", "games.example.org", 65535, false},
        {"localhost:1", "localhost", 1, false},
        {"a-b.c1", "a-b.c1", kDiscovery, false},
        {"0x7f.example.org", "0x7f.example.org", kDiscovery, false},
        {"1.2.3.4.xip.example", "1.2.3.4.xip.example", kDiscovery, false},
        {"a.0xg", "a.0xg", kDiscovery, false},
        {"1.0.0.0", "1.0.0.0", kDiscovery, true},
        {"223.255.255.255", "223.255.255.255", kDiscovery, true},
        {"240.0.0.1", "240.0.0.1", kDiscovery, true},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseServerAddress(c.text, kDiscovery);
        // The streamed message is built only when the assertion fails, so std::get on the error
        // alternative runs only when the parse did fail.
        ASSERT_TRUE(std::holds_alternative<ServerAddress>(parsed)) << c.text << ": " << std::get<AddressError>(parsed).text;
        const auto& server = std::get<ServerAddress>(parsed);
        // The expected hosts show the normalising: surrounding blanks trimmed, letters
        // lower-cased, a trailing dot dropped.
        EXPECT_EQ(c.host, server.host) << c.text;
        EXPECT_EQ(c.port, server.port) << c.text;
        EXPECT_EQ(c.numeric, server.numeric) << c.text;
    }
}

TEST(ServerAddress, RefusesBadFormsWithTheirReason) {
    // Each pair is an input and its exact reason text; reasons are compared whole, so rewording
    // one in the parser breaks this test.
    const std::pair<std::string, std::string> cases[] = {
        {"", "the address is empty"},
        {"   ", "the address is empty"},
        {"[2001:db8::1]:27640", "IPv6 addresses are not supported: give the server's IPv4 address or name"},
        {"2001:db8::1", "IPv6 addresses are not supported: give the server's IPv4 address or name"},
        {"[2001:db8::1", "the '[' of an IPv6 address is not closed"},
        {"192.0.2.10:", "the port after ':' is missing"},
        {"192.0.2.10:0", "the port is not a number from 1 to 65535"},
        {"192.0.2.10:65536", "the port is not a number from 1 to 65535"},
        {"192.0.2.10:12a", "the port is not a number from 1 to 65535"},
        {"192.0.2.10:-1", "the port is not a number from 1 to 65535"},
        {":27640", "the server name is empty"},
        {"192.0.2.256", "the IPv4 address is not four numbers from 0 to 255"},
        {"192.0.2", "the IPv4 address is not four numbers from 0 to 255"},
        {"192.0.2.010", "the IPv4 address is not four numbers from 0 to 255"},
        {"1.2.3.4.5", "the IPv4 address is not four numbers from 0 to 255"},
        // Every spelling of an address but four decimal numbers: the resolver would take these
        // as addresses, not names.
        {"0x7f000001", "the IPv4 address is not four numbers from 0 to 255"},
        {"0X7F000001:4000", "the IPv4 address is not four numbers from 0 to 255"},
        {"0x7f.1", "the IPv4 address is not four numbers from 0 to 255"},
        {"0x7f.0.0.1", "the IPv4 address is not four numbers from 0 to 255"},
        {"127.0.0.0x1", "the IPv4 address is not four numbers from 0 to 255"},
        {"127.0.0.0x1.", "the IPv4 address is not four numbers from 0 to 255"},
        {"0x", "the IPv4 address is not four numbers from 0 to 255"},
        {"127.1", "the IPv4 address is not four numbers from 0 to 255"},
        {"2130706433", "the IPv4 address is not four numbers from 0 to 255"},
        {"0177.0.0.1", "the IPv4 address is not four numbers from 0 to 255"},
        {"127.0.0.1.", "the IPv4 address is not four numbers from 0 to 255"},
        {"games.example.123", "the IPv4 address is not four numbers from 0 to 255"},
        {"0.0.0.0", "the address is a broadcast, multicast or unspecified address, not a server's"},
        {"0.1.2.3:4000", "the address is a broadcast, multicast or unspecified address, not a server's"},
        {"255.255.255.255", "the address is a broadcast, multicast or unspecified address, not a server's"},
        {"224.0.0.1", "the address is a broadcast, multicast or unspecified address, not a server's"},
        {"239.255.255.250:1900", "the address is a broadcast, multicast or unspecified address, not a server's"},
        {"games example", "the address holds a blank, control or non-ASCII character"},
        {"games\x01.org", "the address holds a blank, control or non-ASCII character"},
        {"g\xe9n\xe9ral.fr", "the address holds a blank, control or non-ASCII character"},
        {"games_server.org", "the server name holds a character that is not a letter, digit, '-' or '.'"},
        {"games..org", "the server name has an empty part between dots"},
        {"-games.org", "a part of the server name starts or ends with '-'"},
        {std::string(64, 'a') + ".org", "a part of the server name is longer than 63 characters"},
        {std::string(260, 'a'), "the address is longer than 259 characters"},
    };
    for (const auto& [text, reason] : cases) {
        const auto parsed = ParseServerAddress(text, kDiscovery);
        ASSERT_TRUE(std::holds_alternative<AddressError>(parsed)) << text;
        EXPECT_EQ(reason, std::get<AddressError>(parsed).text) << text;
    }
}

TEST(ServerAddress, NameLongerThanANameServerTakesIsRefused) {
    std::string name;
    while (name.size() < 250) name += "abcdefghi.";
    // The loop appends 10 characters 25 times, reaching 250, and these 5 make 255; every label
    // stays far under 63 and the text under 259, so only the 253-character name limit can refuse
    // it.
    name += "abcde";  // 255 characters in labels of 9
    const auto parsed = ParseServerAddress(name, kDiscovery);
    ASSERT_TRUE(std::holds_alternative<AddressError>(parsed));
    EXPECT_EQ("the server name is longer than 253 characters", std::get<AddressError>(parsed).text);
}

TEST(ServerAddress, TextLeavesOutTheDefaultPort) {
    // The first address carries the default port, so its text is the host alone; the second shows
    // its own port.
    EXPECT_EQ("192.0.2.10", (ServerAddress{"192.0.2.10", kDiscovery, true}.Text(kDiscovery)));
    EXPECT_EQ("games.example.org:4000", (ServerAddress{"games.example.org", 4000, false}.Text(kDiscovery)));
}

TEST(ServerAddress, NoAddressButOneMachineIsResolved) {
    // Addresses the parser refuses as broadcast, multicast or unspecified are refused again when
    // resolving, reported as NotFound even with a zero wait.
    for (const char* host : {"0.0.0.0", "255.255.255.255", "224.0.0.1"})
        EXPECT_EQ(ResolveProblem::NotFound, ResolveServerAddress({host, 4000, true}, std::chrono::milliseconds(0)).problem)
            << host;
}

// Names are looked up only in the router test, whose namespaces have no name server to reach.
TEST(ServerAddress, NumericAddressResolvesWithoutALookup) {
    // A zero wait leaves no time for a lookup, so success here shows the numeric form is converted
    // directly.
    const auto resolved = ResolveServerAddress({"203.0.113.1", 4000, true}, std::chrono::milliseconds(0));
    ASSERT_EQ(ResolveProblem::None, resolved.problem);
    // Port and address come back in network byte order, as a sockaddr_in holds them; the expected
    // address is the input's four numbers packed into one 32-bit value.
    EXPECT_EQ(htons(4000), resolved.address.sin_port);
    EXPECT_EQ(htonl(0xcb007101u), resolved.address.sin_addr.s_addr);
}

}  // namespace
}  // namespace altavex
