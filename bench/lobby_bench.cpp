// The lobby under load: one host with 64 members on loopback, each member sending 5 chat
// messages a second for 10 s, the host relaying each to the 63 others. Prints the host
// process's CPU share, the messages delivered and lost, and the relay latency's 99th percentile.
// Sends to loopback only: run it in a network namespace of its own (scripts/bench does).
#include <arpa/inet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/net/session_engine.h"
#include "support/records/byte_codec.h"

namespace {

using namespace altavex;
using SteadyClock = std::chrono::steady_clock;

constexpr int kMembers = 64;
constexpr int kPerSecond = 5;
constexpr int kSeconds = 10;
constexpr std::size_t kMessageSize = 40;

NetworkSettings Loopback() {
    NetworkSettings settings;
    settings.discoveryPort = 27700;
    settings.gamePort = 0;
    settings.broadcast = "127.255.255.255";
    settings.listWaitMs = 500;
    // Only loopback exists here: no router to ask for ports, and nothing to say about it.
    settings.portMapping = false;
    return settings;
}

std::array<std::uint8_t, kProviderIdSize> LocalNetworkProvider(SessionEngine& engine) {
    std::array<std::uint8_t, kProviderInfoSize> record{};
    engine.GetProvider(0, record);
    std::array<std::uint8_t, kProviderIdSize> id{};
    std::copy_n(record.begin() + kProviderId.offset, kProviderIdSize, id.begin());
    return id;
}

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

// The host: relays until it is killed, taking its own copies off the queue now and then.
[[noreturn]] void Host() {
    SessionEngine engine(Loopback());
    engine.Initialise(LocalNetworkProvider(engine));
    std::array<std::uint8_t, kNetGameInfoSize> info{};
    engine.CreateSession("duel.msn", "Bench", info);
    engine.CreatePlayer("Host", info);
    std::array<std::uint8_t, 263> buffer{};
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::int32_t sender = 0, size = 263;
        while (engine.Receive(sender, buffer, size) == 0) size = 263;
    }
}

long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses: utime and stime are 14 and 15.
    std::size_t at = text.rfind(')') + 2;
    long utime = 0, stime = 0;
    for (int field = 3; field <= 15; ++field) {
        const std::size_t end = text.find(' ', at);
        if (field == 14) utime = std::stol(text.substr(at, end - at));
        if (field == 15) stime = std::stol(text.substr(at, end - at));
        at = end + 1;
    }
    return utime + stime;
}

}  // namespace

int main() {
    const pid_t host = fork();
    if (host == 0) Host();

    std::vector<std::unique_ptr<SessionEngine>> members;
    std::array<std::uint8_t, kSessionListCapacity * kSessionInfoSize> sessions{};
    for (int i = 0; i < kMembers; ++i) {
        auto member = std::make_unique<SessionEngine>(Loopback());
        // Each member from an address of its own, as 64 machines would: a host lets only a few
        // connections in from one address.
        member->SetJoinAddress(htonl(0x7f000101u + static_cast<std::uint32_t>(i)));
        member->Initialise(LocalNetworkProvider(*member));
        if (i == 0) {
            const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
            while (member->ListSessions(sessions) < 1 && SteadyClock::now() < deadline) {
            }
        }
        std::array<std::uint8_t, 64> name{};
        std::array<std::uint8_t, kNetGameInfoSize> info{};
        if (member->JoinSession(std::span(sessions).first<kSessionInfoSize>(), name) == 0 ||
            member->CreatePlayer("Member " + std::to_string(i), info) == 0) {
            std::fprintf(stderr, "lobby bench: member %d could not join\n", i);
            kill(host, SIGKILL);
            return 1;
        }
        members.push_back(std::move(member));
    }

    std::vector<std::int64_t> latencies;
    latencies.reserve(static_cast<std::size_t>(kMembers) * (kMembers - 1) * kPerSecond * kSeconds);
    long long sent = 0, delivered = 0;
    std::array<std::uint8_t, 263> buffer{};
    const auto drain = [&] {
        const std::int64_t now = NowNs();
        for (auto& member : members) {
            std::int32_t sender = 0, size = 263;
            while (member->Receive(sender, buffer, size) == 0) {
                if (size == static_cast<std::int32_t>(kMessageSize)) {
                    ++delivered;
                    std::int64_t stamp = 0;
                    std::copy_n(buffer.begin() + 8, 8, reinterpret_cast<std::uint8_t*>(&stamp));
                    latencies.push_back(now - stamp);
                }
                size = 263;
            }
        }
    };

    const long ticksBefore = CpuTicks(host);
    const auto start = SteadyClock::now();
    const auto period = std::chrono::microseconds(1000000 / kPerSecond);
    // Member i sends at start + i/64 of a period, then every period.
    for (int round = 0; round < kPerSecond * kSeconds; ++round) {
        for (int i = 0; i < kMembers; ++i) {
            std::this_thread::sleep_until(start + period * round + period * i / kMembers);
            std::array<std::uint8_t, kMessageSize> message{};
            message[1] = 8;  // a chat line
            PutInt32(message, 2, round);
            message[6] = static_cast<std::uint8_t>(i);
            const std::int64_t stamp = NowNs();
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&stamp), 8, message.begin() + 8);
            if (members[static_cast<std::size_t>(i)]->Send(message) != 0) ++sent;
            drain();
        }
    }
    const auto sending = SteadyClock::now() - start;
    const long ticksAfter = CpuTicks(host);
    const auto settle = SteadyClock::now() + std::chrono::seconds(3);
    while (SteadyClock::now() < settle && delivered < sent * (kMembers - 1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        drain();
    }
    kill(host, SIGKILL);
    waitpid(host, nullptr, 0);

    const double seconds = std::chrono::duration<double>(sending).count();
    const double cpu = static_cast<double>(ticksAfter - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::sort(latencies.begin(), latencies.end());
    const double p99 = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100] / 1e6;
    const long long expected = sent * (kMembers - 1);
    std::printf(
        "lobby, 1 host and %d members, %d chat lines a second each for %.1f s: host CPU %.1f%% of one core, "
        "%lld of %lld deliveries made (%.0f a second), %lld lost, relay latency p99 %.2f ms\n",
        kMembers, kPerSecond, seconds, 100 * cpu / seconds, delivered, expected, delivered / seconds,
        expected - delivered, p99);
    return 0;
}
