// Without ENet a session can be neither hosted nor joined: both say so by failing, the reason
// goes to stderr once, and nothing crashes. Without miniupnpc and libnatpmp no home router is
// found, so a hosted game goes on without a forwarded port. A program of its own: each library
// is loaded once a process.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "support/net/network_libraries.h"
#include "support/net/port_mapping.h"
#include "support/net/session_engine.h"

namespace altavex {
namespace {

class UnloadableNetworkLibraries : public ::testing::Test {
protected:
    // Harmless after the first load: the names were the same.
    void SetUp() override {
        SetEnetLibraryName("libaltavex-absent-enet.so.7");
        SetUpnpLibraryName("libaltavex-absent-miniupnpc.so.17");
        SetNatPmpLibraryName("libaltavex-absent-natpmp.so.1");
    }

    static NetworkSettings Settings() {
        NetworkSettings settings;
        settings.discoveryPort = 27669;
        settings.gamePort = 0;
        settings.broadcast = "127.255.255.255";
        settings.listWaitMs = 200;
        settings.portMapping = false;
        return settings;
    }

    static std::array<std::uint8_t, kProviderIdSize> LocalNetworkId(SessionEngine& engine) {
        std::array<std::uint8_t, kProviderInfoSize> record{};
        EXPECT_EQ(1, engine.GetProvider(0, record));
        std::array<std::uint8_t, kProviderIdSize> id{};
        std::copy_n(record.begin() + kProviderId.offset, kProviderIdSize, id.begin());
        return id;
    }
};

TEST_F(UnloadableNetworkLibraries, ASessionIsNeitherHostedNorJoinedAndTheReasonIsKept) {
    SessionEngine host(Settings());
    ASSERT_EQ(1, host.Initialise(LocalNetworkId(host)));
    std::array<std::uint8_t, kNetGameInfoSize> info{};
    EXPECT_EQ(0, host.CreateSession("duel.msn", "Ann's duel", info));
    EXPECT_EQ(0, host.SessionHost());
    std::array<std::uint8_t, kSessionInfoSize> session{};
    session[kSessionAddress.offset] = 127;
    session[kSessionAddress.offset + 3] = 1;
    session[kSessionPort.offset] = 0x40;
    session[kSessionPort.offset + 1] = 0x6c;
    std::array<std::uint8_t, 64> name{};
    EXPECT_EQ(0, host.JoinSession(session, name));
    std::string problem;
    EXPECT_EQ(nullptr, Enet(&problem));
    EXPECT_EQ("the session library (ENet) cannot be loaded (libaltavex-absent-enet.so.7)", problem);
}

TEST_F(UnloadableNetworkLibraries, NoRouterIsFoundWithoutTheRouterLibraries) {
    EXPECT_FALSE(MakeNatPmpBackend()->Discover(std::chrono::milliseconds(10)));
    EXPECT_FALSE(MakeUpnpBackend()->Discover(std::chrono::milliseconds(10)));
    std::string problem;
    EXPECT_EQ(nullptr, NatPmp(&problem));
    EXPECT_EQ("the NAT-PMP library (libnatpmp) cannot be loaded (libaltavex-absent-natpmp.so.1)", problem);
    EXPECT_EQ(nullptr, Upnp(&problem));
    EXPECT_EQ("the UPnP library (miniupnpc) cannot be loaded (libaltavex-absent-miniupnpc.so.17)", problem);
}

}  // namespace
}  // namespace altavex
