// A hosted session against peers that do not play fair, with real ENet and UDP sockets on
// loopback, each attacker from a loopback address of its own: connections that never say hello,
// joins from a banned address, a member that floods the host's queue or stops reading, discovery
// queries meant to make the host shout at somebody else; and a join that hangs with its host.
// The host's deadlines run on the test's clock.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <set>
#include <thread>

#include "base/clock.h"
#include "lobby_party.h"
#include "raw_enet.h"
#include "support/net/wire.h"
#include "support/records/byte_codec.h"

namespace altavex {
namespace {

using namespace std::chrono_literals;
using testing::Loopback;
using testing::RawEnet;
using SteadyClock = std::chrono::steady_clock;

constexpr std::uint16_t kHostileDiscoveryPort = 27680;
constexpr std::uint16_t kHostileGamePort = 27681;

NetworkSettings Settings() {
    NetworkSettings settings = testing::LoopbackSettings();
    settings.discoveryPort = kHostileDiscoveryPort;
    settings.gamePort = kHostileGamePort;
    settings.portMapping = false;
    // Long enough that no connection here ends by a timeout: what ends one is what is tested.
    settings.peerTimeoutMs = 30000;
    return settings;
}

std::array<std::uint8_t, kProviderIdSize> LocalNetwork(SessionEngine& engine) {
    std::array<std::uint8_t, kProviderInfoSize> record{};
    engine.GetProvider(0, record);
    std::array<std::uint8_t, kProviderIdSize> id{};
    std::copy_n(record.begin() + kProviderId.offset, kProviderIdSize, id.begin());
    return id;
}

template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = SteadyClock::now() + limit;
    while (!done() && SteadyClock::now() < deadline) std::this_thread::sleep_for(5ms);
    return done();
}

struct Received {
    std::int32_t sender = 0;
    wire::Bytes bytes;
};

std::vector<Received> Drain(SessionEngine& engine) {
    std::vector<Received> all;
    std::array<std::uint8_t, 263> buffer{};
    std::int32_t sender = 0, size = 263;
    while (engine.Receive(sender, buffer, size) == 0) {
        all.push_back({sender, wire::Bytes(buffer.begin(), buffer.begin() + size)});
        size = 263;
    }
    return all;
}

class HostilePeersTest : public ::testing::Test {
protected:
    ManualClock clock;
    SessionEngine host{Settings(), &clock};
    std::int32_t hostId = 0;
    std::uint64_t token = 0;

    void SetUp() override {
        ASSERT_EQ(1, host.Initialise(LocalNetwork(host)));
        std::array<std::uint8_t, kNetGameInfoSize> info{};
        ASSERT_EQ(1, host.CreateSession("duel.msn", "Ann", info));
        ASSERT_EQ(1, host.CreatePlayer("Ann", info));
        hostId = GetInt32(info, kNetGameLocalId.offset);
        const auto session = FieldBytes(std::span<const std::uint8_t>(info), kNetGameSessionId);
        token = static_cast<std::uint32_t>(GetInt32(session, 0)) |
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(GetInt32(session, 4))) << 32;
    }

    // A member that lists the session and joins it from 127.0.0.`last`; its player's identifier,
    // 0 when the join failed.
    static std::int32_t Join(SessionEngine& member, std::uint8_t last) {
        member.SetJoinAddress(htonl(0x7f000000u | last));
        if (member.Initialise(LocalNetwork(member)) != 1) return 0;
        std::array<std::uint8_t, kSessionListCapacity * kSessionInfoSize> sessions{};
        if (member.ListSessions(sessions) < 1) return 0;
        std::array<std::uint8_t, kNetGameInfoSize> info{};
        if (member.JoinSession(std::span(sessions).first<kSessionInfoSize>(), std::span(sessions).subspan<0, 64>()) != 1 ||
            member.CreatePlayer("Member", info) != 1)
            return 0;
        return GetInt32(info, kNetGameLocalId.offset);
    }

    std::set<std::int32_t> Players() {
        std::array<std::uint8_t, kPlayerListCapacity * kPlayerInfoSize> records{};
        std::set<std::int32_t> ids;
        const std::int32_t count = host.GetPlayers(records);
        for (std::int32_t i = 0; i < count; ++i)
            ids.insert(GetInt32(records, static_cast<std::size_t>(i) * kPlayerInfoSize + kPlayerId.offset));
        return ids;
    }

    // What an attacker's connection says as soon as it is in: hello, and a player.
    void Greet(RawEnet& raw, ENetPeer* peer, const std::string& name) {
        raw.Send(peer, wire::EncodeHello(token));
        wire::PlayerRequest request;
        std::copy(name.begin(), name.end(), request.name.begin());
        raw.Send(peer, wire::EncodeCreatePlayer(request));
    }
};

TEST_F(HostilePeersTest, IdleConnectionsFromOneAddressLeaveRoomAndGoWithoutAHello) {
    RawEnet attacker(Loopback(0x7f000002), 64);
    std::mutex mutex;
    std::set<const ENetPeer*> held;
    std::size_t mostHeld = 0, letGo = 0;
    attacker.onEvent = [&](ENetEvent& event) {
        std::lock_guard lock(mutex);
        if (event.type == ENET_EVENT_TYPE_CONNECT) mostHeld = std::max(mostHeld, (held.insert(event.peer), held.size()));
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && held.erase(event.peer) == 1) ++letGo;
    };
    for (int i = 0; i < 64; ++i) attacker.Connect(Loopback(0x7f000001, kHostileGamePort));
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        return mostHeld >= ConnectionAdmission::kPerAddress;
    }));

    // A real member joins in the usual time while they are held.
    SessionEngine member(Settings());
    const auto start = SteadyClock::now();
    const std::int32_t memberId = Join(member, 1);
    std::printf("a member joined in %lld ms beside 64 idle connections from one address\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count()));
    ASSERT_NE(0, memberId);
    {
        std::lock_guard lock(mutex);
        EXPECT_LE(mostHeld, ConnectionAdmission::kPerAddress);
    }

    // Silent past the hello's deadline: let go, while the member that spoke stays.
    std::size_t silent = 0;
    {
        std::lock_guard lock(mutex);
        silent = held.size();
    }
    clock.Advance(ConnectionAdmission::kHelloWaitMs);
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        return letGo >= silent;
    }));
    EXPECT_EQ((std::set<std::int32_t>{hostId, memberId}), Players());
}

TEST_F(HostilePeersTest, ABannedAddressTakesNoPlaceAndTheHostHearsOfItOnceAMinute) {
    SessionEngine bob(Settings());
    const std::int32_t bobId = Join(bob, 3);
    ASSERT_NE(0, bobId);
    ASSERT_EQ(1, host.BanPlayer(bobId));
    ASSERT_TRUE(WaitUntil([&] { return Players() == std::set<std::int32_t>{hostId}; }));
    Drain(host);

    // 600 joins from the banned address, as many at a time as one address may connect, each saying
    // hello and asking for a player.
    constexpr int kAtOnce = static_cast<int>(ConnectionAdmission::kPerAddress);
    RawEnet attacker(Loopback(0x7f000003), kAtOnce);
    std::atomic<int> ended = 0, welcomed = 0, toldBanned = 0;
    attacker.onEvent = [&](ENetEvent& event) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) Greet(attacker, event.peer, "Mallory");
        if (event.type == ENET_EVENT_TYPE_RECEIVE && wire::DecodeIdentifier(wire::Kind::Welcome,
                                                                             {event.packet->data, event.packet->dataLength}))
            ++welcomed;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            ++ended;
            if (event.data == static_cast<enet_uint32>(wire::Goodbye::Banned)) ++toldBanned;
        }
    };
    const auto attack = [&](int attempts) {
        const int from = ended;
        for (int sent = 0; sent < attempts; sent += kAtOnce) {
            const int now = std::min(kAtOnce, attempts - sent);
            for (int i = 0; i < now; ++i) attacker.Connect(Loopback(0x7f000001, kHostileGamePort));
            ASSERT_TRUE(WaitUntil([&] { return ended - from >= sent + now; }));
        }
    };
    const auto refusals = [&] {
        int notes = 0;
        for (const Received& message : Drain(host))
            if (message.bytes.size() > 2 && message.bytes[0] == 0 && message.bytes[1] == 18) {
                EXPECT_EQ(hostId, message.sender);
                EXPECT_EQ("127.0.0.3", std::string(message.bytes.begin() + 2, message.bytes.end()));
                ++notes;
            }
        return notes;
    };
    const auto start = SteadyClock::now();
    attack(600);
    std::printf("600 joins from a banned address took %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count()));
    EXPECT_EQ(0, welcomed);
    EXPECT_EQ(600, toldBanned);
    EXPECT_EQ(1, refusals());
    EXPECT_EQ((std::set<std::int32_t>{hostId}), Players());

    // A minute on, the next attempt is told of again, once.
    clock.Advance(60'000);
    attack(40);
    EXPECT_EQ(1, refusals());

    // The banned member itself learns why.
    EXPECT_EQ(0, Join(bob, 3));
    std::string text;
    EXPECT_EQ(ListProblem::Refused, bob.LastProblem(text));
}

TEST_F(HostilePeersTest, OneMemberCannotFillTheHostsQueue) {
    SessionEngine bob(Settings()), cid(Settings());
    ASSERT_NE(0, Join(bob, 3));
    const std::int32_t cidId = Join(cid, 4);
    ASSERT_NE(0, cidId);
    const std::uint64_t droppedBefore = host.DroppedMessages();
    const std::array<std::uint8_t, 2> flood = {0, 1};
    constexpr int kFlood = static_cast<int>(SessionEngine::kInboxCapacity) + 200;
    for (int i = 0; i < kFlood; ++i) ASSERT_EQ(1, bob.Send(flood));
    const std::uint64_t beyondShare = kFlood - SessionEngine::kInboxPerPeer;
    EXPECT_TRUE(WaitUntil([&] { return host.DroppedMessages() - droppedBefore >= beyondShare; }));

    const std::array<std::uint8_t, 2> word = {0, 2};
    ASSERT_EQ(1, cid.Send(word));
    std::vector<Received> read;
    EXPECT_TRUE(WaitUntil([&] {
        for (Received& message : Drain(host)) read.push_back(std::move(message));
        return std::any_of(read.begin(), read.end(), [&](const Received& m) { return m.sender == cidId; });
    }));
    EXPECT_EQ(SessionEngine::kInboxPerPeer + 1, read.size());
}

TEST_F(HostilePeersTest, DiscoveryAnswersAreNoLargerThanTheQueryAndRationedPerSource) {
    // Two sources: the one under test, and a second whose answer shows the first's queries were read.
    const auto udp = [](std::uint32_t last) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(0x7f000000u | last);
        EXPECT_EQ(0, bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local));
        return fd;
    };
    const int asker = udp(5), witness = udp(6);
    const auto send = [](int fd, std::uint16_t port, const wire::Bytes& bytes) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(0x7f000001);
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    // The sizes of what `asker` was answered on a port once the witness's answer came back.
    const auto answered = [&](std::uint16_t port) {
        send(witness, port, wire::EncodeQuery(99));
        pollfd wait{witness, POLLIN, 0};
        EXPECT_EQ(1, poll(&wait, 1, 5000));
        std::array<std::uint8_t, 512> datagram{};
        recv(witness, datagram.data(), datagram.size(), 0);
        std::vector<std::size_t> sizes;
        for (ssize_t size; (size = recv(asker, datagram.data(), datagram.size(), MSG_DONTWAIT)) >= 0;)
            sizes.push_back(static_cast<std::size_t>(size));
        return sizes;
    };

    // The short query of old, 14 bytes, is no query any more; a query as long as its answer is.
    wire::Bytes shortQuery = wire::EncodeQuery(7);
    shortQuery.resize(14);
    const wire::Bytes query = wire::EncodeQuery(7);
    for (const std::uint16_t port : {kHostileDiscoveryPort, kHostileGamePort}) {
        send(asker, port, shortQuery);
        EXPECT_EQ(std::vector<std::size_t>{}, answered(port)) << port;
        send(asker, port, query);
        EXPECT_EQ(std::vector<std::size_t>{query.size()}, answered(port)) << port;
    }

    // A flood from one source on both ports: a burst of 16 answers in all, then 8 a second.
    for (int i = 0; i < 100; ++i) {
        send(asker, kHostileDiscoveryPort, query);
        send(asker, kHostileGamePort, query);
    }
    const std::size_t flooded = answered(kHostileDiscoveryPort).size() + answered(kHostileGamePort).size();
    EXPECT_EQ(16u - 2u, flooded);
    clock.Advance(1000);
    for (int i = 0; i < 20; ++i) send(asker, kHostileGamePort, query);
    EXPECT_EQ(8u, answered(kHostileGamePort).size());
    close(asker);
    close(witness);
}

TEST_F(HostilePeersTest, AMemberThatStopsReadingIsLetGoWithAWordToTheHost) {
    RawEnet slow(Loopback(0x7f000007), 1);
    std::atomic<std::int32_t> slowId = 0;
    slow.onEvent = [&](ENetEvent& event) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) Greet(slow, event.peer, "Slow");
        if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
        if (const auto given = wire::DecodePlayerId({event.packet->data, event.packet->dataLength})) {
            slowId = given->id;
            slow.StopReading();
        }
    };
    slow.Connect(Loopback(0x7f000001, kHostileGamePort));
    ASSERT_TRUE(WaitUntil([&] { return slowId != 0; }));
    SessionEngine cid(Settings());
    const std::int32_t cidId = Join(cid, 4);
    ASSERT_NE(0, cidId);
    ASSERT_EQ((std::set<std::int32_t>{hostId, slowId, cidId}), Players());
    Drain(host);

    // The host chats at the pace Cid reads, 2,000 lines of the longest kind (about 530 KB).
    std::array<std::uint8_t, 263> line{};
    line.fill('x');
    std::size_t cidRead = 0;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 50; ++i) ASSERT_EQ(1, host.Send(line));
        ASSERT_TRUE(WaitUntil([&] {
            cidRead += Drain(cid).size();
            return cidRead >= static_cast<std::size_t>(round + 1) * 50;
        }));
    }
    EXPECT_TRUE(WaitUntil([&] { return Players() == std::set<std::int32_t>{hostId, cidId}; }));
    const auto notes = Drain(host);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(hostId, notes[0].sender);
    ASSERT_EQ(6u, notes[0].bytes.size());
    EXPECT_EQ((wire::Bytes{0, 20}), wire::Bytes(notes[0].bytes.begin(), notes[0].bytes.begin() + 2));
    EXPECT_EQ(slowId, GetInt32(notes[0].bytes, 2));
}

TEST(JoinHandshakeTest, OtherCallsDoNotWaitForAHostThatNeverAnswers) {
    // A host that takes the connection and never answers the hello.
    constexpr std::uint16_t kSilentPort = 27690;
    RawEnet silent(Loopback(0x7f000001, kSilentPort), 4);
    std::atomic<bool> connected = false;
    silent.onEvent = [&](ENetEvent& event) { connected = connected || event.type == ENET_EVENT_TYPE_CONNECT; };

    NetworkSettings settings = Settings();
    settings.joinTimeoutMs = 20000;
    SessionEngine member(settings);
    ASSERT_EQ(1, member.Initialise(LocalNetwork(member)));
    std::array<std::uint8_t, kSessionInfoSize> session{};
    const std::uint32_t address = htonl(0x7f000001);
    std::memcpy(FieldBytes(std::span<std::uint8_t>(session), kSessionAddress).data(), &address, 4);
    PutInt32(session, kSessionPort.offset, kSilentPort);
    const std::array<std::uint8_t, 64> name{};
    auto join = std::async(std::launch::async, [&] { return member.JoinSession(session, name); });
    ASSERT_TRUE(WaitUntil([&] { return connected.load(); }));

    // The calls the screen's thread makes answer while the handshake waits.
    std::array<std::uint8_t, kProviderInfoSize> provider{};
    EXPECT_EQ(1, member.GetProvider(0, provider));
    EXPECT_EQ(0, member.SessionHost());
    EXPECT_EQ(std::future_status::timeout, join.wait_for(0s));
    member.CancelWait();
    EXPECT_EQ(0, join.get());
}

}  // namespace
}  // namespace altavex
