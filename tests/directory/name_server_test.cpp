// A broker named by host name while the name server never answers: hosting, closing and the
// provider list, as the front end calls them, never wait for the look-up or the broker. The test
// program runs with /etc/resolv.conf pointing at 127.0.0.1 (tests/CMakeLists.txt), where this test
// holds a UDP socket that never reads.
#include <gtest/gtest.h>

#include <netdb.h>

#include <atomic>
#include <future>
#include <memory>

#include "directory_fixture.h"
#include "support/korsupport.h"

namespace altavex {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// The slowest of DPGetProviderList's answers over `span`, asked every 20 ms.
std::chrono::milliseconds SlowestProviderList(std::chrono::milliseconds span) {
    std::chrono::milliseconds slowest{0};
    const auto end = Clock::now() + span;
    std::array<unsigned char, kProviderInfoSize> provider{};
    while (Clock::now() < end) {
        const auto start = Clock::now();
        EXPECT_EQ(1, DPGetProviderList(1, provider.data()));
        slowest = std::max(slowest, Since(start));
        std::this_thread::sleep_for(20ms);
    }
    return slowest;
}

TEST_F(BrokerTest, ASilentNameServerHoldsUpNeitherHostingNorClosingNorTheProviderList) {
    const int silent = testing::SilentLoopbackSocket(SOCK_DGRAM, 53);
    ASSERT_GE(silent, 0);
    // The look-up really hangs here.
    auto lookup = std::make_shared<std::atomic<bool>>(false);
    std::thread([lookup] {
        addrinfo* found = nullptr;
        if (getaddrinfo("broker.example.org", "1883", nullptr, &found) == 0) freeaddrinfo(found);
        *lookup = true;
    }).detach();
    std::this_thread::sleep_for(500ms);
    ASSERT_FALSE(*lookup) << "the name server answered: the test cannot show anything";

    home.Write("support.ini", "[network]\r\ndiscoveryport=27680\r\ngameport=0\r\nportmapping=off\r\n"
                              "[directory]\r\nbroker=broker.example.org:1883\r\n");
    ::setenv("ALTAVEX_HOME", home.path().c_str(), 1);
    std::array<unsigned char, kProviderInfoSize> provider{};
    ASSERT_EQ(1, DPGetProviderList(1, provider.data()));
    ASSERT_STREQ("Internet", reinterpret_cast<const char*>(provider.data()));
    ASSERT_EQ(1, DPInitialise(provider.data() + kProviderId.offset, 0));

    // The front end's network thread hosts and closes; the user-interface thread asks for the
    // providers meanwhile.
    std::array<unsigned char, kNetGameInfoSize> info{};
    // Each call's own time, taken on the thread that made it.
    auto timed = [](auto call) {
        const auto start = Clock::now();
        call();
        return Since(start);
    };
    auto hosting = std::async(std::launch::async, [&] {
        return timed([&] { EXPECT_EQ(1, CreateSession("duel.msn", "Ann's duel", info.data())); });
    });
    const auto whileHosting = SlowestProviderList(1500ms);
    const auto hosted = hosting.get();
    EXPECT_LT(hosted, 1000ms);
    EXPECT_LT(whileHosting, 200ms);

    auto closing = std::async(std::launch::async, [&] { return timed([] { DPClose(); }); });
    const auto whileClosing = SlowestProviderList(500ms);
    const auto closed = closing.get();
    EXPECT_LT(closed, 1000ms);
    EXPECT_LT(whileClosing, 200ms);
    std::cout << "with a silent name server: hosting took " << hosted.count() << " ms, closing " << closed.count()
              << " ms, the provider list at most " << std::max(whileHosting, whileClosing).count() << " ms\n";
    DPTerm();
    ::unsetenv("ALTAVEX_HOME");
    close(silent);
}

}  // namespace
}  // namespace altavex
