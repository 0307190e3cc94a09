// Without its broker client library the internet game list cannot ask a broker: a listing on
// "Internet" ends with the "no directory" problem and says why, a game hosted with a broker goes
// on unlisted, and nothing crashes. A program of its own: the library is loaded once a process.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/net/mosquitto_library.h"
#include "support/net/session_engine.h"

namespace altavex {
namespace {

constexpr const char* kAbsentLibrary = "libaltavex-absent-broker-client.so.1";

class UnloadableBrokerLibrary : public ::testing::Test {
protected:
    // Harmless after the first load: the name was the same.
    void SetUp() override { SetMosquittoLibraryName(kAbsentLibrary); }

    static NetworkSettings Settings() {
        NetworkSettings settings;
        settings.discoveryPort = 27668;
        settings.gamePort = 0;
        settings.broadcast = "127.255.255.255";
        settings.listWaitMs = 200;
        settings.portMapping = false;
        settings.directory.broker = "127.0.0.1:1883";
        return settings;
    }

    static std::array<std::uint8_t, kProviderIdSize> InternetId(SessionEngine& engine) {
        std::array<std::uint8_t, kProviderInfoSize> record{};
        EXPECT_EQ(1, engine.GetProvider(1, record));
        std::array<std::uint8_t, kProviderIdSize> id{};
        std::copy_n(record.begin() + kProviderId.offset, kProviderIdSize, id.begin());
        return id;
    }
};

TEST_F(UnloadableBrokerLibrary, AnInternetListingGivesNoGamesAndTheNoDirectoryProblemEveryTime) {
    SessionEngine member(Settings());
    ASSERT_EQ(1, member.Initialise(InternetId(member)));
    std::vector<std::uint8_t> records(kSessionListCapacity * kSessionInfoSize);
    // The second time the failure is remembered, not tried again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(0, member.ListSessions(records));
        std::string text;
        EXPECT_EQ(ListProblem::NoDirectory, member.LastProblem(text));
        EXPECT_EQ(std::string("the broker client library cannot be loaded (") + kAbsentLibrary + ")", text);
    }
    std::string problem;
    EXPECT_EQ(nullptr, Mosquitto(&problem));
    EXPECT_EQ(std::string("the broker client library cannot be loaded (") + kAbsentLibrary + ")", problem);
}

TEST_F(UnloadableBrokerLibrary, AGameHostedWithABrokerIsHostedUnlisted) {
    SessionEngine host(Settings());
    ASSERT_EQ(1, host.Initialise(InternetId(host)));
    std::array<std::uint8_t, kNetGameInfoSize> info{};
    EXPECT_EQ(1, host.CreateSession("duel.msn", "Ann's duel", info));
    EXPECT_EQ(1, host.CreatePlayer("Ann", info));
    EXPECT_NE(0, host.SessionHost());
}

}  // namespace
}  // namespace altavex
