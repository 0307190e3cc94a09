// Lobbies meeting over real ENet sessions on loopback: listing, the join exchange, chat, kicks,
// option updates, and what members cannot do in the host's name.
#include <gtest/gtest.h>

#include "lobby_party.h"
#include "base/number_text.h"
#include "support/records/byte_codec.h"
#include "support/records/network_records.h"
#include "temp_dir.h"

namespace altavex {
namespace {

using testing::LobbyParty;
using testing::NamedRows;
using testing::PumpUntil;

class LobbySessionTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    MissionFacts duel;

    void SetUp() override {
        dir.Write("duel.gdb", testing::kDuelDatabase);
        duel = {dir / "duel.gdb", "Duel"};
    }

    MissionLookup Lookup() {
        return [this](std::string_view mission) -> std::optional<MissionFacts> {
            if (mission != "duel.msn") return std::nullopt;
            return duel;
        };
    }

    // Lists until the game is offered, then joins it.
    void Join(LobbyParty& member) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            member.lobby.RefreshGames();
        } while (member.lobby.ListedSessions().empty() && std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(Lobby::JoinResult::Joined, member.lobby.JoinGame(0, Lookup()));
    }
};

TEST_F(LobbySessionTest, SessionsAreFoundByBroadcastAndThroughAFavourite) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);

    LobbyParty browser("Bob");
    browser.lobby.RefreshGames();
    ASSERT_EQ(1, browser.network.sessionCount);
    EXPECT_EQ("Ann's game - Duel", browser.network.sessionNames[0].substr(0, 17));
    EXPECT_EQ(std::string(47, '\0'), browser.network.sessionNames[0].substr(17));
    EXPECT_EQ("duel.msn", GetText(FieldBytes(browser.network.Session(0), kSessionMission)));
    EXPECT_EQ(1u, browser.lobby.ListedSessions().size());

    NetworkSettings favourites = testing::LoopbackSettings();
    favourites.discoveryPort = testing::kDiscoveryPort + 1;  // no host there: only the favourite answers
    favourites.favourites = {"127.0.0.1:" + std::to_string(testing::kDiscoveryPort), "127.0.0.3"};
    SessionEngine engine(favourites);
    testing::EngineCalls calls(engine);
    Network network(calls);
    const std::vector<Provider> providers = network.ListProviders();
    ASSERT_EQ(3u, providers.size());
    EXPECT_EQ("Local network", providers[0].name);
    EXPECT_EQ("Server 127.0.0.3", providers[2].name);
    for (const auto& [provider, sessions] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}}) {
        network.ShutdownNetwork();
        ASSERT_EQ(1, network.InitialiseProvider(providers[static_cast<std::size_t>(provider)].id));
        network.RefreshSessionList();
        EXPECT_EQ(sessions, network.sessionCount) << providers[static_cast<std::size_t>(provider)].name;
    }
}

TEST_F(LobbySessionTest, ALockedSessionIsNoLongerOfferedAndRefusesJoins) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty browser("Bob");
    browser.lobby.RefreshGames();
    ASSERT_EQ(1, browser.network.sessionCount);

    host.lobby.Lock();
    EXPECT_EQ(1, host.engine.SessionLong(1));
    EXPECT_EQ(0, host.engine.SessionLong(-6));  // no PLAYERS option
    EXPECT_EQ(Lobby::JoinResult::JoinFailed, browser.lobby.JoinGame(0, Lookup()));
    browser.lobby.RefreshGames();
    ASSERT_EQ(1, browser.network.sessionCount);
    EXPECT_TRUE(browser.lobby.ListedSessions().empty());
}

TEST_F(LobbySessionTest, TheJoinExchangeRunsInItsOrder) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty member("Bob");
    member.lobby.state.colour = 3;
    member.lobby.state.plane = 7;
    Join(member);

    ASSERT_TRUE(PumpUntil({&host, &member}, [&] {
        return member.calls.receivedKinds.size() >= 6 && member.calls.sentKinds.size() >= 6;
    }));
    // The joining lobby: PINGHOST, REQUESTHOSTID, COLOURCHANGE, NATIONCHANGE, JOINEDSESSION.
    const std::vector<int> joinerSent(member.calls.sentKinds.begin(), member.calls.sentKinds.begin() + 5);
    EXPECT_EQ((std::vector<int>{4, 10, 7, 11, 13}), joinerSent);
    // The host, reading PINGHOST: the end of an empty chat history, UPDATESTATE,
    // PLANEEXCLUDESTATE, NATIONCHANGE, COLOURCHANGE; reading REQUESTHOSTID: HOSTID.
    EXPECT_EQ((std::vector<int>{16, 6, 15, 11, 7, 9}), host.calls.sentKinds);
    // The joiner reads the host's answers in that order and answers the aircraft permissions
    // with its aircraft, the lowest allowed one since 7 is not.
    EXPECT_EQ((std::vector<int>{16, 6, 15, 11, 7, 9}), member.calls.receivedKinds);
    EXPECT_EQ(14, member.calls.sentKinds.back());
    EXPECT_EQ(0, member.lobby.state.plane);
    EXPECT_EQ(host.lobby.state.networklocalid, member.network.HostId());

    ASSERT_TRUE(PumpUntil({&host, &member},
                          [&] { return NamedRows(host.lobby) == 2 && host.calls.receivedKinds.size() == 6; }));
    for (const LobbyPlayer& row : host.lobby.state.players) {
        if (row.id == member.lobby.state.networklocalid) {
            EXPECT_EQ(kColourTable[3], row.colour);
        }
    }
    EXPECT_EQ("Bob T383", host.lobby.chat.lines()[5].text);
    EXPECT_EQ("BobT394T150.", host.lobby.chat.lines()[6].text);
}

TEST_F(LobbySessionTest, ALateJoinerReadsTheLastSevenLinesInOrderAboveTheWelcome) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty bob("Bob");
    Join(bob);
    // Bob is in, welcome and all, before anything is said.
    ASSERT_TRUE(PumpUntil({&host, &bob}, [&] { return bob.lobby.chat.lines()[6].text == "Welcome to the duel"; }));
    for (int i = 0; i < 8; ++i) (i % 2 ? host : bob).lobby.SendChat("line " + std::to_string(i));
    ASSERT_TRUE(PumpUntil({&host, &bob}, [&] {
        return std::count(host.calls.receivedKinds.begin(), host.calls.receivedKinds.end(), 8) == 4;
    }));
    // The last seven chat lines in the order the host's chat showed them.
    std::vector<std::string> said;
    for (const std::string& line : host.view.chatLines)
        if (line.find("line ") != std::string::npos) said.push_back(line);
    said.erase(said.begin(), said.end() - 7);

    LobbyParty cid("Cid");
    Join(cid);
    const auto read = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : cid.view.chatLines)
            if (line.rfind("\u00B7 ", 0) == 0) lines.push_back(line.substr(std::string("\u00B7 ").size()));
        return lines;
    };
    ASSERT_TRUE(PumpUntil({&host, &bob, &cid}, [&] { return read().size() == 7; }));
    EXPECT_EQ(said, read());
    // The welcome came with the join; the history went above it.
    const auto& lines = cid.lobby.chat.lines();
    const auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const ChatPanel::Line& l) { return l.text == text; });
    };
    ASSERT_NE(lines.end(), at("Welcome to the duel"));
    EXPECT_EQ(at("\u00B7 " + said.back()) + 1, at("Welcome to the duel"));
    // Bob, in the game already, hears the history go by but shows none of it.
    for (const auto& line : bob.lobby.chat.lines()) EXPECT_EQ(line.text.find("\u00B7"), std::string::npos);
}

TEST_F(LobbySessionTest, ThreeLobbiesChatKickAndShareOptions) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty bob("Bob");
    bob.lobby.state.colour = 3;
    Join(bob);
    LobbyParty cid("Cid");
    Join(cid);
    ASSERT_TRUE(PumpUntil({&host, &bob, &cid}, [&] {
        return NamedRows(host.lobby) == 3 && NamedRows(bob.lobby) == 3 && NamedRows(cid.lobby) == 3 &&
               cid.network.HostId() != -1 && bob.calls.sentKinds.size() >= 8;
    }));
    // Bob, already in, answered Cid's PINGHOST with his nation and colour.
    const auto& sent = bob.calls.sentKinds;
    EXPECT_EQ(2, std::count(sent.begin(), sent.end(), 11));
    EXPECT_EQ(2, std::count(sent.begin(), sent.end(), 7));

    bob.lobby.SendChat("hi");
    ASSERT_TRUE(PumpUntil({&host, &bob, &cid}, [&] { return cid.lobby.chat.lines()[6].text == "Bob : hi"; }));
    EXPECT_EQ(kColourTable[3], cid.lobby.chat.lines()[6].colour);

    // The host's option click reaches both members.
    ASSERT_TRUE(host.lobby.CycleOptionValue(1));
    ASSERT_TRUE(PumpUntil({&host, &bob, &cid}, [&] {
        return bob.database.optionTable.at(1).current == 1 && cid.database.optionTable.at(1).current == 1;
    }));

    // Bob forges the host's kick of Cid: nobody leaves.
    bob.network.SendTextMessage(LobbyMessage::Kick, NumberText(cid.lobby.state.networklocalid));
    bob.network.SendTextMessage(LobbyMessage::Close, "");
    bob.lobby.SendChat("after");
    ASSERT_TRUE(PumpUntil({&host, &bob, &cid}, [&] { return cid.lobby.chat.lines()[6].text == "Bob : after"; }));
    EXPECT_EQ(1, cid.lobby.state.mode);
    EXPECT_FALSE(cid.view.ended);

    // The host's kick removes exactly Cid.
    host.lobby.Kick(cid.lobby.state.networklocalid);
    ASSERT_TRUE(
        PumpUntil({&host, &bob, &cid}, [&] { return cid.lobby.state.mode == 0 && NamedRows(host.lobby) == 2; }));
    EXPECT_EQ(LobbyView::SessionEnd::Kicked, cid.view.ended);
    EXPECT_EQ(1, bob.lobby.state.mode);
    EXPECT_FALSE(bob.view.ended);
}

TEST_F(LobbySessionTest, TheHostLeavingClosesTheMembersSessions) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty bob("Bob");
    Join(bob);
    ASSERT_TRUE(PumpUntil({&host, &bob}, [&] { return NamedRows(bob.lobby) == 2; }));
    host.lobby.CloseNetwork();  // without a CLOSE of its own: the library says it
    ASSERT_TRUE(PumpUntil({&bob}, [&] { return bob.lobby.state.mode == 0; }));
    EXPECT_EQ(LobbyView::SessionEnd::Closed, bob.view.ended);
    EXPECT_EQ("T381", bob.lobby.chat.lines()[6].text);
}

// The host closes its session as soon as it has sent START; a member whose once-a-second list
// refresh runs after that, before it reads the START, still starts with both players.
TEST_F(LobbySessionTest, AMemberReadingTheStartAfterTheHostHasGoneStartsWithEveryPlayer) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty bob("Bob");
    Join(bob);
    ASSERT_TRUE(PumpUntil({&host, &bob}, [&] { return NamedRows(bob.lobby) == 2 && NamedRows(host.lobby) == 2; }));
    host.lobby.Lock();
    bob.calls.Hold();
    host.lobby.StartGame();
    // Bob's session has the START and then the host's goodbye; his lobby has read neither yet.
    ASSERT_TRUE(PumpUntil({}, [&] { return bob.calls.Keeps(static_cast<int>(LobbyMessage::Close)); }));
    ASSERT_TRUE(bob.calls.Keeps(static_cast<int>(LobbyMessage::Start)));
    bob.lobby.RefreshLobbyPlayers();
    bob.calls.LetThrough();
    ASSERT_TRUE(PumpUntil({&bob}, [&] { return bob.view.optionString.has_value(); }));
    EXPECT_EQ(2, GetInt32(bob.network.netGameInfo, kNetGamePlayerCount.offset));
}

TEST_F(LobbySessionTest, ConnectionsOutliveACallerThatStopsPollingForAWhile) {
    NetworkSettings quick = testing::LoopbackSettings();
    quick.peerTimeoutMs = 800;
    LobbyParty host("Ann", quick);
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty bob("Bob", quick);
    Join(bob);
    ASSERT_TRUE(PumpUntil({&host, &bob}, [&] { return NamedRows(bob.lobby) == 2; }));
    // Neither lobby calls the library for three timeouts, as under a modal dialog.
    std::this_thread::sleep_for(std::chrono::milliseconds(2400));
    host.lobby.SendChat("still here");
    ASSERT_TRUE(PumpUntil({&bob}, [&] { return bob.lobby.chat.lines()[6].text == "Ann : still here"; }));
    EXPECT_EQ(1, bob.lobby.state.mode);
    EXPECT_EQ(2u, NamedRows(host.lobby));
}

TEST_F(LobbySessionTest, MessagesOfAtMost263BytesTravelAndLongerOnesAreDropped) {
    LobbyParty host("Ann");
    host.lobby.HostGame("duel.msn", duel);
    LobbyParty bob("Bob");
    Join(bob);
    ASSERT_TRUE(PumpUntil({&host, &bob}, [&] { return host.calls.receivedKinds.size() == 5; }));

    std::vector<std::uint8_t> longest(263, 'x');
    longest[0] = 0;
    longest[1] = 8;
    longest[2] = ' ';
    longest[3] = '1';
    EXPECT_EQ(1, bob.engine.Send(longest));
    std::vector<std::uint8_t> tooLong(264, 'x');
    EXPECT_EQ(0, bob.engine.Send(tooLong));
    EXPECT_EQ(1u, bob.engine.DroppedMessages());
    ASSERT_TRUE(PumpUntil({&host}, [&] { return host.lobby.chat.lines()[6].text == std::string(7, 'x'); }));
    EXPECT_EQ(std::string(63, 'x'), host.lobby.chat.lines()[5].text);
}

}  // namespace
}  // namespace altavex
