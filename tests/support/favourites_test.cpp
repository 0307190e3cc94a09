/*
 * Tests the favourite servers kept in the network section of support.ini. WithFavourite puts a
 * server at the front, drops any equal one and keeps seven. ValidFavourites filters stored lines,
 * and AddFavourite and DPAddFavourite parse an address and rewrite the section. DPGetProviderList
 * offers each favourite as a provider. Addresses are parsed against the default port kDiscovery,
 * which Text leaves out when writing an address back.
 */
#include "support/net/favourites.h"

#include <gtest/gtest.h>

#include "base/ini_profile.h"
#include "support/core/installation.h"
#include "support/korsupport.h"
#include "support/net/network_settings.h"
#include "support/temp_installation.h"

namespace altavex {
namespace {

// This is the default port for parsing and for Text; an address on this port is written without
// it.
constexpr std::uint16_t kDiscovery = 27640;

// Parses text expected to be good; if ParseServerAddress returned its other alternative, std::get
// throws and the test fails.
ServerAddress Server(const std::string& text) {
    return std::get<ServerAddress>(ParseServerAddress(text, kDiscovery));
}

// Turns addresses into the text Text writes, so lists compare as strings.
std::vector<std::string> Texts(const std::vector<ServerAddress>& list) {
    std::vector<std::string> texts;
    for (const auto& server : list) texts.push_back(server.Text(kDiscovery));
    return texts;
}

TEST(Favourites, NewestFirstEachServerOnceAtMostSeven) {
    std::vector<ServerAddress> list;
    for (int i = 1; i <= 9; ++i) list = WithFavourite(list, Server("192.0.2." + std::to_string(i)));
    EXPECT_EQ((std::vector<std::string>{"192.0.2.9", "192.0.2.8", "192.0.2.7", "192.0.2.6", "192.0.2.5", "192.0.2.4",
                                        "192.0.2.3"}),
              Texts(list));
    // The same server typed again, with its default port written out and in capitals, moves to
    // the front instead of standing twice.
    list = WithFavourite(list, Server("192.0.2.5:27640"));
    // The moved server leaves its old place, so the list still holds seven and nothing drops off.
    EXPECT_EQ((std::vector<std::string>{"192.0.2.5", "192.0.2.9", "192.0.2.8", "192.0.2.7", "192.0.2.6", "192.0.2.4",
                                        "192.0.2.3"}),
              Texts(list));
    // Host names that differ only in case or a trailing dot count as one server and leave a single
    // entry.
    list = WithFavourite(WithFavourite({}, Server("games.example.org")), Server("GAMES.example.org."));
    EXPECT_EQ((std::vector<std::string>{"games.example.org"}), Texts(list));
    // Another port is another server.
    list = WithFavourite(list, Server("games.example.org:4000"));
    EXPECT_EQ((std::vector<std::string>{"games.example.org:4000", "games.example.org"}), Texts(list));
}

TEST(Favourites, DamagedAndRepeatedLinesAreSkipped) {
    const auto list = ValidFavourites({"192.0.2.1", "192.0.2.1:99999", "bad name", "192.0.2.1:27640", "[::1]:5",
                                       "0x7f.1", "0.0.0.0", "192.0.2.2:4000"},
                                      kDiscovery);
    EXPECT_EQ((std::vector<std::string>{"192.0.2.1", "192.0.2.2:4000"}), Texts(list));
}

TEST(Favourites, AddingRewritesTheSectionAndKeepsTheRestOfTheFile) {
    TempInstallation installation;
    // The comment line, CRLF endings, an unparsable favourite and a second network key test what
    // the rewrite keeps and what it drops.
    installation.WriteSupportIni(
        "; mine\r\n[install]\r\nfrontend=.\r\n[network]\r\nfavourite1=not a server\r\nfavourite2=192.0.2.10\r\n"
        "listwait=700\r\n[audio]\r\nwavevolume=50\r\n");
    const auto ini = SupportIniFile();
    // Adding a stored favourite again succeeds and moves it to the front instead of storing it
    // twice.
    EXPECT_EQ(FavouriteProblem::None, AddFavourite(ini, "203.0.113.1:27650", kDiscovery).problem);
    EXPECT_EQ(FavouriteProblem::None, AddFavourite(ini, "192.0.2.10", kDiscovery).problem);

    const NetworkSettings settings = ReadNetworkSettings(ini);
    // The unparsable favourite1 is gone and the list reads newest first.
    EXPECT_EQ((std::vector<std::string>{"192.0.2.10", "203.0.113.1:27650"}), settings.favourites);
    // Non-favourite keys of the network section and the other sections survive the rewrite.
    EXPECT_EQ(700, settings.listWaitMs);
    EXPECT_EQ("50", ReadProfileString(ini, "audio", "wavevolume", ""));
    EXPECT_EQ(".", ReadProfileString(ini, "install", "frontend", ""));
    EXPECT_EQ("", ReadProfileString(ini, "network", "favourite3", "missing"));
}

TEST(Favourites, ABadAddressIsNotWrittenAndSaysWhy) {
    TempInstallation installation;
    installation.WriteSupportIni("[network]\r\nfavourite1=192.0.2.10\r\n");
    // Port 0 is refused: nothing is written, and DPGetLastListProblem gives the problem code and
    // copies its text into the caller's buffer.
    EXPECT_EQ(0, DPAddFavourite("192.0.2.10:0"));
    char why[128] = {};
    EXPECT_EQ(KORSUPPORT_PROBLEM_BAD_ADDRESS, DPGetLastListProblem(why, sizeof why));
    EXPECT_STREQ("the port is not a number from 1 to 65535", why);
    // Another spelling of a numeric address, and an address that is no one machine's.
    for (const char* refused : {"0x7f000001", "0x7f.1", "255.255.255.255:27640"}) {
        EXPECT_EQ(0, DPAddFavourite(refused)) << refused;
        EXPECT_EQ(KORSUPPORT_PROBLEM_BAD_ADDRESS, DPGetLastListProblem(why, sizeof why)) << refused;
    }
    // A 300-character name and a null pointer are refused too. After every refusal, the stored
    // list is still the single original favourite.
    EXPECT_EQ(0, DPAddFavourite(std::string(300, 'a').c_str()));
    EXPECT_EQ(0, DPAddFavourite(nullptr));
    EXPECT_EQ((std::vector<std::string>{"192.0.2.10"}), ReadNetworkSettings(SupportIniFile()).favourites);
}

TEST(Favourites, AKeptAddressIsTheFirstServerProvider) {
    TempInstallation installation;
    installation.WriteSupportIni("[network]\r\nfavourite1=192.0.2.10\r\n");
    // The newest favourite becomes provider 1 (providers count from 1). Its name is "Server " plus
    // the address text, with the port shown because it is not the default.
    ASSERT_EQ(1, DPAddFavourite("games.example.org:4000"));
    unsigned char provider[144] = {};
    ASSERT_NE(0, DPGetProviderList(1, provider));
    EXPECT_STREQ("Server games.example.org:4000", reinterpret_cast<const char*>(provider));
    ASSERT_NE(0, DPGetProviderList(2, provider));
    EXPECT_STREQ("Server 192.0.2.10", reinterpret_cast<const char*>(provider));
    // With two favourites there is no third provider.
    EXPECT_EQ(0, DPGetProviderList(3, provider));
}

}  // namespace
}  // namespace altavex
