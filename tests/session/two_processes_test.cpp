// Two programs on the shared support library meet on loopback: one hosts, the other finds the
// game by broadcast and joins; a member's forged kick removes nobody; a killed member leaves the
// host's list and a killed host closes its members' sessions, each within ten seconds.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "lobby_party.h"
#include "net/network.h"
#include "base/number_text.h"
#include "engine_calls.h"
#include "support/net/session_engine.h"
#include "temp_dir.h"

extern char** environ;

namespace altavex {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint16_t kProcessDiscoveryPort = 27651;

// A session_peer process, its standard input and output on pipes.
class Peer {
public:
    Peer(const std::string& role, const std::string& name, const std::filesystem::path& database) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = ALTAVEX_SESSION_PEER;
        std::vector<std::string> args = {program, role, name, database.string()};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Peer() {
        Kill();
        close(input_);
        close(output_);
    }

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        ASSERT_EQ(static_cast<ssize_t>(line.size()), write(input_, line.data(), line.size()));
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    // The first line from `from` on that starts with prefix, waiting for it at most `limit`.
    std::optional<std::size_t> WaitFor(std::string_view prefix, std::chrono::milliseconds limit, std::size_t from = 0) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0) return i;
            from = lines.size();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd wait{output_, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[512];
            const ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            pending_.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
                lines.push_back(pending_.substr(0, end));
        }
    }

    std::string Line(std::size_t i) const { return lines.at(i); }
    // The kinds of the first n messages it read.
    std::vector<int> ReceivedKinds(std::size_t n) const {
        std::vector<int> kinds;
        for (const std::string& line : lines)
            if (line.rfind("RECV ", 0) == 0 && kinds.size() < n) kinds.push_back(std::stoi(line.substr(5)));
        return kinds;
    }

    std::vector<std::string> lines;

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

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
    ASSERT_TRUE(host->WaitFor("HOSTING", 10s));
    {
        Peer member("join", "Bob", home / "duel.gdb");
        ASSERT_TRUE(member.WaitFor("JOINED", 15s));
        const auto both = host->WaitFor("PLAYERS 2", 10s);
        ASSERT_TRUE(both);
        const auto killed = Clock::now();
        member.Kill();
        ASSERT_TRUE(host->WaitFor("PLAYERS 1", 15s, *both));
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
    ASSERT_TRUE(member.WaitFor("ENDED closed", 15s));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count();
    std::cout << "a killed host closed the member's session after " << ms << " ms\n";
    RecordProperty("dead_host_ms", static_cast<int>(ms));
    EXPECT_LT(ms, 10000);
}

}  // namespace
}  // namespace altavex
