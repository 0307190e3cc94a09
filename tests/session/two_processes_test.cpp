// Two programs on the shared support library meet on loopback: one hosts, the other finds the
// game by broadcast and joins; a member's forged kick removes nobody; a killed member is away
// from the host's list and a killed host's members read that their connection is lost, each
// within ten seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "lobby_party.h"
#include "peer_process.h"
#include "net/network.h"
#include "base/number_text.h"
#include "engine_calls.h"
#include "support/net/session_engine.h"
#include "temp_dir.h"

namespace altavex {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing::Peer;

constexpr std::uint16_t kProcessDiscoveryPort = 27651;

std::int32_t IdOf(const std::string& line) {
    return std::stoi(line.substr(line.find(' ') + 1));
}

class TwoProcessesTest : public ::testing::Test {
protected:
    testing::TempDir home;

    void SetUp() override {
        home.Write("support.ini", "[network]\r\ndiscoveryport=" + std::to_string(kProcessDiscoveryPort) +
                                      "\r\ngameport=0\r\nbroadcast=127.255.255.255\r\nlistwait=300\r\n");
        home.Write("duel.gdb", testing::kDuelDatabase);
        ::setenv("ALTAVEX_HOME", home.path().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("ALTAVEX_HOME"); }
};

TEST_F(TwoProcessesTest, HostAndMemberMeetAndAForgedKickRemovesNobody) {
    Peer host("host", "Ann", home / "duel.gdb");
    const auto hosting = host.WaitFor("HOSTING", 10s);
    ASSERT_TRUE(hosting);
    const std::int32_t hostId = IdOf(host.Line(*hosting));
    Peer member("join", "Bob", home / "duel.gdb");
    const auto joined = member.WaitFor("JOINED", 15s);
    ASSERT_TRUE(joined) << (member.lines.empty() ? "" : member.lines.back());
    const std::int32_t memberId = IdOf(member.Line(*joined));

    ASSERT_TRUE(host.WaitFor("RECV 14", 10s));
    EXPECT_EQ((std::vector<int>{4, 10, 7, 11, 13, 14}), host.ReceivedKinds(6));
    ASSERT_TRUE(member.WaitFor("RECV 9", 10s));
    EXPECT_EQ((std::vector<int>{16, 6, 15, 11, 7, 9}), member.ReceivedKinds(6));
    EXPECT_TRUE(member.WaitFor("RECV 6 " + std::to_string(hostId), 0ms));

    // A third player, this test itself, forges the host's kick of the member.
    NetworkSettings settings = testing::LoopbackSettings();
    settings.discoveryPort = kProcessDiscoveryPort;
    SessionEngine engine(settings);
    testing::EngineCalls calls(engine);
    Network forger(calls);
    forger.InitialiseProvider(forger.ListProviders().at(0).id);
    forger.RefreshSessionList();
    ASSERT_EQ(1, forger.sessionCount);
    ASSERT_EQ(1, forger.JoinSession(0));
    ASSERT_EQ(1, forger.CreatePlayer("Eve"));
    ASSERT_TRUE(host.WaitFor("PLAYERS 3", 10s));
    forger.SendTextMessage(LobbyMessage::Kick, NumberText(memberId));
    forger.SendTextMessage(LobbyMessage::TextMessage, " 2Eve : after");

    const auto kick = member.WaitFor("RECV 1 ", 10s);
    ASSERT_TRUE(kick);
    // The host stamped it with the forger's identifier, whatever it claims.
    EXPECT_EQ("RECV 1 " + std::to_string(forger.LocalId()), member.Line(*kick));
    const auto after = member.WaitFor("RECV 8 ", 10s, *kick);
    ASSERT_TRUE(after);
    EXPECT_FALSE(member.WaitFor("ENDED", 0ms));

    // The host's own kick does remove the member.
    host.Send("kick " + std::to_string(memberId));
    EXPECT_TRUE(member.WaitFor("ENDED kicked", 10s, *after));
    host.Send("quit");
}

TEST_F(TwoProcessesTest, KilledPeersAreNoticedWithinTenSeconds) {
    auto host = std::make_unique<Peer>("host", "Ann", home / "duel.gdb");
    const auto hosting = host->WaitFor("HOSTING", 10s);
    ASSERT_TRUE(hosting);
    const std::int32_t hostId = IdOf(host->Line(*hosting));
    {
        Peer member("join", "Bob", home / "duel.gdb");
        ASSERT_TRUE(member.WaitFor("JOINED", 15s));
        const auto both = host->WaitFor("PLAYERS 2", 10s);
        ASSERT_TRUE(both);
        const auto killed = Clock::now();
        member.Kill();
        ASSERT_TRUE(host->WaitFor("PLAYERS 1", 15s, *both));
        // Lost, not left: the host's library says so, and the lobby keeps the seat.
        EXPECT_TRUE(host->WaitFor("RECV 19 " + std::to_string(hostId), 10s, *both));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count();
        std::cout << "a killed member left the host's player list after " << ms << " ms\n";
        RecordProperty("dead_member_ms", static_cast<int>(ms));
        EXPECT_LT(ms, 10000);
    }
    Peer member("join", "Cid", home / "duel.gdb");
    ASSERT_TRUE(member.WaitFor("JOINED", 15s));
    ASSERT_TRUE(member.WaitFor("PLAYERS 2", 10s));
    const auto killed = Clock::now();
    host->Kill();
    // LOST, not CLOSE: the host did not close the session, its connection went silent.
    ASSERT_TRUE(member.WaitFor("RECV 17 " + std::to_string(hostId), 15s));
    EXPECT_FALSE(member.WaitFor("RECV 3 ", 0ms));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count();
    std::cout << "a killed host's member read LOST after " << ms << " ms\n";
    RecordProperty("dead_host_ms", static_cast<int>(ms));
    EXPECT_LT(ms, 10000);
}

// The host's network goes only once every member has its START: a member stalled for a second
// (its process stopped, its network with it) while the host starts still starts; one that never
// answers is named in the host's chat, and the host starts without it after a bounded wait.
TEST_F(TwoProcessesTest, AMemberWhoseAnswersComeLateStillStarts) {
    for (const bool comesBack : {true, false}) {
        Peer host("host", "Ann", home / "duel.gdb");
        ASSERT_TRUE(host.WaitFor("HOSTING", 10s));
        Peer member("join", "Bob", home / "duel.gdb");
        ASSERT_TRUE(member.WaitFor("JOINED", 15s));
        // The join is over: the host has read the member's last word of it.
        ASSERT_TRUE(host.WaitFor("CHAT Bob T383", 10s));
        ASSERT_TRUE(member.WaitFor("RECV 15", 10s));
        member.Stop();
        host.Send("lock");
        host.Send("start");
        ASSERT_TRUE(host.WaitFor("CHAT T444", 10s));
        // While the member is still, the host waits for it.
        EXPECT_FALSE(host.WaitFor("START", 1s)) << (comesBack ? "late" : "silent") << [&] {
            std::string said;
            for (const std::string& line : host.lines) said += "\n  host: " + line;
            return said;
        }();
        if (comesBack) {
            member.Continue();
            EXPECT_TRUE(member.WaitFor("START", 10s));
            EXPECT_TRUE(host.WaitFor("START", 10s));
            EXPECT_FALSE(host.WaitFor("CHAT BobT445", 0ms));
        } else {
            const auto named = host.WaitFor("CHAT BobT445", 10s);
            EXPECT_TRUE(named);
            EXPECT_TRUE(host.WaitFor("START", 1s, named.value_or(0)));
        }
    }
}

}  // namespace
}  // namespace altavex
