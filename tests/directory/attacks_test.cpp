// The game list as an attacker tries it, against the shipped broker configuration with its guard
// (broker_plugin/): taking a host's id to replace, erase or disconnect its listing; listings left
// behind without a will; ten thousand junk listings and more listings from one address than
// the guard allows; oversized client ids and topics; and forty listings pointing at one
// responder, which must neither fill the rows nor learn another host's nonce.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>

#include "attacker.h"
#include "directory_fixture.h"
#include "support/net/directory_client.h"

namespace altavex {
namespace {

using testing::Broker;
using testing::ListingHolder;
using testing::WaitUntil;
using Clock = std::chrono::steady_clock;

ListingCredentials Credentials() {
    std::string problem;
    const auto credentials = NewListingCredentials(problem);
    EXPECT_TRUE(credentials) << problem;
    return *credentials;
}

std::int32_t ListOnInternet(std::uint16_t discoveryPort, std::vector<std::uint8_t>& records,
                            std::chrono::milliseconds& took) {
    SessionEngine member(Settings("127.0.0.1:1883", discoveryPort));
    EXPECT_EQ(1, member.Initialise(InternetId(member)));
    records.assign(kSessionListCapacity * kSessionInfoSize, 0);
    const auto start = Clock::now();
    const std::int32_t count = member.ListSessions(records);
    took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return count;
}

TEST_F(BrokerTest, NobodyButItsHostCanReplaceEraseOrDisconnectAListing) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    Host host(Settings("127.0.0.1:1883", 27670));
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(kPort, host.topic) && ListingOn(kPort, host.topic)->players == 1; },
                          10s));
    const std::string listed = RetainedListings(kPort).at(host.topic);
    const std::string id = host.engine.DirectoryClientId();
    testing::TopicWatcher watcher(kPort, host.topic);
    ASSERT_TRUE(WaitUntil([&] { return watcher.Payloads().size() == 1; }, 5s));

    // The host's id, which every reader sees in the topic: without a password, with a wrong one,
    // with the secret of another id. Each is refused before it can take the id over.
    const std::string publish = "mosquitto_pub -p 1883 -q 1 -r -t " + host.topic + " -i " + id;
    for (const std::string& login : {std::string(), std::string(" -u host -P 0123456789abcdef0123456789abcdef"),
                                     " -u host -P " + Credentials().password}) {
        EXPECT_NE(0, Shell(publish + login + " -n 2>/dev/null")) << login;
        EXPECT_NE(0, Shell(publish + login + " -m '{\"version\":1}' 2>/dev/null")) << login;
    }
    // Under ids of its own, an intruder's writes to the host's topic are dropped.
    ASSERT_EQ(0, Shell("mosquitto_pub -p 1883 -q 1 -r -n -i intruder -t " + host.topic));
    ASSERT_EQ(0, Shell("mosquitto_pub -p 1883 -q 1 -r -m '{}' -i " + Credentials().clientId + " -t " + host.topic +
                       " -u host -P " + Credentials().password + " 2>/dev/null || true"));

    // The host kept its connection: no clearing or fresh listing passed by, and it still
    // publishes what changes.
    EXPECT_EQ(listed, RetainedListings(kPort).at(host.topic));
    host.engine.SetSessionLong(1, 1);
    ASSERT_TRUE(WaitUntil([&] { return !ListingOn(kPort, host.topic)->open; }, 5s));
    const auto seen = watcher.Payloads();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(listed, seen[0]);
    EXPECT_FALSE(DecodeListing(seen[1]).listing->open);
}

TEST_F(BrokerTest, AListingGoesWithItsHostsConnectionWillOrNot) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    const ListingCredentials credentials = Credentials();
    const std::string topic = SessionsTopic(credentials.clientId);
    {
        ListingHolder holder(kPort, credentials.clientId, credentials.password, "127.0.0.1",
                             EncodeListing({1, "No will", "x.msn", "127.0.0.1:9", 1, 8, true}));
        ASSERT_TRUE(holder.Accepted());
        ASSERT_TRUE(ListingOn(kPort, topic));
    }  // the connection drops without a goodbye; the holder set no will
    EXPECT_TRUE(WaitUntil([&] { return !ListingOn(kPort, topic); }, 5s));
}

TEST_F(BrokerTest, AHostComingBackOnANewConnectionKeepsItsListingUntilThatOneEnds) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    const ListingCredentials credentials = Credentials();
    const std::string topic = SessionsTopic(credentials.clientId);
    auto old = std::make_unique<ListingHolder>(kPort, credentials.clientId, credentials.password, "127.0.0.1",
                                               EncodeListing({1, "Before", "x.msn", "127.0.0.1:9", 1, 8, true}));
    ASSERT_TRUE(old->Accepted());
    // Its old connection is still open when the new one comes: the broker hands the id over.
    auto fresh = std::make_unique<ListingHolder>(kPort, credentials.clientId, credentials.password, "127.0.0.1",
                                                 EncodeListing({1, "After", "x.msn", "127.0.0.1:9", 2, 8, true}));
    ASSERT_TRUE(fresh->Accepted());
    old.reset();
    std::this_thread::sleep_for(200ms);  // the broker has seen the old socket close
    ASSERT_TRUE(ListingOn(kPort, topic));
    EXPECT_EQ("After", ListingOn(kPort, topic)->name);
    fresh.reset();
    EXPECT_TRUE(WaitUntil([&] { return !ListingOn(kPort, topic); }, 5s));
}

TEST_F(BrokerTest, JunkCannotPushARealGameOffTheList) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    // Ten thousand clients each leave a one-byte retained message on their own topic.
    const auto flooding = Clock::now();
    const int connected = testing::RawSessions(kPort, 10000, [](int i) {
        const std::string id = "junk" + std::to_string(i);
        return testing::RawSession(id, "altavex/v1/sessions/" + id, "x");
    });
    std::cout << "10,000 junk publishers connected: " << connected << " in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - flooding).count() << " ms\n";
    // Ten well-formed listings with true secrets from one address, held open.
    std::vector<std::unique_ptr<ListingHolder>> holders;
    int held = 0;
    for (int i = 0; i < 10; ++i) {
        const ListingCredentials credentials = Credentials();
        holders.push_back(std::make_unique<ListingHolder>(
            kPort, credentials.clientId, credentials.password, "127.0.0.2",
            EncodeListing({1, "Junk", "x.msn", "127.0.0.2:" + std::to_string(9 + i), 1, 8, true})));
        held += holders.back()->Accepted() ? 1 : 0;
    }
    EXPECT_EQ(4, held);

    // A real host published after all that is listed and shown, within the usual wait.
    Host host(Settings("127.0.0.1:1883", 27671));
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(kPort, host.topic).has_value(); }, 10s));
    const std::size_t retained = RetainedListings(kPort).size();
    EXPECT_EQ(5u, retained);
    std::vector<std::uint8_t> records;
    std::chrono::milliseconds took{};
    const long listerBefore = testing::ResidentKib(getpid());
    const std::int32_t count = ListOnInternet(27672, records, took);
    const long listerGrew = testing::ResidentKib(getpid()) - listerBefore;
    const auto rows = Rows(records, count);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("Ann's duel", rows[0].name);
    EXPECT_LT(took, 2500ms);  // [directory] wait and [network] listwait
    std::cout << "after 10,000 junk listings and 10 from one address: " << retained << " retained, " << rows.size()
              << " row shown, listed in " << took.count() << " ms; the lister grew by " << listerGrew << " KiB; the broker holds "
              << testing::ResidentKib(broker.Pid()) << " KiB\n";
}

TEST_F(BrokerTest, OversizedClientIdsAndTopicsAreRefused) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    const long before = testing::ResidentKib(broker.Pid());
    const std::string bigId(60000, 'i');
    EXPECT_EQ(0, testing::RawSessions(kPort, 2000, [&](int i) {
                  return testing::RawSession(bigId + std::to_string(i), "", "");
              }));
    EXPECT_EQ(0, testing::RawSessions(kPort, 1, [](int) { return testing::RawSession(std::string(65, 'i'), "", ""); }));
    const std::string bigTopic = "altavex/v1/sessions/" + std::string(60000, 't');
    testing::RawSessions(kPort, 500, [&](int i) { return testing::RawSession("big" + std::to_string(i), bigTopic, "x"); });
    EXPECT_TRUE(RetainedListings(kPort).empty());
    std::cout << "broker after 2,500 sessions with 60 KB ids or topics: " << testing::ResidentKib(broker.Pid())
              << " KiB resident (" << before << " KiB at the start)\n";
}

TEST_F(BrokerTest, OneAddressGetsAFewRowsAndEveryHostANonceOfItsOwn) {
    Broker broker(Shipped("directory"), "mosquitto.conf", kPort);
    // Forty listings from ten addresses, all pointing at one responder's forty ports.
    testing::Responder responder("127.0.0.5", 31000, 40, "Crowd");
    ASSERT_EQ(40u, responder.Bound());
    std::vector<std::unique_ptr<ListingHolder>> holders;
    for (int i = 0; i < 40; ++i) {
        const ListingCredentials credentials = Credentials();
        holders.push_back(std::make_unique<ListingHolder>(
            kPort, credentials.clientId, credentials.password, "127.0.1." + std::to_string(1 + i / 4),
            EncodeListing({1, "Crowd", "x.msn", "127.0.0.5:" + std::to_string(31000 + i), 1, 8, true})));
        ASSERT_TRUE(holders.back()->Accepted()) << i;
    }
    Host host(Settings("127.0.0.1:1883", 27673));
    ASSERT_TRUE(WaitUntil([&] { return ListingOn(kPort, host.topic).has_value(); }, 10s));

    std::vector<std::uint8_t> records;
    std::chrono::milliseconds took{};
    const std::int32_t count = ListOnInternet(27674, records, took);
    const auto rows = Rows(records, count);
    const auto crowd = std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.name == "Crowd"; });
    EXPECT_EQ(4, crowd);
    EXPECT_EQ(1, std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.name == "Ann's duel"; }));
    const auto nonces = responder.Nonces();
    EXPECT_EQ(32u, nonces.size());  // at most 32 endpoints of one address are asked
    EXPECT_EQ(nonces.size(), std::set<std::uint64_t>(nonces.begin(), nonces.end()).size());
    std::cout << "40 listings at one responder: " << crowd << " of " << rows.size() << " rows, " << nonces.size()
              << " queries with " << std::set<std::uint64_t>(nonces.begin(), nonces.end()).size()
              << " distinct nonces\n";
}

}  // namespace
}  // namespace altavex
