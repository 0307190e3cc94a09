// The internet game list against real mosquitto brokers on loopback, started from the shipped
// configuration: a host's listing appears retained and a member on "Internet" finds and joins
// the game; forged listings never show; the ACL keeps a client off another's listing; a killed
// host's will clears its listing; bridged brokers carry it; a broker that is down or silent
// gives no games and says why; the same over TLS with a CA the test makes; and a host whose
// router forwards its ports lists the router's address.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "directory_fixture.h"
#include "support/korsupport.h"
#include "support/net/directory_client.h"
#include "support/net/directory_host.h"
#include "support/net/directory_listing.h"
#include "support/net/session_engine.h"
#include "support/records/byte_codec.h"
#include "temp_dir.h"

namespace altavex {
namespace {

using namespace std::chrono_literals;
using testing::Broker;
using testing::WaitUntil;
using Clock = std::chrono::steady_clock;

TEST_F(BrokerTest, AHostsListingIsRetainedFoundCheckedJoinedFollowedAndCleared) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    Host host(Settings("127.0.0.1:1883", 27660));
    // Listed as the session starts, with no player yet; the host's own player follows within a second.
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(kPort, host.topic).has_value(); }, 10s));
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(kPort, host.topic)->players == 1; }, 5s));
    const DirectoryListing listed = *ListingOn(kPort, host.topic);
    EXPECT_EQ("Ann's duel", listed.name);
    EXPECT_EQ("duel.msn", listed.mission);
    EXPECT_EQ(65, listed.max);
    EXPECT_TRUE(listed.open);
    const Endpoint address = *ParseEndpoint(listed.address);
    EXPECT_EQ(0x7F000001u, address.address);

    // Forged listings: where nothing answers, a real host's address with a made-up name, a
    // broken one, one from a later version.
    const std::string forged = EncodeListing({1, "Free gold", "x.msn", "127.0.0.1:9", 1, 8, true});
    std::string stolen = EncodeListing({1, "Not Ann", "y.msn", listed.address, 1, 8, true});
    home.Write("forged", forged);
    home.Write("stolen", stolen);
    home.Write("broken", "{\"version\":1,");
    home.Write("later", "{\"version\":7}");
    for (const char* id : {"forged", "stolen", "broken", "later"})
        ASSERT_EQ(0, Shell(std::string("mosquitto_pub -p 1883 -q 1 -r -i ") + id + " -t altavex/v1/sessions/" + id +
                           " -f " + (home / id).string()));

    SessionEngine member(Settings("127.0.0.1:1883", 27661));
    ASSERT_EQ(1, member.Initialise(InternetId(member)));
    std::vector<std::uint8_t> records(kSessionListCapacity * kSessionInfoSize);
    const std::int32_t count = member.ListSessions(records);
    const auto rows = Rows(records, count);
    // Only the real host, once, named as the host itself says.
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("Ann's duel", rows[0].name);
    EXPECT_EQ(address.port, rows[0].port);
    EXPECT_EQ("", member.LastProblemText());

    std::array<std::uint8_t, 64> name{};
    ASSERT_EQ(1, member.JoinSession(std::span<const std::uint8_t, kSessionInfoSize>(records.data(), kSessionInfoSize),
                                    name));
    std::array<std::uint8_t, kNetGameInfoSize> info{};
    ASSERT_EQ(1, member.CreatePlayer("Bob", info));
    EXPECT_TRUE(WaitUntil([&] { return ListingOn(kPort, host.topic)->players == 2; }, 5s));
    host.engine.SetSessionLong(1, 1);
    EXPECT_TRUE(WaitUntil([&] { return !ListingOn(kPort, host.topic)->open; }, 5s));

    host.engine.Close();
    EXPECT_FALSE(ListingOn(kPort, host.topic));
}

TEST_F(BrokerTest, AClientCannotClearOrOverwriteAnothersListing) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    Host host(Settings("127.0.0.1:1883", 27662));
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(kPort, host.topic).has_value(); }, 10s));
    // Denials are silent (the publish is acknowledged): the topic is read back.
    ASSERT_EQ(0, Shell("mosquitto_pub -p 1883 -q 1 -r -n -i intruder -t " + host.topic));
    ASSERT_EQ(0, Shell("mosquitto_pub -p 1883 -q 1 -r -m '{}' -i intruder -t " + host.topic));
    ASSERT_EQ(0, Shell("mosquitto_pub -p 1883 -q 1 -r -m '{}' -i '#' -t altavex/v1/sessions/x"));
    const auto listings = RetainedListings(kPort);
    ASSERT_EQ(1u, listings.size());
    EXPECT_TRUE(ListingOn(kPort, host.topic).has_value());
}

TEST_F(BrokerTest, AKilledHostsListingIsClearedByItsWill) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    int in[2], out[2];
    ASSERT_EQ(0, pipe(in));
    ASSERT_EQ(0, pipe(out));
    const pid_t peer = fork();
    if (peer == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execl(ALTAVEX_DIRECTORY_HOST_PEER, ALTAVEX_DIRECTORY_HOST_PEER, "127.0.0.1:1883", "27663",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    std::string line;
    pollfd wait{out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0 && read(out[0], &c, 1) == 1) line += c;
    ASSERT_EQ(0u, line.rfind("LISTED ", 0)) << line;
    const std::string topic = "altavex/v1/sessions/" + line.substr(7, line.size() - 8);
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(kPort, topic).has_value(); }, 10s));

    const auto killed = Clock::now();
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
    EXPECT_TRUE(WaitUntil([&] { return !ListingOn(kPort, topic).has_value(); }, 15s));
    std::cout << "a killed host's listing was gone after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count() << " ms\n";
    close(in[1]);
    close(out[0]);
}

TEST_F(BrokerTest, BridgedBrokersCarryAListingAndItsClearing) {
    Broker first(Shipped("directory"), "mosquitto.conf", kPort);
    const auto folder = Shipped("second");
    std::ofstream(folder / "bridged.conf") << "per_listener_settings false\nlistener 1884\nallow_anonymous true\n"
                                              "acl_file acl\npersistence false\n"
                                              "connection first\naddress 127.0.0.1:1883\n"
                                              "topic altavex/v1/sessions/+ in 0\n";
    std::filesystem::permissions(folder / "bridged.conf", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    Broker second(folder, "bridged.conf", 1884);
    auto host = std::make_unique<Host>(Settings("127.0.0.1:1883", 27664));
    const std::string topic = host->topic;
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(1884, topic).has_value(); }, 10s));

    SessionEngine member(Settings("127.0.0.1:1884", 27665));
    ASSERT_EQ(1, member.Initialise(InternetId(member)));
    std::vector<std::uint8_t> records(kSessionListCapacity * kSessionInfoSize);
    ASSERT_EQ(1, member.ListSessions(records));
    EXPECT_EQ("Ann's duel", Rows(records, 1)[0].name);

    host.reset();
    EXPECT_TRUE(WaitUntil([&] { return !ListingOn(1884, topic).has_value(); }, 10s));
}

TEST_F(BrokerTest, ABrokerThatIsDownGivesNoGamesAndSaysWhyThroughTheLibrary) {
    home.Write("support.ini",
               "[network]\r\ndiscoveryport=27666\r\nlistwait=300\r\n[directory]\r\nbroker=127.0.0.1:1883\r\n");
    ::setenv("ALTAVEX_HOME", home.path().c_str(), 1);
    std::array<unsigned char, kProviderInfoSize> provider{};
    ASSERT_EQ(1, DPGetProviderList(1, provider.data()));
    EXPECT_STREQ("Internet", reinterpret_cast<const char*>(provider.data()));
    ASSERT_EQ(1, DPInitialise(provider.data() + kProviderId.offset, 0));
    std::vector<unsigned char> records(kSessionListCapacity * kSessionInfoSize);
    const auto start = Clock::now();
    EXPECT_EQ(0, GetSessionListEx(records.data(), 0));
    EXPECT_LT(Clock::now() - start, 2300ms);
    std::array<char, 128> text{};
    ASSERT_EQ(KORSUPPORT_PROBLEM_NO_DIRECTORY, DPGetLastListProblem(text.data(), static_cast<std::int32_t>(text.size())));
    EXPECT_STREQ("the broker cannot be reached: Connection refused", text.data());
    std::array<char, 8> small{};
    EXPECT_EQ(KORSUPPORT_PROBLEM_NO_DIRECTORY, DPGetLastListProblem(small.data(), 8));
    EXPECT_STREQ("the bro", small.data());
    EXPECT_EQ(KORSUPPORT_PROBLEM_NO_DIRECTORY, DPGetLastListProblem(nullptr, 0));

    // The local network's listing takes the place of the last problem: nobody answered there.
    std::array<unsigned char, kProviderInfoSize> local{};
    ASSERT_EQ(1, DPGetProviderList(0, local.data()));
    ASSERT_EQ(1, DPInitialise(local.data() + kProviderId.offset, 0));
    EXPECT_EQ(0, GetSessionListEx(records.data(), 0));
    text.fill('x');
    EXPECT_NE(KORSUPPORT_PROBLEM_NO_DIRECTORY, DPGetLastListProblem(text.data(), static_cast<std::int32_t>(text.size())));
    DPTerm();
    ::unsetenv("ALTAVEX_HOME");
}

TEST_F(BrokerTest, ABrokerThatAcceptsButNeverAnswersGivesNoGamesWithinItsWait) {
    // The kernel completes the connection; nobody ever reads it.
    const int silent = testing::SilentLoopbackSocket(SOCK_STREAM, 1885);
    ASSERT_GE(silent, 0);
    NetworkSettings settings = Settings("127.0.0.1:1885", 27667);
    settings.directory.waitMs = 400;
    SessionEngine member(settings);
    ASSERT_EQ(1, member.Initialise(InternetId(member)));
    std::vector<std::uint8_t> records(kSessionListCapacity * kSessionInfoSize);
    const auto start = Clock::now();
    EXPECT_EQ(0, member.ListSessions(records));
    EXPECT_LT(Clock::now() - start, 1500ms);
    EXPECT_EQ("the broker did not hand the list over in time", member.LastProblemText());

    // A host whose broker never answers still closes at once.
    auto host = std::make_unique<Host>(settings);
    const auto closing = Clock::now();
    host.reset();
    EXPECT_LT(Clock::now() - closing, 2s);
    close(silent);
}

TEST_F(BrokerTest, TlsWithTheBrokersCertificateChecked) {
    const auto folder = Shipped("tls");
    const std::string dir = folder.string();
    const std::string make =
        "cd " + dir + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TestCA -keyout ca.key "
        "-out ca.crt && openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout server.key -out server.csr "
        "&& printf 'subjectAltName=DNS:localhost\\n' > san && openssl x509 -req -in server.csr -CA ca.crt -CAkey "
        "ca.key -CAcreateserial -days 2 -extfile san -out server.crt && openssl req -x509 -newkey rsa:2048 -nodes "
        "-days 2 -subj /CN=OtherCA -keyout other.key -out other.crt && chmod 644 *";
    ASSERT_EQ(0, Shell("(" + make + ") >/dev/null 2>&1"));
    std::ofstream(folder / "tls.conf") << "per_listener_settings false\nlistener 8883\nallow_anonymous true\n"
                                          "acl_file acl\npersistence false\ncafile ca.crt\ncertfile server.crt\n"
                                          "keyfile server.key\n";
    std::filesystem::permissions(folder / "tls.conf", std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    Broker broker(folder, "tls.conf", 8883);

    NetworkSettings settings = Settings("localhost:8883", 27668);
    settings.directory.cafile = (folder / "ca.crt").string();
    Host host(settings);
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(8883, host.topic, settings.directory.cafile, "localhost").has_value(); },
                          10s));
    SessionEngine member(Settings("localhost:8883", 27669));
    NetworkSettings memberSettings = settings;
    memberSettings.discoveryPort = 27669;
    member.Configure(memberSettings);
    ASSERT_EQ(1, member.Initialise(InternetId(member)));
    std::vector<std::uint8_t> records(kSessionListCapacity * kSessionInfoSize);
    ASSERT_EQ(1, member.ListSessions(records));
    EXPECT_EQ("", member.LastProblemText());

    // A certificate from another CA is refused.
    memberSettings.directory.cafile = (folder / "other.crt").string();
    member.Configure(memberSettings);
    EXPECT_EQ(0, member.ListSessions(records));
    EXPECT_EQ("the broker's certificate is not accepted", member.LastProblemText());
}

TEST_F(BrokerTest, TheListingSaysTheRoutersForwardedGamePortWhileAMappingIsInPlace) {
    // The router's discovery and game ports differ from this machine's: the listing names the
    // forwarded game port, where the lister's direct query is answered.
    const auto mapped = MappedGameAddress(PublicEndpoint{"203.0.113.1", 27640, 27742});
    ASSERT_TRUE(mapped);
    EXPECT_EQ("203.0.113.1:27742", EndpointText(*mapped));
    EXPECT_FALSE(MappedGameAddress(PublicEndpoint{"203.0.113.1", 27640, 0}));

    // The mapping is in place before the broker comes up: the first listing already says it.
    DirectorySettings settings;
    settings.broker = "127.0.0.1:1883";
    const DirectoryListing session{1, "Ann's duel", "duel.msn", "", 1, 65, true};
    DirectoryHost host(settings, 27641, session);
    host.SetMappedAddress(mapped);
    const std::string topic = SessionsTopic(host.ClientId());
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    std::vector<std::string> seen;
    // Offered on every look, as the engine's service passes do.
    auto listedAs = [&](const std::string& address) {
        host.Offer(session);
        const auto listing = ListingOn(kPort, topic);
        if (listing && (seen.empty() || seen.back() != listing->address)) seen.push_back(listing->address);
        return listing && listing->address == address;
    };
    ASSERT_TRUE(WaitUntil([&] { return listedAs("203.0.113.1:27742"); }, 10s));
    EXPECT_EQ(std::vector<std::string>{"203.0.113.1:27742"}, seen);

    // The mapping is lost at a renewal: back to this machine's own address and game port.
    host.SetMappedAddress(std::nullopt);
    EXPECT_TRUE(WaitUntil([&] { return listedAs("127.0.0.1:27641"); }, 5s));
    // It comes back on another port.
    host.SetMappedAddress(ParseEndpoint("203.0.113.1:27843"));
    EXPECT_TRUE(WaitUntil([&] { return listedAs("203.0.113.1:27843"); }, 5s));
}

}  // namespace
}  // namespace altavex
