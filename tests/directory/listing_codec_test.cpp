// The listing's JSON codec, the address form, the publishing throttle and the provider list with
// and without a broker: no sockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "support/net/directory_client.h"
#include "support/net/directory_host.h"
#include "support/net/directory_listing.h"
#include "support/net/session_engine.h"

namespace altavex {
namespace {

DirectoryListing Sample() {
    DirectoryListing listing;
    listing.name = "Ann's \"duel\" \\ \xc3\xa9t\xc3\xa9\n";
    listing.mission = "duel.msn";
    listing.address = "192.0.2.7:27641";
    listing.players = 2;
    listing.max = 65;
    listing.open = false;
    return listing;
}

// Round-trips the sample through the encoder and decoder and compares with the listing's equality;
// the encoded text must also carry the version key set to 1.
TEST(ListingCodecTest, WhatIsEncodedDecodesToTheSameListing) {
    const std::string encoded = EncodeListing(Sample());
    EXPECT_NE(std::string::npos, encoded.find("\"version\":1"));
    const DecodedListing decoded = DecodeListing(encoded);
    ASSERT_TRUE(decoded.listing) << encoded;
    EXPECT_EQ(Sample(), *decoded.listing);
}

TEST(ListingCodecTest, TakesEscapesBlanksAndLaterKeys) {
    const DecodedListing decoded = DecodeListing(
        " { \"version\" : 1 , \"name\":\"\\u00e9\\ud83d\\ude00\\/\", \"mission\":\"m\", \"address\":\"127.0.0.1:9\","
        " \"players\":0, \"max\":8, \"open\":true, \"ping\":12, \"region\":\"eu\", \"note\":null } ");
    ASSERT_TRUE(decoded.listing);
    EXPECT_EQ("\xc3\xa9\xf0\x9f\x98\x80/", decoded.listing->name);
    EXPECT_TRUE(decoded.listing->open);
}

// Every refused text but the first four is the good encoding with one fragment swapped. with()
// finds each fragment verbatim, so it relies on the encoder writing keys as "key":value with no
// blanks.
TEST(ListingCodecTest, RefusesWhatIsNotOneStrictBoundedListing) {
    const std::string good = EncodeListing(Sample());
    auto with = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string longName(300, 'x');
    // These cases cover non-objects, trailing or missing bytes, and numbers that are fractional,
    // negative, 1001, zero-led or in exponent form. They also cover wrong value types, a repeated
    // key (even an unknown one), a missing key, a nested object and a 300-character string. The
    // rest are a raw tab, an unknown escape, a lone surrogate, invalid UTF-8 byte sequences, and
    // addresses that are a host name, portless or multicast.
    const std::vector<std::string> malformed = {
        "",
        "[]",
        good + "x",
        good.substr(0, good.size() - 1),
        with("\"players\":2", "\"players\":2.5"),
        with("\"players\":2", "\"players\":-1"),
        with("\"players\":2", "\"players\":1001"),
        with("\"players\":2", "\"players\":02"),
        with("\"players\":2", "\"players\":1e3"),
        with("\"max\":65", "\"max\":\"65\""),
        with("\"open\":false", "\"open\":0"),
        with("\"open\":false", "\"open\":false,\"open\":true"),
        with("\"mission\":\"duel.msn\"", "\"mission\":\"duel.msn\",\"x\":1,\"x\":2"),
        with("\"mission\":\"duel.msn\",", ""),
        with("\"mission\":\"duel.msn\"", "\"mission\":{\"a\":1}"),
        with("\"mission\":\"duel.msn\"", "\"mission\":\"" + longName + "\""),
        with("\"mission\":\"duel.msn\"", "\"mission\":\"a\tb\""),
        with("\"mission\":\"duel.msn\"", "\"mission\":\"\\x41\""),
        with("\"mission\":\"duel.msn\"", "\"mission\":\"\\ud800\""),
        with("\"mission\":\"duel.msn\"", "\"mission\":\"\xc0\xaf\""),
        with("\"mission\":\"duel.msn\"", "\"mission\":\"\xed\xa0\x80\""),
        with("192.0.2.7:27641", "example.org:27641"),
        with("192.0.2.7:27641", "192.0.2.7"),
        with("192.0.2.7:27641", "224.0.0.1:27641"),
    };
    for (const std::string& text : malformed) {
        const DecodedListing decoded = DecodeListing(text);
        EXPECT_FALSE(decoded.listing) << text;
        EXPECT_EQ(ListingProblem::Malformed, decoded.problem) << text;
    }
    // A listing that is well formed apart from its version reports UnknownVersion, not Malformed.
    EXPECT_EQ(ListingProblem::UnknownVersion, DecodeListing(with("\"version\":1", "\"version\":2")).problem);
    // Over 1 KB is refused before it is read, however well formed.
    const std::string padded = with("\"mission\":\"duel.msn\"", "\"mission\":\"duel.msn\"," + std::string(1100, ' '));
    // The limit counts raw bytes, blanks included. The good text padded with spaces to exactly
    // 1024 bytes is still accepted, while 1100 extra spaces make it TooLong.
    EXPECT_EQ(ListingProblem::TooLong, DecodeListing(padded).problem);
    EXPECT_TRUE(DecodeListing(padded.substr(0, 0) + good + std::string(1024 - good.size(), ' ')).listing);
}

// Only dotted-quad IPv4 with four plain decimal parts and a port from 1 to 65535 is taken. The
// first part may not be 0, multicast and broadcast addresses are refused, and so are surrounding
// blanks, host names and bracketed IPv6.
TEST(ListingCodecTest, AddressesAreNumericUnicastEndpoints) {
    struct Case {
        std::string_view text;
        bool taken;
    };
    for (const Case& c : std::initializer_list<Case>{{"127.0.0.1:1", true},
                                                     {"10.1.2.3:65535", true},
                                                     {"203.0.113.9:27641", true},
                                                     {"127.0.0.1:0", false},
                                                     {"127.0.0.1:65536", false},
                                                     {"127.0.0.01:80", false},
                                                     {"127.0.0:80", false},
                                                     {"256.0.0.1:80", false},
                                                     {"0.1.2.3:80", false},
                                                     {"239.1.1.1:80", false},
                                                     {"255.255.255.255:80", false},
                                                     {" 127.0.0.1:80", false},
                                                     {"127.0.0.1:80 ", false},
                                                     {"localhost:80", false},
                                                     {"[::1]:80", false}})
        EXPECT_EQ(c.taken, ParseEndpoint(c.text).has_value()) << c.text;
    // EndpointText gives back the text ParseEndpoint read.
    EXPECT_EQ("203.0.113.9:27641", EndpointText(*ParseEndpoint("203.0.113.9:27641")));
}

// Times are in milliseconds. The first listing goes out at once, and the same listing is never
// sent again. A changed one waits until 1000 ms after the last publish, so 5999 is refused and
// 6000 accepted.
TEST(ListingThrottleTest, AChangeGoesOutAtMostOnceASecond) {
    ListingThrottle throttle;
    DirectoryListing listing = Sample();
    EXPECT_TRUE(throttle.ShouldPublish(listing, 5000));
    throttle.Published(listing, 5000);
    EXPECT_FALSE(throttle.ShouldPublish(listing, 9000));  // unchanged: never again
    listing.players = 3;
    EXPECT_FALSE(throttle.ShouldPublish(listing, 5999));
    EXPECT_TRUE(throttle.ShouldPublish(listing, 6000));
    throttle.Published(listing, 6000);
    throttle.Forget();  // a new connection: out again at once
    EXPECT_TRUE(throttle.ShouldPublish(listing, 6001));
}

// Without a port, the default is 1883, or 8883 when the second argument is true. An explicit port
// wins. An empty host or port, port 0, a port above 65535, non-digits and a blank in the host are
// all refused.
TEST(BrokerSettingTest, HostAndPort) {
    EXPECT_EQ(1883, ParseBroker("broker.example", false)->port);
    EXPECT_EQ(8883, ParseBroker("broker.example", true)->port);
    EXPECT_EQ("127.0.0.1", ParseBroker("127.0.0.1:1884", false)->host);
    EXPECT_EQ(1884, ParseBroker("127.0.0.1:1884", false)->port);
    for (const char* bad : {"", ":1883", "host:", "host:0", "host:70000", "host:12x", "a b:1"})
        EXPECT_FALSE(ParseBroker(bad, false)) << bad;
}

// Walks provider indices from 0 until GetProvider returns 0, pairing each record's name with the
// last byte of its identifier.
std::vector<std::pair<std::string, int>> Providers(SessionEngine& engine) {
    std::vector<std::pair<std::string, int>> providers;
    std::array<std::uint8_t, kProviderInfoSize> record{};
    for (std::int32_t i = 0; engine.GetProvider(i, record) != 0; ++i)
        providers.emplace_back(reinterpret_cast<const char*>(record.data() + kProviderName.offset),
                               record[kProviderId.offset + kProviderIdSize - 1]);
    return providers;
}

// Without a broker the internet provider is not listed, and initialising with its identifier
// fails. Naming a broker through Configure inserts it second without renumbering the favourite
// server's identifier, and the same identifier then initialises.
TEST(InternetProviderTest, StandsAfterTheLocalNetworkWhenABrokerIsNamedAndKeepsEveryIdentifier) {
    NetworkSettings settings;
    settings.favourites = {"192.0.2.10"};
    SessionEngine engine(settings);
    using List = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ((List{{"Local network", 0}, {"Server 192.0.2.10", 1}}), Providers(engine));
    std::array<std::uint8_t, kProviderIdSize> internet{};
    std::copy_n(std::string_view("altavex.net.prvI").data(), kProviderIdSize, internet.begin());
    EXPECT_EQ(0, engine.Initialise(internet));

    settings.directory.broker = "127.0.0.1:1883";
    engine.Configure(settings);
    EXPECT_EQ((List{{"Local network", 0}, {"Internet", 'I'}, {"Server 192.0.2.10", 1}}), Providers(engine));
    EXPECT_EQ(1, engine.Initialise(internet));
}

}  // namespace
}  // namespace altavex
